/*
 * Checks components that react to the pointer, and a layout that spreads children around a circle.
 * The pointer tests spawn a canvas from JSON, click the middle of the screen and count what the
 * listeners and buttons hear. Objects meant to be hit are 100 x 100 graphics in the middle of the
 * canvas, so they lie under that click.
 */
#include <cmath>

#include "core/content/ContentModule.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/events/EventSystem.h"
#include "support/EngineTest.h"
#include "ui/framework/FrameworkModule.h"
#include "ui/framework/events/EventTriggerListener.h"
#include "ui/framework/layout/RadialLayoutGroup.h"

namespace Corvane {
namespace {

using Engine::GameObject;
using Engine::Ref;

class PointerHelpersTest : public Testing::EngineTest {
protected:
    PointerHelpersTest() {
        Engine::RegisterUiTypes(types);
        RegisterCoreContentTypes(types);
        RegisterUiFrameworkTypes(types);
        // The click at (200, 200) is the middle of this resolution; change the two together.
        Engine::Screen::SetResolution(400, 400, false);
        GameObject::Create("events")->AddComponent<Engine::EventSystem>();
    }

    // Move, press and release each get a frame of their own, so that the event system sees them as
    // separate states. Press and release share one spot, which makes them a click and not a drag.
    void Click() {
        Engine::Input::InjectMouseMove({200, 200});
        runtime.StepFrame();
        Engine::Input::InjectMouseButton(Engine::MouseButton::Left, true);
        runtime.StepFrame();
        Engine::Input::InjectMouseButton(Engine::MouseButton::Left, false);
        runtime.StepFrame();
    }
};

TEST_F(PointerHelpersTest, ARadialGroupSharesItsSpanAmongAllChildren) {
    const auto root = Spawn(R"({"components": [{"type": "Engine.RectTransform", "sizeDelta": [10, 10]},
        {"type": "Corvane.RadialLayoutGroup", "distance": 100, "minAngle": 0, "maxAngle": 360, "startAngle": 90}],
        "children": [{"components": [{"type": "Engine.RectTransform"}]},
                     {"active": false, "components": [{"type": "Engine.RectTransform"}]},
                     {"components": [{"type": "Engine.RectTransform"}]},
                     {"components": [{"type": "Engine.RectTransform"}]}]})");
    runtime.StepFrame();
    // The span is divided by all four children, the inactive one included: 360 / 4 = 90 degrees a
    // step. From 90 that gives 90, 180, 270 and 360. Leaving out the inactive child would make the
    // step 120.
    const Engine::Vector2 expected[] = {{0, 100}, {-100, 0}, {0, -100}, {100, 0}};
    const auto children = root->GetTransform().Children();
    ASSERT_EQ(children.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        // Sine and cosine in floats miss zero by a little at these angles, hence the tolerance.
        EXPECT_NEAR(children[i]->LocalPosition().x, expected[i].x, 1e-3f) << i;
        EXPECT_NEAR(children[i]->LocalPosition().y, expected[i].y, 1e-3f) << i;
    }
}

