/*
 * Drives buttons and toggles on a small screen and checks the components that react to them: grey
 * levels, activated objects, fades, colours, interactability and animator parameters. Buttons are
 * worked through injected mouse input, which takes effect as frames are stepped, while toggles are
 * switched directly with SetIsOn. Each test describes its objects in JSON, where "#id" links a
 * component to another object, and then looks them up by path. Checks placed straight after a call
 * demand an immediate effect; those after StepFrames count time in frames of 0.02 s.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/content/ContentModule.h"
#include "engine/animation/AnimationModule.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/graphic/RawImage.h"
#include "engine/ui/image/ImageGraphic.h"
#include "support/EngineTest.h"
#include "ui/framework/FrameworkModule.h"
#include "ui/framework/controls/ButtonEx.h"
#include "ui/framework/controls/ButtonTransition.h"
#include "ui/framework/effects/UIGrayscale.h"
#include "ui/framework/effects/UIMaterialEffect.h"

namespace Corvane {
namespace {

using Engine::GameObject;
using Engine::Ref;

class ButtonsAndTogglesTest : public Testing::EngineTest {
protected:
    ButtonsAndTogglesTest() {
        Engine::RegisterUiTypes(types);
        RegisterCoreContentTypes(types);
        RegisterUiFrameworkTypes(types);
        Engine::RegisterAnimationTypes(types);
        // The resolution fixes what Point hits: a centred button of 100 by 100 covers 150 to 250
        // on both axes, so (200, 200) is inside and (5, 5) is outside.
        Engine::Screen::SetResolution(400, 400, false);
        GameObject::Create("events")->AddComponent<Engine::EventSystem>();
    }

    /// A screen whose children are the given JSON items.
    Ref<GameObject> Screen(const std::string& children) {
        return Spawn(R"({"name": "screen", "components": [{"type": "Engine.Canvas"},
            {"type": "Engine.GraphicRaycaster"}], "children": [)" +
                     children + "]}");
    }

    // The path is relative to the root and must exist, since the result of Find is used without a
    // check.
    template <class T>
    static Ref<T> On(const Ref<GameObject>& root, const std::string& path) {
        return root->GetTransform().Find(path)->GetGameObject().GetComponent<T>();
    }

    // Reads the object's own flag, so an inactive parent does not change the answer.
    static bool Active(const Ref<GameObject>& root, const std::string& path) {
        return root->GetTransform().Find(path)->GetGameObject().ActiveSelf();
    }

    // Only moves the pointer; a button held by Press stays held.
    void Point(bool inside) {
        Engine::Input::InjectMouseMove(inside ? Engine::Vector2{200, 200} : Engine::Vector2{5, 5});
        runtime.StepFrames(2);
    }

    // Acts wherever the last Point left the pointer, so a test calls Point first. A click is
    // Press(true) followed by Press(false).
    void Press(bool down) {
        Engine::Input::InjectMouseButton(Engine::MouseButton::Left, down);
        runtime.StepFrame();
    }
};

TEST_F(ButtonsAndTogglesTest, AButtonTellsItsStatesAndGreysByThem) {
    const auto root = Screen(R"({"name": "button", "components": [
        {"type": "Engine.RectTransform", "sizeDelta": [100, 100]}, {"type": "Engine.RawImage"},
        {"type": "Corvane.UIGrayscale"}, {"type": "Corvane.ButtonEx"},
        {"type": "Corvane.ButtonTransition", "gryascale": "#button", "highlightedGray": 40, "pressedGray": 80}]})");
    const auto button = On<ButtonEx>(root, "button");
    const auto gray = On<UIGrayscale>(root, "button");
    // Shared with the handlers, since the screen's teardown after the test may still raise events.
    const auto states = std::make_shared<std::vector<std::string>>();
    // The handlers capture the shared pointer by value and keep the list alive, while this
    // reference serves the test body only. The names are string literals, so holding plain
    // pointers to them is fine.
    auto& seen = *states;
    const auto watch = [&](Engine::Event<>& event, const char* name) {
        event.Add([states, name] { states->push_back(name); });
    };
    watch(button->ToNormalEvent, "normal");
    watch(button->ToHighlightedEvent, "highlighted");
    watch(button->ToPressedEvent, "pressed");
    watch(button->ToDisabledEvent, "disabled");
    // Begins outside the button, then drops whatever was raised up to here, so the list covers
    // just the steps below.
    Point(false);
    EXPECT_EQ(gray->GrayScale(), 255);
    seen.clear();

    // The JSON sets 40 for highlighted and 80 for pressed; the 255 for normal and 0 for disabled
    // are the component's defaults.
    Point(true);
    EXPECT_EQ(gray->GrayScale(), 40);
    Point(false);
    EXPECT_EQ(gray->GrayScale(), 255);
    Point(true);
    Press(true);
    EXPECT_EQ(gray->GrayScale(), 80);
    Press(false);
    button->SetInteractable(false);
    // No frame is stepped after SetInteractable, so the grey must change within that call.
    EXPECT_EQ(gray->GrayScale(), 0);
    // The JSON lists no UIMaterialEffect, so this also shows that one was added to the button and
    // receives the grey level.
    EXPECT_EQ(On<UIMaterialEffect>(root, "button")->MaterialKey().GrayScale, 0);
    // Released inside, the button is left selected, which raises nothing.
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    // The erase above merges neighbouring repeats only: highlighted, highlighted, normal becomes
    // highlighted, normal, while a later return to highlighted stays. The order of states is
    // checked, not how often each event is raised.
    EXPECT_EQ(seen, (std::vector<std::string>{"highlighted", "normal", "highlighted", "pressed", "disabled"}));

    // Enabled again while not interactable, it looks disabled at once.
    const auto transition = On<ButtonTransition>(root, "button");
    // The 7 is a marker written while the transition is off. Only a transition that applies its
    // state again on being enabled can turn it back into 0.
    transition->SetEnabled(false);
    gray->SetGrayScale(7);
    transition->SetEnabled(true);
    EXPECT_EQ(gray->GrayScale(), 0);
}

// Each object is flipped from its own state, so one click hides "shown" and shows "hidden". Next
// to a toggle, just the change from off to on flips: "shown" goes from hidden to active, stays
// active when the toggle turns off, and is hidden by the next turn on.
TEST_F(ButtonsAndTogglesTest, AnActivatorFlipsItsObjectsOnClicksOrWhenItsToggleTurnsOn) {
    const auto root = Screen(R"({"name": "shown", "id": "shown"}, {"name": "hidden", "id": "hidden", "active": false},
        {"name": "button", "components": [{"type": "Engine.RectTransform", "sizeDelta": [100, 100]},
            {"type": "Engine.RawImage"}, {"type": "Engine.Button"},
            {"type": "Corvane.ButtonActivator", "objects": ["#shown", "#hidden"]}]},
        {"name": "toggle", "components": [{"type": "Engine.RectTransform"}, {"type": "Engine.Toggle", "isOn": false},
            {"type": "Corvane.ButtonActivator", "objects": ["#shown"]}]})");
    Point(true);
    Press(true);
    Press(false);
    EXPECT_FALSE(Active(root, "shown"));
    EXPECT_TRUE(Active(root, "hidden"));

    const auto toggle = On<Engine::Toggle>(root, "toggle");
    toggle->SetIsOn(true);
    EXPECT_TRUE(Active(root, "shown"));
    toggle->SetIsOn(false);
    EXPECT_TRUE(Active(root, "shown"));
    toggle->SetIsOn(true);
    EXPECT_FALSE(Active(root, "shown"));
}

// "actives" follow the toggle and "deactives" do the opposite. "deactivesOnly" are hidden when the
// toggle turns off and are not brought back when it turns on, as the last check shows.
TEST_F(ButtonsAndTogglesTest, AToggleActivatorFadesOutBeforeItHides) {
    const auto root = Screen(R"({"name": "faded", "id": "faded", "components": [{"type": "Engine.CanvasGroup"}]},
        {"name": "plain", "id": "plain"}, {"name": "opposite", "id": "opposite"}, {"name": "once", "id": "once"},
        {"name": "toggle", "components": [{"type": "Engine.RectTransform"}, {"type": "Engine.Toggle", "isOn": true},
            {"type": "Corvane.ToggleActivator", "transitionMode": 1, "transitionTime": 0.1,
             "actives": ["#faded", "#plain"], "deactives": ["#opposite"], "deactivesOnly": ["#once"]}]})");
    // The toggle starts on, so by the end of this frame "opposite" must be hidden without any
    // change of the toggle.
    runtime.StepFrame();
    EXPECT_FALSE(Active(root, "opposite"));
    EXPECT_TRUE(Active(root, "once"));

    On<Engine::Toggle>(root, "toggle")->SetIsOn(false);
    // Without a canvas group the switch is at once; with one the object stays until it has faded.
    EXPECT_FALSE(Active(root, "plain"));
    EXPECT_TRUE(Active(root, "opposite"));
    EXPECT_FALSE(Active(root, "once"));
    const auto group = On<Engine::CanvasGroup>(root, "faded");
    runtime.StepFrames(3);
    EXPECT_TRUE(Active(root, "faded"));
    EXPECT_NEAR(group->Alpha(), 0.4f, 1e-4f);  // Three frames of 0.02 s into 0.1 s.
    // Five frames make the full 0.1 s, so the fade has ended and the object may now be hidden.
    runtime.StepFrames(2);
    EXPECT_FALSE(Active(root, "faded"));
    EXPECT_NEAR(group->Alpha(), 0.0f, 1e-4f);

    // Turning on again activates first and fades in from where the alpha is.
    On<Engine::Toggle>(root, "toggle")->SetIsOn(true);
    EXPECT_TRUE(Active(root, "faded"));
    runtime.StepFrames(5);
    EXPECT_NEAR(group->Alpha(), 1.0f, 1e-4f);
    EXPECT_FALSE(Active(root, "once"));
}

// The off colour is not given in the recipe: it is the graphic's own starting colour, white with
// alpha 0. A graphic that would end fully transparent is disabled, but not before the transit is
// over.
TEST_F(ButtonsAndTogglesTest, AToggleColourHidesATransparentOffColourAfterItsTransit) {
    const auto root = Screen(R"({"name": "mark", "id": "mark", "components": [{"type": "Engine.RawImage",
            "color": [1, 1, 1, 0]}]},
        {"name": "toggle", "components": [{"type": "Engine.RectTransform"}, {"type": "Engine.Toggle", "isOn": false},
            {"type": "Corvane.ToggleColor", "graphic": "#mark", "toggledColor": [1, 0, 0, 1], "transitTime": 0.04}]})");
    const auto mark = On<Engine::RawImage>(root, "mark");
    runtime.StepFrames(3);
    EXPECT_FALSE(mark->Enabled());

    On<Engine::Toggle>(root, "toggle")->SetIsOn(true);
    // Enabled within the call, since the fade in could not be seen on a disabled graphic.
    EXPECT_TRUE(mark->Enabled());
    runtime.StepFrame();
    // One frame of 0.02 s is half of the 0.04 s transit, so alpha is halfway from 0 to 1.
    EXPECT_NEAR(mark->GetColor().a, 0.5f, 1e-4f);
    runtime.StepFrames(2);
    EXPECT_EQ(mark->GetColor(), (Engine::Color{1, 0, 0, 1}));

    On<Engine::Toggle>(root, "toggle")->SetIsOn(false);
    runtime.StepFrame();
    // One frame into the way back the mark is still partly visible and must stay enabled.
    EXPECT_TRUE(mark->Enabled());
    runtime.StepFrames(2);
    EXPECT_FALSE(mark->Enabled());
    EXPECT_EQ(mark->GetColor(), (Engine::Color{1, 1, 1, 0}));
}

TEST_F(ButtonsAndTogglesTest, SpritesAndInteractabilityFollowTheToggle) {
    const auto root = Screen(R"({"name": "ok", "id": "ok", "components": [{"type": "Engine.RawImage"},
            {"type": "Engine.Button"}]},
        {"name": "cancel", "id": "cancel", "components": [{"type": "Engine.RawImage"}, {"type": "Engine.Button"}]},
        {"name": "icon", "id": "icon", "components": [{"type": "Engine.Image"}]},
        {"name": "toggle", "components": [{"type": "Engine.RectTransform"},
            {"type": "Engine.Toggle", "isOn": false, "targetGraphic": "#icon"},
            {"type": "Corvane.ToggleInteractable", "actives": ["#ok"], "deactives": ["#cancel"]},
            {"type": "Corvane.UIToggleSprite"}]},
        {"name": "lonely", "components": [{"type": "Engine.RectTransform"}, {"type": "Corvane.UIToggleSprite"}]})");
    // No frame has been stepped, so the toggle's starting state must already have reached both
    // buttons.
    EXPECT_FALSE(On<Engine::Button>(root, "ok")->Interactable());
    EXPECT_TRUE(On<Engine::Button>(root, "cancel")->Interactable());
    On<Engine::Toggle>(root, "toggle")->SetIsOn(true);
    EXPECT_TRUE(On<Engine::Button>(root, "ok")->Interactable());
    EXPECT_FALSE(On<Engine::Button>(root, "cancel")->Interactable());
    // "lonely" has a UIToggleSprite but no toggle, and this message must not be logged for it.
    EXPECT_EQ(TakeLogs("needs a toggle"), 0);
}

// The animator starts without a controller and so has no "open" parameter to set. The toggle goes
// on, off and on again in the meantime, and what counts is its value when the controller arrives,
// not a replay of each change.
TEST_F(ButtonsAndTogglesTest, AToggleAnimatorWaitsForItsAnimatorAndSetsTheStateOfThatMoment) {
    const auto bundle = MakeBundle("moves", {{"switch.asset", R"({"type": "Engine.AnimatorController",
        "parameters": [{"name": "open", "type": 4}], "layers": [{"name": "Base", "states": [{"name": "Idle"}]}]})"}});
    const auto controller = bundle->LoadAsset<Engine::AnimatorController>("assets/moves/switch.asset");
    // Stops the test here if loading failed, because the controller is dereferenced further down.
    ASSERT_TRUE(controller);
    const auto root = Screen(R"({"name": "door", "id": "door", "components": [{"type": "Engine.Animator"}]},
        {"name": "toggle", "components": [{"type": "Engine.RectTransform"}, {"type": "Engine.Toggle", "isOn": false},
            {"type": "Corvane.ToggleAnimator", "animator": "#door", "stateName": "open"}]})");
    const auto animator = On<Engine::Animator>(root, "door");
    const auto toggle = On<Engine::Toggle>(root, "toggle");
    toggle->SetIsOn(true);
    runtime.StepFrames(2);
    toggle->SetIsOn(false);
    toggle->SetIsOn(true);

    animator->SetRuntimeController(Engine::Ref<Engine::RuntimeAnimatorController>(controller.Get()));
    // One frame after the controller is set must be enough for the waiting value to arrive.
    runtime.StepFrame();
    EXPECT_TRUE(animator->GetBool("open"));

    // Once the animator is ready, a change is set at once.
    toggle->SetIsOn(false);
    EXPECT_FALSE(animator->GetBool("open"));
}

}  // namespace
}  // namespace Corvane
