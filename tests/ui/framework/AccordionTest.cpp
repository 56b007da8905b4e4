#include <cmath>

#include "core/content/ContentModule.h"
#include "engine/ui/UiModule.h"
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
    AccordionTest() {
        Engine::RegisterUiTypes(types);
        RegisterCoreContentTypes(types);
        RegisterUiFrameworkTypes(types);
    }

    /// An accordion of one entry whose panel holds two rows of 20 with 4 between them: 44 high when open.
    Ref<GameObject> Make(int transition, float duration) {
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
        runtime.StepFrame();
        return root;
    }

    Ref<AccordionElement> entry;
    Ref<Engine::LayoutElement> panel;
    Ref<Engine::HorizontalOrVerticalLayoutGroup> spacing;
};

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
    runtime.StepFrames(20);
    entry->SetIsOn(false);
    runtime.StepFrames(20);
    EXPECT_FALSE(panel->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(panel->PreferredHeight(), 0);
    EXPECT_FLOAT_EQ(spacing->Spacing(), 0);

    entry->SetIsOn(true);
    EXPECT_TRUE(panel->GetGameObject().ActiveSelf());
    runtime.StepFrames(6);  // The request's frame, then a fifth of the time.
    EXPECT_GT(panel->PreferredHeight(), 0);
    EXPECT_LT(panel->PreferredHeight(), 44);
    EXPECT_GT(spacing->Spacing(), 0);
    EXPECT_LT(spacing->Spacing(), 4);
    runtime.StepFrames(15);
    EXPECT_FLOAT_EQ(panel->PreferredHeight(), 44);
    EXPECT_FLOAT_EQ(spacing->Spacing(), 4);  // The end value is set, not only approached.
}

TEST_F(AccordionTest, ATweenOfNoDurationEndsAtOnceWithoutNaN) {
    Make(1, 0);
    entry->SetIsOn(false);
    runtime.StepFrames(3);
    EXPECT_FALSE(panel->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(panel->PreferredHeight(), 0);
    EXPECT_TRUE(std::isfinite(spacing->Spacing()));
    EXPECT_FLOAT_EQ(spacing->Spacing(), 0);
}

}  // namespace
}  // namespace Corvane
