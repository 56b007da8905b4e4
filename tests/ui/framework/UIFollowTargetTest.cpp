#include "core/content/ContentModule.h"
#include "engine/device/Screen.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/rect/RectTransform.h"
#include "support/EngineTest.h"
#include "ui/framework/FrameworkModule.h"
#include "ui/framework/widgets/UIFollowTarget.h"

namespace Corvane {
namespace {

using Engine::GameObject;
using Engine::Ref;

class UIFollowTargetTest : public Testing::EngineTest {
protected:
    UIFollowTargetTest() {
        Engine::RegisterGraphicsTypes(types);
        Engine::RegisterUiTypes(types);
        RegisterCoreContentTypes(types);
        RegisterUiFrameworkTypes(types);
        Engine::Screen::SetResolution(400, 400, false);
        auto eye = GameObject::Create("eye");
        eye->SetTag("MainCamera");
        camera = eye->AddComponent<Engine::Camera>();
        canvas = GameObject::Create("canvas")->AddComponent<Engine::Canvas>();
        target = GameObject::Create("target");
        target->GetTransform().SetPosition({0, 0, 10});
        const auto plate = GameObject::Create("plate", &canvas->GetTransform());
        plate->AddComponent<Engine::RectTransform>()->SetSizeDelta({20, 10});
        follow = plate->AddComponent<UIFollowTarget>();
        follow->target = Ref<Engine::Transform>(&target->GetTransform());
        runtime.StepFrame();
    }

    Engine::Vector3 Plate() const { return follow->GetTransform().Position(); }

    Ref<Engine::Camera> camera;
    Ref<Engine::Canvas> canvas;
    Ref<GameObject> target;
    Ref<UIFollowTarget> follow;
};

TEST_F(UIFollowTargetTest, TheElementStaysOverItsTarget) {
    // Without a canvas it does not move.
    const Engine::Vector3 start = Plate();
    runtime.StepFrame();
    EXPECT_EQ(Plate(), start);

    follow->canvas = canvas;
    runtime.StepFrame();
    EXPECT_NEAR(Plate().x, 200, 1e-3f);  // In front of the camera, on the middle of the screen.
    EXPECT_NEAR(Plate().y, 200, 1e-3f);

    // Behind the camera it goes far out of sight.
    target->GetTransform().SetPosition({0, 0, -10});
    runtime.StepFrame();
    EXPECT_NEAR(Plate().x, 10000, 1e-2f);
    EXPECT_NEAR(Plate().y, 10000, 1e-2f);

    // A camera that goes is replaced by the main one on the next frame.
    auto other = GameObject::Create("other")->AddComponent<Engine::Camera>();
    other->GetTransform().SetPosition({-5, 0, 0});
    follow->gameCamera = other;
    target->GetTransform().SetPosition({0, 0, 10});
    runtime.StepFrame();
    EXPECT_GT(Plate().x, 210);  // Seen from the left, the target stands right of the middle.
    Engine::DestroyImmediate(other->GetGameObject());
    runtime.StepFrame();
    EXPECT_NEAR(Plate().x, 200, 1e-3f);
}

TEST_F(UIFollowTargetTest, ACanvasThatACameraDrawsIsMetThroughThatCamera) {
    // The UI camera stands 100 to the right of the game camera: the middle of the screen is, on its canvas, the
    // point straight ahead of it.
    const auto eye = GameObject::Create("ui camera")->AddComponent<Engine::Camera>();
    eye->GetTransform().SetPosition({100, 0, 0});
    canvas->SetRenderMode(Engine::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(eye);
    canvas->SetPlaneDistance(10);
    follow->canvas = canvas;
    runtime.StepFrames(2);
    EXPECT_NEAR(Plate().x, 100, 1e-3f);
    EXPECT_NEAR(Plate().y, 0, 1e-3f);
    EXPECT_NEAR(Plate().z, 10, 1e-3f);
}

}  // namespace
}  // namespace Corvane
