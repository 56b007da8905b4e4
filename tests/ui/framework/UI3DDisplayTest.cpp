/*
 * Shows small green models in a raw image through a camera of the display's own, and checks the
 * picture, the pose and what is put back once a model is let go. The fixture builds one display
 * with its camera as a child, and the models it makes share one texture, so that two displays can
 * hold that texture's mip bias at the same time. Some tests count green pixels in a rendered
 * picture, while others read layers, records and the bias. Objects join a display when its camera
 * renders, so those tests run a frame before they look, whereas letting go is checked without one.
 */
#include <cmath>

#include "EffectTest.h"
#include "engine/device/Input.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/graphic/RawImage.h"
#include "ui/framework/display/UI3DDisplay.h"
#include "ui/framework/display/UI3DDisplayCamera.h"
#include "ui/framework/display/UI3DDisplayRecord.h"

namespace Corvane {
namespace {

using Engine::GameObject;
using Engine::Ref;

// Has to agree with the displayLayer written in the fixture's screen below, which cannot refer to
// this constant.
constexpr int kDisplayLayer = 5;

class UI3DDisplayTest : public Testing::EffectTest {
protected:
    UI3DDisplayTest() {
        const auto root = Spawn(R"({"name": "display", "components": [
            {"type": "Engine.RectTransform", "sizeDelta": [80, 80]}, {"type": "Engine.RawImage"},
            {"type": "Corvane.UI3DDisplay", "displayLayer": 5, "displayCamera": "#camera"}],
            "children": [{"id": "camera", "name": "camera", "components": [
                {"type": "Engine.Camera", "clearFlags": 2, "backgroundColor": [0, 0, 0, 1]}]}]})");
        root->GetTransform().SetParent(Ref<Engine::Transform>(&canvas->GetTransform()), false);
        display = root->GetComponent<UI3DDisplay>();
        camera = display->DisplayCamera();
        texture->Fill({1, 1, 1, 1});
        texture->Apply();
        // A bias other than zero lets the tests tell a value that was put back from one that was
        // merely cleared.
        texture->SetMipMapBias(0.5f);
    }

    /// A green bar 1.6 wide and 0.4 high facing the camera, under an empty root; its texture is shared.
    Ref<GameObject> Model(const char* name) {
        auto mesh = Engine::Create<Engine::Mesh>();
        mesh->SetVertices({{-0.8f, -0.2f, 0}, {-0.8f, 0.2f, 0}, {0.8f, -0.2f, 0}, {0.8f, 0.2f, 0}});
        mesh->SetUVs(0, {{0, 0}, {0, 1}, {1, 0}, {1, 1}});
        // Both triangles are wound the same way round, so the bar faces one side as a whole.
        mesh->SetTriangles({0, 1, 2, 2, 1, 3}, 0);
        const auto root = GameObject::Create(name);
        const auto bar = GameObject::Create("bar", &root->GetTransform());
        // Differs from kDisplayLayer, so a check for 2 proves that the old layer came back. The
        // layer is set on the bar and not on the empty root, which is why the tests look at the
        // bar.
        bar->SetLayer(2);
        bar->AddComponent<Engine::MeshFilter>()->SetSharedMesh(mesh);
        auto material = Engine::Create<Engine::Material>(Engine::Shader::Find("Corvane/Unlit"));
        material->SetColor("_Color", {0, 1, 0, 1});
        material->SetMainTexture(Ref<Engine::Texture>(texture.Get()));
        bar->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(material);
        return root;
    }

    /// The green pixels across the middle row of the screen.
    int GreenWidth(const char* name) {
        const auto picture = Picture(100);
        Keep(*picture, name);
        int green = 0;
        for (int x = 0; x < 100; ++x) {
            // The camera clears to black, so within the image only the bar passes the threshold. A
            // partly covered pixel at either end may fall on either side of it, hence the
            // tolerance of 2 in the callers.
            green += Pixel(*picture, x, 50).g > 128 ? 1 : 0;
        }
        return green;
    }

    // The child that carries the renderer, and so the object whose layer and record change while
    // the model is shown.
    static Ref<Engine::Transform> Bar(const Ref<GameObject>& model) { return model->GetTransform().Find("bar"); }

    Ref<UI3DDisplay> display;
    Ref<Engine::Camera> camera;
    Ref<Engine::Texture2D> texture = Engine::Create<Engine::Texture2D>(4, 4);
};

