/*
 * Checks how render targets are sized, switched and loaded or stored, by calling the target
 * classes with a context filled by hand. Tests that use a RenderTarget list their cameras first,
 * begin one, then push and pop targets and look at the stack depth, the textures or a pixel. Its
 * MonitorRenderEnd step closes the frame by emptying the stack and giving up the intermediate
 * targets.
 */
#include "PipelineTest.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/targets/RenderBufferAction.h"
#include "render/core/targets/RenderTarget.h"
#include "render/core/targets/RenderTextures.h"

namespace SrpEngine {
namespace {

using Action = RenderBufferActionType;

// Keeps one context for the whole test, so cameras begun one after another share it as they would
// within a frame.
class TargetsTest : public Testing::PipelineTest {
protected:
    /// Begins a camera of the given pixel size as the frame road would.
    void BeginCamera(const Engine::Ref<Engine::Camera>& camera, int index = 0) {
        // Points at the asset's own settings, so a test can change asset->quality later and the
        // context sees it without another BeginCamera.
        context.quality = &asset->quality;
        context.resources = resources.Get();
        context.OnCameraRenderBegin();
        context.SetCamera(camera.Get());
        context.cameraRenderIndex = index;
        context.context = &renderContext;
        // Last, because it works from the filled context: the camera's size depends on its target,
        // its tag and the quality settings.
        Cameras::SetCurrentCamera(context);
    }

    // AddCamera makes only square targets, so its texture is replaced by one of the wanted width
    // and height.
    Engine::Ref<Engine::Camera> SizedCamera(const std::string& tag, int width, int height) {
        auto camera = AddCamera(tag);
        camera->SetTargetTexture(Engine::Create<Engine::RenderTexture>(width, height, 24));
        return camera;
    }

