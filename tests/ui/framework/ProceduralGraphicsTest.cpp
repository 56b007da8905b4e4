/*
 * Checks the meshes and the pointer hits of graphics that build their shapes in code. A test adds
 * a graphic under the fixture's canvas, steps a frame so that its mesh is built, and then reads
 * vertices and triangles back from the canvas renderer. Changes made straight to a field are
 * followed by SetVerticesDirty and another frame before the mesh is read again. Two tests also go
 * through Lua, to show that scripts reach the same components.
 */
#include <cmath>
#include <numbers>

#include "core/content/ContentModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/rect/RectTransformUtility.h"
#include "support/EngineTest.h"
#include "ui/framework/FrameworkModule.h"
#include "ui/framework/graphics/ProceduralGraphics.h"

namespace Corvane {
namespace {

using Engine::GameObject;
using Engine::Ref;

class ProceduralGraphicsTest : public Testing::EngineTest {
protected:
    // The types are registered before the first component is created. The scripts below name some
    // of these classes, such as Corvane.CircleRawImage.
    ProceduralGraphicsTest() {
        Engine::RegisterUiTypes(types);
        RegisterCoreContentTypes(types);
        Engine::RegisterPhysicsTypes(types);
        RegisterUiFrameworkTypes(types);
        canvas = GameObject::Create("canvas")->AddComponent<Engine::Canvas>();
    }

    // Puts a new object with a G on it under the canvas and sizes it; the expected numbers take
    // this size as the size of the graphic's rectangle.
    template <class G>
    Ref<G> Add(Engine::Vector2 size) {
        const auto graphic = GameObject::Create("graphic", &canvas->GetTransform())->AddComponent<G>();
        graphic->GetRectTransform().SetSizeDelta(size);
        return graphic;
    }

    // Returns what the last rebuild left in the renderer, so a change shows here only after a
    // frame.
    static const Engine::VertexHelper& MeshOf(const Engine::Graphic& graphic) {
        return graphic.GetCanvasRenderer().Mesh();
    }

    // Adds up half the absolute cross product of each index triple. The absolute value makes the
    // winding irrelevant, but triangles that overlap are counted twice.
    static float Area(const Engine::Graphic& graphic) {
        const auto positions = MeshOf(graphic).Positions();
        const auto indices = MeshOf(graphic).Indices();
        float area = 0;
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            const auto a = positions[indices[i]];
            const auto b = positions[indices[i + 1]];
            const auto c = positions[indices[i + 2]];
            area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        }
        return area;
    }

