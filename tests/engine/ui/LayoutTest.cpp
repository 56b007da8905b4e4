/*
 * Builds small trees of rectangles with layout groups, elements and fitters, steps frames so that
 * the layout runs, and compares where the children end up with sums worked out by hand. Sizes flow
 * upwards from the children as minimum, preferred and flexible values, and positions flow back
 * down from the group. The fixture's helpers make children with known sizes and flatten the placed
 * rectangles into lists of numbers. A counter in the canvas update registry shows how often layout
 * ran, and the Lua test forces a rebuild instead of stepping a frame.
 */
#include "UiTest.h"
#include "engine/ui/canvas/CanvasUpdateRegistry.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/layout/LayoutElement.h"

namespace Engine {
namespace {

using testing::ElementsAre;
using testing::Pointwise;

class LayoutTest : public Testing::UiTest {
protected:
    /// A child with a layout element that says these sizes along x.
    static Ref<RectTransform> Sized(const std::string& name, const Ref<RectTransform>& parent, float min,
                                    float preferred, float flexible) {
        const auto rect = Element(name, {10, 10}, parent);
        const auto element = rect->GetGameObject().AddComponent<LayoutElement>();
        element->SetMinWidth(min);
        element->SetPreferredWidth(preferred);
        element->SetFlexibleWidth(flexible);
        return rect;
    }

    /// The left edge from the parent's left edge, and the width, of each child; or the top edge from the top and the
    /// height.
    static std::vector<float> Spans(const Ref<RectTransform>& group, int axis) {
        // Two numbers for each child in sibling order, start then size. Hidden and ignored
        // children are listed too, so tests that have them compare only the leading values.
        std::vector<float> spans;
        const Rect outer = group->GetRect();
        for (Transform* child : group->Children()) {
            const Rect placed = PlacedRect(static_cast<RectTransform&>(*child));
            // The y axis points up, so the distance from the top is the parent's upper edge minus
            // the child's upper edge.
            spans.push_back(axis == 0 ? placed.x - outer.x : outer.y + outer.height - (placed.y + placed.height));
            spans.push_back(axis == 0 ? placed.width : placed.height);
        }
        return spans;
    }

