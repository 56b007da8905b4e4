/*
 * Checks the helpers that scripts use on controls: adding listeners and starting tweens. Lua
 * attaches handlers that append to a global list or count, C++ then raises the events or steps
 * frames, and the list is read back as one string. The order in that string matters, since it
 * shows both which handlers survived and when they ran.
 */
#include "core/content/ContentModule.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/events/EventData.h"
#include "support/EngineTest.h"
#include "ui/framework/FrameworkModule.h"
#include "ui/framework/events/EventTriggerListener.h"
#include "ui/widgets/WidgetsModule.h"
#include "ui/widgets/extensions/ToggleClickHandler.h"

namespace Game {
namespace {

// The types must be registered before a script runs, because the scripts name them when adding
// components.
class ControlExtensionsTest : public Testing::EngineTest {
protected:
    ControlExtensionsTest() {
        Engine::RegisterUiTypes(types);
        Corvane::RegisterCoreContentTypes(types);
        Corvane::RegisterUiFrameworkTypes(types);
        RegisterUiWidgetsTypes(types);
    }
};

TEST_F(ControlExtensionsTest, AButtonKeepsOneClickHandlerAndAToggleItsClickHandlersAsASet) {
    RunLua(R"(
        heard = {}
        local button = Engine.GameObject("b"):AddComponent(Engine.Button)
        button:AddClickListener(function() heard[#heard + 1] = "first" end)
        button:AddClickListener(function() heard[#heard + 1] = "second" end)
        local toggle = Engine.GameObject("t"):AddComponent(Engine.Toggle)
        toggle:RemoveListeners()
        toggle:AddValueChangedListener(function(on) heard[#heard + 1] = "value " .. tostring(on) end)
        toggle:AddValueChangedListener(function(on) heard[#heard + 1] = "again " .. tostring(on) end)
        toggle:AddClickListener(function(data) heard[#heard + 1] = "click 1" end)
        toggle:AddClickListener(function(data) heard[#heard + 1] = "click 2" end)
    )");
    // Only "second" is heard: adding a click listener to a button replaces the one before it.
    Engine::GameObject::Find("b")->GetComponent<Engine::Button>()->onClick.Raise();
    const auto toggle = Engine::GameObject::Find("t");
    // The script never adds this component itself; the toggle's AddClickListener puts it on the
    // object.
    const auto clicks = toggle->GetComponent<Corvane::ToggleClickHandler>();
    const auto press = std::make_shared<Engine::PointerEventData>();
    // The second click handler has replaced the first, so this press adds "click 2" alone.
    clicks->OnPointerClick(*press);
    RunLua("Engine.GameObject.Find('t'):GetComponent(Engine.Toggle):AddClickListener(nil)");
    // Passing nil took the handler away, so this press must add nothing to the list.
    clicks->OnPointerClick(*press);
    // Value handlers do pile up, unlike click handlers, and both run in the order they were added.
    // The toggle starts on, so flipping it reports false.
    toggle->GetComponent<Engine::Toggle>()->SetIsOn(!toggle->GetComponent<Engine::Toggle>()->IsOn());
    EXPECT_EQ(RunLua("return table.concat(heard, ',')"), "second,click 2,value false,again false");
}

TEST_F(ControlExtensionsTest, ASliderTweensLinearlyFromWhereItStandsWhenAsked) {
    const auto slider = Engine::GameObject::Create("s")->AddComponent<Engine::Slider>();
    slider->SetValue(0.5f);
    // The last argument makes the tween start from the slider's present 0.5 and not from the given
    // 0.
    RunLua(
        "done = 0 Engine.GameObject.Find('s'):GetComponent(Engine.Slider):DoValueLiner(0, 1, 1, function() done = done "
        "+ 1 end, true)");
    runtime.StepFrames(25);  // Half the second.
    // Halfway from 0.5 to 1 is 0.75. The tolerance covers one frame's step, 0.5 / 50 = 0.01.
    EXPECT_NEAR(slider->Value(), 0.75f, 0.011f);
    // Runs five frames past the end, so that an overshoot or a second call of the callback would
    // show.
    runtime.StepFrames(30);
    EXPECT_EQ(slider->Value(), 1.0f);
    EXPECT_EQ(RunLua("return done"), "1");
    // Without the flag the tween starts from 0 although the slider stands at 1, so half a second
    // later it reads 0.5. No callback is given this time.
    RunLua("Engine.GameObject.Find('s'):GetComponent(Engine.Slider):DoValueLiner(0, 1, 1, nil, false)");
    runtime.StepFrames(25);
    EXPECT_NEAR(slider->Value(), 0.5f, 0.011f);
}

TEST_F(ControlExtensionsTest, ListenersAndFieldsAddTheirHandlersAndGroupsTweenTheirAlpha) {
    RunLua(R"(
        heard = {}
        local object = Engine.GameObject("l")
        local listener = object:AddComponent(Corvane.EventTriggerListener)
        listener:AddPointerClickListener(function(data) heard[#heard + 1] = "one" end)
        listener:AddPointerClickListener(function(data) heard[#heard + 1] = "two" end)
        local field = object:AddComponent(Engine.InputField)
        field:AddEndEditListener(function(text) heard[#heard + 1] = "end " .. text end)
        object:AddComponent(Engine.CanvasGroup):DoAlpha(0, 1, 0.5)
    )");
    const auto object = Engine::GameObject::Find("l");
    const auto press = std::make_shared<Engine::PointerEventData>();
    // Here one press reaches both handlers, since this listener adds to those it has.
    object->GetComponent<Corvane::EventTriggerListener>()->OnPointerClick(*press);
    object->GetComponent<Engine::InputField>()->onEndEdit.Raise("hi");
    EXPECT_EQ(RunLua("return table.concat(heard, ',')"), "one,two,end hi");
    // Ten frames are 0.2 s of the 0.5 s tween. Only the bounds are checked, so the test does not
    // depend on the easing.
    runtime.StepFrames(10);
    const float partway = object->GetComponent<Engine::CanvasGroup>()->Alpha();
    EXPECT_GT(partway, 0.0f);
    EXPECT_LT(partway, 1.0f);
    // Thirty frames in all make 0.6 s, past the end, where alpha must be exactly 1.
    runtime.StepFrames(20);
    EXPECT_EQ(object->GetComponent<Engine::CanvasGroup>()->Alpha(), 1.0f);
}

}  // namespace
}  // namespace Game
