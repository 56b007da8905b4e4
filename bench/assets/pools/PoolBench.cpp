#include <limits>

#include "assets/bundles/AssetManager.h"
#include "assets/bundles/BundlesModule.h"
#include "assets/pools/GameObjectPool.h"
#include "assets/pools/PoolsModule.h"
#include "assets/pools/PrefabPool.h"
#include "assets/pools/ReferenceDict.h"
#include "assets/support/BundlePackage.h"
#include "core/content/ContentModule.h"
#include "core/scheduling/SchedulingModule.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/content/ContentModule.h"
#include "engine/device/Application.h"
#include "engine/device/DeviceModule.h"
#include "engine/object/ObjectStore.h"
#include "engine/object/TypeRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneModule.h"
#include "support/Goal.h"
#include "support/TempFolder.h"

namespace Corvane {
namespace {

/// A runtime with the asset system's types, on empty package and persistent folders.
class World {
public:
    World() {
        Engine::Service<Engine::Console>().enabled = false;
        auto& types = Engine::Service<Engine::TypeRegistry>();
        Engine::RegisterSceneTypes(types);
        Engine::RegisterContentTypes(types);
        Engine::RegisterDeviceTypes(types);
        RegisterSchedulingTypes(types);
        RegisterCoreContentTypes(types);
        RegisterAssetBundleTypes(types);
        RegisterAssetPoolTypes(types);
        std::filesystem::create_directories(folder / "package");
        Engine::Application::SetFolders(folder / "package", folder / "data");
        Scheduler::Instance();
    }

    Testing::TempFolder folder;
    Engine::Runtime runtime{{.frameStep = 0.02}};
};

/// A root with three branches of three levels of three leaves, less one: 30 nodes.
Engine::Ref<Engine::GameObject> ThirtyNodes() {
    Engine::GameObject& root = Engine::GameObject::CreateTemplate("Tree");
    for (int branch = 0; branch < 3; ++branch) {
        Engine::GameObject& b = Engine::GameObject::CreateTemplate("b", &root.GetTransform());
        for (int middle = 0; middle < 3; ++middle) {
            Engine::GameObject& m = Engine::GameObject::CreateTemplate("m", &b.GetTransform());
            for (int leaf = 0; leaf < 2; ++leaf) {
                Engine::GameObject::CreateTemplate("leaf", &m.GetTransform());
            }
        }
    }
    return root;
}

void SpawnAndFreePooled(benchmark::State& state) {
    World world;
    const auto prefab = ThirtyNodes();
    GameObjectPool& pool = GameObjectPool::Instance();
    pool.Free(pool.Spawn(prefab));
    for (auto _ : state) {
        const auto clone = pool.Spawn(prefab);
        benchmark::DoNotOptimize(clone.Get());
        pool.Free(clone);
    }
}

void CloneAndDestroy(benchmark::State& state) {
    World world;
    const auto prefab = ThirtyNodes();
    int made = 0;
    for (auto _ : state) {
        const auto clone = Engine::Instantiate(prefab);
        benchmark::DoNotOptimize(clone.Get());
        Engine::DestroyImmediate(clone);
        if (++made % 256 == 0) {
            // Destroyed objects are freed at the frame's end.
            state.PauseTiming();
            world.runtime.StepFrame();
            state.ResumeTiming();
        }
    }
}

const Bench::Goal kSpawn("Spawn and free a pooled 30-node template, against clone and destroy", &SpawnAndFreePooled,
                         &CloneAndDestroy, 1.0 / 3.0);

constexpr int kManifestBundles = 3000;
constexpr int kLiveBundles = 500;
constexpr int kPoolEntries = 2000;

/// A manifest of 3,000 bundles of which 500 are open and counted, and 2,000 instance-pool caches with a parked clone.
class IdleWorld : public World {
public:
    IdleWorld() {
        Testing::BundlePackage bundles;
        std::vector<std::string> live;
        for (int i = 0; i < kLiveBundles; ++i) {
            live.push_back(fmt::format("b{}", i));
            bundles.Add(live.back(), {{"x.txt", "x"}});
        }
        bundles.WritePackage(folder / "package", live);
        const auto wait = AssetManager::LoadLocalManifest("AssetBundle");
        while (wait->KeepWaiting()) {
            runtime.StepFrame();
        }
        const auto manifest = Engine::Create<Engine::AssetBundleManifest>();
        for (int i = 0; i < kManifestBundles; ++i) {
            const std::string name = fmt::format("b{}", i);
            manifest->bundles[name].hash =
                i < kLiveBundles ? bundles.Get(name).hash : Engine::Hash128::Md5(Engine::AsBytes(name));
        }
        AssetManager::BundleManager().SetManifest(manifest);
        for (const std::string& name : live) {
            AssetManager::LoadBundleLocal(name);
        }
        // Nothing falls due while the benchmark runs, however long: this is the idle case.
        GameObjectPool::Instance().SetDefaultReleaseAfterFree(1e9f);
        for (int i = 0; i < kPoolEntries; ++i) {
            templates.push_back(Engine::GameObject::CreateTemplate(fmt::format("t{}", i)));
            GameObjectPool::Instance().Free(GameObjectPool::Instance().Spawn(templates.back()));
        }
        runtime.StepFrames(20);
    }

