/*
 * Builds images on a canvas, steps the runtime so that their meshes are rebuilt, and checks the
 * vertices, UVs and ray hits that come out. The fixture holds one canvas and one texture, and its
 * helpers reduce a mesh to a few comparable facts: its distinct coordinates, its covered area and
 * whether its numbers are finite. Control runs from a setter on the image, through a stepped
 * frame, to the mesh held by the canvas renderer, so a mesh is read only after a step. Two tests
 * go through Raycast to compare hits with what is drawn, and one drives sprites and images from
 * Lua.
 */
#include <cmath>
#include <set>

#include "UiTest.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/Texture2D.h"
#include "engine/ui/image/ImageGraphic.h"
#include "engine/ui/layout/LayoutUtility.h"
#include "engine/ui/rect/RectTransformUtility.h"

namespace Engine {
namespace {

using testing::ElementsAre;

class ImageTest : public Testing::UiTest {
protected:
    ImageTest() {
        RegisterGraphicsTypes(types);
        canvas = GameObject::Create("canvas")->AddComponent<Canvas>();
        // The 32 by 32 size fixes the UVs expected below: a border of 8 pixels ends at 8 / 32 =
        // 0.25, and a sprite 16 pixels wide ends at 0.5.
        texture = Create<Texture2D>(32, 32, TextureFormat::RGBA32, false);
        runtime.StepFrame();
    }

    // Makes a child of the canvas named "image", the name by which the Lua test finds it. Its
    // anchors and pivot are left alone, and the tests rely on the mesh being centred on zero: a
    // width of 100 runs from -50 to 50. The sprite may be null.
    Ref<ImageGraphic> Add(Vector2 size, const Ref<Sprite>& sprite, ImageType type) {
        auto object = GameObject::Create("image", Ref<Transform>(&canvas->GetTransform()));
        auto image = object->AddComponent<ImageGraphic>();
        image->GetRectTransform().SetSizeDelta(size);
        image->SetSprite(sprite);
        image->SetType(type);
        return image;
    }

    // The sprite covers the whole texture and has the same border on all four sides; a border of 0
    // gives a plain sprite.
    Ref<Sprite> Bordered(float border) const {
        return Sprite::Create(texture, {0, 0, 32, 32}, {0.5f, 0.5f}, 100, {border, border, border, border});
    }

    // Returns a reference to the renderer's mesh, not a copy, so it has to be fetched again or
    // read after the frame that follows a change.
    static const VertexHelper& MeshOf(const ImageGraphic& image) { return image.GetCanvasRenderer().Mesh(); }

    // Collects the distinct values along one axis, 0 for x and 1 for y, from positions or UVs. The
    // set sorts them and merges only exact duplicates, so quads that share an edge must agree to
    // the last bit or an extra value appears.
    static std::set<float> Coordinates(const ImageGraphic& image, int axis, bool uv) {
        std::set<float> found;
        const VertexHelper& mesh = MeshOf(image);
        for (int i = 0; i < mesh.CurrentVertCount(); ++i) {
            const UIVertex vertex = mesh.GetUIVertex(i);
            found.insert(uv ? vertex.uv0[axis] : vertex.position[axis]);
        }
        return found;
    }

    /// The area that the triangles cover, from their corners.
    static float Area(const ImageGraphic& image) {
        const VertexHelper& mesh = MeshOf(image);
        const auto positions = mesh.Positions();
        const auto indices = mesh.Indices();
        float area = 0;
        // Written as i + 2 < size so that an empty mesh, whose unsigned size cannot go below zero,
        // skips the loop and gives an area of 0.
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            const Vector3 a = positions[indices[i]];
            const Vector3 b = positions[indices[i + 1]];
            const Vector3 c = positions[indices[i + 2]];
            // Half the cross product of two edges. The absolute value lets either winding count,
            // and overlapping triangles would be counted twice.
            area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        }
        return area;
    }