TEST_F(UI3DDisplayTest, AModelTurnsInsideTheUiAsTheUserDrags) {
    const auto model = Model("hero");
    display->DisplayOrthographic(model, {0, 0, -5}, {0, 0, 0}, 1.0f, 0.3f, 20.0f);
    // Half a view height of 1 over 80 pixels: 40 pixels a unit, so the bar is 64 wide.
    EXPECT_NEAR(GreenWidth("display-front"), 64, 2);
    EXPECT_EQ(Bar(model)->GetGameObject().Layer(), kDisplayLayer);

    // 300 units left at 10 degrees a unit a second over 0.02 s: a turn of 60 degrees, half the width.
    Engine::PointerEventData drag;
    drag.delta = {-300, 0};
    // Called directly, so the turn depends on this delta alone and needs neither a raycaster nor
    // an event system. The sum is 300 * 10 * 0.02 = 60 degrees, and 64 * cos(60) = 32.
    display->OnDrag(drag);
    EXPECT_NEAR(GreenWidth("display-turned"), 32, 2);

    display->ResetRotation();
    EXPECT_NEAR(GreenWidth("display-reset"), 64, 2);
}

TEST_F(UI3DDisplayTest, ADragAcrossTheImageTurnsTheModel) {
    // Unlike the test above, this one takes the whole path from injected input: the raycaster
    // finds the image under the pointer and the event system turns the moves into drag calls.
    canvas->GetGameObject().AddComponent<Engine::GraphicRaycaster>();
    GameObject::Create("events")->AddComponent<Engine::EventSystem>();
    display->SetDragSpeed(50);
    display->DisplayOrthographic(Model("hero"), {0, 0, -5}, {0, 0, 0}, 1.0f, 0.3f, 20.0f);
    ASSERT_NEAR(GreenWidth("drag-before"), 64, 2);

    // The pointer reaches the image in a frame of its own, so the press that follows already lands
    // on it.
    Engine::Input::InjectMouseMove({85, 50});
    runtime.StepFrame();
    Engine::Input::InjectMouseButton(Engine::MouseButton::Left, true);
    runtime.StepFrame();
    // Seven moves of 10 units each, one to a frame, take the pointer from 85 to 15.
    for (const float x : {75.0f, 65.0f, 55.0f, 45.0f, 35.0f, 25.0f, 15.0f}) {
        Engine::Input::InjectMouseMove({x, 50});
        runtime.StepFrame();
    }
    Engine::Input::InjectMouseButton(Engine::MouseButton::Left, false);
    // Up to 70 units left at 50 degrees a unit a second over 0.02 s frames: up to 70 degrees, so narrower.
    const int turned = GreenWidth("drag-after");
    // A width under 50 of 64 asks for a turn of more than about 38 degrees. The lower bound is 64
    // * cos(75), about 16.6, which leaves room below the 21.9 of a full 70 degree turn.
    EXPECT_LT(turned, 50);
    EXPECT_GT(turned, 64 * std::cos(glm::radians(75.0f)));
}

TEST_F(UI3DDisplayTest, APoseSetBeforehandIsUsedAndShowingTheSameModelAgainKeepsIt) {
    // No model is shown yet, so the display has to remember both values and apply them to the
    // model that comes later.
    display->SetRotation({0, 90, 0});
    display->SetScale({2, 2, 2});
    const auto model = Model("hero");
    display->DisplayOrthographic(model, {0, 0, -5}, {0, 0, 0}, 1.0f, 0.3f, 20.0f);
    EXPECT_EQ(model->GetTransform().LocalScale(), (Engine::Vector3{2, 2, 2}));
    // The bar has no thickness, so after a quarter turn hardly a pixel of it is left.
    EXPECT_LT(GreenWidth("edge-on"), 3) << "turned a quarter, the bar is seen edge on";

    display->SetRotation({0, 0, 0});
    // At twice the scale the bar is 3.2 units, or 128 pixels at 40 a unit, and the 80 pixel image
    // cuts it off.
    EXPECT_NEAR(GreenWidth("scaled"), 80, 2) << "twice as wide, it fills the image";
    // The model is already on show here. Passing it again must leave it on the display layer with
    // its record in place, not end as a release.
    display->DisplayOrthographic(model, {0, 0, -5}, {0, 0, 0}, 1.0f, 0.3f, 20.0f);
    runtime.StepFrame();
    EXPECT_TRUE(Bar(model)->GetGameObject().GetComponent<UI3DDisplayRecord>());
    EXPECT_EQ(Bar(model)->GetGameObject().Layer(), kDisplayLayer);
}

