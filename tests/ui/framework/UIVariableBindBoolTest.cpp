/*
 * Writes variables of a table and checks the widgets that boolean binds drive: toggles, activity,
 * fades, colours, sprites and grey. Each test builds its screen from two pieces of JSON, the
 * variables first and the child objects second, then finds components by child name with On and
 * writes variables through Var. A write reaches the widget within the same call, so most checks
 * follow it directly; only the fade needs stepped frames.
 */
#include "BindTest.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/graphic/RawImage.h"
#include "engine/ui/graphic/Shadow.h"
#include "engine/ui/image/ImageGraphic.h"
#include "ui/framework/effects/UIGrayscale.h"
#include "ui/framework/effects/UIMaterialEffect.h"
#include "ui/framework/variables/UIVariableBindActive.h"
#include "ui/framework/variables/UIVariableBindColor.h"
#include "ui/framework/variables/UIVariableBindGray.h"
#include "ui/framework/variables/UIVariableBindImageBool.h"
#include "ui/framework/variables/UIVariableTable.h"

namespace Corvane {
namespace {

using Engine::GameObject;
using Engine::Ref;

using UIVariableBindBoolTest = Testing::BindTest;

// A bind compares each variable with its reference and joins the answers, by "and" unless
// booleanLogic is 1, which means "or". Each child sets up one combination, and the Toggle beside
// the bind shows the result.
TEST_F(UIVariableBindBoolTest, ReferencesCompareAndCombine) {
    // The value of "big" is 2^32 + 5. It matches referenceInt 5 below, so the comparison sees the
    // low 32 bits only. The ratio 0.3 and its reference 0.3000001 are different floats that pass
    // as equal within a tolerance.
    const auto root = Screen(R"({"name": "ratio", "type": 2, "floatValue": 0.3},
                                {"name": "big", "type": 1, "integerValue": 4294967301},
                                {"name": "title", "type": 3})",
                             R"({"name": "and", "components": [{"type": "Corvane.UIVariableBindToggle", "variables": [
                                    {"variableName": "ratio", "referenceFloat": 0.3000001},
                                    {"variableName": "big", "referenceInt": 5}]}, {"type": "Engine.Toggle"}]},
                                {"name": "none-and", "components": [{"type": "Corvane.UIVariableBindToggle"},
                                                                    {"type": "Engine.Toggle"}]},
                                {"name": "none-or", "components": [{"type": "Corvane.UIVariableBindToggle",
                                                                    "booleanLogic": 1}, {"type": "Engine.Toggle"}]},
                                {"name": "missing", "components": [{"type": "Corvane.UIVariableBindToggle",
                                    "booleanLogic": 1, "variables": [{"variableName": "gone", "reverse": true},
                                                                     {"variableName": "title"}]},
                                    {"type": "Engine.Toggle"}]},
                                {"name": "less", "components": [{"type": "Corvane.UIVariableBindToggle", "variables": [
                                    {"variableName": "big", "compareMode": 0, "referenceInt": 6, "reverse": true}]},
                                    {"type": "Engine.Toggle"}]})");
    EXPECT_EQ(TakeLogs("missing can not find a variable gone"), 1);
    // At least one, not exactly one, since the message may come again with each evaluation.
    EXPECT_GE(TakeLogs("Variable title type is String, does not support this variable type."), 1);

    EXPECT_TRUE(On<UIVariableBindToggle>(root, "and")->GetResult());
    EXPECT_TRUE(On<Engine::Toggle>(root, "and")->IsOn());
    // Without variables, "and" is true and "or" is false, the usual values for an empty list.
    EXPECT_TRUE(On<UIVariableBindToggle>(root, "none-and")->GetResult());
    EXPECT_FALSE(On<UIVariableBindToggle>(root, "none-or")->GetResult());
    // Neither entry may count as true: the unknown variable stays false although it is reversed,
    // and a String variable can not be compared.
    EXPECT_FALSE(On<UIVariableBindToggle>(root, "missing")->GetResult());
    // Asking for the result above may have raised the message again, so it is taken off here.
    TakeLogs("does not support");
    EXPECT_FALSE(On<UIVariableBindToggle>(root, "less")->GetResult());  // 5 < 6, reversed.

    // A change of any variable applies the result again.
    Var("ratio")->SetFloat(0.5f);
    // 0.5 no longer matches 0.3, and one failed comparison is enough for "and", though "big" still
    // matches.
    EXPECT_FALSE(On<Engine::Toggle>(root, "and")->IsOn());
}

// The bind sits on the very object that it has to show. It must therefore be bound while that
// object is inactive; if it waited for activation, nothing would ever turn the panel on.
TEST_F(UIVariableBindBoolTest, AnActivityBindShowsAnObjectThatStartedHidden) {
    const auto root = Screen(R"({"name": "shown", "type": 0})",
                             R"({"name": "panel", "active": false,
                                 "components": [{"type": "Corvane.UIVariableBindActive",
                                                 "variables": [{"variableName": "shown"}]}]})");
    const auto panel = root->GetTransform().Find("panel");
    EXPECT_FALSE(panel->GetGameObject().ActiveSelf());
    Var("shown")->SetBoolean(true);
    EXPECT_TRUE(panel->GetGameObject().ActiveInHierarchy());
    Var("shown")->SetBoolean(false);
    EXPECT_FALSE(panel->GetGameObject().ActiveSelf());
}

