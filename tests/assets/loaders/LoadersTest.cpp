/*
 * Exercises asset loading from request to release, with the fixture playing the scripts that own
 * the bundles. A load on the bundle loader asks for its bundle through one delegate and waits in
 * that bundle's pool until OnBundleLoaded delivers it; frame steps then start the load and answer
 * the caller. Released objects stay pooled for the cache time, and once none is left the bundle
 * goes back through a second delegate. So a test loads, delivers and steps frames in that order,
 * then reads the vectors the fixture recorded into. The registry that chooses a loader by mode,
 * the delegate loader and the Lua binding are exercised as well.
 */
#include "assets/loaders/AssetABDelegateLoader.h"
#include "assets/loaders/Loaders.h"
#include "assets/loaders/LoadersModule.h"
#include "core/engine/SRPEngine.h"
#include "engine/content/TextAsset.h"
#include "support/EngineTest.h"

namespace SrpEngine::Modules {
namespace {

/// A bundle loader whose scripts side is this fixture: it records what is asked of it and hands bundles over on
/// request. "meshes" holds the model files "rock" and "tree"; their sub-objects are text assets.
class LoadersTest : public Testing::EngineTest {
protected:
    LoadersTest() {
        RegisterLoaderTypes(types);
        SRPEngine::StartUpEngine();
        SRPEngine::CheckRuntimeInstance();
        bundle = MakeBundle("meshes", {{"rock.txt", "rock"}, {"tree.txt", "tree"}, {"bush.txt", "bush"}});
        loader = std::make_shared<AssetABDelegateLoader>();
        // Only notes the request and delivers nothing, so a test decides when the bundle arrives,
        // or that it fails, by calling OnBundleLoaded itself.
        loader->loadAssetBundleDel = [this](const std::string& name, bool async) {
            asked.push_back(name + (async ? " async" : " sync"));
        };
        loader->releaseAssetBundleDel = [this](const std::string& name) { released.push_back(name); };
        // The tests step about 0.02 s a frame, so a cache time of 10 s is about 500 frames; the
        // frame counts 499 and 502 further down sit just on either side of it.
        loader->loadSetting = {.loadAssetPerFrame = 5, .asyncLoadThreadCount = 5, .cacheTime = 10.0f};
    }

    // Dispose hands held bundles back through releaseAssetBundleDel, which writes to released. It
    // has to run here in the body: the vectors are declared after loader and so are destroyed
    // before it. One test has already disposed the loader by this point, so a second call must do
    // no harm.
    ~LoadersTest() override { loader->Dispose(); }

    // Requests an asset and returns its session number; the answer goes into results later, as the
    // object's name or as "none" for a null object. The sub-object name is the part before the
    // first dot, so "rock.txt" asks for "rock"; a name without a dot is used whole.
    int32_t Load(const std::string& asset, bool async = false) {
        const std::string sub(asset, 0, asset.find('.'));
        const auto note = [this](Engine::Ref<Engine::Object> obj) { results.push_back(obj ? obj->Name() : "none"); };
        return async ? loader->LoadObjectAsync("meshes", asset, sub, Engine::TypeOf<Engine::Object>(), note)
                     : loader->LoadObject("meshes", asset, sub, Engine::TypeOf<Engine::Object>(), note);
    }

    // Loads and waits exactly one frame for the answer. The bundle must already have been
    // delivered, because the callback writes into a local that is gone after the return. The use
    // it takes stays counted until the test calls ReleaseObject.
    Engine::Ref<Engine::Object> Loaded(const std::string& asset) {
        Engine::Ref<Engine::Object> obj;
        loader->LoadObject("meshes", asset, std::string(asset, 0, asset.find('.')), Engine::TypeOf<Engine::Object>(),
                           [&](Engine::Ref<Engine::Object> result) { obj = result; });
        runtime.StepFrame();
        return obj;
    }

