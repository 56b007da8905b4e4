/*
 * Feeds quads straight to the ModifyMesh of two mesh effects and reads the changed vertices back,
 * without drawing a frame. The outline is tried on a single quad of an image, and then on the
 * material it lends that image. The gradient gets the mesh of a real emoji text, because it has to
 * tell plain glyphs from underlined ones. Meshes are compared as triangle streams, in which a quad
 * takes six vertices.
 */
#include <cmath>
#include <vector>

#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/Material.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/graphic/RawImage.h"
#include "support/EngineTest.h"
#include "ui/widgets/WidgetsModule.h"
#include "ui/widgets/effects/EmojiTextGradient.h"
#include "ui/widgets/effects/OutlineEX.h"
#include "ui/widgets/emoji/EmojiText.h"

namespace Game {
namespace {

using Engine::UIVertex;
using Engine::Vector2;
using Engine::Vector4;

class GlyphOutlineTest : public Testing::EngineTest {
protected:
    GlyphOutlineTest() {
        Engine::RegisterGraphicsTypes(types);
        Engine::RegisterUiTypes(types);
        RegisterUiWidgetsTypes(types);
        image = Engine::GameObject::Create("image")->AddComponent<Engine::RawImage>();
        // The outline sits on the image's own object because it looks for the graphic there; on an
        // object without one, RefreshOutLine only logs.
        outline = image->GetGameObject().AddComponent<OutlineEX>();
    }

    /// One quad from (0, 0) to `size`, texture coordinates 0 to 1, through the outline.
    std::vector<UIVertex> Outlined(Vector2 size) {
        Engine::VertexHelper mesh;
        mesh.AddQuad({0, 0}, size, {0, 0}, {1, 1}, {255, 255, 255, 255});
        outline->ModifyMesh(mesh);
        std::vector<UIVertex> stream;
        // The stream writes the quad's four corners out as two triangles, so two of them appear
        // twice.
        mesh.GetUIVertexStream(stream);
        return stream;
    }