    uint64_t LayoutRebuilds() const { return Service<CanvasUpdateRegistry>().LayoutRebuildCount(); }
};

// Compares one pair of floats for Pointwise, which also requires both lists to have the same
// length.
MATCHER(Near, "") {
    return std::abs(std::get<0>(arg) - std::get<1>(arg)) < 1e-3f;
}

TEST_F(LayoutTest, ARowSharesWidthFromMinimumToPreferredAndThenByFlexibility) {
    const auto row = Element("row", {100, 40});
    const auto group = row->GetGameObject().AddComponent<HorizontalLayoutGroup>();
    group->SetPadding({.left = 10, .right = 10, .top = 3, .bottom = 7});
    group->SetSpacing(5);
    // Leaves the spare width to the children's own flexible values of 0, 1 and 2.
    group->SetChildForceExpandWidth(false);
    Sized("a", row, 20, 50, 0);
    Sized("b", row, 30, 40, 1);
    Sized("c", row, 10, 10, 2);

    struct Case {
        float width;
        std::vector<float> spans;  ///< Left edge and width of a, b and c.
    };
    // At 110 the row is (110 - 90) / (130 - 90) = 0.5 of the way, so a gets 20 + 0.5 * 30 = 35 and
    // b gets 30 + 0.5 * 10 = 35. With 5 of spacing b starts at 10 + 35 + 5 = 50 and c at 90.
    const Case cases[] = {
        {60, {10, 20, 35, 30, 70, 10}},    // Below the minimum the children keep it, and overflow.
        {90, {10, 20, 35, 30, 70, 10}},    // The minimum total: 20 padding, 60 of children, 10 of spacing.
        {110, {10, 35, 50, 35, 90, 10}},   // Halfway to the preferred total of 130.
        {160, {10, 50, 65, 50, 120, 30}},  // 30 more than preferred: 10 for each unit of flexibility.
    };
    for (const Case& c : cases) {
        row->SetSizeDelta({c.width, 40});
        runtime.StepFrame();
        EXPECT_THAT(Spans(row, 0), Pointwise(Near(), c.spans)) << c.width;
    }
    // Across the row every child fills the inner height, from the top padding down.
    EXPECT_THAT(Spans(row, 1), Pointwise(Near(), std::vector<float>{3, 30, 3, 30, 3, 30}));
    // These totals come from the children, the padding and the spacing, not from the width the row
    // was last given. The preferred one is 20 + 100 + 10.
    EXPECT_FLOAT_EQ(group->MinWidth(), 90);
    EXPECT_FLOAT_EQ(group->PreferredWidth(), 130);
    EXPECT_FLOAT_EQ(group->FlexibleWidth(), 3);
}

TEST_F(LayoutTest, AColumnThatLeavesSizesAlonePlacesItsChildrenByTheAlignment) {
    const auto column = Element("column", {100, 200});
    const auto group = column->GetGameObject().AddComponent<VerticalLayoutGroup>();
    // With control of both axes off the children keep the sizes they were made with, and the group
    // only moves them.
    group->SetChildControlWidth(false);
    group->SetChildControlHeight(false);
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    group->SetSpacing(10);
    group->SetChildAlignment(TextAnchor::MiddleCenter);
    Element("first", {40, 20}, column);
    Element("second", {60, 30}, column);
    const auto ignored = Element("ignored", {5, 5}, column);
    // Neither this child nor the hidden one may take up room or add spacing, or the sums below
    // would shift.
    ignored->GetGameObject().AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    Element("hidden", {5, 5}, column)->GetGameObject().SetActive(false);
    runtime.StepFrame();

    const std::vector<float> across = Spans(column, 0);
    const std::vector<float> down = Spans(column, 1);
    EXPECT_THAT(std::vector(across.begin(), across.begin() + 4), Pointwise(Near(), std::vector<float>{30, 40, 20, 60}));
    // The block is 20 + 10 + 30 = 60 high, so centred in 200 it starts at 70, and the second child
    // follows at 70 + 20 + 10 = 100.
    EXPECT_THAT(std::vector(down.begin(), down.begin() + 4), Pointwise(Near(), std::vector<float>{70, 20, 100, 30}));
    EXPECT_EQ(ignored->AnchoredPosition(), Vector2(0, 0));

    group->SetReverseArrangement(true);
    group->SetChildAlignment(TextAnchor::LowerRight);
    runtime.StepFrame();
    // Reversed, the second child comes first. The block of 60 ends at the bottom edge, so it
    // starts at 140 and the first child at 140 + 30 + 10 = 180.
    const std::vector<float> reversed = Spans(column, 1);
    EXPECT_THAT(std::vector(reversed.begin(), reversed.begin() + 4),
                Pointwise(Near(), std::vector<float>{180, 20, 140, 30}));
}

TEST_F(LayoutTest, AFitterSizesAGroupToWhatItsChildrenPrefer) {
    const auto list = Element("list", {100, 10});
    const auto group = list->GetGameObject().AddComponent<VerticalLayoutGroup>();
    group->SetPadding({.left = 0, .right = 0, .top = 2, .bottom = 3});
    group->SetSpacing(4);
    group->SetChildForceExpandHeight(false);
    // The fitter takes the preferred height that the group on the same object adds up, replacing
    // the 10 the list started with.
    list->GetGameObject().AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    const auto first = Element("first", {10, 10}, list);
    const auto element = first->GetGameObject().AddComponent<LayoutElement>();
    element->SetPreferredHeight(30);
    Element("second", {10, 10}, list)->GetGameObject().AddComponent<LayoutElement>()->SetPreferredHeight(50);
    runtime.StepFrame();

    // Padding, children and spacing: 2 + 30 + 4 + 50 + 3 = 89.
    EXPECT_FLOAT_EQ(list->GetRect().height, 89);
    EXPECT_THAT(Spans(list, 1), Pointwise(Near(), std::vector<float>{2, 30, 36, 50}));

    element->SetPreferredHeight(10);
    runtime.StepFrame();
    EXPECT_FLOAT_EQ(list->GetRect().height, 69);

    first->GetGameObject().SetActive(false);
    runtime.StepFrame();
    // One child is left, so the spacing goes along with the hidden one: 2 + 50 + 3 = 55.
    EXPECT_FLOAT_EQ(list->GetRect().height, 55);
}

TEST_F(LayoutTest, AnAspectFitterKeepsItsRatioInEachMode) {
    using Mode = AspectRatioFitter::AspectMode;
    const auto parent = Element("parent", {200, 100});
    const auto child = Element("child", {80, 30}, parent);
    const auto fitter = child->GetGameObject().AddComponent<AspectRatioFitter>();

    struct Case {
        Mode mode;
        float ratio;
        Vector2 size;
    };
    // The ratio is width over height. The order matters: the second case starts from the height of
    // 40 that the first one left, which gives a width of 20. A ratio of 0 is raised to 0.001, so a
    // width of 200 gives a height of 200000.
    const Case cases[] = {
        {Mode::WidthControlsHeight, 2, {80, 40}}, {Mode::HeightControlsWidth, 0.5f, {20, 40}},
        {Mode::FitInParent, 1, {100, 100}},       {Mode::EnvelopeParent, 1, {200, 200}},
        {Mode::FitInParent, 4, {200, 50}},        {Mode::EnvelopeParent, 0, {200, 200000}},
    };
    for (const Case& c : cases) {
        fitter->SetAspectMode(c.mode);
        fitter->SetAspectRatio(c.ratio);
        runtime.StepFrames(2);
        // The tolerance grows with the size, because a float near 200000 cannot hold hundredths
        // exactly.
        EXPECT_NEAR(child->GetRect().width, c.size.x, 1e-2f + c.size.x * 1e-6f) << static_cast<int>(c.mode);
        EXPECT_NEAR(child->GetRect().height, c.size.y, 1e-2f + c.size.y * 1e-6f) << static_cast<int>(c.mode);
    }
    // Fitted inside, the child also follows its parent.
    fitter->SetAspectMode(Mode::FitInParent);
    fitter->SetAspectRatio(1);
    parent->SetSizeDelta({60, 300});
    runtime.StepFrames(2);
    // The narrower side of 60 by 300 decides, so a ratio of 1 gives 60 by 60.
    EXPECT_NEAR(child->GetRect().height, 60, 1e-3f);
}

TEST_F(LayoutTest, OnlyWhatChangedIsLaidOutAgain) {
    const auto row = Element("row", {300, 40});
    row->GetGameObject().AddComponent<HorizontalLayoutGroup>();
    const auto a = Sized("a", row, 10, 20, 0);
    Sized("b", row, 10, 20, 0);
    runtime.StepFrame();
    // The count after the first layout is the baseline, so the test does not depend on how many
    // rebuilds the setup took.
    const uint64_t settled = LayoutRebuilds();

    runtime.StepFrames(3);
    EXPECT_EQ(LayoutRebuilds(), settled);

    a->GetGameObject().GetComponent<LayoutElement>()->SetPreferredWidth(25);
    a->GetGameObject().GetComponent<LayoutElement>()->SetPreferredWidth(30);
    runtime.StepFrames(3);
    // Two changes before one frame are merged into one rebuild, and the further frames show that
    // the rebuild does not set off another.
    EXPECT_EQ(LayoutRebuilds(), settled + 1);
}

TEST_F(LayoutTest, ScriptsSetLayoutValues) {
    const auto row = Element("row", {300, 40});
    Lua();
    // The padding of 6 and the cell's 70 make 76, which the fitter gives to the row. A single
    // child means the spacing of 4 is not used. The forced rebuild lets the script read the sizes
    // at once.
    EXPECT_EQ(RunLua(R"(
        local row = Engine.GameObject.Find("row")
        local group = row:AddComponent(Engine.HorizontalLayoutGroup)
        group.spacing = 4
        group.childForceExpandWidth = false
        local padding = Engine.RectOffset()
        padding.left = 6
        group.padding = padding
        local child = Engine.GameObject.New("cell", row.transform)
        local element = child:AddComponent(Engine.LayoutElement)
        element.preferredWidth = 70
        local fitter = row:AddComponent(Engine.ContentSizeFitter)
        fitter.horizontalFit = Engine.ContentSizeFitter.FitMode.PreferredSize
        Engine.LayoutRebuilder.ForceRebuildLayoutImmediate(row.transform)
        return table.concat({row.transform.rect.width, group.preferredWidth,
                             Engine.LayoutUtility.GetPreferredWidth(child.transform)}, " ")
    )"),
              "76 76 70");
}

}  // namespace
}  // namespace Engine
