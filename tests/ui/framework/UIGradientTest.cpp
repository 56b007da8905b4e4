/*
 * Checks the vertex colours that a gradient effect writes into the mesh of an image or a text.
 * Each test adds the effect to a graphic on the fixture's canvas, steps a frame so that the mesh
 * is rebuilt, and reads the result back as a flat stream of vertices. The tests cover a gradient
 * repeated on each quad, one spread over a whole text, and when a change leads to a rebuild at
 * all.
 */
#include "core/content/ContentModule.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasUpdateRegistry.h"
#include "engine/ui/graphic/RawImage.h"
#include "engine/ui/text/TextGraphic.h"
#include "support/EngineTest.h"
#include "ui/framework/FrameworkModule.h"
#include "ui/framework/effects/UIGradient.h"

namespace Corvane {
namespace {

using Engine::Color32;
using Engine::GameObject;
using Engine::Ref;

class UIGradientTest : public Testing::EngineTest {
protected:
    UIGradientTest() {
        Engine::RegisterUiTypes(types);
        RegisterCoreContentTypes(types);
        RegisterUiFrameworkTypes(types);
        canvas = GameObject::Create("canvas")->AddComponent<Engine::Canvas>();
    }

    template <class G>
    Ref<G> Add(Engine::Vector2 size) {
        const auto graphic = GameObject::Create("graphic", &canvas->GetTransform())->AddComponent<G>();
        graphic->GetRectTransform().SetSizeDelta(size);
        return graphic;
    }

    // Reads the mesh last given to the canvas renderer, so a change to the graphic or its effect
    // shows here only after a frame. Each quad comes as two triangles, hence six vertices, with
    // two corners appearing twice.
    static std::vector<Engine::UIVertex> Stream(const Engine::Graphic& graphic) {
        std::vector<Engine::UIVertex> stream;
        graphic.GetCanvasRenderer().Mesh().GetUIVertexStream(stream);
        return stream;
    }

    static constexpr Color32 kRed{255, 0, 0, 255};
    static constexpr Color32 kBlue{0, 0, 255, 255};

