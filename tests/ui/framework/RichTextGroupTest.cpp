/*
 * Checks how rich text is cut into row-sized pieces and how a flow layout places children in rows.
 * The rich text tests build a group from a JSON template, feed it text, objects and line breaks,
 * and read the resulting children back in order. Widths are given in advances of the letter m, so
 * the breaks can be counted in characters whatever the font. The pool for used items is set
 * through static functions and shared by groups, so the tests that set it also clear it. The flow
 * layout tests lay out three equal children and compare their corners.
 */
#include <string>
#include <vector>

#include "core/content/ContentModule.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/TextGraphic.h"
#include "support/EngineTest.h"
#include "ui/framework/FrameworkModule.h"
#include "ui/framework/layout/FlowLayoutGroup.h"
#include "ui/framework/layout/RichTextGroup.h"

namespace Corvane {
namespace {

using Engine::GameObject;
using Engine::Ref;

class RichTextGroupTest : public Testing::EngineTest {
protected:
    RichTextGroupTest() {
        Engine::RegisterUiTypes(types);
        RegisterCoreContentTypes(types);
        RegisterUiFrameworkTypes(types);
        canvas = GameObject::Create("canvas")->AddComponent<Engine::Canvas>();
        // Measured at size 20, the template's font size, and as a whole number; all row widths
        // below are multiples of it.
        advance = Engine::ToInt(Engine::Font::Default()->GetGlyph(U'm', 20, Engine::FontStyle::Normal).advance);
    }

    /// A group whose rows are `width` wide, with its text template.
    Ref<RichTextGroup> Group(float width) {
        // The text template is an inactive child, which the group finds by its id through
        // "#template".
        const auto root = Spawn(R"({"name": "group", "components": [
            {"type": "Engine.RectTransform", "sizeDelta": [400, 400]},
            {"type": "Corvane.FlowLayoutGroup", "workingRowWidth": )" +
                                std::to_string(width) + R"(},
            {"type": "Corvane.RichTextGroup", "textPrefab": "#template"}],
            "children": [{"id": "template", "name": "template", "active": false, "components": [
                {"type": "Engine.RectTransform", "sizeDelta": [50, 24]}, {"type": "Engine.Text", "fontSize": 20}]}]})");
        // Passing false keeps the local values from the JSON rather than the world position.
        root->GetTransform().SetParent(Ref<Engine::Transform>(&canvas->GetTransform()), false);
        return root->GetComponent<RichTextGroup>();
    }

    /// What the group added, in order: each text item's text, and "|" for a line break.
    static std::vector<std::string> Pieces(const RichTextGroup& group) {
        std::vector<std::string> pieces;
        // Children with other names, such as the template or an embedded icon, are passed over and
        // do not count as pieces.
        for (const Engine::Transform* child : group.GetTransform().Children()) {
            const std::string& name = child->GetGameObject().Name();
            if (name == "RichTextItem") {
                pieces.push_back(child->GetGameObject().GetComponent<Engine::TextGraphic>()->GetText());
            } else if (name == "RichTextNewLine") {
                pieces.push_back("|");
            }
        }
        return pieces;
    }

    Ref<Engine::Canvas> canvas;
    int advance = 0;
};

TEST_F(RichTextGroupTest, AnOpenTagIsClosedAndReopenedAtEveryBreak) {
    // With an advance of zero the row widths would be zero too, and the cases would say nothing.
    ASSERT_GT(advance, 0);
    struct Case {
        float width;
        const char* text;
        std::vector<std::string> pieces;
    };
    const float a = static_cast<float>(advance);
    // Tags take no room. At 3.5 advances three letters fit, so seven split into 3, 3 and 1. At
    // exactly 3.0 the third letter would fill the row, so "mmmm" splits into 2 and 2. A newline
    // also closes the open tag and reopens it behind the break.
    for (const Case& each : {
             Case{3.5f * a,
                  "<color=#ff0000>mmmmmmm</color>",
                  {"<color=#ff0000>mmm</color>", "<color=#ff0000>mmm</color>", "<color=#ff0000>m</color>"}},
             // A text that exactly fills the rest of a row puts its last character on the next piece.
             Case{3.0f * a, "mmmm", {"mm", "mm"}},
             Case{10.0f * a, "<b>mm\nmm</b>m", {"<b>mm</b>", "|", "<b>mm</b>m"}},
             // Only the latest tag carries over, and a lone "<" at the end is a character.
             Case{2.5f * a, "<i><b>mmm</b></i><", {"<i><b>mm</b>", "<b>m</b></i><"}},
         }) {
        // Each case gets a new group, so its text starts on an empty row.
        const auto group = Group(each.width);
        group->AddText(each.text);
        EXPECT_EQ(Pieces(*group), each.pieces) << each.text;
    }
}

