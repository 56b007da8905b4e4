/*
 * Checks a snapshot component that shows a picture of the world in the UI and then stops the world
 * camera to save its drawing. The tests render real frames, read the picture back and count frames
 * until the camera is off. They also compare the number of registered render features before and
 * after, since a snapshot must leave none behind. Edges in the read-back picture tell a blurred
 * snapshot from a sharp one.
 */
#include "core/layers/GameLayers.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/graphic/RawImage.h"
#include "game/actors/ActorsModule.h"
#include "game/actors/CameraSnapshot.h"
#include "game/presentation/PresentationModule.h"
#include "render/core/modules/SRPEffect.h"
#include "render/core/passes/PassSceneTest.h"
#include "render/core/pipeline/QVFeaturesSettings.h"

namespace Testing {
namespace {

using Engine::Ref;
using Game::CameraSnapshot;
using SrpEngine::Features;

/// The pass scene seen from straight above: a hard white square on black. The main camera carries the snapshot,
/// and the UI root has the background object for its picture.
class CameraSnapshotTest : public SrpEngine::Testing::PassSceneTest {
protected:
    CameraSnapshotTest() {
        Engine::RegisterUiTypes(types);
        Game::RegisterPresentationTypes(types);
        Game::RegisterActorTypes(types);
        // Without the ground, and with an unlit white roof, the picture has only black, white and
        // the hard edge between them. Any grey in it must come from blurring.
        ground->SetEnabled(false);
        camera->GetTransform().SetPosition({0, 8, 0});
        camera->GetTransform().SetEulerAngles({90, 0, 0});
        auto white = Engine::Create<Engine::Material>(Engine::Shader::Find("Corvane/Unlit"));
        white->SetColor("_Color", Engine::kWhite);
        roof->SetSharedMaterial(white);
        const auto switches = Engine::Create<SrpEngine::QVFeaturesSettings>();
        switches->uiBlurSetting.enable = true;
        switches->uiGrabSetting.enable = true;
        asset->featuresSetting = switches;
        // The test never hands the background object to the snapshot, which has to find it in this
        // tree by itself. The tree is therefore built before the component is added.
        const auto root = Engine::GameObject::Create("GameRoot");
        const auto layer = Engine::GameObject::Create("UILayer", root->GetTransform());
        background = Engine::GameObject::Create("SnapShotBackground", layer->GetTransform());
        snapshot = camera->GetGameObject().AddComponent<CameraSnapshot>();
        Frame();  // The size of the snapshot follows the last camera drawn.
    }

    // No RawImage is added here, so this is null until the first SnapShot() puts one on the
    // background object.
    Ref<Engine::RawImage> Image() const { return background->GetComponent<Engine::RawImage>(); }

    // Tests compare this count before and after a snapshot to see whether its render features were
    // taken out again.
    size_t Registered() const { return Features::Instance().Registrations().size(); }

    /// Brightness levels strictly between black and white along the middle row of the picture.
    int SoftTexels() {
        const auto texture = Image()->GetTexture().As<Engine::RenderTexture>();
        // ReadBack() takes no texture, so the picture has to be the current render target first.
        Engine::Graphics::SetRenderTarget(texture);
        const auto picture = ReadBack();
        int soft = 0;
        for (int x = 0; x < picture->Width(); ++x) {
            const float v = Brightness(picture->GetPixel(x, picture->Height() / 2));
            // Brightness reaches about 3 for white, so the range of 0.01 to 2.99 leaves out pure
            // black and pure white and counts only what a blurred edge produces.
            soft += v > 0.01f && v < 2.99f ? 1 : 0;
        }
        return soft;
    }

    /// Frames until the world camera stops, up to a bound.
    int FramesUntilStopped() {
        // Counting starts at 1, so the result is the number of the frame after which the camera
        // was found off. The bound of 200 is well above the longest wait of 99 frames, and -1
        // means it never stopped.
        for (int frame = 1; frame <= 200; ++frame) {
            Frame();
            if (!camera->Enabled()) {
                return frame;
            }
        }
        return -1;
    }