    Ref<Engine::Canvas> canvas;
};

TEST_F(UIGradientTest, ALocalGradientRunsAcrossEveryQuadInEitherDirection) {
    const auto image = Add<Engine::RawImage>({10, 10});
    const auto gradient = image->GetGameObject().AddComponent<UIGradient>();
    gradient->SetColor1({1, 0, 0, 1});
    gradient->SetColor2({0, 0, 1, 1});
    const auto text = Add<Engine::TextGraphic>({200, 50});
    // Two letters give two quads, so the loop below also proves that the gradient starts afresh on
    // each letter.
    text->SetText("ab");
    const auto textGradient = text->GetGameObject().AddComponent<UIGradient>();
    textGradient->SetColor1({1, 0, 0, 1});
    textGradient->SetColor2({0, 0, 1, 1});

    // The first colour goes to the top corners, or across to the left ones.
    for (const auto direction : {GradientDirectionEnum::Vertical, GradientDirectionEnum::Horizontal}) {
        gradient->SetGradientDirection(direction);
        textGradient->SetGradientDirection(direction);
        runtime.StepFrame();
        const bool vertical = direction == GradientDirectionEnum::Vertical;
        for (const auto& graphic : {Ref<Engine::Graphic>(image), Ref<Engine::Graphic>(text)}) {
            const auto stream = Stream(*graphic);
            ASSERT_FALSE(stream.empty());
            for (size_t quad = 0; quad + 6 <= stream.size(); quad += 6) {
                // Measures how close a vertex lies to the side of the first colour; the larger
                // value wins. For the horizontal case x is negated: in a quad from -5 to 5 the
                // left corners give 5 and the right ones -5, so left comes first.
                const auto edge = [&](const Engine::UIVertex& vertex) {
                    return vertical ? vertex.position.y : -vertex.position.x;
                };
                float first = edge(stream[quad]);
                for (size_t k = 0; k < 6; ++k) {
                    first = std::max(first, edge(stream[quad + k]));
                }
                for (size_t k = 0; k < 6; ++k) {
                    const auto& vertex = stream[quad + k];
                    // Comparing floats exactly works because first was copied from one of these
                    // same six vertices. A quad has just two edges in either direction, so what is
                    // not red has to be blue.
                    EXPECT_EQ(vertex.color, edge(vertex) == first ? kRed : kBlue)
                        << vertical << " " << quad << " " << k;
                }
            }
        }
    }
}

TEST_F(UIGradientTest, AGlobalGradientSpansTheTextAndCombinesWithTheGraphic) {
    const auto text = Add<Engine::TextGraphic>({300, 300});
    // Three lines put some vertices between the highest and the lowest, where a blend can be seen.
    text->SetText("a\nb\nc");
    text->SetColor({1, 1, 1, 0.5f});
    const auto gradient = text->GetGameObject().AddComponent<UIGradient>();
    gradient->SetGradientMode(GradientModeEnum::GlobalTextArea);
    runtime.StepFrame();

    const auto stream = Stream(*text);
    float top = stream[0].position.y;
    float bottom = top;
    for (const auto& vertex : stream) {
        top = std::max(top, vertex.position.y);
        bottom = std::min(bottom, vertex.position.y);
    }
    int blends = 0;
    for (const auto& vertex : stream) {
        // White to black, and the graphic's half alpha kept.
        EXPECT_EQ(vertex.color.a, 128);
        if (vertex.position.y == top) {
            EXPECT_EQ(vertex.color.r, 255);
        } else if (vertex.position.y == bottom) {
            EXPECT_EQ(vertex.color.r, 0);
        } else {
            blends += vertex.color.r > 0 && vertex.color.r < 255 ? 1 : 0;
        }
    }
    // A gradient run on each letter would give only pure white or black, so at least one grey in
    // between shows that it spans the text.
    EXPECT_GT(blends, 0);

    // The alpha of 128 now has to come from multiplying by the graphic's own colour, not from the
    // separate alpha setting.
    gradient->SetUseGraphicAlpha(false);
    gradient->SetColorMode(UIGradient::ColorModeEnum::Multiply);
    gradient->SetColor1({1, 1, 1, 1});
    runtime.StepFrame();
    for (const auto& vertex : Stream(*text)) {
        // The top found earlier still holds, because the settings changed since then affect
        // colours and leave positions alone.
        if (vertex.position.y == top) {
            EXPECT_EQ(vertex.color, (Color32{255, 255, 255, 128}));  // Times white: as the graphic has it.
        }
    }
}

TEST_F(UIGradientTest, SameValuesRebuildNothingAndADisabledEffectLeavesTheMesh) {
    const auto image = Add<Engine::RawImage>({10, 10});
    const auto gradient = image->GetGameObject().AddComponent<UIGradient>();
    // Lets the first build finish, so that the count taken next can grow only through what the
    // setters do.
    runtime.StepFrame();
    const auto& registry = Engine::Service<Engine::CanvasUpdateRegistry>();
    const uint64_t before = registry.ElementRebuildCount();
    gradient->SetColor1({1, 1, 1, 1});
    // 1.000001 is a different float from 1, so the setter has to compare with a small tolerance to
    // see no change.
    gradient->SetColor2({0, 0, 0, 1.000001f});
    gradient->SetGradientMode(GradientModeEnum::Local);
    runtime.StepFrame();
    EXPECT_EQ(registry.ElementRebuildCount(), before);

    gradient->SetEnabled(false);
    runtime.StepFrame();
    // With the effect off, the frame builds the mesh again in the image's own white.
    for (const auto& vertex : Stream(*image)) {
        EXPECT_EQ(vertex.color, (Color32{255, 255, 255, 255}));
    }
}

}  // namespace
}  // namespace Corvane
