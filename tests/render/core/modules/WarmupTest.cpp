/*
 * Checks the warm-up manager, which lays out texts and warms shader collections over several
 * frames, and the service that lays texts out again after font atlases were rebuilt. A warm-up is
 * queued first, then started, and then advances as the test steps frames. Text and shaders each
 * account for half of the progress, so a test that queues just one of them ends at 0.5 and still
 * completes.
 */
#include "../../../engine/graphics/GraphicsTest.h"
#include "engine/ui/UiModule.h"
#include "render/core/RenderCoreModule.h"
#include "render/core/modules/FontTextureReBuild.h"
#include "render/core/modules/WarmupMgr.h"

namespace Game {
namespace {

class WarmupTest : public Testing::GraphicsTest {
protected:
    WarmupTest() {
        Engine::RegisterUiTypes(types);
        SrpEngine::RegisterRenderCoreTypes(types);
        // The callbacks write into the fixture, so it has to outlive the warm-up. They are set
        // before anything is queued or started, because completion can come from within
        // StartWarmUp itself.
        WarmupMgr::Instance()->Initilize([this](float progress) { reports.push_back(progress); },
                                         [this] { ++completions; });
    }

    std::vector<float> reports;
    int completions = 0;
};

TEST_F(WarmupTest, TextsAreLaidOutShortestFirstAndReportHalfTheProgress) {
    auto setting = Engine::Create<TextWarmupSetting>();
    Engine::Font* font = Engine::Font::Default();
    ASSERT_NE(font, nullptr);
    setting->fontList = {Engine::Ref<Engine::Font>(font)};
    // Given out of order, so that the checks on both ends of the wait list prove the sorting by
    // length.
    for (const char* text : {"long enough text", "ab", "中文字", "x"}) {
        setting->textList.push_back({font->Name(), 20, text});
    }
    const Engine::Ref<WarmupMgr> manager = WarmupMgr::Instance();
    manager->WarmupText(setting);
    manager->WarmupText(Engine::Create<TextWarmupSetting>());  // A second call is ignored.
    ASSERT_EQ(SrpEngine::TextWarmup::waitList().size(), 4u);
    EXPECT_EQ(SrpEngine::TextWarmup::waitList().front().content, "x");
    EXPECT_EQ(SrpEngine::TextWarmup::waitList().back().content, "long enough text");
    manager->Text()->stepSeconds = 0.0;  // One text a frame.
    const uint64_t atlasBefore = font->AtlasVersion();

    manager->StartWarmUp();
    runtime.StepFrames(6);
    // Four texts share one half, so each adds 0.5 / 4 = 0.125. The sums are exact in binary, which
    // is why the floats can be compared directly. Two spare frames show that nothing is reported
    // after the end.
    EXPECT_EQ(reports, (std::vector<float>{0.125f, 0.25f, 0.375f, 0.5f}));
    EXPECT_EQ(completions, 1);
    EXPECT_GT(font->AtlasVersion(), atlasBefore);  // The glyphs went into the atlas.
    EXPECT_FALSE(manager);                         // It removed itself; the next Instance is a fresh one.
    EXPECT_TRUE(WarmupMgr::Instance());
}

TEST_F(WarmupTest, AFontUnloadedDuringTheWarmupIsSkipped) {
    auto setting = Engine::Create<TextWarmupSetting>();
    // Loaded from a file to get a font of its own that the test can destroy, instead of the shared
    // default font.
    const auto font = Engine::Font::FromFile(Engine::Font::DefaultPath());
    ASSERT_TRUE(font);
    setting->fontList = {font};
    for (const char* text : {"a", "bc", "def", "ghij"}) {
        setting->textList.push_back({font->Name(), 20, text});
    }
    const Engine::Ref<WarmupMgr> manager = WarmupMgr::Instance();
    manager->WarmupText(setting);
    manager->Text()->stepSeconds = 0.0;
    manager->StartWarmUp();
    // At one text a frame this leaves texts waiting that name a font about to disappear; the
    // warm-up must still complete.
    runtime.StepFrames(1);
    Engine::DestroyImmediate(font);  // Freed at the frame's end, with texts still waiting.
    runtime.StepFrames(5);
    EXPECT_EQ(completions, 1);
}

TEST_F(WarmupTest, ShaderCollectionsOfABundleWarmOnePerFrame) {
    // The config names three collections, but the bundle holds two of them, under lower-case
    // names. The missing one is skipped and gets no share, so the two found add 0.5 / 2 = 0.25
    // each.
    const auto bundle = MakeBundle("shaders", {{"warmupconfig.asset",
                                                R"({"type": "SrpEngine.Rendering.ShaderWarmupConfig",
                         "variantCollections": ["Scene.asset", "Missing.asset", "Actors.asset"]})"},
                                               {"scene.asset", R"({"type": "Engine.ShaderVariantCollection"})"},
                                               {"actors.asset", R"({"type": "Engine.ShaderVariantCollection"})"}});
    ASSERT_TRUE(bundle);
    WarmupMgr::Instance()->WarmupShader(bundle);
    WarmupMgr::Instance()->StartWarmUp();
    runtime.StepFrames(4);
    EXPECT_EQ(reports, (std::vector<float>{0.25f, 0.5f}));
    EXPECT_EQ(completions, 1);
}

TEST_F(WarmupTest, NothingToWarmCompletesAtOnceWithoutProgress) {
    WarmupMgr::Instance()->StartWarmUp();
    // Checked without stepping a frame: with nothing queued, completion comes from within
    // StartWarmUp.
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(reports.empty());
}

TEST_F(WarmupTest, RebuiltFontsAreLaidOutOnceASecondAfterTheLastRebuild) {
    FontTextureReBuild& rebuild = FontTextureReBuild::Instance();
    std::vector<std::string> rebuilt;
    rebuild.SetRebuildCallback([&](const std::string& name) { rebuilt.push_back(name); });
    rebuild.SetIsOpen(true);
    auto font = Engine::Ref<Engine::Font>(Engine::Font::Default());
    int layouts = 0;
    const Engine::Subscription counting(font->TextureRebuilt.Add([&] { ++layouts; }));

    font->RelayoutTexts();  // Not a rebuild: nothing is collected.
    EXPECT_EQ(rebuild.DirtyCount(), 0u);
    // Raises the event shared by all fonts, which is what the service collects from. The font's
    // own TextureRebuilt, counted above, is not touched by it.
    const auto rebuildAtlas = [&] { Engine::Font::AnyTextureRebuilt().Raise(font); };
    rebuildAtlas();
    runtime.StepFrames(25);  // Half a second later, again.
    rebuildAtlas();
    // 25 frames are half a second, so 60 are more than the second required since the last rebuild.
    // The two rebuilds still count as one dirty font.
    runtime.StepFrames(60);  // Collection goes on while refreshing is off.
    EXPECT_EQ(rebuild.DirtyCount(), 1u);
    rebuild.SetCanRefresh(true);
    rebuild.Update();
    EXPECT_EQ(rebuilt, std::vector<std::string>{font->Name()});
    // One layout comes from the direct RelayoutTexts call and one from the refresh, so the two
    // rebuilds led to a single layout.
    EXPECT_EQ(layouts, 2);

    // A rebuild while the texts are laid out is kept for the next refresh, a second on.
    rebuild.SetRebuildCallback([&](const std::string&) { rebuildAtlas(); });
    rebuildAtlas();
    runtime.StepFrames(50);
    rebuild.Update();
    EXPECT_EQ(rebuild.DirtyCount(), 1u);
    rebuild.Update();
    EXPECT_EQ(rebuild.DirtyCount(), 1u);
    runtime.StepFrames(50);
    // Stopping the game drops the font that is still waiting.
    rebuild.OnGameStop();
    EXPECT_EQ(rebuild.DirtyCount(), 0u);
}

}  // namespace
}  // namespace Game