    Ref<Engine::GameObject> background;
    Ref<CameraSnapshot> snapshot;
};

TEST_F(CameraSnapshotTest, ABlurredPictureStandsInForTheWorldWhichStopsAfter99FramesThen9) {
    const size_t before = Registered();
    snapshot->SnapShot();
    ASSERT_TRUE(Image());
    EXPECT_TRUE(Image()->Enabled());
    EXPECT_EQ(Image()->GetTexture()->Width(), static_cast<int>(0.3f * kSize));
    Frame();
    const int blurred = SoftTexels();
    // That was the first of the 99 frames that the camera still draws.
    EXPECT_EQ(FramesUntilStopped(), 99);
    // The picture stays while the camera is off.
    Frame();
    EXPECT_EQ(SoftTexels(), blurred);

    snapshot->DelSnapShotImg();
    EXPECT_TRUE(camera->Enabled());
    EXPECT_FALSE(Image()->Enabled());
    EXPECT_FALSE(Image()->GetTexture());
    // One more frame runs before the features are counted, so their removal is checked after the
    // next drawing pass.
    Frame();
    EXPECT_EQ(Registered(), before);

    // Unblurred, asked for this once: the picture is sharp.
    snapshot->needBlur = false;
    snapshot->SnapShot();
    EXPECT_TRUE(snapshot->needBlur);
    Frame();
    const int sharp = SoftTexels();
    EXPECT_EQ(sharp, 0);
    EXPECT_GE(blurred, 4);
    // With the frame drawn above, the camera draws 9 frames in all, against 99 for a blurred
    // picture.
    EXPECT_EQ(FramesUntilStopped(), 9);
}

TEST_F(CameraSnapshotTest, WithoutItsBackgroundItOnlyEnablesTheCamera) {
    Engine::DestroyImmediate(background);
    camera->SetEnabled(false);
    const size_t before = Registered();
    // Without a place for the picture the world must stay visible: the camera comes on, no
    // countdown starts and no feature is registered.
    snapshot->SnapShot();
    EXPECT_TRUE(camera->Enabled());
    EXPECT_FALSE(snapshot->IsSnapShoting());
    EXPECT_EQ(FramesUntilStopped(), -1);
    EXPECT_EQ(Registered(), before);
}

TEST_F(CameraSnapshotTest, RepeatsAndRemovalsWithoutASnapshotChangeNothing) {
    camera->SetEnabled(false);
    // There is no snapshot to remove, so the camera keeps its state. Only the removal of a real
    // one may switch it on.
    snapshot->DelSnapShotImg();
    EXPECT_FALSE(camera->Enabled());
    camera->SetEnabled(true);

    snapshot->SnapShot();
    const size_t shown = Registered();
    const auto texture = Image()->GetTexture();
    runtime.StepFrames(5);
    // A second call while one is shown must not restart the countdown: 5 frames before and 95
    // after make 100, the same as 1 + 99 in the first test.
    snapshot->SnapShot();
    EXPECT_EQ(Registered(), shown);
    EXPECT_EQ(Image()->GetTexture(), texture);
    EXPECT_EQ(FramesUntilStopped(), 95);
}

TEST_F(CameraSnapshotTest, DestroyedWhileShownItTakesThePictureDownBeforeTheTextureGoes) {
    const size_t before = Registered();
    snapshot->SnapShot();
    Frame();
    // Only the component is destroyed. The image sits on the background object and lives on, so it
    // has to let go of the texture and be hidden.
    Engine::DestroyImmediate(snapshot);
    EXPECT_FALSE(Image()->GetTexture());
    EXPECT_FALSE(Image()->Enabled());
    Frame();
    EXPECT_EQ(Registered(), before);
}

TEST_F(CameraSnapshotTest, ForcedOffReachesTheWorldsDefaultEffectsButNotThoseOfTheUi) {
    const auto effect = [](const std::string& name, int32_t mask, int32_t layer) {
        const auto root = Engine::GameObject::Create(name);
        // The effect stays inactive until its mask and renderer list are filled in, so it goes
        // live complete.
        root->SetActive(false);
        root->SetLayer(layer);
        const auto fx = root->AddComponent<SrpEngine::Modules::SRPEffect>();
        fx->assetMask = mask;
        const auto renderer = root->AddComponent<Engine::MeshRenderer>();
        fx->cullingRendererList.push_back({Ref<Engine::Renderer>(renderer.Get()), 1.0f});
        root->SetActive(true);
        return renderer;
    };
    // The mask 1 | 4 contains bit 1, so this effect counts as one of the world. The second has
    // that bit but is on the UI layer, and the third, with mask 2, lacks it; both must keep
    // rendering.
    const auto world = effect("world", 1 | 4, 0);
    const auto inUi = effect("ui model", 1, Game::GameLayers::UI3DEffect());
    const auto uiOnly = effect("ui", 2, 0);
    snapshot->SetForceRendererOff(true);
    EXPECT_TRUE(world->ForceRenderingOff());
    EXPECT_FALSE(inUi->ForceRenderingOff());
    EXPECT_FALSE(uiOnly->ForceRenderingOff());
    snapshot->SetForceRendererOff(false);
    EXPECT_FALSE(world->ForceRenderingOff());
}

}  // namespace
}  // namespace Testing