TEST_F(UI3DDisplayTest, TheTextureFitsWithinTheLargestResolutionAndIsMeasuredOnce) {
    // The first size is too wide and shrinks with its proportions kept: 1800 / 3000 = 0.6, and
    // 1000 * 0.6 = 600. The second already fits and stays as it is.
    for (const auto& [size, expected] : {std::pair{Engine::Vector2{3000, 1000}, Engine::Vector2Int{1800, 600}},
                                         {Engine::Vector2{1000, 500}, Engine::Vector2Int{1000, 500}}}) {
        // The camera is handed over while the component is being added, so the display has one
        // before it is asked to show anything.
        auto fresh = Add<Engine::RawImage>(size)->GetGameObject().AddComponent<UI3DDisplay>(
            [&](UI3DDisplay& made) { made.SetDisplayCamera(camera); });
        fresh->DisplayPerspectiveSimple(Model("model"), {0, 0, -5}, {0, 0, 0});
        const auto shown = fresh->GetGameObject().GetComponent<Engine::RawImage>()->GetTexture();
        ASSERT_TRUE(shown);
        EXPECT_EQ((Engine::Vector2Int{shown->Width(), shown->Height()}), expected);

        // The image shrinks before the display is switched off and on. Disabling takes the texture
        // away and enabling brings one back, and its size must still come from the first
        // measurement, not from the new 10 x 10 rect.
        fresh->GetGameObject().GetComponent<Engine::RawImage>()->GetRectTransform().SetSizeDelta({10, 10});
        fresh->SetEnabled(false);
        EXPECT_FALSE(fresh->GetGameObject().GetComponent<Engine::RawImage>()->GetTexture());
        fresh->SetEnabled(true);
        const auto again = fresh->GetGameObject().GetComponent<Engine::RawImage>()->GetTexture();
        ASSERT_TRUE(again);
        EXPECT_EQ((Engine::Vector2Int{again->Width(), again->Height()}), expected);
        // Both rounds use the fixture's camera, so this display gives it up before the next one
        // takes it.
        Engine::DestroyImmediate(fresh);
    }
}

TEST_F(UI3DDisplayTest, LettingAModelGoPutsBackItsLayersRenderersAndSharedTextureBias) {
    const auto first = Model("first");
    const auto second = Model("second");
    display->DisplayPerspectiveSimple(first, {0, 0, -5}, {0, 0, 0});
    // The layer and the record are checked after a frame, as objects join when the display camera
    // renders.
    runtime.StepFrame();
    const auto bar = Bar(first);
    EXPECT_EQ(bar->GetGameObject().Layer(), kDisplayLayer);
    EXPECT_TRUE(bar->GetGameObject().GetComponent<UI3DDisplayRecord>());
    EXPECT_EQ(texture->MipMapBias(), UI3DDisplayRecord::kDisplayMipBias);

    // A second display borrows the second model, whose renderer shares the texture.
    const auto otherCamera = GameObject::Create("other camera")->AddComponent<Engine::Camera>();
    const auto other = Add<Engine::RawImage>({20, 20})->GetGameObject().AddComponent<UI3DDisplay>(
        [&](UI3DDisplay& made) { made.SetDisplayCamera(otherCamera); });
    other->DisplayPerspectiveSimple(second, {0, 0, -5}, {0, 0, 0});
    runtime.StepFrame();

    // Showing another model lets the first go where it is; the texture stays sharp for the other display.
    display->DisplayPerspectiveSimple(Model("third"), {0, 0, -5}, {0, 0, 0});
    // Checked before another frame runs: the display call itself has to release the first model.
    EXPECT_EQ(bar->GetGameObject().Layer(), 2);
    EXPECT_FALSE(bar->GetGameObject().GetComponent<UI3DDisplayRecord>());
    // Letting go does not move the model. It remains a child of the display, with its old layer
    // back.
    EXPECT_EQ(&first->GetTransform().Parent()->GetGameObject(), &display->GetGameObject());
    runtime.StepFrame();
    EXPECT_EQ(texture->MipMapBias(), UI3DDisplayRecord::kDisplayMipBias);

    // Two holds on the texture are left, one through the second model and one through the third.
    // The original 0.5 returns only when both are gone.
    other->ClearDisplay();
    display->ClearDisplay();
    EXPECT_EQ(texture->MipMapBias(), 0.5f);
    EXPECT_EQ(Bar(second)->GetGameObject().Layer(), 2);
}