    static bool AllFinite(const ImageGraphic& image) {
        const VertexHelper& mesh = MeshOf(image);
        for (int i = 0; i < mesh.CurrentVertCount(); ++i) {
            const UIVertex vertex = mesh.GetUIVertex(i);
            // One sum tests four numbers, because a NaN or an infinity in any of them carries into
            // the result; opposite infinities add up to NaN.
            if (!std::isfinite(vertex.position.x + vertex.position.y + vertex.uv0.x + vertex.uv0.y)) {
                return false;
            }
        }
        return true;
    }

    Ref<Canvas> canvas;
    Ref<Texture2D> texture;
};

TEST_F(ImageTest, SlicedKeepsCornersAndStretchesTheRest) {
    const auto image = Add({100, 60}, Bordered(8), ImageType::Sliced);
    runtime.StepFrame();
    EXPECT_EQ(MeshOf(*image).CurrentVertCount(), 9 * 4);
    // The borders keep their 8 units: -50 + 8 = -42 and 50 - 8 = 42. Only the middle stretches,
    // from 16 pixels to 84 units.
    EXPECT_THAT(Coordinates(*image, 0, false), ElementsAre(-50, -42, 42, 50));
    EXPECT_THAT(Coordinates(*image, 1, false), ElementsAre(-30, -22, 22, 30));
    EXPECT_THAT(Coordinates(*image, 0, true), ElementsAre(0, 0.25f, 0.75f, 1));

    // Without the centre, and in a rectangle narrower than its borders, which shrink in proportion.
    image->SetFillCenter(false);
    // The borders want 8 + 8 = 16 units but have 10, so each is scaled by 10 / 16 to 5 and they
    // meet at 0. The middle column has no width left, which leaves two columns of three quads.
    image->GetRectTransform().SetSizeDelta({10, 60});
    runtime.StepFrame();
    EXPECT_EQ(MeshOf(*image).CurrentVertCount(), 6 * 4);
    EXPECT_THAT(Coordinates(*image, 0, false), ElementsAre(-5, 0, 5));
}

TEST_F(ImageTest, TiledRepeatsTheSpriteAndCutsTheLastTile) {
    const auto plain = Sprite::Create(texture, {0, 0, 16, 16}, {0.5f, 0.5f}, 100, {0, 0, 0, 0});
    const auto image = Add({40, 16}, plain, ImageType::Tiled);
    runtime.StepFrame();
    // Tiles of 16 from the left: 16, 16 and a half-tile of 8 that shows half of the sprite.
    EXPECT_EQ(MeshOf(*image).CurrentVertCount(), 3 * 4);
    // The 40 units start at -20 and are cut at -4 and 12. The last tile is 8 of 16 units wide, so
    // its UV stops at 0.25 instead of 0.5.
    EXPECT_THAT(Coordinates(*image, 0, false), ElementsAre(-20, -4, 12, 20));
    EXPECT_THAT(Coordinates(*image, 0, true), ElementsAre(0, 0.25f, 0.5f));

    // A huge area still gives a bounded mesh that covers it.
    image->GetRectTransform().SetSizeDelta({1e6f, 1e6f});
    runtime.StepFrame();
    // At 16 units a tile this square would need 62500 tiles on each axis, close to four billion
    // quads, so the tile limit has to take over.
    EXPECT_LE(MeshOf(*image).CurrentVertCount(), 4 * (ImageGraphic::kMaxTiles + 1));
    // The tolerance is a thousandth of the area, which leaves room for rounding in a float sum of
    // this size.
    EXPECT_NEAR(Area(*image), 1e12f, 1e9f);
    EXPECT_TRUE(AllFinite(*image));
}

TEST_F(ImageTest, FilledShowsTheFractionFromItsOrigin) {
    const auto image = Add({40, 20}, Bordered(0), ImageType::Filled);
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        float area;
    };
    const Case cases[] = {
        {FillMethod::Horizontal, 1, true, 0.25f, 200}, {FillMethod::Vertical, 0, true, 0.5f, 400},
        {FillMethod::Radial360, 0, true, 0.25f, 200},  {FillMethod::Radial360, 2, false, 0.5f, 400},
        {FillMethod::Radial360, 0, true, 1.0f, 800},   {FillMethod::Radial180, 0, true, 0.5f, 400},
        {FillMethod::Radial90, 0, false, 0.5f, 400},   {FillMethod::Radial90, 3, true, 1.0f, 800},
        {FillMethod::Radial360, 1, true, 0.0f, 0},
    };
    // One image goes through all the cases, so each also checks that the setters replace the
    // previous mesh. The full rectangle is 40 * 20 = 800, and the expected area is that times the
    // amount.
    for (const Case& each : cases) {
        image->SetFillMethod(each.method);
        image->SetFillOrigin(each.origin);
        image->SetFillClockwise(each.clockwise);
        image->SetFillAmount(each.amount);
        runtime.StepFrame();
        EXPECT_NEAR(Area(*image), each.area, 0.01f)
            << static_cast<int>(each.method) << " from " << each.origin << " at " << each.amount;
    }

