#pragma once

#include "assets/bundles/AssetManager.h"
#include "assets/bundles/BundlesModule.h"
#include "assets/support/BundlePackage.h"
#include "core/content/ContentModule.h"
#include "core/scheduling/SchedulingModule.h"
#include "engine/content/TextAsset.h"
#include "support/EngineTest.h"

namespace Corvane {

/// Holds an asset of another bundle, so that its template depends on that bundle.
class NoteHolder final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<NoteHolder>& type) {
        type.Named("Test.NoteHolder").Base<Engine::Component>();
        type.Stored<&NoteHolder::note>("note");
    }

    Engine::Ref<Engine::TextAsset> note;
};

/// A package of three bundles: "fx" holds a template that refers to a note in "shared"; "ui/main" stands alone.
class BundleTestBase : public Testing::EngineTest {
protected:
    BundleTestBase() {
        RegisterSchedulingTypes(types);
        RegisterCoreContentTypes(types);
        RegisterAssetBundleTypes(types);
        types.Add<NoteHolder>();
        bundles.Add("shared", {{"note.txt", "shared words"}});
        bundles.Add("fx", {{"hit.prefab", R"({"name": "Hit", "children": [{"name": "Spark"}],
                                               "components": [{"type": "Test.NoteHolder", "note": "shared:note.txt"}]})"}},
                    {"shared"});
        bundles.Add("ui/main", {{"icon.txt", "icon"}});
    }

    void Package(const std::vector<std::string>& packaged = {"shared", "fx", "ui/main"}) {
        bundles.WritePackage(folder / "package", packaged);
        Scheduler::Instance();
    }

    /// Starts the system on the package's manifest and waits for it.
    void Start() {
        const auto wait = AssetManager::LoadLocalManifest("AssetBundle");
        ASSERT_TRUE(StepUntil([&] { return !wait->KeepWaiting(); }));
        ASSERT_EQ(wait->Error, "");
        ASSERT_TRUE(AssetManager::HasManifest());
    }

    template <class Wait>
    void Finish(const std::shared_ptr<Wait>& wait) {
        ASSERT_TRUE(StepUntil([&] { return !wait->KeepWaiting(); }));
    }

    static std::string CacheFile(const std::string& name, const Engine::Hash128& hash) {
        return AssetManager::BundleCache().GetCachePath(name, hash);
    }

    Testing::BundlePackage bundles;
};

}  // namespace Corvane