    PipelineContext context{nullptr};
    // The context holds a plain pointer to this, so the two live together in the fixture.
    Engine::ScriptableRenderContext renderContext;
};

TEST_F(TargetsTest, PresetsAndOptimisationDropLoadsAndStores) {
    EXPECT_EQ(RenderBufferAction::ColorOnlyLoadClearAll().GetActionType(), Action::NoLoad_NoStore);
    EXPECT_EQ(RenderBufferAction::ColorLoadStoreClearAll().GetActionType(), Action::NoLoad_Store);
    EXPECT_EQ(RenderBufferAction::ColorOnlyStoreClearColor().GetClearFlag(), RenderBufferClear::Color);

    RenderBufferAction color(RenderBufferType::Color, Action::Load_Store);
    // Clearing depth says nothing about old colour, so the load stays. Clearing colour makes
    // loading it pointless, and Load_Store becomes NoLoad_Store.
    color.AddClear(RenderBufferClear::Depth, {});
    EXPECT_EQ(color.GetActionType(), Action::Load_Store);
    color.AddClear(RenderBufferClear::Color, {});
    EXPECT_EQ(color.GetActionType(), Action::NoLoad_Store);

    struct Case {
        AttributeFlag frame;
        Action expected;
    };
    // Depth need not be stored when the frame only asks for an intermediate target. With either of
    // the depth flags the store must stay, since the depth is read later.
    for (const Case& test :
         {Case{AttributeFlag::Intermediate, Action::Load_NoStore}, Case{AttributeFlag::DepthMap, Action::Load_Store},
          Case{AttributeFlag::ExpensivePreDepthMap, Action::Load_Store}}) {
        context.camerasAttributeFlag = test.frame;
        RenderBufferAction depth = RenderBufferAction::DepthLoadStore();
        depth.OptimizeAction(context);
        EXPECT_EQ(depth.GetActionType(), test.expected);
    }

    // At first even a memoryless action reports a full load and store, and the command name lists
    // no actions. The real actions show once optimising is enabled and the device says that it
    // honours them.
    const RenderBufferAction memoryless = RenderBufferAction::ColorMemoryless();
    EXPECT_EQ(memoryless.GetLoadAction(), BufferLoad::Load);
    EXPECT_EQ(memoryless.GetStoreAction(), BufferStore::Store);
    EXPECT_EQ(RenderBufferAction::GetCmdName(memoryless), "SetRenderTarget");
    RenderBufferAction::SetEnableOptimize(true);
    Engine::Service<Engine::Gl::Device>().MutableCaps().honoursLoadStoreActions = true;
    EXPECT_EQ(memoryless.GetLoadAction(), BufferLoad::DontCare);
    EXPECT_EQ(memoryless.GetStoreAction(), BufferStore::DontCare);
    const auto load = RenderBufferAction::ColorLoadStore();
    const auto store = RenderBufferAction::ColorOnlyStore();
    // The two actions are printed in the order they are passed, so swapping the arguments swaps
    // the names.
    EXPECT_EQ(RenderBufferAction::GetCmdName(store, load), "SetRenderTarget(NoLoad_Store, Load_Store)");
    EXPECT_EQ(RenderBufferAction::GetCmdName(load, store), "SetRenderTarget(Load_Store, NoLoad_Store)");
    // A number without a named action gives "None" instead of failing.
    EXPECT_STREQ(RenderBufferAction::GetActionName(static_cast<Action>(7)), "None");
}

// Results are cut off, not rounded, and single precision can land just below a whole number. 30
// percent of 1334 is 400.2 and gives 400, while 30 percent of 750 would be 225 and gives 224.
TEST_F(TargetsTest, SizesArePercentagesOfTheScaledCameraTruncatedInSinglePrecision) {
    int width = 0;
    int height = 0;
    // Asked before this test has begun a camera, so a default size comes back.
    RenderTextures::GetRenderTextureSize(RtDimensionSize::Full, width, height);
    EXPECT_EQ(std::pair(width, height), std::pair(1334, 768));

    BeginCamera(SizedCamera("Untagged", 1334, 750));
    const std::vector<std::tuple<RtDimensionSize, int, int>> cases{{RtDimensionSize::Percent50, 667, 375},
                                                                   {RtDimensionSize::Percent30, 400, 224},
                                                                   {RtDimensionSize::Percent10, 133, 74}};
    for (const auto& [size, wantedWidth, wantedHeight] : cases) {
        RenderTextures::GetRenderTextureSize(size, width, height);
        EXPECT_EQ(std::pair(width, height), std::pair(wantedWidth, wantedHeight));
    }

    // Only the main camera follows this setting: 80 percent of 1920 x 1080 would be 1536 x 864,
    // and truncation makes it 1535 x 863.
    asset->quality.mainCameraResolution = RtDimensionSize::Percent80;
    BeginCamera(SizedCamera("MainCamera", 1920, 1080));
    EXPECT_EQ(std::pair(Cameras::cameraWidth(), Cameras::camerHeight()), std::pair(1535, 863));
    EXPECT_EQ(Cameras::mainCameraWidth(), 1535);
    // The UI camera keeps its full 1920, and beginning it leaves the remembered main camera width
    // alone.
    BeginCamera(SizedCamera("UICamera", 1920, 1080));
    EXPECT_EQ(Cameras::cameraWidth(), 1920);
    EXPECT_EQ(Cameras::mainCameraWidth(), 1535);
}

TEST_F(TargetsTest, DepthBitsAndFormatsFollowTheQualityWithOneFallback) {
    BeginCamera(SizedCamera("MainCamera", 64, 64));
    // 16 bits are kept as asked. The zero value and DepthStencil32 both end up at 24.
    for (const auto& [asked, kept] :
         {std::pair{DepthBit::Depth16, 16}, std::pair{DepthBit{}, 24}, std::pair{DepthBit::DepthStencil32, 24}}) {
        asset->quality.mainCameraDepthBit = asked;
        EXPECT_EQ(RenderTextures::GetDepthBit(context), kept);
    }
    EXPECT_EQ(RenderTextures::GetRenderTextureFormat(ColorRtForamt::RGB565, true), ColorRtForamt::Default);
    // Support depends on the machine, so the expected format is worked out at run time.
    const bool half = Engine::RenderTexture::SupportsFormat(Engine::RenderTextureFormat::ARGBHalf);
    EXPECT_EQ(RenderTextures::GetRenderTextureFormat(ColorRtForamt::RGB111110Float, true),
              half ? ColorRtForamt::ARGBHalf : ColorRtForamt::Default);
    // A read-write descriptor asked for R8 comes back as RFloat.
    EXPECT_EQ(RenderTextures::GetRWRtDescriptor(2048, 1, Engine::RenderTextureFormat::R8).colorFormat,
              Engine::RenderTextureFormat::RFloat);
    // The one number gives the width; the texture is 2 rows high, not square.
    const auto rows = RenderTextures::GetRWTexture(2048, "rows", Engine::RenderTextureFormat::RFloat);
    EXPECT_EQ(std::pair(rows->Width(), rows->Height()), std::pair(2048, 2));
    RenderTextures::ReleaseTemporary(rows);
}

// The stack grows to 1 with the first intermediate, to 2 with the test's own texture, and to 3
// because the next intermediate may not replace a foreign target. The last call finds an
// intermediate on top, so it replaces that entry, stays at 3 and swings back to the first texture.
TEST_F(TargetsTest, PingPongReplacesOnlyTheIntermediateAndAnEmptyPopIsLogged) {
    RenderTarget targets;
    const auto camera = SizedCamera("MainCamera", 32, 32);
    Engine::Camera* list[] = {camera.Get()};
    Cameras::SetCameras(list);
    BeginCamera(camera);

    const Engine::RenderTargetIdentifier first =
        targets.NextIntermediateColorRT(context, RenderBufferAction::ColorOnlyStore());
    EXPECT_EQ(targets.IntermediateIndex(), 0);
    EXPECT_EQ(targets.IntermediateColorTexture(0)->Width(), 32);
    auto own = Engine::Create<Engine::RenderTexture>(8, 8, 0);
    Engine::RenderTargetIdentifier ownTarget;
    ownTarget.texture = own;
    targets.PushColorRt(context, ownTarget, RenderBufferAction::ColorOnlyStoreClearAll());
    targets.NextIntermediateColorRT(context, RenderBufferAction::ColorOnlyStore());
    EXPECT_EQ(targets.StackDepth(), 3u);
    const Engine::RenderTargetIdentifier second =
        targets.NextIntermediateColorRT(context, RenderBufferAction::ColorOnlyStore());
    EXPECT_EQ(targets.StackDepth(), 3u);
    EXPECT_TRUE(RenderTarget::Same(second, first));

    targets.Execute(ProcessStep::MonitorRenderEnd, context);
    EXPECT_EQ(targets.StackDepth(), 0u);
    EXPECT_TRUE(RenderTarget::IsNone(targets.GetIntermediateColorRT()));
    EXPECT_TRUE(RenderTarget::IsNone(targets.GetIntermediateDepthRT()));
    // The stack is already empty, so this Pop must only log a message.
    targets.Pop(context, false);
    EXPECT_EQ(TakeLogs("[RenderTarget] Pop"), 1);
}

TEST_F(TargetsTest, ALaterCameraOfAnotherSizeMovesToTheOtherTextureWithTheImage) {
    RenderTarget targets;
    const auto large = SizedCamera("MainCamera", 16, 16);
    const auto small = SizedCamera("Untagged", 8, 8);
    // AddCamera sets a black clear. With Nothing, the small camera depends on the image left by
    // the large one, which is what forces the copy.
    small->clearFlags = Engine::CameraClearFlags::Nothing;
    Engine::Camera* list[] = {large.Get(), small.Get()};
    Cameras::SetCameras(list);
    BeginCamera(large, 0);
    targets.PushIntermediate(context);
    // Done between push and pop, so the blue lands in the large camera's intermediate texture.
    targets.CleraRenderTarget(context, RenderBufferClear::Color, {0, 0, 1, 1});
    targets.Pop(context, false);
    BeginCamera(small, 1);
    targets.PushIntermediate(context);

    // 8 x 8 does not fit the 16 x 16 texture at index 0, so the camera moves to index 1 and the
    // depth texture takes the new size as well.
    EXPECT_EQ(targets.IntermediateIndex(), 1);
    EXPECT_EQ(targets.IntermediateColorTexture(1)->Width(), 8);
    EXPECT_EQ(targets.IntermediateDepthTexture()->Width(), 8);
    // Blue near the middle of the small texture shows that the image came along with the move.
    EXPECT_THAT(Pixel(targets.IntermediateColorTexture(1), 4, 4), Testing::NearColor(Engine::Color{0, 0, 1, 1}));
    targets.Execute(ProcessStep::MonitorRenderEnd, context);
}

}  // namespace
}  // namespace SrpEngine