    // From the right, a quarter: the right-most tenth of the rectangle, and of the texture.
    image->SetFillMethod(FillMethod::Horizontal);
    image->SetFillOrigin(1);
    image->SetFillAmount(0.25f);
    runtime.StepFrame();
    // A quarter of 40 units is 10, so the fill starts at 20 - 10 = 10, and the UV is cut at the
    // same fraction, 0.75.
    EXPECT_THAT(Coordinates(*image, 0, false), ElementsAre(10, 20));
    EXPECT_THAT(Coordinates(*image, 0, true), ElementsAre(0.75f, 1));

    // Clockwise from the bottom, a quarter of a turn covers the lower left quarter.
    image->SetFillMethod(FillMethod::Radial360);
    image->SetFillOrigin(0);
    image->SetFillClockwise(true);
    // The amount is still the 0.25 set for the horizontal fill above.
    runtime.StepFrame();
    // Only the two ends of each set are compared, with a tolerance where the radial cut passes
    // through the centre, since that cut may carry rounding.
    const auto xs = Coordinates(*image, 0, false);
    const auto ys = Coordinates(*image, 1, false);
    EXPECT_FLOAT_EQ(*xs.begin(), -20);
    EXPECT_NEAR(*xs.rbegin(), 0, 1e-4f);
    EXPECT_FLOAT_EQ(*ys.begin(), -10);
    EXPECT_NEAR(*ys.rbegin(), 0, 1e-4f);
}

TEST_F(ImageTest, AnAlphaThresholdOnAFilledImageHitsOnlyWhatTheFillDraws) {
    // With every pixel opaque the alpha threshold passes everywhere, so only the shape of the fill
    // can turn a hit into a miss.
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            texture->SetPixel(x, y, {1, 1, 1, 1});
        }
    }
    const auto image = Add({40, 20}, Bordered(0), ImageType::Filled);
    image->SetAlphaHitTestMinimumThreshold(0.5f);
    // An independent answer to compare with Raycast: whether a point, in the image's local space,
    // lies in any triangle of the current mesh.
    const auto drawnAt = [&](Vector2 point) {
        const VertexHelper& mesh = MeshOf(*image);
        const auto positions = mesh.Positions();
        const auto indices = mesh.Indices();
        const auto side = [](Vector2 a, Vector2 b, Vector2 p) {
            return (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
        };
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            const Vector2 a(positions[indices[i]]);
            const Vector2 b(positions[indices[i + 1]]);
            const Vector2 c(positions[indices[i + 2]]);
            const float ab = side(a, b, point);
            const float bc = side(b, c, point);
            const float ca = side(c, a, point);
            // The point is inside when it lies on the same side of all three edges. Both signs are
            // accepted because the winding may differ, and zero counts, so a point on an edge is
            // inside.
            if ((ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0)) {
                return true;
            }
        }
        return false;
    };
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
    };
    const Case cases[] = {
        {FillMethod::Horizontal, 1, true, 0.3f}, {FillMethod::Vertical, 0, true, 0.6f},
        {FillMethod::Radial90, 2, false, 0.4f},  {FillMethod::Radial180, 3, true, 0.7f},
        {FillMethod::Radial360, 1, true, 0.35f}, {FillMethod::Radial360, 2, false, 0.8f},
        {FillMethod::Radial360, 0, true, 0.0f},
    };
    for (const Case& each : cases) {
        image->SetFillMethod(each.method);
        image->SetFillOrigin(each.origin);
        image->SetFillClockwise(each.clockwise);
        image->SetFillAmount(each.amount);
        runtime.StepFrame();
        int hits = 0;
        // The grid has 18 by 14 points, all inside the rectangle, and none of them falls on the
        // straight cuts at x = 8 and y = 2, where rounding could decide the answer.
        for (float x = -19.45f; x < 20; x += 2.3f) {
            for (float y = -9.55f; y < 10; y += 1.45f) {
                const Vector3 at = image->GetTransform().TransformPoint({x, y, 0});
                const bool hit = image->Raycast(RectTransformUtility::OverlayRay({at.x, at.y}));
                hits += hit ? 1 : 0;
                EXPECT_EQ(hit, drawnAt({x, y})) << static_cast<int>(each.method) << " from " << each.origin << " at "
                                                << each.amount << ": " << x << ", " << y;
            }
        }
        // Without this a case would also pass if the mesh were empty and Raycast missed
        // everywhere.
        EXPECT_EQ(hits > 0, each.amount > 0) << static_cast<int>(each.method);
    }
}

