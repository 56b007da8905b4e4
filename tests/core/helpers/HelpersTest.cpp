/*
 * Covers the small value and object helpers: parsing of vectors, rectangles, boxes and curves,
 * colour and Bezier maths, searches in the object tree, and copying of meshes. The parsing and
 * maths tests run without the engine fixture; those that create objects or meshes use it. Parsers
 * come in two styles, and much of the first half pins down where TryParse returns false and where
 * it throws.
 */
#include "core/helpers/MeshExtensions.h"
#include "core/helpers/ObjectHelpers.h"
#include "core/helpers/ValueMath.h"
#include "core/helpers/ValueText.h"
#include "support/EngineTest.h"

namespace Corvane {
namespace {

using Engine::Vector3;

TEST(ValueTextTest, VectorsNeedTheirParenthesesAndPartCount) {
    // Starting from 9 makes it visible that a failed parse overwrites the output with zeros
    // instead of leaving it alone.
    Vector3 v{9.0f};
    EXPECT_TRUE(Vector3Extensions::TryParse("(1, 2.5, -3)", v));
    EXPECT_EQ(v, Vector3(1.0f, 2.5f, -3.0f));
    for (const std::string_view wrong : {"(1, 2)", "1, 2, 3", "(", "(1, 2, 3, 4)"}) {
        v = Vector3(9.0f);
        EXPECT_FALSE(Vector3Extensions::TryParse(wrong, v)) << wrong;
        EXPECT_EQ(v, Vector3(0.0f)) << wrong;
    }
    // A wrong shape gives false, but a part that is not a number throws even from TryParse. The
    // rectangle parser below differs and returns false for such a part.
    EXPECT_THROW(Vector3Extensions::TryParse("(1, x, 3)", v), Engine::Error);
    EXPECT_THROW(Vector2Extensions::Parse("(1)"), Engine::Error);
    EXPECT_EQ(Vector4Extensions::Parse("(1,2,3,4)"), Engine::Vector4(1, 2, 3, 4));
    // The quaternion parser is looser: it accepts square brackets and ignores parts after the
    // fourth.
    const Engine::Quaternion q = QuaternionExtensions::Parse("[0.1, 0.2, 0.3, 0.9, 7]");
    EXPECT_EQ(q.x, 0.1f);
    EXPECT_EQ(q.w, 0.9f);
}

TEST(ValueTextTest, RectanglesAndBoxesReadTheirPrintedForm) {
    Engine::Rect rect;
    EXPECT_TRUE(RectExtensions::TryParse("(x:1.00, y:2.00, width:3.50, height:4.00)", rect));
    EXPECT_EQ(rect, (Engine::Rect{1, 2, 3.5f, 4}));
    EXPECT_FALSE(RectExtensions::TryParse("(x:a, y:2.00, width:3.50, height:4.00)", rect));
    try {
        RectExtensions::Parse("[1, 2]");
        ADD_FAILURE();
    } catch (const Engine::Error& error) {
        EXPECT_STREQ(error.what(), "The string [1, 2] can not convert to Rect.");
    }

    Engine::Bounds box;
    EXPECT_TRUE(BoundsExtensions::TryParse("Center: (1.00, 2.00, 3.00), Extents: (1.00, 1.00, 0.50)", box));
    EXPECT_EQ(box.center, Vector3(1, 2, 3));
    EXPECT_EQ(box.extents, Vector3(1, 1, 0.5f));
    // Without the extents the parse fails, and the values left in the box by the successful call
    // above are cleared.
    EXPECT_FALSE(BoundsExtensions::TryParse("Center: (1, 2, 3)", box));
    EXPECT_EQ(box.extents, Vector3(0.0f));
}

TEST(ValueMathTest, ColoursClampMixAndWeigh) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // NaN becomes 0, the infinities go to the nearer end, and alpha is clamped like the other
    // channels.
    EXPECT_EQ(ColorExtensions::Clamp({nan, inf, -inf, 2.0f}), (Engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(ColorExtensions::Clamp({0.5f, -1, 0.25f, 0}), (Engine::Color{0.5f, 0, 0.25f, 0}));
    EXPECT_FLOAT_EQ(ColorExtensions::Luminance({1, 1, 1, 0}), 1.0f);
    // The factor 2 is clamped to 1, so the second colour's RGB comes out in full while alpha stays
    // that of the first colour, 0.3.
    EXPECT_EQ(ColorExtensions::LerpRGB({0, 0, 0, 0.3f}, {1, 0.5f, 1, 1}, 2.0f), (Engine::Color{1, 0.5f, 1, 0.3f}));
    std::vector<Engine::Color> colours{{1, 0, 0, 1}, {0, 1, 0, 1}};
    // Comparing addresses shows that the list is changed in place and handed back, not copied.
    EXPECT_EQ(&ColorExtensions::SetAlpha(colours, 0.5f), &colours);
    EXPECT_EQ(colours[1].a, 0.5f);
}

TEST(ValueMathTest, BezierCurvesClampAllButTheQuadraticSlope) {
    const Vector3 p0{0, 0, 0}, p1{1, 2, 0}, p2{2, 0, 0}, p3{3, 2, 0};
    // At 0.5 the weights are 0.25, 0.5 and 0.25: x is 0.5 + 0.5 = 1 and y is 0.5 * 2 = 1.
    EXPECT_EQ(BezierTool::GetPoint(p0, p1, p2, 0.5f), Vector3(1, 1, 0));
    EXPECT_EQ(BezierTool::GetPoint(p0, p1, p2, 2.0f), p2);
    // The quadratic slope takes t as given: 2(1-t)(p1-p0) + 2t(p2-p1) at t = 2 is (-2, -4) + (4,
    // -8) = (2, -12). Clamped to 1 it would be (2, -4).
    EXPECT_EQ(BezierTool::GetFirstDerivative(p0, p1, p2, 2.0f), Vector3(2, -12, 0));
    EXPECT_EQ(BezierTool::GetPoint(p0, p1, p2, p3, 2.0f), p3);
    EXPECT_EQ(BezierTool::GetFirstDerivative(p0, p1, p2, p3, 2.0f),
              BezierTool::GetFirstDerivative(p0, p1, p2, p3, 1.0f));
    // At the end of the cubic the slope is 3(p3-p2), so three times (1, 2, 0).
    EXPECT_EQ(BezierTool::GetFirstDerivative(p0, p1, p2, p3, 1.0f), Vector3(3, 6, 0));
}

class ObjectHelpersTest : public Testing::EngineTest {};

TEST_F(ObjectHelpersTest, SearchesFollowNamesAndChildOrder) {
    const auto a = Engine::GameObject::Create("A");
    const auto b = Engine::GameObject::Create("B", &a->GetTransform());
    const auto c = Engine::GameObject::Create("C", &b->GetTransform());
    // The second child with the same name, and the inactive D below it, set up the ambiguous and
    // hidden cases checked next.
    const auto secondB = Engine::GameObject::Create("B", &a->GetTransform());
    Engine::GameObject::Create("D", &secondB->GetTransform())->SetActive(false);

    EXPECT_EQ(TransformExtensions::GetHierarchyName(c->GetTransform()), "A/B/C");
    EXPECT_EQ(TransformExtensions::GetHierarchyName(a->GetTransform()), "A");
    EXPECT_EQ(TransformExtensions::FindHard(a->GetTransform(), "B/C"), &c->GetTransform());
    EXPECT_EQ(TransformExtensions::FindHard(a->GetTransform(), ""), &a->GetTransform());
    // The path follows the first child called B, which holds C. The search does not go back to try
    // the second B, where D lies.
    EXPECT_EQ(TransformExtensions::FindHard(a->GetTransform(), "B/D"), nullptr);
    EXPECT_EQ(TransformExtensions::FindByName(a->GetTransform(), "X", "D")->GetGameObject().Name(), "D");
    // The tree is walked once and a node matches if it has any of the names. B is met before its
    // child C, so it wins although C is named first.
    EXPECT_EQ(TransformExtensions::FindByName(a->GetTransform(), "C", "B"), &b->GetTransform());

    GameObjectExtensions::SetLayerRecursively(*a, 8);
    // The layer reaches inactive objects as well, and FindByName finds them.
    EXPECT_EQ(TransformExtensions::FindByName(a->GetTransform(), "D")->GetGameObject().Layer(), 8);
    EXPECT_EQ(c->Layer(), 8);
}

class Marker final : public Engine::Component {};

TEST_F(ObjectHelpersTest, GetOrAddAddsOnceAndParentsAreSearched) {
    const auto root = Engine::GameObject::Create("root");
    const auto child = Engine::GameObject::Create("child", &root->GetTransform());
    // The root is inactive, so the checks below also show that its components are still found,
    // even from a child.
    root->SetActive(false);
    const Engine::TypeInfo& marker = Engine::TypeOf<Marker>();
    EXPECT_FALSE(GameObjectExtensions::HasComponent(*root, marker));
    EXPECT_EQ(GameObjectExtensions::GetComponentInParentHard(*child, marker), nullptr);

    Marker& added = GameObjectExtensions::GetOrAddComponent<Marker>(*root);
    EXPECT_EQ(&GameObjectExtensions::GetOrAddComponent<Marker>(*root), &added);
    EXPECT_TRUE(ComponentExtensions::HasComponent(root->GetTransform(), marker));
    EXPECT_EQ(ComponentExtensions::GetComponentInParentHard(child->GetTransform(), marker), &added);
}

TEST(ValueTextTest, CurvesGoToTextAndBackWithTheirKeysAndWrapModes) {
    // Five values per key are stored. The tiny number and the infinity would be lost by a writer
    // that rounds or a reader that knows plain decimals only.
    Engine::Curve curve(
        {{0.0f, 1.0f, 0.5f, -0.25f, 1}, {2.5f, -3.0f, 1e-7f, std::numeric_limits<float>::infinity(), 0}});
    curve.SetPreWrapMode(2);
    curve.SetPostWrapMode(8);
    const std::string text = AnimationCurveExtensions::ToData(curve);
    EXPECT_EQ(text.find(' '), std::string::npos);
    // The text starts with the pre-wrap mode, the post-wrap mode and the number of keys: 2, 8 and
    // 2.
    EXPECT_EQ(text.substr(0, 6), "2,8,2,");

    const auto back = AnimationCurveExtensions::TryParseFromData(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->Keys(), curve.Keys());
    EXPECT_EQ(back->PreWrapMode(), 2);
    EXPECT_EQ(back->PostWrapMode(), 8);

    // In order: one value too many, no key count, a last value that is not a number, a negative
    // count, and a mode that is not a number.
    for (const std::string& bad : {text + ",0", std::string("1,1"), std::string("0,0,1,0,0,0,0,x"),
                                   std::string("0,0,-1"), std::string("a,0,0")}) {
        EXPECT_FALSE(AnimationCurveExtensions::TryParseFromData(bad).has_value()) << bad;
    }
    EXPECT_TRUE(AnimationCurveExtensions::TryParseFromData("0,0,0").has_value());
}

class MeshExtensionsTest : public Testing::EngineTest {};

TEST_F(MeshExtensionsTest, ADuplicateKeepsItsStreamsAndItsSubMeshes) {
    const auto origin = Engine::Create<Engine::Mesh>();
    origin->SetName("rock");
    origin->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    origin->SetUVs(2, {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    origin->SetColors32({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}});
    origin->SetTriangles({0, 1, 2}, 0);
    // The last argument is the base vertex: indices 0, 1, 2 of this sub-mesh stand for vertices 1,
    // 2, 3.
    origin->SetTriangles({0, 1, 2}, 1, true, 1);
    // Larger than the span of the vertices, so a copy that worked out its own bounds would not
    // compare equal.
    origin->SetBounds({{0.5f, 0.5f, 0}, {2, 2, 2}});

    const auto copy = MeshExtensions::Duplicate(*origin);
    EXPECT_EQ(copy->Name(), "rock (Clone)");
    EXPECT_EQ(copy->Vertices(), origin->Vertices());
    EXPECT_EQ(copy->GetUVs(2), origin->GetUVs(2));
    EXPECT_EQ(copy->Colors32()[3].a, 16);
    EXPECT_EQ(copy->GetBounds(), origin->GetBounds());
    ASSERT_EQ(copy->SubMeshCount(), 2);
    EXPECT_EQ(copy->GetIndices(1), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(copy->GetSubMesh(1).baseVertex, 1);
    // GetIndices returns the indices as stored, while Triangles joins the sub-meshes and adds the
    // base vertex, which turns the second triple into 1, 2, 3.
    EXPECT_EQ(copy->Triangles(), (std::vector<int>{0, 1, 2, 1, 2, 3}));
}

}  // namespace
}  // namespace Corvane