    // FindPool gives null once a pool has gone, so call this only while "meshes" still has one.
    const std::shared_ptr<ABAssetPool>& Pool() const { return *loader->FindPool("meshes"); }

    Engine::Ref<Engine::AssetBundle> bundle;
    std::shared_ptr<AssetABDelegateLoader> loader;
    std::vector<std::string> asked;
    std::vector<std::string> released;
    std::vector<std::string> results;
};

// Each of the five setter calls below is announced once, even where the mode stays the same, which
// is why handed ends with five entries.
TEST_F(LoadersTest, TheRegistryHandsTheModulesTheLoaderOfTheMode) {
    Loaders& loaders = Loaders::Instance();
    std::vector<std::shared_ptr<IAssetLoader>> handed;
    const Engine::Subscription watch = loaders.LoaderChanged.Add([&](const auto& chosen) { handed.push_back(chosen); });
    const auto lod = std::make_shared<AssetDelegateLoader>();

    loaders.SetABLoader(loader);
    loaders.SetLodLoader(lod);
    loaders.SetIsABMode(false);
    loaders.SetLodLoader(nullptr);
    loaders.SetIsABMode(true);

    ASSERT_EQ(handed.size(), 5u);
    EXPECT_EQ(handed[0], loader);
    EXPECT_EQ(handed[1], lod);
    EXPECT_TRUE(std::dynamic_pointer_cast<AssetEditorLoader>(handed[2]));
    EXPECT_EQ(handed[4], loader) << "the bundle loader stands in for a missing LOD loader";

    // One counter for every loader.
    lod->loadObjectDel = [](const std::string&, const std::string&, const std::string&, const Engine::TypeInfo&,
                            int32_t, bool) {};
    // If this load gets session 7, the next one, made on a different loader, must get 8.
    const int32_t first = Load("rock.txt");
    EXPECT_EQ(lod->LoadObject("b", "a", "s", Engine::TypeOf<Engine::Object>(), {}), first + 1);
    bool answered = false;
    // The editor loader is a temporary here, so its null answer has to come inside the call. It
    // returns 0 as the session.
    EXPECT_EQ(AssetEditorLoader().LoadObject("b", "a", "s", Engine::TypeOf<Engine::Object>(),
                                             [&](Engine::Ref<Engine::Object> obj) { answered = !obj; }),
              0);
    EXPECT_TRUE(answered);
}

// With two starts a frame, five requests need three frames: 2, then 2, then 1. They are answered
// in the order they were made, and the repeated rock and tree reuse the objects already loaded.
TEST_F(LoadersTest, RequestsWaitForTheBundleAndStartAFewAFrame) {
    loader->loadSetting.loadAssetPerFrame = 2;
    for (const char* asset : {"rock.txt", "tree.txt", "bush.txt", "rock.txt", "tree.txt"}) {
        Load(asset);
    }
    runtime.StepFrame();
    EXPECT_EQ(asked, std::vector<std::string>{"meshes sync"}) << "one bundle request for all five";
    EXPECT_TRUE(results.empty());

    loader->OnBundleLoaded("meshes", bundle);
    runtime.StepFrame();
    EXPECT_EQ(results, (std::vector<std::string>{"rock", "tree"}));
    EXPECT_EQ(Pool()->WaitingCount(), 3);
    runtime.StepFrames(2);

    EXPECT_EQ(results, (std::vector<std::string>{"rock", "tree", "bush", "rock", "tree"}));
    EXPECT_EQ(Pool()->TotalAssetCount(), 3) << "each object is loaded once and shared";
}

// The async limit is separate from the per-frame limit of 5, which three requests never reach.
// With one async slot, rock starts in the first frame and is answered in the second, and tree
// starts only after that. The sync bush is answered in the frame it starts, ahead of both.
TEST_F(LoadersTest, AsyncLoadsAreBoundedAndAnsweredTheFrameAfter) {
    loader->loadSetting.asyncLoadThreadCount = 1;
    Load("rock.txt", true);
    Load("tree.txt", true);
    Load("bush.txt");
    loader->OnBundleLoaded("meshes", bundle);

    runtime.StepFrame();
    EXPECT_EQ(results, (std::vector<std::string>{"bush"})) << "the second async load waits; the sync one behind it not";
    runtime.StepFrame();
    EXPECT_EQ(results, (std::vector<std::string>{"bush", "rock"}));
    runtime.StepFrames(3);
    EXPECT_EQ(results, (std::vector<std::string>{"bush", "rock", "tree"}));
}

// Follows one object through its use count. Load and Loaded take one use each, giving 2; two
// releases bring it to 0 and start the cache time, and a load within that time revives the same
// object.
TEST_F(LoadersTest, UnusedObjectsStayForTheCacheTimeThenTheBundleGoesBack) {
    Load("rock.txt");
    loader->OnBundleLoaded("meshes", bundle);
    // A second delivery to a pool that already has its bundle is logged and otherwise ignored.
    loader->OnBundleLoaded("meshes", bundle);
    EXPECT_EQ(TakeLogs("[AssetPool] 不允许重复调用SetAssetBundle"), 1);
    runtime.StepFrame();
    const Engine::Ref<Engine::Object> rock = Loaded("rock.txt");
    ASSERT_TRUE(rock);
    EXPECT_EQ(Pool()->UseCount(rock), 2);

    loader->ReleaseObject(rock);
    loader->ReleaseObject(rock);
    loader->ReleaseObject(rock);
    EXPECT_EQ(TakeLogs("[AssetPool]Bug! 释放一个正在释放的资源"), 1);
    EXPECT_EQ(Pool()->UseCount(rock), 0) << "a release too many leaves the count at 0";
    // 250 frames are about 5 s, half the cache time.
    runtime.StepFrames(250);
    EXPECT_EQ(Loaded("rock.txt"), rock) << "taken back within the cache time, without a load";
    EXPECT_EQ(Pool()->UseCount(rock), 1);

    loader->ReleaseObject(rock);
    // The wait counts from the latest release. By the end of these frames some 750 have passed
    // since the first release, more than the cache time, and the object must still be there.
    runtime.StepFrames(499);
    EXPECT_TRUE(rock);
    EXPECT_TRUE(released.empty());
    runtime.StepFrames(3);
    // The reference itself turns false once the object it points to is unloaded.
    EXPECT_FALSE(rock) << "unloaded after 10 s";
    EXPECT_EQ(released, std::vector<std::string>{"meshes"});
    EXPECT_EQ(loader->FindPool("meshes"), nullptr);

    // A bundle that comes after its pool went is given straight back.
    loader->OnBundleLoaded("meshes", bundle);
    EXPECT_EQ(released, (std::vector<std::string>{"meshes", "meshes"}));
}

TEST_F(LoadersTest, StoppedLoadsAndMissingBundlesAnswerNobodyOrNothing) {
    const int32_t session = Load("rock.txt");
    // Stopping before the bundle arrives drops the callback but not the bundle request, so the
    // delivery below still finds its pool.
    loader->StopLoad(session);
    loader->OnBundleLoaded("meshes", bundle);
    runtime.StepFrame();
    EXPECT_TRUE(results.empty());
    runtime.StepFrames(502);
    EXPECT_EQ(released, std::vector<std::string>{"meshes"}) << "the stopped load's use went back at once";

    Load("tree.txt");
    // No frame is stepped after the load, so the bundle request must go out inside the call. A
    // failed delivery is likewise answered at once, without a frame.
    ASSERT_EQ(asked.size(), 2u);
    loader->OnBundleLoaded("meshes", nullptr);
    EXPECT_EQ(results, std::vector<std::string>{"none"});
    EXPECT_EQ(TakeLogs("加载LOD模型失败"), 1);
    Load("tree.txt");
    EXPECT_EQ(asked.size(), 3u) << "the next load asks the scripts again";

    loader->ReleaseObject(nullptr);
    EXPECT_EQ(TakeLogs("[ABAssetPool] GetAssetPool Error! obj is null"), 1);
}

// Both requests fit into one frame's limit of 5, so the second would be answered in the same step
// if the first answer did not dispose the loader. The step has to notice that its pools went away
// during the callback.
TEST_F(LoadersTest, AnAnswerThatDisposesTheLoaderEndsTheFrameStepCleanly) {
    loader->LoadObject("meshes", "rock.txt", "rock", Engine::TypeOf<Engine::Object>(),
                       [this](Engine::Ref<Engine::Object>) { loader->Dispose(); });
    Load("tree.txt");
    loader->OnBundleLoaded("meshes", bundle);

    runtime.StepFrame();

    EXPECT_TRUE(results.empty()) << "the second request went with the loader";
    EXPECT_EQ(released, (std::vector<std::string>{"meshes"}));
    // Takes such messages out of the log without asserting how many there were.
    TakeLogs("加载LOD模型失败");
}

// The delegate loader passes each request on with its session number, and the scripts answer by
// that number. An object that arrives for a stopped session has no taker, so it goes back through
// releaseObjectDel and its use is not lost.
TEST_F(LoadersTest, TheDelegateLoaderGivesBackWhatArrivesForAStoppedLoad) {
    AssetDelegateLoader delegate;
    std::vector<int32_t> sessions;
    std::vector<std::string> givenBack;
    delegate.loadObjectDel = [&](const std::string&, const std::string&, const std::string&, const Engine::TypeInfo&,
                                 int32_t session, bool) { sessions.push_back(session); };
    delegate.releaseObjectDel = [&](Engine::Ref<Engine::Object> obj) { givenBack.push_back(obj->Name()); };
    const Engine::Ref<Engine::Object> rock = bundle->LoadAsset("rock.txt");
    Engine::Ref<Engine::Object> got;

    delegate.LoadObjectAsync("meshes", "rock.txt", "rock", Engine::TypeOf<Engine::Object>(),
                             [&](Engine::Ref<Engine::Object> obj) { got = obj; });
    const int32_t stopped = delegate.LoadObject("meshes", "rock.txt", "rock", Engine::TypeOf<Engine::Object>(), {});
    delegate.StopLoad(stopped);
    delegate.OnObjectLoaded(sessions[0], rock);
    delegate.OnObjectLoaded(stopped, rock);

    EXPECT_EQ(got, rock);
    EXPECT_EQ(givenBack, std::vector<std::string>{rock->Name()});
}

TEST_F(LoadersTest, ScriptsFeedTheBundleLoader) {
    Lua().SetGlobal("meshes", Engine::Ref<Engine::Object>(bundle.Get()));
    // The script delivers the bundle from within the request for it, so OnBundleLoaded must cope
    // with being called while LoadObject is still running. The global keep holds the loader after
    // the chunk ends, as the answer comes only with the next frame. The final comparison draws one
    // more session: if the load got 7, IncSession gives 8, and 8 - 1 matches.
    EXPECT_EQ(RunLua(R"(
        local loader = SrpEngine.Modules.AssetABDelegateLoader()
        local setting = SrpEngine.Modules.LoadSetting()
        setting.loadAssetPerFrame = 3
        setting.cacheTime = 1
        loader.loadSetting = setting
        got = {}
        loader.loadAssetBundleDel = function(name, async) loader:OnBundleLoaded(name, meshes) end
        loader.releaseAssetBundleDel = function(name) got[#got + 1] = 'released ' .. name end
        keep = loader
        return loader:LoadObject('meshes', 'rock.txt', 'rock', Engine.Object, function(obj) got[#got + 1] = obj.name end)
            == SrpEngine.Modules.Loaders.Instance:IncSession() - 1)"),
              "true");
    runtime.StepFrame();
    EXPECT_EQ(RunLua("return got[1]"), "rock");
    RunLua("keep:Dispose()");
}

}  // namespace
}  // namespace SrpEngine::Modules
