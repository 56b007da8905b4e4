/*
 * Checks how widgets on a screen raise named events through an event table, and how a name table
 * resolves its entries. Screen builds a canvas with the table at its root and one button object
 * whose control and bind each test supplies; the table it finds is kept in the fixture. Tests then
 * listen by name, inject input or change the widget, and count what arrives. Injected input is
 * taken up by a stepped frame, so presses and releases each get a frame of their own.
 */
#include "core/content/ContentModule.h"
#include "core/signals/SignalsModule.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "support/EngineTest.h"
#include "ui/framework/FrameworkModule.h"
#include "ui/framework/events/UIEventBind.h"
#include "ui/framework/events/UIEventTable.h"

namespace Corvane {
namespace {

using Engine::GameObject;
using Engine::Ref;

class UIEventTableTest : public Testing::EngineTest {
protected:
    UIEventTableTest() {
        Engine::RegisterUiTypes(types);
        RegisterCoreContentTypes(types);
        RegisterSignalTypes(types);
        RegisterUiFrameworkTypes(types);
        // Puts the middle of the screen at 200, 200, where Click aims. The button covers 150 to
        // 250 both ways, so the click lands well inside it.
        Engine::Screen::SetResolution(400, 400, false);
        GameObject::Create("events")->AddComponent<Engine::EventSystem>();
    }

