/*
 * Tests how components placed beside a text change its drawn glyphs and its line spacing. The
 * first two tests lay a text out, step a frame, add a spacing component, step again and compare
 * the glyph corners from both readings. A frame comes before each reading, since the corners are
 * taken from the mesh in the canvas renderer, not from the text's settings. The last test reads
 * line spacing straight after each change and calls the mesh hook by hand once the text is gone.
 */
#include <vector>

#include "engine/ui/UiModule.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/text/TextGraphic.h"
#include "support/EngineTest.h"
#include "ui/widgets/WidgetsModule.h"
#include "ui/widgets/effects/UITextSpacing.h"

namespace Game {
namespace {

class TextSpacingTest : public Testing::EngineTest {
protected:
    TextSpacingTest() {
        Engine::RegisterUiTypes(types);
        RegisterUiWidgetsTypes(types);
        canvas = Engine::GameObject::Create("canvas")->AddComponent<Engine::Canvas>();
    }

    Engine::Ref<Engine::TextGraphic> Label(const std::string& content, Engine::TextAnchor anchor) {
        const auto text =
            Engine::GameObject::Create("label", &canvas->GetTransform())->AddComponent<Engine::TextGraphic>();
        text->GetRectTransform().SetSizeDelta({300, 200});
        text->SetFontSize(20);
        text->SetAlignment(anchor);
        text->SetText(content);
        return text;
    }

    /// The first vertex of each glyph as drawn.
    static std::vector<Engine::Vector3> Corners(const Engine::TextGraphic& text) {
        std::vector<Engine::UIVertex> stream;
        text.GetCanvasRenderer().Mesh().GetUIVertexStream(stream);
        std::vector<Engine::Vector3> corners;
        for (size_t i = 0; i + 6 <= stream.size(); i += 6) {
            corners.push_back(stream[i].position);
        }
        return corners;
    }

    Engine::Ref<Engine::Canvas> canvas;
};

TEST_F(TextSpacingTest, CharactersSpreadAndTheLineKeepsItsAlignment) {
    // Each list holds the expected x shift per glyph at a spacing of 5. Three glyphs have two
    // gaps, so the line grows by 10: left alignment keeps the first glyph, centring takes half the
    // growth off every glyph (-5, 0, 5), and right alignment takes all of it (-10, -5, 0).
    const std::pair<Engine::TextAnchor, std::vector<float>> cases[] = {
        {Engine::TextAnchor::UpperLeft, {0, 5, 10}},
        {Engine::TextAnchor::MiddleCenter, {-5, 0, 5}},
        {Engine::TextAnchor::LowerRight, {-10, -5, 0}},
    };
    for (const auto& [anchor, moves] : cases) {
        const auto text = Label("abc", anchor);
        runtime.StepFrame();
        const auto before = Corners(*text);
        const auto spacing = text->GetGameObject().AddComponent<UITextSpacing>();
        // The pairs are text length and spacing. The entry for length 2 is there to be passed
        // over: "abc" must pick 5, not 9.
        spacing->set_spacing = {{2, 9}, {3, 5}};
        runtime.StepFrame();
        const auto after = Corners(*text);
        ASSERT_EQ(after.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(after[i].x - before[i].x, moves[i], 1e-4f) << static_cast<int>(anchor) << " " << i;
        }
        EXPECT_EQ(spacing->SpacingValue(), 5);
    }
    // With no entry for the length, the default spacing serves.
    const auto text = Label("abcd", Engine::TextAnchor::UpperLeft);
    const auto spacing = text->GetGameObject().AddComponent<UITextSpacing>();
    runtime.StepFrame();
    EXPECT_EQ(spacing->SpacingValue(), 1);
}

TEST_F(TextSpacingTest, LinesAfterABlankLineMoveUp) {
    // Line breaks draw no glyph, so only two corners come out, a first and b second.
    const auto text = Label("a\n\nb", Engine::TextAnchor::UpperLeft);
    runtime.StepFrame();
    const auto before = Corners(*text);
    text->GetGameObject().AddComponent<TextHorSpacing>()->spacing_y = 8;
    runtime.StepFrame();
    EXPECT_GE(TakeLogs("vertex_count:"), 1);
    const auto after = Corners(*text);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0], before[0]);
    // The blank line counts once: b stands two line breaks below a and still rises by 8, not 16.
    EXPECT_EQ(after[1].y - before[1].y, 8);
}

TEST_F(TextSpacingTest, ATextOfAListedLengthTakesItsLineSpacing) {
    const auto text = Label("abc", Engine::TextAnchor::UpperLeft);
    const auto expand = text->GetGameObject().AddComponent<UITextLineExpand>();
    expand->set_spacing = {{4, 1.5f}};
    // The change from three characters to the listed four is what applies 1.5. No frame is stepped
    // before the reading, so the text change itself has to bring it about.
    text->SetText("abcd");
    EXPECT_EQ(text->LineSpacing(), 1.5f);
    // While the length stays listed its spacing holds; other lengths keep what they are given.
    text->SetLineSpacing(1.0f);
    EXPECT_EQ(text->LineSpacing(), 1.5f);
    // The length has to leave the table before the spacing is set; in the other order 1.0 would be
    // overridden, as it was just above.
    text->SetText("abcde");
    text->SetLineSpacing(1.0f);
    EXPECT_EQ(text->LineSpacing(), 1.0f);
    // Without a text beside it, nothing is told.
    const auto plain = text->GetGameObject().AddComponent<UITextSpacing>();
    // Only the text component is destroyed. Its object lives on with the spacing component, which
    // is why that one had to be fetched through the text beforehand.
    Engine::DestroyImmediate(text.Get());
    Engine::VertexHelper mesh;
    mesh.AddQuad({0, 0}, {1, 1}, {0, 0}, {1, 1}, {255, 255, 255, 255});
    plain->ModifyMesh(mesh);
    EXPECT_EQ(TakeLogs("Missing Text component"), 1);
}

}  // namespace
}  // namespace Game
