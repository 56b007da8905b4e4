#include <string>
#include <vector>

#include "engine/device/Screen.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/events/EventData.h"
#include "support/EngineTest.h"
#include "ui/widgets/WidgetsModule.h"
#include "ui/widgets/emoji/EmojiText.h"

namespace EmojiTextSpace {
namespace {

using Engine::GameObject;
using Engine::Ref;
using Engine::Vector2;
using testing::ElementsAre;

// Cells of a quarter of the atlas: "smile" in the first row, a five-cell banner from the row's second-to-last cell.
constexpr const char* kTable =
    "id\tname\tcount\tx\ty\tw\th\tflags\n"
    "1\tsmile\t1\t0\t0\t0.25\t0.25\t1\n"
    "2\tbanner\t5\t0.5\t0.25\t0.25\t0.25\t4\n"
    "3\twide\t2\t1\t0\t0.25\t0.25\t4\n";

class EmojiTextTest : public Testing::EngineTest {
protected:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;

    EmojiTextTest() {
        Engine::RegisterGraphicsTypes(types);
        Engine::RegisterUiTypes(types);
        Game::RegisterUiWidgetsTypes(types);
        Engine::Screen::SetResolution(kWidth, kHeight, false);
        EmojiTextUtil::BuildEmojiLookUp(kTable);
        camera = GameObject::Create("camera")->AddComponent<Engine::Camera>();
        canvas = GameObject::Create("canvas")->AddComponent<Engine::Canvas>();
        canvas->SetRenderMode(Engine::RenderMode::ScreenSpaceCamera);
        canvas->SetWorldCamera(camera);
        canvas->SetPlaneDistance(10);
        text = GameObject::Create("text", &canvas->GetTransform())->AddComponent<EmojiText>();
        text->SetFontSize(20);
    }

    std::vector<Engine::UIVertex> Mesh() {
        Engine::VertexHelper mesh;
        text->PopulateMesh(mesh);
        std::vector<Engine::UIVertex> vertices;
        for (int i = 0; i < mesh.CurrentVertCount(); ++i) {
            vertices.push_back(mesh.GetUIVertex(i));
        }
        return vertices;
    }

    /// Where a local point of the text shows on the screen.
    Vector2 ScreenOf(Vector2 local) const {
        return Vector2(camera->WorldToScreenPoint(text->GetTransform().TransformPoint({local, 0.0f})));
    }

    /// The middle of the quad that the generator made for a visible character, in the text's local space.
    Vector2 MiddleOf(int visible) const {
        const auto& verts = text->CachedTextGenerator().Verts();
        const auto& topLeft = verts[static_cast<size_t>(visible) * 4].position;
        const auto& bottomRight = verts[static_cast<size_t>(visible) * 4 + 2].position;
        return Vector2(topLeft + bottomRight) * 0.5f / text->PixelsPerUnit();
    }