TEST_F(UIVariableBindBoolTest, AFadeRunsOverItsTimeAndTurnsBackFromWhereItIs) {
    const auto root = Screen(R"({"name": "shown", "type": 0, "booleanValue": true})",
                             R"({"name": "panel", "components": [{"type": "Engine.CanvasGroup"},
                                 {"type": "Corvane.UIVariableBindActive", "transitionMode": 1, "transitionTime": 0.1,
                                  "variables": [{"variableName": "shown"}]}]})");
    const auto panel = root->GetTransform().Find("panel");
    const auto group = panel->GetGameObject().GetComponent<Engine::CanvasGroup>();
    // Lets the panel settle at full alpha, so that the fade below has a known start.
    runtime.StepFrames(6);
    EXPECT_FLOAT_EQ(group->Alpha(), 1);

    Var("shown")->SetBoolean(false);
    runtime.StepFrames(2);
    const float partway = group->Alpha();
    // Takes anything from 0.39 to 0.81: what matters is that the fade is under way and has reached
    // neither end.
    EXPECT_NEAR(partway, 0.6f, 0.21f);
    // The object is switched off only when the fade has ended; switched off at once, the fade
    // would not be seen.
    EXPECT_TRUE(panel->GetGameObject().ActiveSelf());

    // Back on: from the alpha it had, up to 1, and active throughout.
    Var("shown")->SetBoolean(true);
    runtime.StepFrame();
    // Measured against the alpha at the turn, because a fade that began again at 0 would show as a
    // dip here.
    EXPECT_GT(group->Alpha(), partway);
    runtime.StepFrames(6);
    EXPECT_FLOAT_EQ(group->Alpha(), 1);

    Var("shown")->SetBoolean(false);
    // Long enough for the whole fade this time, so both the alpha of 0 and the switching off that
    // follows it can be checked.
    runtime.StepFrames(7);
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
    EXPECT_FALSE(panel->GetGameObject().ActiveSelf());
}

TEST_F(UIVariableBindBoolTest, EachBindDrivesItsWidget) {
    // The variable "on" has no value given and starts false, so every widget first shows its
    // disabled side.
    const auto root = Screen(R"({"name": "on", "type": 0})",
                             R"({"name": "colour", "components": [{"type": "Engine.RawImage"},
                                 {"type": "Engine.Outline", "effectColor": [0, 0, 1, 1]},
                                 {"type": "Corvane.UIVariableBindColor", "disabledColor": [1, 0, 0, 1],
                                  "variables": [{"variableName": "on"}]}]},
                                {"name": "control", "components": [{"type": "Engine.Toggle"},
                                 {"type": "Corvane.UIVariableBindInteractable", "variables": [{"variableName": "on"}]}]},
                                {"name": "image", "components": [{"type": "Engine.Image"},
                                 {"type": "Corvane.UIVariableBindImageBool", "variables": [{"variableName": "on"}]}]})");
    const auto image = On<Engine::RawImage>(root, "colour");
    // The JSON adds an Engine.Outline and the lookup asks for a Shadow: components are found by
    // their base type too.
    const auto outline = On<Engine::Shadow>(root, "colour");
    EXPECT_EQ(image->GetColor(), (Engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(outline->EffectColor(), (Engine::Color{1, 0, 0, 1}));
    EXPECT_FALSE(On<Engine::Toggle>(root, "control")->Interactable());

    const auto sprite = Engine::Sprite::Create(nullptr, {}, {0.5f, 0.5f}, 100, {});
    // Setting the field alone shows nothing yet; the bind uses the sprite when the variable
    // changes on the next line.
    On<UIVariableBindImageBool>(root, "image")->on = sprite;
    Var("on")->SetBoolean(true);
    // No enabled colour is given in the JSON, so this white is the bind's default.
    EXPECT_EQ(image->GetColor(), (Engine::Color{1, 1, 1, 1}));
    // The outline gets back the colour that it had before the bind first coloured it.
    EXPECT_EQ(outline->EffectColor(), (Engine::Color{0, 0, 1, 1}));
    EXPECT_TRUE(On<Engine::Toggle>(root, "control")->Interactable());
    EXPECT_EQ(On<Engine::ImageGraphic>(root, "image")->GetSprite(), sprite.Get());
}

TEST_F(UIVariableBindBoolTest, AGreyBindGreysItsGraphicWhileTheResultIsFalse) {
    // The bind comes before UIGrayscale on "icon" and after it on "half", so the grey must arrive
    // whichever of them is listed first. "icon" also relies on the default greys, 255 for false
    // and 0 for true.
    const auto root = Screen(R"({"name": "owned", "type": 0})",
                             R"({"name": "icon", "components": [{"type": "Engine.RawImage"},
                                 {"type": "Corvane.UIVariableBindGray", "variables": [{"variableName": "owned"}]},
                                 {"type": "Corvane.UIGrayscale"}]},
                                {"name": "half", "components": [{"type": "Engine.RawImage"},
                                 {"type": "Corvane.UIGrayscale"},
                                 {"type": "Corvane.UIVariableBindGray", "enabledGray": 300, "disabledGray": 128,
                                  "variables": [{"variableName": "owned"}]}]})");
    // Reads the grey at the end of the chain, in the key the material is made from. The JSON does
    // not name a UIMaterialEffect, so one has to be there on account of the grey components.
    const auto key = [&](const char* path) { return On<UIMaterialEffect>(root, path)->MaterialKey().GrayScale; };
    EXPECT_EQ(On<UIGrayscale>(root, "icon")->GrayScale(), 255);
    EXPECT_EQ(key("icon"), 255);
    EXPECT_EQ(key("half"), 128);

    Var("owned")->SetBoolean(true);
    EXPECT_EQ(key("icon"), 0);
    // 300 - 256 = 44: the value is cut to a byte, not clamped to 255.
    EXPECT_EQ(key("half"), 44);  // The low 8 bits of 300.
}

}  // namespace
}  // namespace Corvane
