/*
 * Checks the binds that show a variable's value as text, as a slider position or as a dropdown
 * choice. A write to a variable of the table raises its event, and the bind passes the new value
 * on to the widget beside it. Texts and dropdowns follow within the same call. A slider with a
 * tween speed needs stepped frames to get there, except when the value is initialised.
 */
#include "BindTest.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/text/TextGraphic.h"
#include "ui/framework/variables/UIVariableBindText.h"
#include "ui/framework/variables/UIVariableTable.h"

namespace Corvane {
namespace {

using Engine::GameObject;
using Engine::Ref;

using UIVariableBindValueTest = Testing::BindTest;

TEST_F(UIVariableBindValueTest, TextsFormatTheirVariables) {
    const auto root = Screen(R"({"name": "have", "type": 1, "integerValue": 3},
                                {"name": "need", "type": 1, "integerValue": 10},
                                {"name": "ratio", "type": 2, "floatValue": 0.25})",
                             R"({"name": "both", "components": [{"type": "Engine.Text"},
                                 {"type": "Corvane.UIVariableBindText", "format": "{0}/{1}",
                                  "paramBinds": ["have", "need"]}]},
                                {"name": "half", "components": [{"type": "Engine.Text"},
                                 {"type": "Corvane.UIVariableBindText", "format": "{0}/{1}",
                                  "paramBinds": ["have", "lost"]}]},
                                {"name": "plain", "components": [{"type": "Engine.Text"},
                                 {"type": "Corvane.UIVariableBindText", "paramBinds": ["ratio"]}]})");
    EXPECT_EQ(TakeLogs("half can not find a variable lost"), 1);
    EXPECT_EQ(On<Engine::TextGraphic>(root, "both")->GetText(), "3/10");
    // The parameter that was not found keeps its place and formats as empty text, so "{0}/{1}"
    // gives "3/" and the error is logged once.
    EXPECT_EQ(On<Engine::TextGraphic>(root, "half")->GetText(), "3/");
    // Without a format the text is just the variable's value.
    EXPECT_EQ(On<Engine::TextGraphic>(root, "plain")->GetText(), "0.25");

    table->FindVariable("need")->SetInteger(12);
    EXPECT_EQ(On<Engine::TextGraphic>(root, "both")->GetText(), "3/12");

    // The same format again renders nothing; a malformed one keeps the text and says why.
    const auto bind = On<UIVariableBindText>(root, "both");
    // Written past the bind as a marker: any rendering would replace it with "3/12", so finding it
    // again proves that none took place.
    On<Engine::TextGraphic>(root, "both")->SetText("kept");
    bind->SetFormat("{0}/{1}");
    EXPECT_EQ(On<Engine::TextGraphic>(root, "both")->GetText(), "kept");
    bind->SetFormat("{0/{1}");
    EXPECT_EQ(On<Engine::TextGraphic>(root, "both")->GetText(), "kept");
    // The message names the object, which is how the faulty format can be found on a screen.
    EXPECT_EQ(TakeLogs("both"), 1);
}

TEST_F(UIVariableBindValueTest, ATextLetsGoOfTheVariablesOfATableThatWentFirst) {
    const auto root = Screen(R"({"name": "hp", "type": 1, "integerValue": 7})",
                             R"({"name": "label", "components": [{"type": "Engine.Text"},
                                 {"type": "Corvane.UIVariableBindText", "paramBinds": ["hp"]}]})");
    // Held weakly so that the test does not keep the variable alive itself. It can expire only if
    // the bind, which outlives the table, has no lasting hold on it either.
    const std::weak_ptr<UIVariable> hp = Var("hp");
    Engine::DestroyImmediate(table);
    runtime.StepFrame();
    EXPECT_TRUE(hp.expired());
    // A variable that went formats as empty text.
    On<UIVariableBindText>(root, "label")->SetFormat("{0}!");
    EXPECT_EQ(On<Engine::TextGraphic>(root, "label")->GetText(), "!");
}

TEST_F(UIVariableBindValueTest, SlidersJumpOrRunTheirWayToTheValue) {
    const auto root = Screen(R"({"name": "progress", "type": 2, "floatValue": 0.8})",
                             R"({"name": "bar", "components": [{"type": "Engine.Slider"},
                                 {"type": "Corvane.UIVariableBindSlider", "valueBind": "progress",
                                  "tweenSpeed": 1}]})");
    const auto slider = On<Engine::Slider>(root, "bar");
    // The first value is there without a stepped frame: binding jumps and does not run, in spite
    // of the tween speed.
    EXPECT_FLOAT_EQ(slider->Value(), 0.8f);

    // Increase only: from 0.8 up to the end, round to 0, and on to 0.2.
    const auto progress = table->FindVariable("progress");
    progress->SetFloat(0.2f);
    // The highest value and the pass near 0 tell the two routes apart. Going straight down from
    // 0.8 to 0.2 would neither rise above 0.95 nor fall below 0.1, while the way round does both
    // and covers 0.2 + 0.2 in all.
    float highest = slider->Value();
    bool wrapped = false;
    for (int frame = 0; frame < 40; ++frame) {
        runtime.StepFrame();
        highest = std::max(highest, slider->Value());
        wrapped = wrapped || slider->Value() < 0.1f;
    }
    EXPECT_GT(highest, 0.95f);
    EXPECT_TRUE(wrapped);
    EXPECT_FLOAT_EQ(slider->Value(), 0.2f);

    // An initialisation jumps, even during a run.
    progress->SetFloat(0.6f);
    runtime.StepFrame();
    progress->InitFloat(0.1f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.1f);
    // More frames show that the run towards 0.6 was dropped; a run still alive would move the
    // slider off 0.1.
    runtime.StepFrames(3);
    EXPECT_FLOAT_EQ(slider->Value(), 0.1f);
}

TEST_F(UIVariableBindValueTest, DropdownsSelectTheLow32BitsOfTheirInteger) {
    // 4294967297 is 2^32 + 1, whose low 32 bits are 1, so the second option, "b", is selected.
    const auto root = Screen(R"({"name": "choice", "type": 1, "integerValue": 4294967297})",
                             R"({"name": "list", "components": [{"type": "Engine.Dropdown",
                                  "options": [{"text": "a"}, {"text": "b"}, {"text": "c"}]},
                                 {"type": "Corvane.UIVariableBindDrapdown", "valueBind": "choice"}]})");
    EXPECT_EQ(On<Engine::Dropdown>(root, "list")->Value(), 1);
    table->FindVariable("choice")->SetInteger(2);
    EXPECT_EQ(On<Engine::Dropdown>(root, "list")->Value(), 2);
}

}  // namespace
}  // namespace Corvane
