/*
 * Times opening a bundle and loading a cluster asset of about 50 MB against reading the same
 * bundle entry with a zip reader and copying out its two arrays. Both benchmarks first bake the
 * bundle into a temporary folder, outside the timed loop: a binary mesh file with a 20-byte
 * header, and a document that names that file and lists the cluster records. The baseline parses
 * the header by hand, so its byte offsets must follow the layout that the baking code writes.
 */
#include <cstring>
#include <random>
#include <vector>

#include "engine/base/Log.h"
#include "engine/content/AssetBundle.h"
#include "engine/content/BundleWriter.h"
#include "engine/content/ContentModule.h"
#include "engine/content/Zip.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/object/TypeRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneModule.h"
#include "render/core/RenderCoreModule.h"
#include "render/world/WorldModule.h"
#include "render/world/cluster/ClusterData.h"
#include "support/Goal.h"
#include "support/TempFolder.h"

namespace SrpEngine {
namespace {

using Cluster::ClusterData;

constexpr int kClusters = 40000;
constexpr int kVertices = 1000000;
// 40,000 * 192 = 7,680,000 indices, or 30,720,000 bytes.
constexpr int kIndices = kClusters * 192;
// Five 32-bit words a vertex: 5,000,000 words, or 20,000,000 bytes. With the indices and the
// header the file is 50,720,020 bytes.
constexpr int kWords = kVertices * 5;
// Names the bundle entry, the document's textAsset and the entry that the baseline reads, so the
// three cannot drift apart.
constexpr const char* kFileEntry = "assets/walls/walls.bytes";

/// A bundle holding one cluster asset of 40,000 clusters over a million vertices: about 50 MB of mesh file, and its
/// records in its document.
struct BakedClusters {
    BakedClusters() : runtime({.frameStep = 0.02}) {
        Engine::Service<Engine::Console>().enabled = false;
        Engine::TypeRegistry& types = Engine::Service<Engine::TypeRegistry>();
        Engine::RegisterSceneTypes(types);
        Engine::RegisterContentTypes(types);
        Engine::RegisterGraphicsTypes(types);
        RegisterRenderCoreTypes(types);
        RegisterWorldTypes(types);
        // A fixed seed gives both benchmarks the same file contents.
        std::mt19937 random(7);
        std::vector<int32_t> indices(kIndices);
        for (int32_t& index : indices) {
            // The remainder keeps each index below the vertex count, as the loader's index check
            // requires.
            index = static_cast<int32_t>(random() % kVertices);
        }
        std::vector<uint32_t> words(kWords);
        for (uint32_t& word : words) {
            word = static_cast<uint32_t>(random());
        }
        // The header is five 4-byte fields: vertex count at 0, two scales at 4 and 8, index count
        // at 12 and word count at 16. The indices start at byte 20 and the words follow them
        // directly.
        Engine::Bytes file(20 + 4 * (indices.size() + words.size()));
        const uint32_t count = kVertices;
        const float scale = 1.0f / 512.0f;
        const int32_t indexCount = kIndices;
        const int32_t wordCount = kWords;
        std::memcpy(file.data(), &count, 4);
        std::memcpy(file.data() + 4, &scale, 4);
        std::memcpy(file.data() + 8, &scale, 4);
        std::memcpy(file.data() + 12, &indexCount, 4);
        std::memcpy(file.data() + 16, &wordCount, 4);
        std::memcpy(file.data() + 20, indices.data(), indices.size() * 4);
        std::memcpy(file.data() + 20 + indices.size() * 4, words.data(), words.size() * 4);

        Engine::Json clusters = Engine::Json(Engine::Json::Array());
        for (int cluster = 0; cluster < kClusters; ++cluster) {
            Engine::Json record = Engine::Json::Object();
            record["id"] = Engine::Json(cluster);
            // With a single batch, the slot in the batch equals the cluster's own number, running
            // from 0 to 39,999 under a batchClusterCount of 40,000.
            record["batchSlot"] = Engine::Json(cluster);
            record["center"] = Engine::Json::Parse("[1.5, 2.25, -3.125]");
            record["extents"] = Engine::Json::Parse("[0.5, 0.75, 0.25]");
            record["coneNormal"] = Engine::Json::Parse("[0, 0, -1]");
            record["sinConeAngle"] = Engine::Json(0.5);
            clusters.Append(std::move(record));
        }
        Engine::BundleWriter writer("walls");
        writer.AddTextAsset(kFileEntry, std::move(file));
        Engine::Json object = Engine::Json::Object();
        Engine::Json objects = Engine::Json(Engine::Json::Array());
        // One empty record stands in both per-object lists.
        objects.Append(object);
        Engine::Json batch = Engine::Json::Object();
        batch["batchClusterCount"] = Engine::Json(kClusters);
        batch["shader"] = Engine::Json(std::string("builtin:Corvane/Lit_Cluster"));
        Engine::Json batches = Engine::Json(Engine::Json::Array());
        batches.Append(batch);
        Engine::Json document = Engine::Json::Object();
        document["type"] = Engine::Json(std::string("SrpEngine.Cluster.ClusterData"));
        document["textAsset"] = Engine::Json(std::string(kFileEntry));
        document["clusterDataCSList"] = std::move(clusters);
        document["clusterBatchList"] = batches;
        document["clusterPerObjectDataCSList"] = objects;
        document["clusterPerObjectDataVSList"] = objects;
        writer.AddDocument("assets/walls/walls.asset", document);
        path = folder / "walls";
        std::move(writer).Write(path);
    }