    std::vector<Engine::Ref<Engine::GameObject>> templates;
};

/// What the asset system does in a frame with nothing to load: its frame listeners, with time going on between them.
void IdleAssetFrame(benchmark::State& state) {
    const IdleWorld world;
    int frames = 0;
    for (auto _ : state) {
        AssetManager::Update();
        PrefabPool::Instance().Update();
        TexturePool::Instance().Update();
        ScriptablePool::Instance().Update();
        MaterialPool::Instance().Update();
        GameObjectPool::Instance().SweepCache();
        ReferenceDict::Update();
        // A frame's start moves the clock on. Pausing the timing to step the whole runtime would cost more than the
        // idle frame itself, and the listeners above are all that the asset system runs in a frame.
        if (++frames % 8 == 0) {
            Engine::Service<Engine::Time>().BeginFrame();
        }
    }
    if (GameObjectPool::Instance().CacheCount() != kPoolEntries ||
        AssetManager::BundleManager().ItemCount() != kLiveBundles) {
        state.SkipWithError("The idle world lost entries");
    }
}

/// What seven careful hand-written caches do in a frame with nothing due: each keeps its records with the earliest
/// time that any of them falls due, and looks at that time alone.
void EarliestDueChecks(benchmark::State& state) {
    struct Record {
        float lastFreeTime;
        float releaseAfterFree;
        int32_t count;
    };
    struct Cache {
        std::vector<Record> records;
        float earliestDue;

        [[gnu::noinline]] int Update(float now) {
            if (now < earliestDue) {
                return 0;
            }
            int due = 0;
            for (const Record& record : records) {
                due += record.count == 0 && now > record.lastFreeTime + record.releaseAfterFree ? 1 : 0;
            }
            return due;
        }
    };
    const Record record{1.0f, 1e9f, 1};
    std::vector<Cache> caches{
        {std::vector<Record>(kManifestBundles + kLiveBundles, record), 1e9f},
        {std::vector<Record>(kPoolEntries, record), 1e9f},
    };
    caches.resize(7, Cache{{}, std::numeric_limits<float>::infinity()});
    float now = 2.0f;
    for (auto _ : state) {
        int due = 0;
        for (Cache& cache : caches) {
            due += cache.Update(now);
        }
        benchmark::DoNotOptimize(due);
        now += 0.02f;
        benchmark::DoNotOptimize(now);
    }
}

const Bench::Goal kIdle(
    "An idle asset frame with 3,000 bundles listed, 500 open and 2,000 pool entries, against "
    "seven caches that each check their earliest due time",
    &IdleAssetFrame, &EarliestDueChecks, 2.0);

}  // namespace
}  // namespace Corvane
