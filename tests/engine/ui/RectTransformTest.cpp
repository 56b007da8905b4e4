/*
 * Rectangle placement is checked by setting anchors, pivots, offsets and sizes and comparing the
 * resulting rectangles with values worked out by hand. Most cases build a parent of known size and
 * a child in it, then read the child either around its own pivot or as placed in its parent.
 * Others go through world corners, screen points, a stored template and a script, which must agree
 * with the same arithmetic. No frame is stepped: the results are expected as soon as a setter
 * returns.
 */
#include "UiTest.h"
#include "engine/base/Error.h"
#include "engine/ui/rect/RectTransformUtility.h"

namespace Engine {
namespace {

using testing::Optional;

class RectTransformTest : public Testing::UiTest {};

// Compares the lower left corner and the size by distance, with a tolerance of 1e-4, so rounding
// in the anchor arithmetic does not fail a test.
MATCHER_P2(IsRect, min, size, "") {
    return glm::distance(arg.Min(), Vector2(min)) < 1e-4f && glm::distance(arg.Size(), Vector2(size)) < 1e-4f;
}

TEST_F(RectTransformTest, AnchorsPlaceAndSizeTheRectangleInItsParent) {
    const auto parent = Element("parent", {200, 100});

    // With the anchors on opposite corners the size delta is added to the parent's size: 200 - 20
    // = 180 and 100 - 10 = 90. The centred pivot then puts the minimum at (-90, -45).
    const auto stretched = Element("stretched", {-20, -10}, parent);
    stretched->SetAnchorMin({0, 0});
    stretched->SetAnchorMax({1, 1});

    // The anchor is the parent's upper right corner at (100, 50). The pivot, also the upper right,
    // goes 5 inside it to (95, 45), so the minimum is (95 - 30, 45 - 20) = (65, 25).
    const auto corner = Element("corner", {30, 20}, parent);
    corner->SetAnchorMin({1, 1});
    corner->SetAnchorMax({1, 1});
    corner->SetPivot({1, 1});
    corner->SetAnchoredPosition({-5, -5});

    EXPECT_THAT(stretched->GetRect(), IsRect(Vector2(-90, -45), Vector2(180, 90)));
    EXPECT_EQ(stretched->LocalPosition(), Vector3(0, 0, 0));
    EXPECT_THAT(PlacedRect(*corner), IsRect(Vector2(65, 25), Vector2(30, 20)));

    // The parent grows to the right: the stretched child follows both edges, the corner its own.
    parent->SetPivot({0, 0});
    // With its pivot at the lower left the parent now spans 0 to 300 by 0 to 100. The stretched
    // child becomes 300 - 20 = 280 wide from x = 10, and the corner child starts at 300 - 5 - 30 =
    // 265.
    parent->SetSizeDelta({300, 100});
    EXPECT_THAT(PlacedRect(*stretched), IsRect(Vector2(10, 5), Vector2(280, 90)));
    EXPECT_THAT(PlacedRect(*corner), IsRect(Vector2(265, 75), Vector2(30, 20)));
}

TEST_F(RectTransformTest, OffsetsMoveOneCornerAndTheLocalPositionFeedsTheAnchoredOne) {
    const auto parent = Element("parent", {100, 100});
    const auto child = Element("child", {10, 10}, parent);
    child->SetAnchorMin({0, 0});
    child->SetAnchorMax({1, 1});
    child->SetSizeDelta({0, 0});

    // Offsets count from the anchored corners, here (-50, -50) and (50, 50). The minimum becomes
    // (-45, -40) and the maximum (35, 30), which gives a size of 80 x 70. Setting the second
    // offset must leave the first corner in place.
    child->SetOffsetMin({5, 10});
    child->SetOffsetMax({-15, -20});
    EXPECT_THAT(PlacedRect(*child), IsRect(Vector2(-45, -40), Vector2(80, 70)));
    EXPECT_EQ(child->OffsetMin(), Vector2(5, 10));
    EXPECT_EQ(child->OffsetMax(), Vector2(-15, -20));

    // The anchors' centre and the parent's pivot are the same point here, so the local and the
    // anchored position are equal.
    child->SetLocalPosition({1, 2, 3});
    EXPECT_EQ(child->AnchoredPosition(), Vector2(1, 2));
    EXPECT_EQ(child->AnchoredPosition3D(), Vector3(1, 2, 3));
}

TEST_F(RectTransformTest, EdgeInsetsAndSizesAlongAnAxis) {
    const auto parent = Element("parent", {200, 100});
    const auto child = Element("child", {10, 10}, parent);

    // The right edge stands at 100 - 10 = 90, so the left one is at 40. The bottom edge is at -50
    // + 5 = -45. Each call settles one axis and keeps the other.
    child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 10, 50);
    child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Bottom, 5, 20);
    EXPECT_THAT(PlacedRect(*child), IsRect(Vector2(40, -45), Vector2(50, 20)));

