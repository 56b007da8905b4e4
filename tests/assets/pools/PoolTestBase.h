#pragma once

#include "assets/bundles/BundleTestBase.h"
#include "assets/pools/GameObjectPool.h"
#include "assets/pools/PoolsModule.h"
#include "assets/pools/PrefabPool.h"

namespace Corvane {

/// The bundle package of the bundle tests, with more templates in "units": one with a strategy of 5 clones kept
/// 60 s and the template kept 5 s, and seven plain ones.
class PoolTestBase : public BundleTestBase {
protected:
    PoolTestBase() {
        RegisterAssetPoolTypes(types);
        std::vector<std::pair<std::string, std::string>> units{
            {"guard.prefab", R"({"name": "Guard", "components": [{"type": "Corvane.PoolStrategy",
                "prefabReleaseAfterFree": 5, "instanceReleaseAfterFree": 60, "instancePoolCount": 5}]})"},
            {"note.txt", "not a template"}};
        for (int i = 0; i < 7; ++i) {
            units.emplace_back(fmt::format("u{}.prefab", i), fmt::format(R"({{"name": "U{}"}})", i));
        }
        bundles.Add("units", std::move(units));
        Package({"shared", "fx", "ui/main", "units"});
        Start();
    }

    /// Loads a template through the pool, synchronously, and gives it once the callback has it.
    Engine::Ref<Engine::GameObject> LoadTemplate(const AssetID& id) {
        Engine::Ref<Engine::GameObject> result;
        bool called = false;
        PrefabPool::Instance().Load(
            id,
            [&](Engine::Ref<Engine::GameObject> prefab) {
                result = prefab;
                called = true;
            },
            true);
        EXPECT_TRUE(StepUntil([&] { return called; }));
        return result;
    }

    /// Spawns by identity and waits for the clone.
    Engine::Ref<Engine::GameObject> SpawnClone(const AssetID& id) {
        const auto wait = GameObjectPool::Instance().SpawnAsset(id);
        EXPECT_TRUE(StepUntil([&] { return !wait->KeepWaiting(); }));
        return wait->Instance();
    }

    static int BundleRefs(const std::string& name) {
        const AssetBundleItem* item = AssetManager::BundleManager().FindItem(name);
        return item ? item->RefCount() : -1;
    }
};

}  // namespace Corvane