TEST_F(UI3DDisplayTest, AModelDestroyedWhileShownStillGivesBackItsHoldOnASharedTexture) {
    const auto otherCamera = GameObject::Create("other camera")->AddComponent<Engine::Camera>();
    const auto other = Add<Engine::RawImage>({20, 20})->GetGameObject().AddComponent<UI3DDisplay>(
        [&](UI3DDisplay& made) { made.SetDisplayCamera(otherCamera); });
    // Both models draw with the fixture's texture, so each display has its own hold on the one
    // bias.
    const auto first = Model("first");
    const auto second = Model("second");
    display->DisplayPerspectiveSimple(first, {0, 0, -5}, {0, 0, 0});
    other->DisplayPerspectiveSimple(second, {0, 0, -5}, {0, 0, 0});
    runtime.StepFrame();
    ASSERT_EQ(texture->MipMapBias(), UI3DDisplayRecord::kDisplayMipBias);

    // The scripts destroy one shown model outright, and take the renderer off the other before letting it go.
    Engine::DestroyImmediate(first);
    Engine::DestroyImmediate(Bar(second)->GetGameObject().GetComponent<Engine::MeshRenderer>());
    // The second model's hold does not end with its renderer. It lasts until the display lets the
    // model go, which the next line does.
    EXPECT_EQ(texture->MipMapBias(), UI3DDisplayRecord::kDisplayMipBias);
    other->ClearDisplay();
    EXPECT_EQ(texture->MipMapBias(), 0.5f);
    EXPECT_FALSE(Bar(second)->GetGameObject().GetComponent<UI3DDisplayRecord>());
    EXPECT_EQ(Bar(second)->GetGameObject().Layer(), 2);
}

TEST_F(UI3DDisplayTest, ATextureIsRestoredEvenWhenItsRendererWentBeforeTheModel) {
    const auto model = Model("hero");
    display->DisplayPerspectiveSimple(model, {0, 0, -5}, {0, 0, 0});
    runtime.StepFrame();
    ASSERT_EQ(texture->MipMapBias(), UI3DDisplayRecord::kDisplayMipBias);
    // From here the texture can no longer be reached through the renderer, so restoring it must
    // not depend on looking it up there.
    Engine::DestroyImmediate(Bar(model)->GetGameObject().GetComponent<Engine::MeshRenderer>());
    display->ClearDisplay();
    // The model goes only after it was released, and its destruction must not disturb the bias
    // that was put back.
    Engine::DestroyImmediate(model);
    EXPECT_EQ(texture->MipMapBias(), 0.5f);
}

TEST_F(UI3DDisplayTest, TheCameraWalksOnlyWhatIsActiveAndRestoresWhatLeaves) {
    const auto model = Model("hero");
    // Both bars have the same name, so each is looked up while it is still the only one under its
    // own root.
    const auto late = Bar(model);
    late->GetGameObject().SetActive(false);
    const auto off = Bar(Model("off"));
    off->GetGameObject().GetComponent<Engine::MeshRenderer>()->SetEnabled(false);
    // The model now has two bars that must not join: one inactive, the other active but with its
    // renderer disabled.
    off->SetParent(Ref<Engine::Transform>(&model->GetTransform()), false);
    display->DisplayPerspectiveSimple(model, {0, 0, -5}, {0, 0, 0});
    const auto record = [](const Ref<Engine::Transform>& at) {
        return at->GetGameObject().GetComponent<UI3DDisplayRecord>();
    };
    runtime.StepFrame();
    EXPECT_FALSE(record(late));
    EXPECT_EQ(late->GetGameObject().Layer(), 2);

    // A child activated while shown joins at the next render; a renderer disabled when first seen never does.
    late->GetGameObject().SetActive(true);
    off->GetGameObject().GetComponent<Engine::MeshRenderer>()->SetEnabled(true);
    runtime.StepFrame();
    EXPECT_TRUE(record(late));
    EXPECT_EQ(late->GetGameObject().Layer(), kDisplayLayer);
    EXPECT_FALSE(record(off));
    EXPECT_EQ(off->GetGameObject().Layer(), 2);

    // Moved out from under the display, an object is put back at once.
    late->SetParent(nullptr);
    // No frame runs between the move and these checks, so the release cannot wait for the camera.
    EXPECT_FALSE(record(late));
    EXPECT_EQ(late->GetGameObject().Layer(), 2);
}

}  // namespace
}  // namespace Corvane
