/*
 * Measures how far each glyph moves when letter spacing or expansion is added to a text. The texts
 * are laid out plain first, their left edges are recorded, the effect is added, and the edges are
 * read again after another frame. Only the differences are compared, so the widths of the letters
 * in the font do not matter. The tests cover alignment, a line hidden by the box, markup tags and
 * gaps that are left out.
 */
#include "core/content/ContentModule.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/text/TextGraphic.h"
#include "support/EngineTest.h"
#include "ui/framework/FrameworkModule.h"
#include "ui/framework/effects/UILetterSpacing.h"

namespace Corvane {
namespace {

using Engine::GameObject;
using Engine::Ref;

class UILetterSpacingTest : public Testing::EngineTest {
protected:
    UILetterSpacingTest() {
        Engine::RegisterUiTypes(types);
        RegisterCoreContentTypes(types);
        RegisterUiFrameworkTypes(types);
        canvas = GameObject::Create("canvas")->AddComponent<Engine::Canvas>();
    }

    /// The left edge of each glyph of the text, unspaced and spaced.
    std::pair<std::vector<float>, std::vector<float>> Lefts(const std::string& content, Engine::TextAnchor anchor,
                                                            float spacing) {
        // Each call makes a text of its own, so the first measurement never includes spacing from
        // an earlier call.
        const auto text = GameObject::Create("text", &canvas->GetTransform())->AddComponent<Engine::TextGraphic>();
        text->GetRectTransform().SetSizeDelta({300, 50});
        text->SetFontSize(20);
        text->SetAlignment(anchor);
        text->SetText(content);
        runtime.StepFrame();
        const auto before = Edges(*text);
        text->GetGameObject().AddComponent<UILetterSpacing>()->SetSpacing(spacing);
        runtime.StepFrame();
        return {before, Edges(*text)};
    }

    static std::vector<float> Edges(const Engine::TextGraphic& text) {
        std::vector<Engine::UIVertex> stream;
        text.GetCanvasRenderer().Mesh().GetUIVertexStream(stream);
        std::vector<float> lefts;
        // Takes the first vertex of every six as the glyph's left edge. Callers subtract two such
        // lists, so what matters is that the same corner is read both times.
        for (size_t i = 0; i + 6 <= stream.size(); i += 6) {
            lefts.push_back(stream[i].position.x);
        }
        return lefts;
    }

    Ref<Engine::Canvas> canvas;
};

TEST_F(UILetterSpacingTest, LettersMoveByTheirSlotAndLinesKeepTheirAlignment) {
    // A spacing of 0.1 at font size 20 is 2 units a slot. With left alignment the first letter
    // stays, so the moves are 0, 2 and 4.
    const auto [left, spaced] = Lefts("abc", Engine::TextAnchor::UpperLeft, 0.1f);
    ASSERT_EQ(spaced.size(), 3u);
    EXPECT_NEAR(spaced[0] - left[0], 0, 1e-4f);
    EXPECT_NEAR(spaced[1] - left[1], 2, 1e-4f);
    EXPECT_NEAR(spaced[2] - left[2], 4, 1e-4f);

    const auto [middle, centred] = Lefts("abcd", Engine::TextAnchor::MiddleCenter, 0.1f);
    // Four letters have three gaps of 2 units, 6 in all. Centring takes half of that off each
    // letter's move: 0 - 3, 2 - 3, 4 - 3 and 6 - 3.
    const float expected[] = {-3, -1, 1, 3};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(centred[i] - middle[i], expected[i], 1e-4f) << i;
    }
}

TEST_F(UILetterSpacingTest, ATextCutOffByItsBoxCentresWhatShowsOfItsLastLine) {
    const auto text = GameObject::Create("text", &canvas->GetTransform())->AddComponent<Engine::TextGraphic>();
    text->GetRectTransform().SetSizeDelta({300, 30});
    text->SetFontSize(20);
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    // The hidden second line has nine characters against four, so measuring it instead would push
    // the visible letters further left.
    text->SetText("abcd\nefgh ijkl");
    runtime.StepFrame();
    const auto before = Edges(*text);
    ASSERT_EQ(before.size(), 4u) << "the box shows only the first line";
    text->GetGameObject().AddComponent<UILetterSpacing>()->SetSpacing(0.1f);
    runtime.StepFrame();
    const auto after = Edges(*text);
    // Four letters and the break: four gaps of 2 units, half of them to the left, not the rest of the text's.
    const float expected[] = {-4, -2, 0, 2};
    ASSERT_EQ(after.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(after[i] - before[i], expected[i], 1e-4f) << i;
    }
}

TEST_F(UILetterSpacingTest, TagsTakeNoSlot) {
    // If the opening tag took slots, its three characters would put b in slot 4 and move it by 8
    // units instead of 2.
    const auto [plain, spaced] = Lefts("<b>ab</b>c", Engine::TextAnchor::UpperLeft, 0.1f);
    ASSERT_EQ(spaced.size(), 3u);
    EXPECT_NEAR(spaced[1] - plain[1], 2, 1e-4f);
    EXPECT_NEAR(spaced[2] - plain[2], 4, 1e-4f);
}

TEST_F(UILetterSpacingTest, ExpansionFillsTheWidthBesideSkippedGaps) {
    // The gaps to leave alone, counted from 0 after the first letter, and the move expected of
    // each of the four letters.
    struct Case {
        std::vector<int32_t> skips;
        std::vector<float> moves;
    };
    // The 30 extra units are shared by the gaps that are not skipped. Three gaps get 10 each; with
    // gap 0 left out, the other two get 15 each and the second letter stays where it was.
    for (const Case& each : {Case{{}, {0, 10, 20, 30}}, Case{{0}, {0, 0, 15, 30}}}) {
        const auto text = GameObject::Create("text", &canvas->GetTransform())->AddComponent<Engine::TextGraphic>();
        text->SetFontSize(20);
        text->SetText("abcd");
        text->GetRectTransform().SetSizeDelta({300, 50});
        runtime.StepFrame();
        // The box is cut to the text's own width before measuring, so the 30 units added to
        // fitWidth below are exactly what the gaps have to take up.
        text->GetRectTransform().SetSizeDelta({text->PreferredWidth(), 50});
        runtime.StepFrame();
        const auto before = Edges(*text);
        const auto expand = text->GetGameObject().AddComponent<UITextExpand>();
        expand->fitWidth = text->PreferredWidth() + 30;
        expand->skips = each.skips;
        // Both values are plain fields written after the component was added. Switching it off and
        // on has the next frame build the mesh with them.
        expand->SetEnabled(false);
        expand->SetEnabled(true);
        runtime.StepFrame();
        const auto after = Edges(*text);
        ASSERT_EQ(after.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(after[i] - before[i], each.moves[i], 1e-3f) << i;
        }
    }
}

}  // namespace
}  // namespace Corvane
