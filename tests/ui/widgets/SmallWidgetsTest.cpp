/*
 * Exercises the small interface widgets one by one on a fixed canvas: press scaling, clicks passed
 * through, polygon hit areas, click effects, prefab and texture holders, triggers and
 * placeholders. Box puts a graphic at a screen point, and Click injects mouse input that travels
 * through the event system and the raycaster to whatever lies on top there. ClickEar writes down
 * what arrives, so the text shows both count and order. Widgets whose handlers are simple to reach
 * are called directly instead, and effects that take time are checked after a few stepped frames.
 */
#include "core/content/ContentModule.h"
#include "core/script/EventDispatcher.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/Texture2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/graphic/Graphic.h"
#include "engine/ui/graphic/RawImage.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "support/EngineTest.h"
#include "ui/framework/FrameworkModule.h"
#include "ui/widgets/WidgetsModule.h"
#include "ui/widgets/placement/UIChangeRotation.h"
#include "ui/widgets/pointer/ButtonClickScale.h"
#include "ui/widgets/pointer/PenetratEvent.h"
#include "ui/widgets/pointer/PolygonClickImage.h"
#include "ui/widgets/pointer/UIMouseClick.h"
#include "ui/widgets/prefabs/LoadRawImage.h"
#include "ui/widgets/prefabs/UIPrefabLoader.h"
#include "ui/widgets/text/UIPalceholder.h"
#include "ui/widgets/triggers/ListenTrigger.h"

namespace Game {
namespace {

using Engine::GameObject;
using Engine::Ref;
using Engine::Vector2;
using Engine::Vector3;

/// Notes the clicks and submits that reach its object.
class ClickEar final : public Engine::Component, public Engine::PointerClickHandler, public Engine::SubmitHandler {
public:
    static void Describe(Engine::TypeBuilder<ClickEar>& type) { type.Named("ClickEar").Base<Engine::Component>(); }
    // Each note ends in a space, so repeated events stay apart: a submit followed by a click reads
    // "submit click ".
    void OnPointerClick(Engine::PointerEventData&) override { heard += "click "; }
    void OnSubmit(Engine::BaseEventData&) override { heard += "submit "; }
    std::string heard;
};

/// A 1000 x 800 overlay canvas with an event system.
class SmallWidgetsTest : public Testing::EngineTest {
protected:
    // ClickEar is registered along with the engine's types, as it is added to objects as a
    // component too.
    SmallWidgetsTest() {
        Engine::RegisterTweenTypes(types);
        Engine::RegisterGraphicsTypes(types);
        Engine::RegisterPhysicsTypes(types);
        Engine::RegisterUiTypes(types);
        Corvane::RegisterCoreContentTypes(types);
        Corvane::RegisterUiFrameworkTypes(types);
        RegisterUiWidgetsTypes(types);
        types.Add<ClickEar>();
        Engine::Screen::SetResolution(1000, 800, false);
        canvas = GameObject::Create("canvas")->AddComponent<Engine::Canvas>();
        canvas->GetGameObject().AddComponent<Engine::GraphicRaycaster>();
        GameObject::Create("events")->AddComponent<Engine::EventSystem>();
    }

    /// A graphic of that size centred on the screen point.
    template <class Shown = Engine::Graphic>
    Ref<Shown> Box(const std::string& name, Vector2 size, Vector2 centre) {
        // Boxes are siblings under the canvas, so one created later lies over an earlier one where
        // they overlap.
        const auto object = GameObject::Create(name, &canvas->GetTransform());
        const auto graphic = object->AddComponent<Shown>();
        graphic->GetRectTransform().SetSizeDelta(size);
        // Positions count from the middle of the 1000 x 800 screen: the point (500, 400) becomes
        // (0, 0) and (100, 100) becomes (-400, -300).
        graphic->GetRectTransform().SetAnchoredPosition(centre - Vector2(500, 400));
        return graphic;
    }

    // Move, press and release each get a frame of their own, so the event system sees the pointer
    // arrive before the press, and the press before the release.
    void Click(Vector2 at) {
        Engine::Input::InjectMouseMove(at);
        runtime.StepFrame();
        Engine::Input::InjectMouseButton(Engine::MouseButton::Left, true);
        runtime.StepFrame();
        Engine::Input::InjectMouseButton(Engine::MouseButton::Left, false);
        runtime.StepFrame();
    }

