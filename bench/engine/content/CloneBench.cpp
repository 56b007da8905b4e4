/*
 * Times copying a loaded tree of objects with Instantiate against loading the same tree from a
 * prefab document. Both benchmarks build a Templates, which writes 500 identical documents into a
 * temporary bundle and opens it. The loading side takes a different document on each pass and
 * reopens the bundle once it has used them all, while the cloning side loads one and copies it
 * over and over. Upkeep inside the loops runs with the timer paused.
 */
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/content/AssetBundle.h"
#include "engine/content/BundleWriter.h"
#include "engine/content/ContentModule.h"
#include "engine/object/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneModule.h"
#include "support/Goal.h"

namespace Engine {
namespace {

constexpr int kCopies = 500;

/// A root with three branches of three levels of three leaves, less one: 30 nodes with a pose each.
std::string ThirtyNodes() {
    // Below the root this gives 3 + 9 + 18 = 30 nodes, since the same two leaves go under each of
    // the nine middle nodes.
    std::string leaves;
    for (int leaf = 0; leaf < 2; ++leaf) {
        leaves += fmt::format(R"({}{{"name": "leaf{}", "position": [0, 0.5, 0], "rotation": [0, 30, 0]}})",
                              leaf ? "," : "", leaf);
    }
    std::string branches;
    for (int branch = 0; branch < 3; ++branch) {
        std::string middles;
        for (int middle = 0; middle < 3; ++middle) {
            middles += fmt::format(R"({}{{"name": "m{}", "position": [1, 0, 0], "children": [{}]}})", middle ? "," : "",
                                   middle, leaves);
        }
        branches += fmt::format(R"({}{{"name": "b{}", "scale": [2, 2, 2], "children": [{}]}})", branch ? "," : "",
                                branch, middles);
    }
    return fmt::format(R"({{"name": "Tree", "layer": 0, "children": [{}]}})", branches);
}

/// A bundle of many copies of the template, so that every load reads a document that has not been loaded yet.
class Templates {
public:
    Templates() {
        Service<Console>().enabled = false;
        RegisterSceneTypes(Service<TypeRegistry>());
        RegisterContentTypes(Service<TypeRegistry>());
        BundleWriter writer("trees");
        const Json document = Json::Parse(ThirtyNodes());
        for (int copy = 0; copy < kCopies; ++copy) {
            writer.AddDocument(fmt::format("assets/trees/tree{}.prefab", copy), document);
        }
        file = std::filesystem::temp_directory_path() / fmt::format("corvane-bench-trees-{}", getpid());
        std::move(writer).Write(file);
        Reopen();
    }

    Templates(const Templates&) = delete;
    ~Templates() { std::filesystem::remove(file); }

    // The first call comes from the constructor, when there is no bundle to unload. Later calls
    // unload the old bundle and open the same file again, so that tree0 to tree499 can be read
    // afresh.
    void Reopen() {
        if (bundle) {
            bundle->Unload(true);
        }
        bundle = AssetBundle::LoadFromFile(file);
        runtime.StepFrame();
    }

    // Declared first, so it is built before the constructor body asks for services and destroyed
    // after the bundle reference.
    Runtime runtime{{.frameStep = 0.02}};
    Path file;
    Ref<AssetBundle> bundle;
};

void LoadFromDocument(benchmark::State& state) {
    Templates templates;
    int next = 0;
    for (auto _ : state) {
        if (next == kCopies) {
            state.PauseTiming();
            templates.Reopen();
            next = 0;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(templates.bundle->LoadAsset<GameObject>(fmt::format("tree{}.prefab", next++)));
    }
}

void CloneTemplate(benchmark::State& state) {
    Templates templates;
    const Ref<GameObject> tree = templates.bundle->LoadAsset<GameObject>("tree0.prefab");
    std::vector<Ref<GameObject>> clones;
    for (auto _ : state) {
        // Without this the scene would grow with the number of passes. At 500 live clones they are
        // destroyed and a frame is stepped, untimed; the template itself stays.
        if (clones.size() == kCopies) {
            state.PauseTiming();
            for (const Ref<GameObject>& clone : clones) {
                DestroyImmediate(clone);
            }
            clones.clear();
            templates.runtime.StepFrame();
            state.ResumeTiming();
        }
        clones.push_back(Instantiate(tree));
    }
}

const Bench::Goal kClone("Cloning a 30-node template, against loading it from its document", CloneTemplate,
                         LoadFromDocument, 1.0 / 5);

}  // namespace
}  // namespace Engine
