/*
 * Recolours the vertices of a graphic between two colours. Modify sends the stream one of two
 * ways: the global modes work out each vertex's position between the edges of an area and blend by
 * it, while the local mode gives each corner of a quad one plain colour and leaves the blending to
 * the drawing between vertices. Both ways end in CalculateColor, which combines the gradient with
 * the colour already there.
 */
#include "ui/framework/effects/UIGradient.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/graphic/Graphic.h"
#include "engine/ui/text/TextGraphic.h"
#include "ui/framework/effects/MeshEffectMath.h"

namespace Corvane {
namespace {

// Rounds a share to a byte: 0.25 gives 64. NaN and both infinities become 0, since clamp would let
// NaN through and casting that to an integer is undefined.
uint8_t Channel(float value) {
    return static_cast<uint8_t>(std::nearbyint(std::clamp(std::isfinite(value) ? value : 0.0f, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

void UIGradient::Describe(Engine::TypeBuilder<UIGradient>& type) {
    type.Named("Corvane.UIGradient").Base<UIMeshEffect>();
    type.Stored<&UIGradient::gradientMode>("gradientMode");
    type.Stored<&UIGradient::gradientDirection>("gradientDirection");
    type.Stored<&UIGradient::colorMode>("colorMode");
    type.Stored<&UIGradient::vertex1>("vertex1");
    type.Stored<&UIGradient::vertex2>("vertex2");
    type.Stored<&UIGradient::useGraphicAlpha>("useGraphicAlpha");
    type.Property<&UIGradient::GradientMode, &UIGradient::SetGradientMode>("GradientMode");
    type.Property<&UIGradient::GradientDirection, &UIGradient::SetGradientDirection>("GradientDirection");
    type.Property<&UIGradient::ColorMode, &UIGradient::SetColorMode>("ColorMode");
    type.Property<&UIGradient::Color1, &UIGradient::SetColor1>("Color1");
    type.Property<&UIGradient::Color2, &UIGradient::SetColor2>("Color2");
    type.Property<&UIGradient::UseGraphicAlpha, &UIGradient::SetUseGraphicAlpha>("UseGraphicAlpha");
}

void UIGradient::SetColor1(const Engine::Color& value) {
    if (MeshEffectMath::Differ(value, vertex1)) {
        vertex1 = value;
        Refresh();
    }
}

void UIGradient::SetColor2(const Engine::Color& value) {
    if (MeshEffectMath::Differ(value, vertex2)) {
        vertex2 = value;
        Refresh();
    }
}

bool UIGradient::Modify(std::vector<Engine::UIVertex>& stream) {
    if (gradientMode == GradientModeEnum::Local) {
        ModifyLocal(stream);
    } else {
        ModifyGlobal(stream);
    }
    return true;
}

void UIGradient::ModifyGlobal(std::vector<Engine::UIVertex>& stream) const {
    const Engine::Graphic* graphic = GetGraphic();
    // Without a graphic, the full-rectangle mode falls back to the vertices' extent too.
    const Engine::Rect area = gradientMode == GradientModeEnum::GlobalFullRect && graphic
                                  ? graphic->GetRectTransform().GetRect()
                                  : MeshEffectMath::Bounds(stream);
    const float left = area.x;
    const float bottom = area.y;
    const float right = area.x + area.width;
    const float top = area.y + area.height;
    for (Engine::UIVertex& vertex : stream) {
        // Vertical runs from the top down: for an area from y = -50 to 50, a vertex at 25 gives
        // 0.25.
        const float t = gradientDirection == GradientDirectionEnum::Vertical
                            ? (top - vertex.position.y) / (top - bottom)
                            : (vertex.position.x - left) / (right - left);
        // An area without height or width divides by zero along that axis; the result isn't
        // finite, so every vertex takes Color1. Clamping gives vertices outside the rectangle the
        // nearer end colour.
        const float along = std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
        const Engine::Color target{
            vertex1.r + (vertex2.r - vertex1.r) * along, vertex1.g + (vertex2.g - vertex1.g) * along,
            vertex1.b + (vertex2.b - vertex1.b) * along, vertex1.a + (vertex2.a - vertex1.a) * along};
        vertex.color = CalculateColor(vertex.color, target);
    }
}

void UIGradient::ModifyLocal(std::vector<Engine::UIVertex>& stream) const {
    // Texts and images list the corners of a quad in different orders, so each needs its own
    // masks; without a graphic the image order is used.
    if (dynamic_cast<const Engine::TextGraphic*>(GetGraphic())) {
        ModifyLocalText(stream);
    } else {
        ModifyLocalImage(stream);
    }
}

void UIGradient::ModifyLocalText(std::vector<Engine::UIVertex>& stream) const {
    // Glyphs run top-left, top-right, bottom-right, bottom-right, bottom-left, top-left: the top is 0, 1 and 5, the
    // left 0, 4 and 5.
    ColorQuads(stream, gradientDirection == GradientDirectionEnum::Vertical ? 0b100011u : 0b110001u);
}

void UIGradient::ModifyLocalImage(std::vector<Engine::UIVertex>& stream) const {
    // Image quads run bottom-left, top-left, top-right, top-right, bottom-right, bottom-left: the top is 1, 2 and 3,
    // the left 0, 1 and 5.
    ColorQuads(stream, gradientDirection == GradientDirectionEnum::Vertical ? 0b001110u : 0b100011u);
}

void UIGradient::ColorQuads(std::vector<Engine::UIVertex>& stream, unsigned firstColorCorners) const {
    for (size_t i = 0; i < stream.size(); ++i) {
        // The stream must be whole quads of six, or the corners drift. Vertex 8 is corner 2, so
        // mask 0b001110 gives it Color1 and 0b100011 gives it Color2.
        const bool first = ((firstColorCorners >> (i % 6)) & 1u) != 0;
        stream[i].color = CalculateColor(stream[i].color, first ? vertex1 : vertex2);
    }
}

Engine::Color32 UIGradient::CalculateColor(Engine::Color32 incoming, const Engine::Color& target) const {
    const Engine::Color c{incoming.r / 255.0f, incoming.g / 255.0f, incoming.b / 255.0f, incoming.a / 255.0f};
    Engine::Color result = target;
    if (colorMode == ColorModeEnum::Additive) {
        result = {c.r + target.r, c.g + target.g, c.b + target.b, c.a + target.a};
    } else if (colorMode == ColorModeEnum::Multiply) {
        result = {c.r * target.r, c.g * target.g, c.b * target.b, c.a * target.a};
    }
    // Sums above 1 stop at 255 here: in Additive mode, an incoming 200 plus a target of 0.5 would
    // be about 327.
    Engine::Color32 out{Channel(result.r), Channel(result.g), Channel(result.b), Channel(result.a)};
    if (useGraphicAlpha) {
        // Keeps a faded graphic faded: in Override mode, an incoming alpha of 128 and a target
        // alpha of 0.5 give 128 * 128 / 255 = 64.
        out.a = static_cast<uint8_t>(static_cast<int>(incoming.a) * static_cast<int>(out.a) / 255);
    }
    return out;
}

}  // namespace Corvane