TEST_F(ImageTest, TheSpriteSetsNativeAndPreferredSizesAndTheAspect) {
    const auto wide = Sprite::Create(texture, {0, 0, 32, 16}, {0.5f, 0.5f}, 100, {0, 0, 0, 0});
    const auto image = Add({100, 100}, wide, ImageType::Simple);
    image->SetPreserveAspect(true);
    runtime.StepFrame();
    // The sprite is twice as wide as it is high, so in a square of 100 it keeps the width and gets
    // a height of 50. It uses the lower 16 of 32 texture rows, hence a UV of 0.5.
    EXPECT_THAT(Coordinates(*image, 1, false), ElementsAre(-25, 25));
    EXPECT_THAT(Coordinates(*image, 1, true), ElementsAre(0, 0.5f));

    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(image->GetRectTransform()), 32);
    image->SetPixelsPerUnitMultiplier(2);
    // Doubling the multiplier halves the size in units: 16 / 2 = 8 high, and 32 / 2 = 16 wide in
    // the native size below.
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(image->GetRectTransform()), 8);
    image->SetNativeSize();
    EXPECT_EQ(image->GetRectTransform().GetRect().Size(), Vector2(16, 8));
}

TEST_F(ImageTest, BadSpritesAndValuesDrawSafely) {
    // A rectangle beyond the texture and a border beyond the rectangle are held inside them.
    const auto wild = Sprite::Create(texture, {20, -5, 100, NAN}, {NAN, 0}, -3, {-4, 50, 50, NAN});
    const auto image = Add({50, 50}, wild, ImageType::Sliced);
    image->SetFillAmount(NAN);
    const auto none = Add({10, 10}, nullptr, ImageType::Tiled);
    // An image of no size at all, where tiling has no area to divide.
    const auto empty = Add({0, 0}, Bordered(4), ImageType::Tiled);
    runtime.StepFrame();

    for (const auto& each : {image, none, empty}) {
        EXPECT_TRUE(AllFinite(*each));
    }
    EXPECT_EQ(wild->TextureRect(), (Rect{0, 0, 32, 32}));
    EXPECT_GE(wild->PixelsPerUnit(), 0);
    EXPECT_FLOAT_EQ(image->FillAmount(), 1);
    // No sprite: a plain quad of the colour.
    EXPECT_EQ(MeshOf(*none).CurrentVertCount(), 4);
    EXPECT_EQ(none->MainTexture(), nullptr);

    // A sprite whose texture has gone leaves a plain image behind.
    DestroyImmediate(texture);
    // Asks for a new mesh, so that the next step builds one while the sprite's texture is gone.
    image->SetVerticesDirty();
    runtime.StepFrame();
    EXPECT_TRUE(AllFinite(*image));
}

