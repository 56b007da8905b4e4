/*
 * Spawns accordions from JSON, switches their entries on or off, and steps the runtime to watch
 * the panels follow. Transition type 0 must finish inside the SetIsOn call, while type 1 is spread
 * over later frames, so its tests count frames of 0.02 s. Panel size is read through the layout
 * element's preferred height and the layout group's spacing, both of which shrink to zero on
 * closing. The last test builds its own scroll view and checks where opening an entry leaves it.
 */
#include <cmath>

#include "core/content/ContentModule.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/layout/LayoutElement.h"
#include "support/EngineTest.h"
#include "ui/framework/FrameworkModule.h"
#include "ui/framework/widgets/Accordion.h"

namespace Corvane {
namespace {

using Engine::GameObject;
using Engine::Ref;

class AccordionTest : public Testing::EngineTest {
protected:
    // The spawned JSON refers to components by type name, so the types are registered before a
    // test can call Spawn.
    AccordionTest() {
        Engine::RegisterUiTypes(types);
        RegisterCoreContentTypes(types);
        RegisterUiFrameworkTypes(types);
    }

    /// An accordion of one entry whose panel holds two rows of 20 with 4 between them: 44 high when open.
    Ref<GameObject> Make(int transition, float duration) {
        // The entry and its panel are siblings in the list, joined only by the "#panel" reference.
        // The entry's isOn is left out, and the tests rely on it starting open.
        auto root = Spawn(R"({"name": "list", "components": [{"type": "Engine.RectTransform", "sizeDelta": [100, 300]},
            {"type": "Corvane.Accordion", "transitionType": )" +
                          std::to_string(transition) + R"(, "transitionDuration": )" + std::to_string(duration) + R"(},
            {"type": "Engine.VerticalLayoutGroup"}],
            "children": [
                {"name": "entry", "components": [{"type": "Engine.RectTransform"},
                    {"type": "Corvane.AccordionElement", "content": "#panel"}]},
                {"id": "panel", "name": "panel", "components": [{"type": "Engine.RectTransform"},
                    {"type": "Engine.LayoutElement"}, {"type": "Engine.VerticalLayoutGroup", "spacing": 4}],
                 "children": [
                    {"components": [{"type": "Engine.RectTransform"}, {"type": "Engine.LayoutElement", "preferredHeight": 20}]},
                    {"components": [{"type": "Engine.RectTransform"}, {"type": "Engine.LayoutElement", "preferredHeight": 20}]}]}]})");
        entry = root->GetTransform().Find("entry")->GetGameObject().GetComponent<AccordionElement>();
        panel = root->GetTransform().Find("panel")->GetGameObject().GetComponent<Engine::LayoutElement>();
        spacing = panel->GetGameObject().GetComponent<Engine::HorizontalOrVerticalLayoutGroup>();
        // One frame passes before the tests look, so the instant test can read an expanded height
        // of 44 without stepping.
        runtime.StepFrame();
        return root;
    }

    Ref<AccordionElement> entry;
    Ref<Engine::LayoutElement> panel;
    // The panel's own layout group, not the one on the list that stacks entry and panel.
    Ref<Engine::HorizontalOrVerticalLayoutGroup> spacing;
};