    Engine::Runtime runtime;
    Testing::TempFolder folder;
    Engine::Path path;
};

/// Opening the bundle and loading the asset, which reads its file into the two arrays and checks every record and
/// every index against them.
void LoadClusterAsset(benchmark::State& state) {
    BakedClusters baked;
    for (auto _ : state) {
        auto bundle = Engine::AssetBundle::LoadFromFile(baked.path);
        const Engine::Ref<ClusterData> data = bundle->LoadAsset<ClusterData>("assets/walls/walls.asset");
        // A failed load ends the run with an error, so a quick failure cannot pass for a fast
        // time.
        if (!data || !data->IsValid()) {
            state.SkipWithError("the cluster asset did not load");
            return;
        }
        // Unloading and stepping a frame happen with the clock stopped, so that this clean-up is
        // not counted as loading.
        state.PauseTiming();
        bundle->Unload(true);
        baked.runtime.StepFrame();
        state.ResumeTiming();
    }
}

/// The same file read from the same bundle with the zip reader and its two arrays copied out, nothing checked.
void ReadEntryAndCopy(benchmark::State& state) {
    BakedClusters baked;
    for (auto _ : state) {
        // Opened afresh in each iteration, as the bundle is in LoadClusterAsset.
        Engine::ZipReader zip(baked.path);
        // 256u << 20 is 268,435,456, well above the size of the entry.
        const Engine::Bytes bytes = zip.Read(kFileEntry, 256u << 20);
        int32_t indexCount = 0;
        int32_t wordCount = 0;
        // The counts are copied out rather than read through a cast pointer, which avoids
        // alignment and aliasing trouble in a byte buffer.
        std::memcpy(&indexCount, bytes.data() + 12, 4);
        std::memcpy(&wordCount, bytes.data() + 16, 4);
        std::vector<int32_t> indices(static_cast<size_t>(indexCount));
        std::vector<uint32_t> words(static_cast<size_t>(wordCount));
        std::memcpy(indices.data(), bytes.data() + 20, indices.size() * 4);
        std::memcpy(words.data(), bytes.data() + 20 + indices.size() * 4, words.size() * 4);
        // Keeps the compiler from dropping the copies, whose results are otherwise unused.
        benchmark::DoNotOptimize(indices.data());
        benchmark::DoNotOptimize(words.data());
    }
}

const Bench::Goal kLoad(
    "Loading a 50 MB cluster asset with every check against reading its bundle entry and copying "
    "the two arrays",
    LoadClusterAsset, ReadEntryAndCopy, 1.3);

}  // namespace
}  // namespace SrpEngine