    // The anchors span half of the parent's width, 100, so a width of 130 has to be stored as a
    // size delta of 30.
    child->SetAnchorMin({0, 0});
    child->SetAnchorMax({0.5f, 1});
    child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 130);
    EXPECT_FLOAT_EQ(child->GetRect().width, 130);
    EXPECT_FLOAT_EQ(child->SizeDelta().x, 30);
}

TEST_F(RectTransformTest, WorldCornersFollowRotationAndScale) {
    const auto rect = Element("rect", {4, 2});
    rect->SetPivot({0, 0});
    rect->SetLocalScale({2, 3, 1});
    rect->SetLocalEulerAngles({0, 0, 90});
    rect->SetAnchoredPosition({10, 0});

    // Scaling makes the rectangle 8 x 6 before it turns about its pivot at (10, 0). The corners
    // run from the lower left through the upper left and upper right to the lower right, named as
    // before the turn.
    const auto corners = rect->GetWorldCorners();
    // Rotated a quarter turn to the left: x goes up, y goes left.
    const Vector3 expected[] = {{10, 0, 0}, {4, 0, 0}, {4, 8, 0}, {10, 8, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_LT(glm::distance(corners[i], expected[i]), 1e-4f) << i;
    }
}

TEST_F(RectTransformTest, ScreenPointsMapIntoTheRectangle) {
    const auto rect = Element("rect", {100, 50});
    rect->SetAnchoredPosition({200, 100});
    rect->SetLocalScale({2, 2, 1});

    // The point is (60, 10) from the centre, and the scale of 2 halves that to (30, 5). On screen
    // the rectangle reaches from 100 to 300 and from 50 to 150, which is why 299 is inside and 301
    // is not.
    EXPECT_THAT(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, {260, 110}), Optional(Vector2(30, 5)));
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*rect, {299, 149}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rect, {301, 100}));

    // Turned edge-on, the rectangle meets no ray from the screen.
    rect->SetLocalEulerAngles({0, 90, 0});
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, {200, 100}));
}

TEST_F(RectTransformTest, RefusesValuesThatAreNotFinite) {
    const auto rect = Element("rect", {10, 10});
    // A value with one bad component is refused whole: the finite 1 beside the NaN is not stored
    // either. Each of the three calls logs one message.
    rect->SetSizeDelta({NAN, 1});
    rect->SetAnchorMin({INFINITY, 0});
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, NAN);

    EXPECT_EQ(TakeLogs("not finite"), 3);
    EXPECT_EQ(rect->SizeDelta(), Vector2(10, 10));
    EXPECT_EQ(rect->AnchorMin(), Vector2(0.5f, 0.5f));
}

TEST_F(RectTransformTest, ATemplateBuildsItsRectangleFromItsStoredFields) {
    const auto root = Spawn(R"({
        "name": "panel",
        "components": [{"type": "Engine.RectTransform", "sizeDelta": [200, 100], "pivot": [0, 0]}],
        "children": [{"name": "badge", "components": [{"type": "Engine.RectTransform",
            "anchorMin": [1, 1], "anchorMax": [1, 1], "anchoredPosition": [-10, -10], "sizeDelta": [20, 20]}]}]
    })");
    const Ref<RectTransform> badge = root->GetTransform().Find("badge")->GetGameObject().GetComponent<RectTransform>();

    ASSERT_TRUE(badge);
    // The panel's pivot is its lower left, so its upper right corner is (200, 100). The badge is
    // centred 10 inside that, at (190, 90), and its minimum is (180, 80).
    EXPECT_THAT(PlacedRect(*badge), IsRect(Vector2(180, 80), Vector2(20, 20)));
}

TEST_F(RectTransformTest, ScriptsPlaceRectangles) {
    const auto parent = Element("parent", {200, 100});
    Lua();
    // The width is 200 - 40 = 160. The inset puts the bottom at -50 + 10 = -40, so the first
    // corner is (-80, -40) and the centre is at y = -25, which makes the screen's y = -30 a local
    // -5. The script receives the hit flag and the point as two results.
    EXPECT_EQ(RunLua(R"(
        local parent = Engine.GameObject.Find("parent").transform
        local go = Engine.GameObject.New("child", parent)
        local rect = go:AddComponent(Engine.RectTransform)
        rect.anchorMin = Engine.Vector2.New(0, 0)
        rect.anchorMax = Engine.Vector2.New(1, 0)
        rect.sizeDelta = Engine.Vector2.New(-40, 30)
        rect:SetInsetAndSizeFromParentEdge(Engine.RectTransform.Edge.Bottom, 10, 30)
        local corners = rect:GetWorldCorners()
        local inside, local_ = Engine.RectTransformUtility.ScreenPointToLocalPointInRectangle(rect, Engine.Vector2.New(0, -30))
        return table.concat({rect.rect.width, rect.rect.height, #corners, corners[1].x, corners[1].y,
                             tostring(inside), local_.y}, " ")
    )"),
              "160 30 4 -80 -40 true -5");
}

}  // namespace
}  // namespace Engine
