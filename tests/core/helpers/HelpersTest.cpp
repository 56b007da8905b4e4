#include "core/helpers/ObjectHelpers.h"
#include "core/helpers/ValueMath.h"
#include "core/helpers/ValueText.h"
#include "support/EngineTest.h"

namespace Corvane {
namespace {

using Engine::Vector3;

TEST(ValueTextTest, VectorsNeedTheirParenthesesAndPartCount) {
    Vector3 v{9.0f};
    EXPECT_TRUE(Vector3Extensions::TryParse("(1, 2.5, -3)", v));
    EXPECT_EQ(v, Vector3(1.0f, 2.5f, -3.0f));
    for (const std::string_view wrong : {"(1, 2)", "1, 2, 3", "(", "(1, 2, 3, 4)"}) {
        v = Vector3(9.0f);
        EXPECT_FALSE(Vector3Extensions::TryParse(wrong, v)) << wrong;
        EXPECT_EQ(v, Vector3(0.0f)) << wrong;
    }
    EXPECT_THROW(Vector3Extensions::TryParse("(1, x, 3)", v), Engine::Error);
    EXPECT_THROW(Vector2Extensions::Parse("(1)"), Engine::Error);
    EXPECT_EQ(Vector4Extensions::Parse("(1,2,3,4)"), Engine::Vector4(1, 2, 3, 4));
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
    EXPECT_FALSE(BoundsExtensions::TryParse("Center: (1, 2, 3)", box));
    EXPECT_EQ(box.extents, Vector3(0.0f));
}

TEST(ValueMathTest, ColoursClampMixAndWeigh) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(ColorExtensions::Clamp({nan, inf, -inf, 2.0f}), Engine::Color(0, 1, 0, 1));
    EXPECT_EQ(ColorExtensions::Clamp({0.5f, -1, 0.25f, 0}), Engine::Color(0.5f, 0, 0.25f, 0));
    EXPECT_FLOAT_EQ(ColorExtensions::Luminance({1, 1, 1, 0}), 1.0f);
    EXPECT_EQ(ColorExtensions::LerpRGB({0, 0, 0, 0.3f}, {1, 0.5f, 1, 1}, 2.0f), Engine::Color(1, 0.5f, 1, 0.3f));
    std::vector<Engine::Color> colours{{1, 0, 0, 1}, {0, 1, 0, 1}};
    EXPECT_EQ(&ColorExtensions::SetAlpha(colours, 0.5f), &colours);
    EXPECT_EQ(colours[1].a, 0.5f);
}

TEST(ValueMathTest, BezierCurvesClampAllButTheQuadraticSlope) {
    const Vector3 p0{0, 0, 0}, p1{1, 2, 0}, p2{2, 0, 0}, p3{3, 2, 0};
    EXPECT_EQ(BezierTool::GetPoint(p0, p1, p2, 0.5f), Vector3(1, 1, 0));
    EXPECT_EQ(BezierTool::GetPoint(p0, p1, p2, 2.0f), p2);
    EXPECT_EQ(BezierTool::GetFirstDerivative(p0, p1, p2, 2.0f), Vector3(2, -12, 0));
    EXPECT_EQ(BezierTool::GetPoint(p0, p1, p2, p3, 2.0f), p3);
    EXPECT_EQ(BezierTool::GetFirstDerivative(p0, p1, p2, p3, 2.0f),
              BezierTool::GetFirstDerivative(p0, p1, p2, p3, 1.0f));
    EXPECT_EQ(BezierTool::GetFirstDerivative(p0, p1, p2, p3, 1.0f), Vector3(3, 6, 0));
}

class ObjectHelpersTest : public Testing::EngineTest {};

TEST_F(ObjectHelpersTest, SearchesFollowNamesAndChildOrder) {
    const auto a = Engine::GameObject::Create("A");
    const auto b = Engine::GameObject::Create("B", &a->GetTransform());
    const auto c = Engine::GameObject::Create("C", &b->GetTransform());
    const auto secondB = Engine::GameObject::Create("B", &a->GetTransform());
    Engine::GameObject::Create("D", &secondB->GetTransform())->SetActive(false);

    EXPECT_EQ(TransformExtensions::GetHierarchyName(c->GetTransform()), "A/B/C");
    EXPECT_EQ(TransformExtensions::GetHierarchyName(a->GetTransform()), "A");
    EXPECT_EQ(TransformExtensions::FindHard(a->GetTransform(), "B/C"), &c->GetTransform());
    EXPECT_EQ(TransformExtensions::FindHard(a->GetTransform(), ""), &a->GetTransform());
    EXPECT_EQ(TransformExtensions::FindHard(a->GetTransform(), "B/D"), nullptr);
    EXPECT_EQ(TransformExtensions::FindByName(a->GetTransform(), "X", "D")->GetGameObject().Name(), "D");
    EXPECT_EQ(TransformExtensions::FindByName(a->GetTransform(), "C", "B"), &b->GetTransform());

    GameObjectExtensions::SetLayerRecursively(*a, 8);
    EXPECT_EQ(TransformExtensions::FindByName(a->GetTransform(), "D")->GetGameObject().Layer(), 8);
    EXPECT_EQ(c->Layer(), 8);
}

class Marker final : public Engine::Component {};

TEST_F(ObjectHelpersTest, GetOrAddAddsOnceAndParentsAreSearched) {
    const auto root = Engine::GameObject::Create("root");
    const auto child = Engine::GameObject::Create("child", &root->GetTransform());
    root->SetActive(false);
    const Engine::TypeInfo& marker = Engine::TypeOf<Marker>();
    EXPECT_FALSE(GameObjectExtensions::HasComponent(*root, marker));
    EXPECT_EQ(GameObjectExtensions::GetComponentInParentHard(*child, marker), nullptr);

    Marker& added = GameObjectExtensions::GetOrAddComponent<Marker>(*root);
    EXPECT_EQ(&GameObjectExtensions::GetOrAddComponent<Marker>(*root), &added);
    EXPECT_TRUE(ComponentExtensions::HasComponent(root->GetTransform(), marker));
    EXPECT_EQ(ComponentExtensions::GetComponentInParentHard(child->GetTransform(), marker), &added);
}

}  // namespace
}  // namespace Corvane