    Ref<Engine::Camera> camera;
    Ref<Engine::Canvas> canvas;
    Ref<EmojiText> text;
};

TEST_F(EmojiTextTest, TheRectangleFitsTheContentBetweenTheTwoWidths) {
    text->SetPadding({4, 6});
    text->SetText("");
    EXPECT_FLOAT_EQ(text->GetRectSize().x, 20 + 4);
    text->SetText(std::string(80, 'm'));
    EXPECT_FLOAT_EQ(text->GetRectSize().x, 200 + 4);
    EXPECT_GT(text->GetRectSize().y, 40 + 6);  // Wrapped onto several lines.
    EXPECT_EQ(text->GetText(), std::string(80, 'm'));
    EXPECT_EQ(text->EmojiTextContent(), std::string(80, 'm'));

    // Without the emoji's size tags the height is that of plain text.
    text->SetIconScale(3);
    text->SetText("a[smile]");
    text->ParseText();
    text->CalculateRect();
    const float tall = text->GetRectSize().y;
    text->SetNotChangeHeight(true);
    EXPECT_LT(text->GetRectSize().y, tall - 20);
}

TEST_F(EmojiTextTest, GlyphsEmojiAndFlashesCarryTheirSecondCoordinates) {
    text->SetText("<flash>a</flash>b[smile]");
    const auto mesh = Mesh();
    ASSERT_EQ(mesh.size(), 12u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(Vector2(mesh[static_cast<size_t>(k)].uv1), Vector2(-1, -1));
        EXPECT_EQ(Vector2(mesh[static_cast<size_t>(4 + k)].uv1), Vector2(0, 0));
    }
    // The emoji's quad runs from its bottom-left corner, its cell inset by a 64th of its width.
    const float inset = 0.25f / 64;
    EXPECT_EQ(Vector2(mesh[8].uv1), Vector2(inset, inset));
    EXPECT_EQ(Vector2(mesh[9].uv1), Vector2(0.25f - inset, inset));
    EXPECT_EQ(Vector2(mesh[10].uv1), Vector2(0.25f - inset, 0.25f - inset));
    EXPECT_EQ(Vector2(mesh[11].uv1), Vector2(inset, 0.25f - inset));
    EXPECT_LT(mesh[8].position.y, mesh[11].position.y);
    EXPECT_THAT(text->GetEmojiButtonAndLineIndex(), ElementsAre(0, 1));
}

TEST_F(EmojiTextTest, ALongEmojiReadsOnIntoTheNextAtlasRow) {
    text->SetText("[banner]");
    const auto mesh = Mesh();
    ASSERT_EQ(mesh.size(), 8u);  // Two strips: 2 cells from its row, 3 from the start of the row above.
    const float inset = 0.25f / 64;
    EXPECT_EQ(Vector2(mesh[0].uv1), Vector2(0.5f + inset, 0.5f - inset));
    EXPECT_EQ(Vector2(mesh[1].uv1), Vector2(1.0f - inset, 0.5f - inset));
    EXPECT_EQ(Vector2(mesh[4].uv1), Vector2(inset, 0.75f - inset));
    EXPECT_EQ(Vector2(mesh[5].uv1), Vector2(0.75f - inset, 0.75f - inset));
    const float cell = mesh[1].position.x - mesh[0].position.x;
    EXPECT_NEAR(mesh[5].position.x - mesh[4].position.x, cell * 1.5f, 1e-3f);
    EXPECT_EQ(mesh[4].position.x, mesh[1].position.x);
    for (const auto& vertex : mesh) {
        EXPECT_EQ(Vector2(vertex.uv0), Vector2(1, 1));
    }
    EXPECT_TRUE(text->GetEmojiButtonAndLineIndex().empty());

    // One whose first cell lies past its row's end draws nothing and is told once.
    text->SetText("[wide]");
    EXPECT_TRUE(Mesh().empty());
    Mesh();
    EXPECT_EQ(TakeLogs("cannot be drawn"), 1);
}

TEST_F(EmojiTextTest, UnderlinesTakeTheColourOfTheirFirstGlyphAndSitUnderTheirSpan) {
    text->SetText("<line><color=#ff0000>ab</color></line><line><color=#00ff00>c</color></line>d");
    const auto mesh = Mesh();
    // Quads: a, the underline of "ab", b, the underline of "c", c, d: a line goes in before the glyph it ends at.
    ASSERT_EQ(mesh.size(), 24u);
    EXPECT_EQ(mesh[4].color, (Engine::Color32{255, 0, 0, 255}));
    EXPECT_EQ(mesh[12].color, (Engine::Color32{0, 255, 0, 255}));
    EXPECT_EQ(Vector2(mesh[4].uv0), Vector2(0, 0));
    // The first runs from a's left to b's right, just under the taller of the two.
    EXPECT_FLOAT_EQ(mesh[4].position.x, mesh[0].position.x);
    EXPECT_FLOAT_EQ(mesh[5].position.x, mesh[9].position.x);
    EXPECT_NEAR(mesh[4].position.y, std::min(mesh[3].position.y, mesh[11].position.y), 1e-3f);
    EXPECT_GT(mesh[4].position.y - mesh[7].position.y, 0.0f);
    EXPECT_THAT(text->GetEmojiButtonAndLineIndex(), ElementsAre(5));
}

TEST_F(EmojiTextTest, AClickOnAButtonSpanCallsItsCallbackWithThePressPosition) {
    text->SetText("<button><4>buy now</button> or not");
    runtime.StepFrame();
    std::vector<Vector2> presses;
    text->AddClickListener([&](float x, float y) { presses.emplace_back(x, y); }, 4);

    Engine::PointerEventData click;
    click.pressPosition = ScreenOf(MiddleOf(1));
    EXPECT_TRUE(text->Raycast(camera->ScreenPointToRay({click.pressPosition, 0.0f})));
    text->OnPointerClick(click);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0], click.pressPosition);