    Ref<Engine::Canvas> canvas;
};

TEST_F(ProceduralGraphicsTest, CirclesAreFansWhoseRadiusFollowsTheWidth) {
    const auto circle = Add<CircleRawImage>({100, 50});
    runtime.StepFrame();
    EXPECT_EQ(MeshOf(*circle).CurrentVertCount(), 37 * 4);
    const float disc = std::numbers::pi_v<float> * 50 * 50;
    EXPECT_NEAR(Area(*circle), disc, disc * 0.01f);  // Radius 50: it spills above and below.

    // The field is written directly, so the test itself asks for the rebuild.
    circle->fillPercent = 25;
    circle->SetVerticesDirty();
    runtime.StepFrame();
    // The tolerance is still one percent of the whole disc, about 79 units on an expected 1963.
    EXPECT_NEAR(Area(*circle), disc / 4, disc * 0.01f);

    // The scripts set the segments; none draws nothing.
    circle->GetGameObject().SetName("circle");
    Lua();
    // Here nothing marks the vertices dirty by hand: setting the property from a script has to
    // bring about the rebuild.
    RunLua(R"(Engine.GameObject.Find("circle"):GetComponent(Corvane.CircleRawImage).SegmentCount = 0)");
    EXPECT_EQ(circle->SegmentCount(), 0);
    runtime.StepFrame();
    EXPECT_EQ(MeshOf(*circle).CurrentVertCount(), 0);
}

TEST_F(ProceduralGraphicsTest, RadarChartsDrawRingsSpokesAndCappedValues) {
    const auto frame = Add<RadarChartLine>({100, 100});
    frame->majorGridInterval = 0.3f;
    frame->SetVerticesDirty();
    runtime.StepFrame();
    // The ring and the spokes at the full volume, and rings at 0.3, 0.6 and 0.9.
    EXPECT_EQ(MeshOf(*frame).CurrentVertCount(), 10 + 20 + 3 * 10);
    frame->majorGridInterval = 0;
    frame->SetVerticesDirty();
    runtime.StepFrame();
    // An interval of zero draws no inner rings, which leaves the 10 and 20 vertices of the outer
    // ring and the spokes.
    EXPECT_EQ(MeshOf(*frame).CurrentVertCount(), 30);
    // A maximum of zero gives the values no scale, and the expected result is an empty mesh.
    frame->maxVolume = 0;
    frame->SetVerticesDirty();
    runtime.StepFrame();
    EXPECT_EQ(MeshOf(*frame).CurrentVertCount(), 0);

    const auto values = Add<RadarChartPolygon>({100, 100});
    for (int i = 0; i < 5; ++i) {
        values->SetVolume(i, i == 0 ? 2.0f : 1.0f);
    }
    runtime.StepFrame();
    // The top corner touches the rectangle's top edge: the value 2 counts as the maximum 1.
    EXPECT_NEAR(MeshOf(*values).GetUIVertex(1).position.y, 50, 1e-3f);
    EXPECT_NEAR(MeshOf(*values).GetUIVertex(1).position.x, 0, 1e-3f);
    // Writing just past the five values grows the list to six. Reading beyond the end gives 0,
    // while a negative index throws.
    values->SetVolume(5, 0.5f);
    EXPECT_EQ(values->volumes.size(), 6u);
    EXPECT_EQ(values->GetVolume(7), 0);
    EXPECT_THROW(values->SetVolume(-1, 1), std::exception);
}

TEST_F(ProceduralGraphicsTest, BlockersDrawNothingAndAPolygonTakesThePointerOnlyInside) {
    const auto block = Add<UIBlock>({100, 100});
    const auto polygon = Add<UIBlockPolygon>({100, 100});
    // A triangle over the left half of the rectangle, which stands at the canvas's origin.
    const auto collider = polygon->GetGameObject().AddComponent<Engine::PolygonCollider2D>();
    // The slanted side runs along y = 2x + 50. At x = -10 it is at 30, so (-10, -30) lies inside;
    // at x = -45 it is at -40, so (-45, 40) lies above it and outside.
    collider->points = {{-50, -50}, {0, 50}, {0, -50}};
    runtime.StepFrame();
    EXPECT_EQ(MeshOf(*block).CurrentVertCount(), 0);
    EXPECT_EQ(MeshOf(*polygon).CurrentVertCount(), 0);

    const Engine::Vector3 origin = polygon->GetTransform().Position();
    // Takes a point relative to the polygon's own position, and moves it to canvas coordinates for
    // the ray.
    const auto hits = [&](float x, float y) {
        return polygon->Raycast(Engine::RectTransformUtility::OverlayRay({origin.x + x, origin.y + y}));
    };
    EXPECT_TRUE(hits(-10, -30));
    EXPECT_FALSE(hits(10, -30));  // In the rectangle, beside the triangle.
    EXPECT_FALSE(hits(-45, 40));
    EXPECT_TRUE(block->Raycast(Engine::RectTransformUtility::OverlayRay({origin.x + 40, origin.y + 40})));

    // The scripts see a blocker that takes the pointer everywhere and draws with nothing.
    block->GetGameObject().SetName("block");
    Lua();
    // The tostring calls are needed because table.concat accepts only strings and numbers, not
    // booleans or nil.
    EXPECT_EQ(RunLua(R"(
        local block = Engine.GameObject.Find("block"):GetComponent(Corvane.UIBlock)
        return table.concat({tostring(block:IsRaycastLocationValid()), tostring(block.mainTexture),
                             tostring(block.materialForRendering)}, " ")
    )"),
              "true nil nil");
}

}  // namespace
}  // namespace Corvane