TEST_F(ImageTest, ScriptsMakeSpritesAndFillImages) {
    Add({20, 20}, nullptr, ImageType::Simple);
    runtime.StepFrame();
    Lua();
    // The sprite takes 4 of 8 rows, so outerUV.w is 0.5, and its border of one pixel puts
    // innerUV.x at 1 / 8 = 0.125. The fill amount of 7 is held to 1.
    EXPECT_EQ(RunLua(R"(
        local texture = Engine.Texture2D(8, 8)
        local sprite = Engine.Sprite.Create(texture, Engine.Rect.New(0, 0, 8, 4), Engine.Vector2.New(0.5, 0.5), 100,
                                            Engine.Vector4.New(1, 1, 1, 1))
        local image = Engine.GameObject.Find("canvas/image"):GetComponent(Engine.Image)
        image.sprite = sprite
        image.type = Engine.Image.Type.Filled
        image.fillMethod = Engine.Image.FillMethod.Vertical
        image.fillAmount = 7
        return table.concat({sprite.outerUV.w, sprite.innerUV.x, image.fillAmount, tostring(image.hasBorder)}, " ")
    )"),
              "0.5 0.125 1 true");
}

TEST_F(ImageTest, AnAlphaThresholdHitsOnlyWhereTheSpriteShowsAsTheMeshLaysItOut) {
    // Opaque only in the sprite's left eight columns, which are its left border.
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            texture->SetPixel(x, y, {1, 1, 1, x < 8 ? 1.0f : 0.0f});
        }
    }
    struct Case {
        ImageType type;
        float threshold;
        float x;  ///< From the image's left edge, in units.
        bool hits;
    };
    const std::vector<Case> cases = {
        {ImageType::Simple, 0.5f, 20, true},  // A quarter of 200 shows the opaque columns.
        {ImageType::Simple, 0.5f, 100, false}, {ImageType::Sliced, 0.5f, 4, true},  // The border keeps its 8 units.
        {ImageType::Sliced, 0.5f, 20, false},  // The middle stretches the clear columns.
        {ImageType::Tiled, 0.5f, 4, true},     {ImageType::Tiled, 0.5f, 60, false},
        {ImageType::Simple, 0.0f, 100, true},  // No threshold: the whole rectangle.
        {ImageType::Simple, 1.5f, 20, false},  // Above 1: nothing.
    };
    // In the simple image x = 20 of 200 falls on column 3.2 of 32, which is opaque, and x = 100 on
    // column 16, which is clear. Sliced, x = 20 is past the border of 8 and lands near column 9.
    for (const Case& each : cases) {
        const auto image = Add({200, 40}, Bordered(8), each.type);
        image->SetAlphaHitTestMinimumThreshold(each.threshold);
        runtime.StepFrame();
        const Vector3 at = image->GetTransform().TransformPoint({each.x - 100, 0, 0});
        EXPECT_EQ(image->Raycast(RectTransformUtility::OverlayRay({at.x, at.y})), each.hits)
            << static_cast<int>(each.type) << " " << each.threshold << " " << each.x;
        DestroyImmediate(image->GetGameObject());
    }

    // A texture that cannot be read: the rectangle hits, and one error says why.
    texture->Apply(false, true);
    const auto image = Add({200, 40}, Bordered(8), ImageType::Simple);
    image->SetAlphaHitTestMinimumThreshold(0.5f);
    runtime.StepFrame();
    // The middle of the image, a clear column that missed above while the texture was readable, so
    // a hit here can only come from the rectangle.
    const Vector3 at = image->GetTransform().TransformPoint({100 - 100, 0, 0});
    EXPECT_TRUE(image->Raycast(RectTransformUtility::OverlayRay({at.x, at.y})));
    EXPECT_TRUE(image->Raycast(RectTransformUtility::OverlayRay({at.x, at.y})));
    // Two raycasts but a single message: the error must not repeat with every ray.
    EXPECT_EQ(TakeLogs("cannot read it"), 1);
}

}  // namespace
}  // namespace Engine