    // Beside the span a touch goes through.
    click.pressPosition = ScreenOf(MiddleOf(10));
    EXPECT_FALSE(text->Raycast(camera->ScreenPointToRay({click.pressPosition, 0.0f})));
    text->OnPointerClick(click);
    EXPECT_EQ(presses.size(), 1u);

    // A failing callback is logged; without a camera no button reacts.
    text->AddClickListener([](float, float) { throw std::runtime_error("the shop is closed"); }, 4);
    text->ButtonClick(4, 1, 2);
    EXPECT_EQ(TakeLogs("the shop is closed"), 1);
    canvas->SetWorldCamera(nullptr);
    int32_t index = 0;
    EXPECT_FALSE(text->IsClickButton(ScreenOf(MiddleOf(1)), index));
}

TEST_F(EmojiTextTest, AButtonOverTwoLinesHasAHitAreaOnEach) {
    text->SetText("<button><1>mmmmmmmmmmmmmmmmmmmmmmmm</button>");
    runtime.StepFrame();
    ASSERT_GE(text->CachedTextGenerator().LineCount(), 2);
    const int last = text->CachedTextGenerator().CharacterCountVisible() - 1;
    int32_t index = -1;
    EXPECT_TRUE(text->IsClickButton(ScreenOf(MiddleOf(0)), index));
    EXPECT_EQ(index, 1);
    index = -1;
    EXPECT_TRUE(text->IsClickButton(ScreenOf(MiddleOf(last)), index));
    EXPECT_EQ(index, 1);
}

TEST_F(EmojiTextTest, OffThePixelGridEmojiAreNotDrawnAndButtonsDoNotReact) {
    canvas->SetPixelPerfect(true);
    canvas->SetRenderMode(Engine::RenderMode::ScreenSpaceOverlay);
    text->GetRectTransform().SetAnchoredPosition({0.37f, 0.41f});
    text->SetText("<button><1>a</button>[smile]");
    const auto mesh = Mesh();
    ASSERT_EQ(mesh.size(), 8u);
    for (const auto& vertex : mesh) {
        EXPECT_EQ(Vector2(vertex.uv1), Vector2(0, 0));
    }
    const Vector2 corner = Vector2(text->GetTransform().TransformPoint(mesh[0].position));
    EXPECT_EQ(corner, glm::round(corner));
    EXPECT_THAT(text->GetEmojiButtonAndLineIndex(), ElementsAre(0, 1));
}

TEST_F(EmojiTextTest, AnEmojiTextGivesItsHandleBackWhenDestroyed) {
    const int32_t own = text->EmojiHandleID();
    Engine::DestroyImmediate(&text->GetGameObject());
    EXPECT_EQ(EmojiTextUtil::AllocEmojiTextHandle(), own);
}

}  // namespace
}  // namespace EmojiTextSpace