    Ref<Engine::Canvas> canvas;
};

TEST_F(SmallWidgetsTest, APressedButtonShrinksOverATouchAreaThatKeepsItsSize) {
    const auto button = Box("button", {100, 40}, {500, 400});
    const auto clickable = button->GetGameObject().AddComponent<Engine::Button>();
    const auto scale = button->GetGameObject().AddComponent<ButtonClickScale>([](ButtonClickScale& added) {
        added.ClickDownScale = 0.8f;
        added.ClickAreaSizeX = 20;
        added.ClickAreaSizeY = 10;
        added.ClickAreaScaleX = 1.5f;
    });
    // The widget switches off the button's own transition, which would otherwise react to the same
    // press.
    EXPECT_EQ(clickable->transition, Engine::Selectable::Transition::None);
    const Ref<GameObject> area = scale->TouchArea();
    ASSERT_TRUE(area);
    EXPECT_EQ(button->GetTransform().GetChild(0).Name(), "ButtonClickScale");
    const auto& areaRect = static_cast<Engine::RectTransform&>(area->GetTransform());
    // The configured sizes are added to the button's: 100 + 20 by 40 + 10. The scale is applied on
    // top and is not part of this rectangle.
    EXPECT_EQ(areaRect.GetRect().Size(), Vector2(120, 50));
    EXPECT_EQ(areaRect.LocalScale(), Vector3(1.5f, 1, 1));

    Engine::PointerEventData press;
    scale->OnPointerDown(press);
    // While pressed the area has 1 / 0.8 = 1.25, which cancels the button's shrinking. It changes
    // at once, whereas the button takes a few frames to reach 0.8; the configured 1.5 returns on
    // release.
    EXPECT_FLOAT_EQ(areaRect.LocalScale().x, 1.25f);
    runtime.StepFrames(5);
    EXPECT_FLOAT_EQ(button->GetTransform().LocalScale().x, 0.8f);
    scale->OnPointerUp(press);
    EXPECT_EQ(areaRect.LocalScale(), Vector3(1.5f, 1, 1));
    runtime.StepFrames(5);
    EXPECT_FLOAT_EQ(button->GetTransform().LocalScale().x, 1.0f);

    // Not interactable: no shrinking, yet the release still settles at ClickUpScale.
    clickable->SetInteractable(false);
    // A value other than 1 tells a release that really settled the scale from a button that was
    // simply left alone.
    scale->ClickUpScale = 1.1f;
    scale->OnPointerDown(press);
    runtime.StepFrames(5);
    EXPECT_FLOAT_EQ(button->GetTransform().LocalScale().x, 1.0f);
    scale->OnPointerUp(press);
    runtime.StepFrames(5);
    EXPECT_FLOAT_EQ(button->GetTransform().LocalScale().x, 1.1f);

    // The touch area is a child of the button and goes with it. Destroy takes effect with the
    // frame, so one is stepped before the reference is checked.
    Engine::Destroy(Ref<GameObject>(&button->GetGameObject()));
    runtime.StepFrame();
    EXPECT_FALSE(area);
}

// The boxes are stacked bottom, middle, top in order of creation. The ear on the top hears its own
// click and the one on the bottom hears nothing, because a pass reaches one element further and
// does not run down the whole stack.
TEST_F(SmallWidgetsTest, AClickPassesThroughToTheElementBelowOnceAndOnlyThere) {
    const auto bottom = Box("bottom", {300, 300}, {500, 400});
    const auto bottomEar = bottom->GetGameObject().AddComponent<ClickEar>();
    const auto middle = Box("middle", {200, 200}, {500, 400});
    middle->GetGameObject().AddComponent<PenetratEvent>();
    const auto top = Box("top", {100, 100}, {500, 400});
    top->GetGameObject().AddComponent<PenetratEvent>();
    const auto topEar = top->GetGameObject().AddComponent<ClickEar>();

    // The top passes to the middle, whose own pass finds the middle again and stops.
    Click({500, 400});
    EXPECT_EQ(topEar->heard, "click ");
    EXPECT_EQ(bottomEar->heard, "");

    // With nothing else under it, a pass-through sends nothing.
    Box("alone", {50, 50}, {100, 100})->GetGameObject().AddComponent<PenetratEvent>();
    // This point is clear of the stack, whose largest box covers 350 to 650 by 250 to 550.
    Click({100, 100});
    EXPECT_EQ(bottomEar->heard, "");
    // With the top gone the click lands on the middle, which passes it to the bottom, this time as
    // a submit followed by a click.
    Engine::DestroyImmediate(Ref<GameObject>(&top->GetGameObject()));
    Click({500, 400});
    EXPECT_EQ(bottomEar->heard, "submit click ");
}

TEST_F(SmallWidgetsTest, APolygonImageTakesThePointerOnlyInsideItsPolygon) {
    const auto image = Box<PolygonClickImage>("triangle", {100, 100}, {500, 400});
    const auto ear = image->GetGameObject().AddComponent<ClickEar>();
    runtime.StepFrame();
    // Added on the first hit test, then given a triangle over the rectangle's lower left half.
    Click({520, 380});
    const auto polygon = image->GetGameObject().GetComponent<Engine::PolygonCollider2D>();
    ASSERT_TRUE(polygon);
    EXPECT_EQ(ear->heard, "");
    // Points are relative to the middle of the image. The slanted side runs along x + y = 0, so
    // the click at (540, 440), locally (40, 40), is inside the rectangle but outside the polygon,
    // while (470, 370), locally (-30, -30), is inside both.
    polygon->points = {{-50, -50}, {50, -50}, {-50, 50}};
    Click({540, 440});
    EXPECT_EQ(ear->heard, "");
    Click({470, 370});
    EXPECT_EQ(ear->heard, "click ");
}

// Of the two mouse clicks only the one on the panel is reported, as nothing lies at (50, 50). The
// touch begins at (450, 350), within the panel, and gives the second entry; its end adds none. An
// entry is the number of effects joined to the name of the object passed along.
TEST_F(SmallWidgetsTest, APressOnTheUiAsksTheScriptsForAClickEffect) {
    const auto dispatcher = GameObject::Create("EventDispatcher")->AddComponent<Corvane::EventDispatcher>();
    RunLua("clicks = {} function Click(instance, effects, canvas, at) clicks[#clicks + 1] = #effects .. at.name end");
    // The lookup by name needs the script above to have defined the function already.
    dispatcher->UIMouseClickEffectFunc = Lua().GetFunction("Click");
    Box("panel", {200, 200}, {500, 400});
    const auto clicker = GameObject::Create("clicker")->AddComponent<UIMouseClick>([](UIMouseClick& added) {
        added.effects = {GameObject::Create("spark"), GameObject::Create("ring")};
    });

    Click({500, 400});
    Click({50, 50});
    Engine::Input::InjectTouch(3, Engine::TouchPhase::Began, {450, 350});
    runtime.StepFrame();
    Engine::Input::InjectTouch(3, Engine::TouchPhase::Ended, {450, 350});
    runtime.StepFrame();
    EXPECT_EQ(RunLua("return table.concat(clicks, ' ')"), "2clicker 2clicker");
}

TEST_F(SmallWidgetsTest, ALoaderBuildsItsTemplateWhenFirstEnabledAndTellsTheWaitingAction) {
    const auto prefab = GameObject::Create("bag");
    prefab->SetActive(false);
    const auto holder = GameObject::Create("holder");
    // Inactive before the loader is added, so that nothing is built until the test activates the
    // holder.
    holder->SetActive(false);
    const auto loader = holder->AddComponent<UIPrefabLoader>([&](UIPrefabLoader& added) { added.prefab = prefab; });
    std::vector<std::string> told;
    loader->Wait([&](Ref<GameObject> made) { told.push_back("first " + made->Name()); });
    // One action can wait at a time: this one takes the place of the first, which is not called.
    loader->Wait([&](Ref<GameObject> made) { told.push_back("second " + made->Name()); });
    EXPECT_TRUE(told.empty());
    holder->SetActive(true);
    EXPECT_THAT(told, testing::ElementsAre("second bag(Clone)"));
    holder->SetActive(false);
    holder->SetActive(true);
    // The object exists by now, so the action runs within the call. Enabling the holder again has
    // not built a second copy, as the child count below confirms.
    loader->Wait([&](Ref<GameObject> made) { told.push_back("later " + made->Name()); });
    EXPECT_THAT(told, testing::ElementsAre("second bag(Clone)", "later bag(Clone)"));
    EXPECT_EQ(holder->GetTransform().ChildCount(), 1);
}

TEST_F(SmallWidgetsTest, ALoadRawImageStaysHiddenUntilItHasATextureAndFitsItsAspect) {
    const auto image = Box<Engine::RawImage>("portrait", {50, 50}, {500, 400});
    image->GetGameObject().AddComponent<Engine::AspectRatioFitter>();
    const auto holder = image->GetGameObject().AddComponent<LoadRawImage>([](LoadRawImage& added) {
        added.AutoFitNativeSize = true;
        added.AutoUpdateAspectRatio = true;
    });
    // Hidden as soon as the holder is added, with no frame stepped, so the empty image does not
    // show for a moment.
    EXPECT_FALSE(image->Enabled());
    const Ref<Engine::Texture> texture =
        Engine::Create<Engine::Texture2D>(64, 32, Engine::TextureFormat::RGBA32, false);
    holder->SetTexture(texture);
    EXPECT_TRUE(image->Enabled());
    EXPECT_EQ(image->GetTexture(), texture);
    // The ratio comes from the texture, 64 / 32, and not from the square box of 50 by 50.
    EXPECT_FLOAT_EQ(image->GetGameObject().GetComponent<Engine::AspectRatioFitter>()->AspectRatio(), 2.0f);
    // Without a dispatcher the texture goes when the holder is disabled.
    holder->SetEnabled(false);
    EXPECT_FALSE(image->GetTexture());
}

TEST_F(SmallWidgetsTest, ATriggerTellsTheScriptsWhatCameInAndAPlaceholderShowsWhenItHelps) {
    const auto slot = Box("slot", {100, 100}, {700, 400});
    slot->GetGameObject().AddComponent<Engine::BoxCollider2D>([](Engine::BoxCollider2D& added) {
        added.isTrigger = true;
        added.size = {100, 100};
    });
    slot->GetGameObject().AddComponent<ListenTrigger>();
    const auto item = Box("item", {40, 40}, {300, 400});
    // A trigger reports contacts only when a rigid body takes part, so the moving item carries
    // one.
    item->GetGameObject().AddComponent<Engine::Rigidbody2D>();
    item->GetGameObject().AddComponent<Engine::BoxCollider2D>([](Engine::BoxCollider2D& added) {
        added.size = {40, 40};
    });
    RunLua(R"(
        entered = {}
        Engine.GameObject.Find("canvas/slot"):GetComponent(ListenTrigger).triggerenter = function(go)
            entered[#entered + 1] = go.name
        end)");
    // The first frame runs with the two apart, the item around x = -200 and the slot from 150 to
    // 250, so that the move afterwards counts as entering.
    runtime.StepFrame();
    // At 170 the item spans 150 to 190 and lies within the slot. The name is expected once
    // although two frames pass.
    item->GetRectTransform().SetAnchoredPosition({170, 0});
    runtime.StepFrames(2);
    EXPECT_EQ(RunLua("return table.concat(entered, ' ')"), "item");

    const auto turned = GameObject::Create("card");
    turned->GetTransform().SetPosition({100, 0, 0});
    turned->AddComponent<UIChangeRotation>();
    runtime.StepFrame();
    // Compared with a tolerance, as the angle has been through a rotation and back.
    EXPECT_NEAR(Engine::ToEuler(turned->GetTransform().LocalRotation()).y, 50.0f, 1e-3f);

    const auto field = Box("field", {200, 30}, {500, 200});
    const auto text = GameObject::Create("text", &field->GetTransform())->AddComponent<Engine::TextGraphic>();
    const auto hint = GameObject::Create("hint", &field->GetTransform())->AddComponent<Engine::TextGraphic>();
    const auto input = field->GetGameObject().AddComponent<Engine::InputField>([&](Engine::InputField& added) {
        added.textComponent = text;
        added.placeholder = hint;
    });
    field->GetGameObject().AddComponent<UIPalceholder>();
    runtime.StepFrame();
    EXPECT_TRUE(hint->GetGameObject().ActiveSelf());
    input->ActivateInputField();
    // The field takes the focus and the widget follows over the next frames, so both get time
    // before the check.
    runtime.StepFrames(2);
    EXPECT_FALSE(hint->GetGameObject().ActiveSelf());
    input->DeactivateInputField();
    // The text was left empty, so the hint returns with the end of editing. It is the hint's
    // object that is switched on and off, not just its graphic.
    runtime.StepFrames(2);
    EXPECT_TRUE(hint->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace Game