// No frame is stepped after SetIsOn, so the 0.3 s duration passed here must have no effect on an
// instant transition.
TEST_F(AccordionTest, AnInstantEntryClosesItsPanelInTheSameCall) {
    Make(0, 0.3f);
    EXPECT_TRUE(panel->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(entry->GetExpandedHeight(), 44);
    entry->SetIsOn(false);
    EXPECT_FALSE(panel->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(panel->PreferredHeight(), 0);
}

TEST_F(AccordionTest, ATweenWaitsAFrameThenGrowsThePanelAndItsSpacingToTheirEnd) {
    Make(1, 0.3f);
    // Twenty frames are 0.4 s, longer than the 0.3 s tween, so opening and closing do not overlap.
    runtime.StepFrames(20);
    entry->SetIsOn(false);
    runtime.StepFrames(20);
    EXPECT_FALSE(panel->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(panel->PreferredHeight(), 0);
    EXPECT_FLOAT_EQ(spacing->Spacing(), 0);

    entry->SetIsOn(true);
    // Opening activates the panel within the call, while its height still has to grow from zero;
    // closing deactivates it by the end of the tween.
    EXPECT_TRUE(panel->GetGameObject().ActiveSelf());
    runtime.StepFrames(6);  // The request's frame, then a fifth of the time.
    // Only values strictly between the two ends are asked for, so the test does not depend on the
    // exact curve.
    EXPECT_GT(panel->PreferredHeight(), 0);
    EXPECT_LT(panel->PreferredHeight(), 44);
    EXPECT_GT(spacing->Spacing(), 0);
    EXPECT_LT(spacing->Spacing(), 4);
    // 6 + 15 = 21 frames make 0.42 s, enough for the waiting frame and the whole 0.3 s.
    runtime.StepFrames(15);
    EXPECT_FLOAT_EQ(panel->PreferredHeight(), 44);
    EXPECT_FLOAT_EQ(spacing->Spacing(), 4);  // The end value is set, not only approached.
}

// Elapsed time divided by a zero duration would be 0 / 0, and the NaN would spread into the
// layout. Three frames must be enough to reach the closed state.
TEST_F(AccordionTest, ATweenOfNoDurationEndsAtOnceWithoutNaN) {
    Make(1, 0);
    entry->SetIsOn(false);
    runtime.StepFrames(3);
    EXPECT_FALSE(panel->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(panel->PreferredHeight(), 0);
    EXPECT_TRUE(std::isfinite(spacing->Spacing()));
    EXPECT_FLOAT_EQ(spacing->Spacing(), 0);
}

TEST_F(AccordionTest, AnOpenedEntryScrollsIntoView) {
    // A 100-high view over four closed entries of 30 and a last one whose panel is `panel` high. Opening a panel
    // that fits shows its bottom; opening one taller than the view puts its entry at the top: 120 of 200 scrolled.
    struct Case {
        int panel;
        float target;
    };
    // With a panel of 40 the content is 5 * 30 + 40 = 190 high, and entry and panel together (70)
    // fit the view, so the target is the very bottom, 0. With 150 the content is 300 high and 200
    // can be scrolled; the last entry starts at 120, which gives 1 - 120 / 200 = 0.4.
    for (const Case each : {Case{40, 0.0f}, Case{150, 0.4f}}) {
        // Ends in a comma so that copies can be joined in front of the last entry. These entries
        // have no panel.
        const std::string entry = R"({"components": [{"type": "Engine.RectTransform"},
            {"type": "Engine.LayoutElement", "preferredHeight": 30}, {"type": "Corvane.AccordionElement"}]},)";
        const auto root = Spawn(R"({"components": [{"type": "Engine.RectTransform", "sizeDelta": [100, 100]},
            {"type": "Engine.ScrollRect", "content": "#content", "horizontal": false, "inertia": false}],
            "children": [{"id": "content", "name": "content", "components": [{"type": "Engine.RectTransform", "anchorMin": [0, 1],
                "anchorMax": [1, 1], "pivot": [0.5, 1]}, {"type": "Corvane.Accordion", "transitionType": 1},
                {"type": "Engine.VerticalLayoutGroup"}, {"type": "Engine.ContentSizeFitter", "verticalFit": 2}],
                "children": [)" +
                                entry + entry + entry + entry +
                                R"({"name": "last", "components": [{"type": "Engine.RectTransform"},
                        {"type": "Engine.LayoutElement", "preferredHeight": 30},
                        {"type": "Corvane.AccordionElement", "isOn": false, "content": "#panel"}]},
                    {"id": "panel", "components": [{"type": "Engine.RectTransform"}, {"type": "Engine.LayoutElement"},
                        {"type": "Engine.VerticalLayoutGroup"}],
                     "children": [{"components": [{"type": "Engine.RectTransform"},
                        {"type": "Engine.LayoutElement", "preferredHeight": )" +
                                std::to_string(each.panel) + "}]}]}]}]}");
        const auto scroll = root->GetComponent<Engine::ScrollRect>();
        runtime.StepFrames(20);
        // Starts from the top, where the normalised position is 1, once the layout has settled;
        // the content's size must be known before a position means anything.
        scroll->SetVerticalNormalizedPosition(1);
        runtime.StepFrame();

        root->GetTransform().Find("content/last")->GetGameObject().GetComponent<AccordionElement>()->SetIsOn(true);
        runtime.StepFrames(18);
        // The normalised position is a share of the scrollable height, so it also shifts while the
        // panel grows. The speed is therefore measured over a single frame after 18 frames of
        // growth: 2.5 * 0.02 = 0.05.
        if (each.panel == 40) {
            // Once the panel has stopped growing: straight down, 2.5 normalised units a second.
            const float before = scroll->VerticalNormalizedPosition();
            runtime.StepFrame();
            EXPECT_NEAR(before - scroll->VerticalNormalizedPosition(), 2.5f * 0.02f, 1e-4f);
        }
        // At 2.5 a second even the full way from 1 to 0 takes 0.4 s, or 20 frames, so 32 leave
        // room to arrive and show that the view stays there.
        runtime.StepFrames(32);
        EXPECT_NEAR(scroll->VerticalNormalizedPosition(), each.target, 1e-4f) << each.panel;
        // Removes this case's screen before the next turn of the loop spawns another with the same
        // ids.
        Engine::DestroyImmediate(root);
    }
}

}  // namespace
}  // namespace Corvane