    /// A screen canvas with an event table, and a 100 x 100 button in its middle.
    Ref<GameObject> Screen(const std::string& buttonComponents) {
        // The given text is spliced into the button's component list right after a comma, so it
        // has to hold at least one component and must not end in a comma.
        auto root =
            Spawn(R"({"name": "screen", "components": [{"type": "Engine.Canvas"}, {"type": "Engine.GraphicRaycaster"},
            {"type": "Corvane.UIEventTable", "events": ["click", "click", "toggled", "typed", "enter"]}],
            "children": [{"name": "button", "components": [{"type": "Engine.RectTransform", "sizeDelta": [100, 100]},
                         {"type": "Engine.RawImage"}, )" +
                  buttonComponents + "]}]}");
        table = root->GetComponent<UIEventTable>();
        return root;
    }

    // Move, press and release each have their own frame, so the event system sees them one after
    // the other. The button ends up released, so a test can click again.
    void Click() {
        Engine::Input::InjectMouseMove({200, 200});
        runtime.StepFrame();
        Engine::Input::InjectMouseButton(Engine::MouseButton::Left, true);
        runtime.StepFrame();
        Engine::Input::InjectMouseButton(Engine::MouseButton::Left, false);
        runtime.StepFrame();
    }

    // Filled by Screen, which a test therefore calls before it listens to anything.
    Ref<UIEventTable> table;
};

TEST_F(UIEventTableTest, ClicksRaiseTheirEventUnlessTheControlItselfIsOff) {
    const auto root =
        Screen(R"({"type": "Engine.Button"}, {"type": "Corvane.UIEventBindClick", "eventName": "click"})");
    int clicks = 0;
    // A click is expected to carry no arguments. One that does adds 100, so the failed count shows
    // which of the two went wrong.
    SignalHandle handle = table->ListenEvent(
        "click", [&](const Engine::ScriptArguments& arguments) { clicks += arguments.empty() ? 1 : 100; });
    EXPECT_EQ(table->EventTable().size(), 4u);  // The repeated name has one signal.
    Click();
    EXPECT_EQ(clicks, 1);

    // A group that is not interactable is not consulted; the control's own flag is.
    root->AddComponent<Engine::CanvasGroup>()->SetInteractable(false);
    const auto button = root->GetTransform().Find("button")->GetGameObject().GetComponent<Engine::Button>();
    button->SetInteractable(false);
    Click();
    EXPECT_EQ(clicks, 1);

    handle.Dispose();
    button->SetInteractable(true);
    Click();
    EXPECT_EQ(clicks, 1);

    // An undeclared name: a warning, and a handle whose disposal does nothing.
    SignalHandle none = table->ListenEvent("missing", [](const Engine::ScriptArguments&) {});
    EXPECT_EQ(TakeLogs("is trying to listen event missing, but it does not existed."), 1);
    none.Dispose();
    // Clearing an unknown name is only logged as well, and does not stop the caller.
    table->ClearEvent("missing");
    EXPECT_EQ(TakeLogs("is trying to clear event missing"), 1);
}

TEST_F(UIEventTableTest, WidgetsRaiseTheirValuesOnlyWhileTheBindIsEnabled) {
    const auto root =
        Screen(R"({"type": "Engine.Toggle"}, {"type": "Corvane.UIEventBindToggle", "eventName": "toggled"})");
    std::vector<bool> seen;
    // The returned handle is dropped here, yet the listener still hears the toggle below: a
    // listener stays until Dispose is called, not just as long as its handle lives.
    table->ListenEvent("toggled", [&](const Engine::ScriptArguments& arguments) {
        // The event should carry exactly one bool. Another count or type gives a null pointer,
        // which is recorded as false.
        const bool* on = arguments.size() == 1 ? arguments[0].Get<bool>() : nullptr;
        seen.push_back(on && *on);
    });
    const auto button = root->GetTransform().Find("button");
    const auto toggle = button->GetGameObject().GetComponent<Engine::Toggle>();
    // Taken from the toggle's present state, so that each SetIsOn below is a real change whatever
    // the toggle starts as.
    const bool flipped = !toggle->IsOn();
    toggle->SetIsOn(flipped);
    EXPECT_EQ(seen, std::vector<bool>{flipped});

    // The toggle itself goes on working; only its bind is off, so the next change is not passed to
    // the table.
    button->GetGameObject().GetComponent<UIEventBindToggle>()->SetEnabled(false);
    toggle->SetIsOn(!flipped);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(UIEventTableTest, KeysReleasedWhileEditingRaiseTheirEvents) {
    const auto root = Screen(R"({"type": "Engine.InputField"},
        {"type": "Corvane.UIEventBindInputFieldKey", "keyEvents": [{"eventName": "enter", "keyCode": 40},
                                                                    {"eventName": "nowhere", "keyCode": 41}]})");
    // The table declares no event of this name, so the entry is reported once while the screen is
    // built. The other entry keeps working, as the rest of the test shows.
    EXPECT_EQ(TakeLogs("Can not find event: nowhere"), 1);
    int entered = 0;
    table->ListenEvent("enter", [&](const Engine::ScriptArguments&) { ++entered; });
    const auto field = root->GetTransform().Find("button")->GetGameObject().GetComponent<Engine::InputField>();

    // Not being edited: nothing.
    Engine::Input::InjectKey(Engine::KeyCode::Return, true);
    runtime.StepFrame();
    Engine::Input::InjectKey(Engine::KeyCode::Return, false);
    runtime.StepFrame();
    EXPECT_EQ(entered, 0);

    field->ActivateInputField();
    runtime.StepFrame();
    // Without focus the zero counts that follow would prove nothing, so the test stops here if the
    // field is not being edited.
    ASSERT_TRUE(field->IsFocused());
    Engine::Input::InjectKey(Engine::KeyCode::Tab, true);
    runtime.StepFrame();
    Engine::Input::InjectKey(Engine::KeyCode::Tab, false);
    runtime.StepFrame();
    EXPECT_EQ(entered, 0);  // Not a listed key.
    Engine::Input::InjectKey(Engine::KeyCode::Return, true);
    runtime.StepFrame();
    EXPECT_EQ(entered, 0);  // Pressed, not yet released.
    // The release comes in a later frame than the press, and the event is raised by the release
    // alone, so one full stroke counts once.
    Engine::Input::InjectKey(Engine::KeyCode::Return, false);
    runtime.StepFrame();
    EXPECT_EQ(entered, 1);
}

TEST_F(UIEventTableTest, ANameTableKeepsTheFirstOfEachName) {
    const auto root = Spawn(R"({"name": "screen", "components": [{"type": "Corvane.UINameTable",
        "binds": [{"Name": "ok", "Widget": "#a"}, {"Name": "ok", "Widget": "#b"}]}],
        "children": [{"id": "a", "name": "a"}, {"id": "b", "name": "b"}]})");
    const auto names = root->GetComponent<UINameTable>();
    EXPECT_EQ(names->Find("ok")->Name(), "a");
    EXPECT_EQ(TakeLogs("has two widgets named ok"), 1);
    // A taken name is refused with false and the entry that holds it stays, the same rule as for
    // the binds loaded above.
    EXPECT_FALSE(names->Add("ok", root));
    EXPECT_EQ(names->Find("ok")->Name(), "a");
    EXPECT_TRUE(names->Add("root", root));
    // An unknown name gives an empty reference.
    EXPECT_FALSE(names->Find("never"));
}

}  // namespace
}  // namespace Corvane