TEST_F(RichTextGroupTest, TheSharedPoolKeepsThirtyOfEachKind) {
    const auto pool = GameObject::Create("pool");
    RichTextGroup::SetPool(Ref<Engine::Transform>(&pool->GetTransform()), nullptr);
    // The row is wide, so that only the newlines split the text: 31 items and 30 breaks make the
    // 61 pieces. The icon is not among them.
    const auto group = Group(1000.0f);
    std::string lines = "m";
    for (int i = 1; i < 31; ++i) {
        lines += "\nm";
    }
    group->AddText(lines);
    const auto icon = GameObject::Create("icon");
    group->AddObject(icon);
    ASSERT_EQ(Pieces(*group).size(), 61u);
    group->Clear();
    // The frame lets the destroyed item and icon go before anything is counted.
    runtime.StepFrame();
    EXPECT_EQ(pool->GetTransform().ChildCount(), 60);  // 30 text items and 30 line breaks; the 31st item went.
    EXPECT_FALSE(icon) << "without a callback an embedded object is destroyed";

    // The pool serves the next text, fitted to the template again.
    group->AddText("mm");
    // One item left the pool and shows only its new text, with nothing of the "m" it held before.
    EXPECT_EQ(pool->GetTransform().ChildCount(), 59);
    EXPECT_EQ(Pieces(*group), (std::vector<std::string>{"mm"}));
    RichTextGroup::ClearPool();
    // The count right after clearing is unchanged: the 59 objects are still under the pool's
    // transform.
    EXPECT_EQ(pool->GetTransform().ChildCount(), 59);
}

TEST_F(RichTextGroupTest, ObjectsTakeTheirWidthInTheRowAndALineBreakFillsWhatTheLastLayoutLeft) {
    std::vector<Ref<GameObject>> returned;
    const auto pool = GameObject::Create("pool");
    RichTextGroup::SetPool(Ref<Engine::Transform>(&pool->GetTransform()),
                           [&returned](Ref<GameObject> object) { returned.push_back(object); });
    const float a = static_cast<float>(advance);
    const auto group = Group(10.0f * a);
    const auto icon = GameObject::Create("icon");
    // The group reads this width when it works out the room left in the row.
    icon->AddComponent<Engine::RectTransform>()->SetSizeDelta({4.0f * a, 10});
    group->AddObject(icon);
    // The icon took four of ten characters' room: six more fit before the text breaks.
    group->AddText("mmmmmmmm");
    // A sixth letter would fill the row exactly, 4 + 6 = 10, so it opens the next piece: five
    // letters, then three.
    EXPECT_EQ(Pieces(*group), (std::vector<std::string>{"mmmmm", "mmm"}));

    // The row's width is known only after a layout, so a frame must pass before the break is
    // added.
    runtime.StepFrame();
    const float lastRow = group->GetGameObject().GetComponent<FlowLayoutGroup>()->LastRowWidth();
    group->AddNewLine();
    const auto& line = group->GetTransform().GetChild(group->GetTransform().ChildCount() - 1);
    // The break takes the rest of the last row less 0.001, and never less than zero. After a last
    // row of three advances it would be seven advances wide, less that margin.
    EXPECT_FLOAT_EQ(line.GetGameObject().GetComponent<Engine::LayoutElement>()->PreferredWidth(),
                    std::max(10.0f * a - lastRow - 0.001f, 0.0f));

    group->Clear();
    // With a callback set, the embedded object is handed over instead of destroyed, so the icon
    // can be added again below.
    ASSERT_EQ(returned.size(), 1u);
    EXPECT_EQ(returned[0], icon);

    // The pool's callback may fill the group again while it clears: what it adds stays, and goes back next time.
    const auto badge = GameObject::Create("badge");
    // The callback captures locals by reference, so it must not run once this test has ended. It
    // adds the badge while the group is still clearing.
    RichTextGroup::SetPool(Ref<Engine::Transform>(&pool->GetTransform()), [&](Ref<GameObject> object) {
        returned.push_back(object);
        if (object == icon) {
            group->AddObject(badge);
        }
    });
    group->AddObject(icon);
    group->Clear();
    EXPECT_EQ(badge->GetTransform().Parent(), &group->GetTransform());
    group->Clear();
    // The icon came back from the first and second Clear, and the badge only from the third.
    ASSERT_EQ(returned.size(), 3u);
    EXPECT_EQ(returned[2], badge);
    RichTextGroup::ClearPool();
}