TEST_F(PointerHelpersTest, AnOverlayPassesItsClickToTheButtonBelowAsSubmitAndClick) {
    // The overlay comes after the button among the children, so it is drawn on top and takes the
    // click first.
    const auto root = Spawn(R"({"name": "screen", "components": [{"type": "Engine.Canvas"},
        {"type": "Engine.GraphicRaycaster"}], "children": [
        {"name": "button", "components": [{"type": "Engine.RectTransform", "sizeDelta": [100, 100]},
                                          {"type": "Engine.RawImage"}, {"type": "Engine.Button"}]},
        {"name": "overlay", "components": [{"type": "Engine.RectTransform", "sizeDelta": [100, 100]},
                                           {"type": "Engine.RawImage"}, {"type": "Corvane.PassPointerClickEvent"},
                                           {"type": "Corvane.EventTriggerListener"},
                                           {"type": "Corvane.ClickSound",
                                            "audioAsset": {"bundleName": "ui", "assetName": "tap"}}]}]})");
    int pressed = 0;
    const auto button = root->GetTransform().Find("button")->GetGameObject().GetComponent<Engine::Button>();
    button->onClick.Add([&] { ++pressed; });
    const auto overlay = root->GetTransform().Find("overlay");
    int heard = 0;
    overlay->GetGameObject().GetComponent<EventTriggerListener>()->PointerClickEvent.Add(
        [&](Engine::PointerEventData&) { ++heard; });
    std::string played;
    Click();  // Before the hook is set the sound is silent.
    ClickSound::OnClick() = [&](const std::string& bundle, const std::string& asset) { played = bundle + ":" + asset; };
    Click();

    // Each click reached the button twice, as a submit and as a click.
    EXPECT_EQ(pressed, 4);
    // The overlay's own listener hears each click once: what is passed on goes to the button and
    // does not come back.
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(played, "ui:tap");
}

// With nothing below the overlay, a click passed on carelessly could come back to the overlay
// itself. Counts of exactly one show that neither the press nor the click does.
TEST_F(PointerHelpersTest, AnOverlayThatIsTheOnlyHitPassesNothingOn) {
    const auto root = Spawn(R"({"name": "screen", "components": [{"type": "Engine.Canvas"},
        {"type": "Engine.GraphicRaycaster"}], "children": [
        {"name": "overlay", "components": [{"type": "Engine.RectTransform", "sizeDelta": [100, 100]},
                                           {"type": "Engine.RawImage"}, {"type": "Corvane.PassPointerClickEvent"},
                                           {"type": "Corvane.PassPointerDownEvent"},
                                           {"type": "Corvane.EventTriggerListener"}]}]})");
    const auto listener = root->GetTransform().Find("overlay")->GetGameObject().GetComponent<EventTriggerListener>();
    int clicks = 0;
    int presses = 0;
    listener->PointerClickEvent.Add([&](Engine::PointerEventData&) { ++clicks; });
    listener->PointerDownEvent.Add([&](Engine::PointerEventData&) { ++presses; });
    Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(presses, 1);
}

TEST_F(PointerHelpersTest, ScriptsHandANotificationOnToAnotherListener) {
    // The back object has no graphic, so the pointer cannot hit it, and whatever it hears must
    // have come through the script.
    Spawn(R"({"name": "screen", "components": [{"type": "Engine.Canvas"}, {"type": "Engine.GraphicRaycaster"}],
        "children": [{"name": "front", "components": [{"type": "Engine.RectTransform", "sizeDelta": [100, 100]},
                                                      {"type": "Engine.RawImage"},
                                                      {"type": "Corvane.EventTriggerListener"}]},
                     {"name": "back", "components": [{"type": "Engine.RectTransform"},
                                                     {"type": "Corvane.EventTriggerListener"}]}]})");
    Lua();
    // The heard table is global on purpose: locals such as front and back end with this chunk, and
    // a second chunk reads the table after the click.
    RunLua(R"(
        local front = Engine.GameObject.Find("front"):GetComponent(Corvane.EventTriggerListener)
        local back = Engine.GameObject.Find("back"):GetComponent(Corvane.EventTriggerListener)
        front.PointerClickEvent:Add(function(data) back:OnPointerClick(data) end)
        front.PointerDownEvent:Add(function(data) back:OnPointerDown(data) end)
        heard = {}
        back.PointerClickEvent:Add(function(data) heard[#heard + 1] = "click " .. data.position.x end)
        back.PointerDownEvent:Add(function(data) heard[#heard + 1] = "down " .. data.position.y end)
    )");
    Click();
    // The press is handed on before the click, and the positions show that the event data arrives
    // along with it.
    EXPECT_EQ(RunLua("return table.concat(heard, ', ')"), "down 200, click 200");
}

}  // namespace
}  // namespace Corvane