    Engine::Ref<Engine::RawImage> image;
    Engine::Ref<OutlineEX> outline;
};

TEST_F(GlyphOutlineTest, AGlyphGrowsByTheWidthAndItsCoordinatesInProportion) {
    outline->OutlineWidth = 2;
    const auto stream = Outlined({10, 20});
    ASSERT_EQ(stream.size(), 6u);
    for (const UIVertex& vertex : stream) {
        // The quad's middle is at (5, 10), and growing moves corners away from it, so the
        // comparison still tells the sides apart.
        const bool right = vertex.position.x > 5;
        const bool top = vertex.position.y > 10;
        EXPECT_EQ(vertex.position.x, right ? 12 : -2);
        EXPECT_EQ(vertex.position.y, top ? 22 : -2);
        // A width of 2 is a fifth of the 10 units across and a tenth of the 20 upwards, so the
        // coordinates reach 0.2 and 0.1 beyond each edge.
        EXPECT_NEAR(vertex.uv0.x, right ? 1.2f : -0.2f, 1e-6f);
        EXPECT_NEAR(vertex.uv0.y, top ? 1.1f : -0.1f, 1e-6f);
        EXPECT_EQ(Vector2(vertex.uv1), Vector2(0, 0));  // The glyph's own rectangle.
        EXPECT_EQ(Vector2(vertex.uv2), Vector2(1, 1));
    }
    // With no width, or no size, the quad stays as it was; the rectangle is still passed on.
    outline->OutlineWidth = 0;
    // Stream vertex 2 is the corner opposite the origin, so its position equals the size when
    // nothing has grown.
    EXPECT_EQ(Outlined({10, 20})[2].position, (Engine::Vector3{10, 20, 0}));
    outline->OutlineWidth = 3;
    // Coordinates grow by the width divided by the quad's size, which a size of 0 would turn into
    // infinity or NaN.
    for (const UIVertex& vertex : Outlined({0, 0})) {
        EXPECT_TRUE(std::isfinite(vertex.uv0.x) && std::isfinite(vertex.position.x));
        EXPECT_EQ(Vector2(vertex.uv2), Vector2(1, 1));
    }
}

TEST_F(GlyphOutlineTest, TheGraphicDrawsWithTheOutlineMaterialWhileEnabled) {
    outline->OutlineColor = {1, 0, 0, 1};
    outline->OutlineWidth = 3;
    // The fields are set directly, and this call carries them over to the material.
    outline->RefreshOutLine();
    ASSERT_EQ(image->GetMaterial(), outline->outlineMaterial());
    EXPECT_EQ(image->GetMaterial()->GetShader()->Name(), "UI/OutlineEx");
    EXPECT_EQ(image->GetMaterial()->GetFloat("_OutlineWidth"), 3.0f);
    outline->SetGreyColor(true);
    // Grey replaces the colour on the material only. OutlineColor keeps its red, which is what
    // turning grey off brings back.
    EXPECT_EQ(image->GetMaterial()->GetColor("_OutlineColor"), (Engine::Color{0.5f, 0.5f, 0.5f, 1}));
    outline->SetGreyColor(false);
    EXPECT_EQ(image->GetMaterial()->GetColor("_OutlineColor"), (Engine::Color{1, 0, 0, 1}));

    outline->SetEnabled(false);
    // Disabling takes the material away from the graphic again, so the refresh below finds none
    // and logs it.
    EXPECT_FALSE(image->GetMaterial());
    outline->RefreshOutLine();
    EXPECT_EQ(TakeLogs("No Material !"), 1);
    const auto alone = Engine::GameObject::Create("alone")->AddComponent<OutlineEX>();
    alone->RefreshOutLine();
    EXPECT_EQ(TakeLogs("No Graphic Component !"), 1);
}

TEST_F(GlyphOutlineTest, TheGradientColoursOnlyTheEmojiTextsPlainGlyphs) {
    // A table with nothing but a header is enough to make the parser handle tags; without one the
    // line tags would be drawn as typed.
    EmojiTextSpace::EmojiTextUtil::BuildEmojiLookUp("head\n");
    const auto text = Engine::GameObject::Create("text")->AddComponent<EmojiTextSpace::EmojiText>();
    text->SetFontSize(20);
    text->SetText("a<line>b</line>c");
    const auto gradient = text->GetGameObject().AddComponent<EmojiTextSpace::EmojiTextGradient>();
    gradient->SetTopColor({1, 0, 0, 1});
    gradient->SetBottomColor({0, 0, 1, 1});
    gradient->SetOutlineColor({0, 1, 0, 0.5f});
    gradient->SetOutlineWidth(1);
    gradient->SetPow(2);
    Engine::VertexHelper mesh;
    // Populating also parses the text, so it must come before ModifyMesh, which relies on knowing
    // the underlined glyphs.
    text->PopulateMesh(mesh);
    std::vector<UIVertex> before;
    mesh.GetUIVertexStream(before);
    gradient->ModifyMesh(mesh);
    std::vector<UIVertex> after;
    mesh.GetUIVertexStream(after);
    // Quads: a, the underline, b, c; the underline and the underlined b keep their colours.
    ASSERT_EQ(after.size(), 24u);
    const Engine::Color32 red{255, 0, 0, 255};
    const Engine::Color32 blue{0, 0, 255, 255};
    // Quads 0 and 3 are a and c, the glyphs outside the underlined span.
    for (const size_t quad : {0u, 3u}) {
        for (size_t j = quad * 6; j < quad * 6 + 6; ++j) {
            const size_t corner = j % 6;
            // Glyph quads of the text start at their top left, so in the stream corners 0, 1 and 5
            // are the top ones and 2 to 4 the bottom ones.
            EXPECT_EQ(after[j].color, corner == 0 || corner == 1 || corner == 5 ? red : blue) << j;
            EXPECT_EQ(after[j].uv3, (Vector4{0, 1, 0, 0.5f}));
            // The third component carries the outline width 1 and the fourth the power 2.
            EXPECT_EQ(after[j].uv2, (Vector4{EmojiTextSpace::EmojiTextGradient::UV2s[corner], 1, 2}));
            EXPECT_LE(after[j].tangent.x, after[j].tangent.z);
        }
        // Corner 0 is on the left, so it moves outwards by the outline width of 1.
        EXPECT_EQ(after[quad * 6].position.x, before[quad * 6].position.x - 1);
    }
    // Vertices 6 to 17 are quads 1 and 2, the underline and b.
    for (size_t j = 6; j < 18; ++j) {
        EXPECT_EQ(after[j].color, before[j].color) << j;
        EXPECT_EQ(after[j].position, before[j].position) << j;
    }
}

}  // namespace
}  // namespace Game