TEST_F(RichTextGroupTest, AButtonsWidthIsItsLabelsAdvancesOutsideTags) {
    const auto label = GameObject::Create("label", &canvas->GetTransform())->AddComponent<Engine::TextGraphic>();
    label->SetFontSize(20);
    label->SetText("<color=red>mm</color>m<");
    const float lt = static_cast<float>(
        Engine::ToInt(Engine::Font::Default()->GetGlyph(U'<', 20, Engine::FontStyle::Normal).advance));
    // The padding of 10, three letters m and the last "<", which opens no tag and so counts as a
    // character.
    EXPECT_EQ(RichTextGroup::GetTextBtnWidth(label, 10.0f), 10.0f + 3.0f * static_cast<float>(advance) + lt);
}

// Tests the flow layout by itself, with fixed preferred sizes instead of text.
class FlowLayoutGroupTest : public Testing::EngineTest {
protected:
    FlowLayoutGroupTest() {
        Engine::RegisterUiTypes(types);
        RegisterCoreContentTypes(types);
        RegisterUiFrameworkTypes(types);
        canvas = GameObject::Create("canvas")->AddComponent<Engine::Canvas>();
    }

    /// Three children of 40 x 10 in a group 100 wide: two fit a row.
    Ref<GameObject> Flow(int alignment, const std::string& rowPadding) {
        const std::string child = R"({"components": [{"type": "Engine.RectTransform"},
            {"type": "Engine.LayoutElement", "preferredWidth": 40, "preferredHeight": 10}]})";
        const auto root = Spawn(R"({"components": [{"type": "Engine.RectTransform", "sizeDelta": [100, 100]},
            {"type": "Corvane.FlowLayoutGroup", "childAlignment": )" +
                                std::to_string(alignment) + R"(, "rowPadding": )" + rowPadding + R"(}],
            "children": [)" + child +
                                "," + child + "," + child + "]}");
        root->GetTransform().SetParent(Ref<Engine::Transform>(&canvas->GetTransform()), false);
        runtime.StepFrame();
        return root;
    }

    /// A child's left and top edges, from the group's left and top.
    static Engine::Vector2 Corner(const Ref<GameObject>& group, int index) {
        const auto& rect = static_cast<const Engine::RectTransform&>(group->GetTransform().GetChild(index));
        // An anchored position is that of the pivot, so the size's share is taken off to reach the
        // edge, and y is negated to count downwards. A 40 x 10 child with a centred pivot at (40,
        // -5) gives (20, 0).
        return {rect.AnchoredPosition().x - rect.SizeDelta().x * rect.Pivot().x,
                -(rect.AnchoredPosition().y + rect.SizeDelta().y * (1.0f - rect.Pivot().y))};
    }

    Ref<Engine::Canvas> canvas;
};

TEST_F(FlowLayoutGroupTest, RowsWrapAtTheWidthAndOnlyTheirOwnPaddingShiftsThem) {
    // The padding list has one entry, for the first row: 20 + 40 + 40 fills the 100 exactly and
    // still fits. The second row has no entry and starts at 0.
    const auto group = Flow(0, "[20]");
    EXPECT_EQ(Corner(group, 0), (Engine::Vector2{20, 0}));
    EXPECT_EQ(Corner(group, 1), (Engine::Vector2{60, 0}));
    EXPECT_EQ(Corner(group, 2), (Engine::Vector2{0, 10}));
    EXPECT_EQ(group->GetComponent<FlowLayoutGroup>()->LastRowWidth(), 40.0f);
}

TEST_F(FlowLayoutGroupTest, ALowerAlignmentFillsTheBottomRowFromTheLastChild) {
    const auto group = Flow(6, "[]");  // Lower left.
    // The last two children share the bottom row at 100 - 10 = 90, and the first is left alone on
    // the row above, at 80.
    EXPECT_EQ(Corner(group, 0), (Engine::Vector2{0, 80}));
    EXPECT_EQ(Corner(group, 1), (Engine::Vector2{0, 90}));
    EXPECT_EQ(Corner(group, 2), (Engine::Vector2{40, 90}));
}

}  // namespace
}  // namespace Corvane