namespace SrpEngine {
namespace {

TEST_F(TargetsTest, OnlyTheCamerasOwnStateTakesTheFinalBlitWithIt) {
    // Draws nothing and only counts, so the test sees how often a Pop asks for the final blit.
    struct Counting final : IBlit {
        void BlitToBackBuffer(PipelineContext&, const Engine::RenderTargetIdentifier&) override { ++blits; }
        int blits = 0;
    } blit;
    RenderTarget targets;
    const auto camera = SizedCamera("MainCamera", 16, 16);
    Engine::Camera* list[] = {camera.Get()};
    Cameras::SetCameras(list);
    BeginCamera(camera);
    // Passed as a plain pointer. blit is declared before targets and so outlives it.
    targets.SetFinalBlit(&blit);
    auto atlas = Engine::Create<Engine::RenderTexture>(8, 8, 16);
    Engine::RenderTargetIdentifier atlasTarget;
    atlasTarget.texture = atlas;
    targets.PushColorRt(context, atlasTarget, RenderBufferAction::ColorLoadStoreClearAll());
    // This empties the stack too, but the entry was an atlas and not the camera's own target, so
    // no blit may follow.
    targets.Pop(context, false);
    EXPECT_EQ(blit.blits, 0);

    targets.PushIntermediate(context);
    // Replaces the intermediate just pushed instead of adding to it, so the single Pop below
    // removes the camera's last entry and brings exactly one blit.
    targets.NextIntermediateColorRT(context, RenderBufferAction::ColorOnlyStore());
    targets.Pop(context, false);
    EXPECT_EQ(blit.blits, 1);
    targets.Execute(ProcessStep::MonitorRenderEnd, context);
}

}  // namespace
}  // namespace SrpEngine
