/*
 * Puts four shifted copies of a graphic's vertices, in one colour, ahead of them in the stream, so
 * that they draw underneath and look like depth. Modify picks the source with SourceStart, copies
 * it into the reused layers buffer, lets Extrude build the copies there and inserts them. With a
 * perspective strength, MeasureSource must run before Extrude, which reads the extent it stored.
 */
#include "ui/framework/effects/UIDepthEffect.h"

#include <algorithm>

#include "core/helpers/ObjectHelpers.h"
#include "engine/ui/text/TextGraphic.h"
#include "ui/framework/effects/MeshEffectMath.h"
#include "ui/framework/effects/ShiftedCopies.h"
#include "ui/framework/effects/UIMaterialEffect.h"

namespace Corvane {
void UIDepthEffect::Describe(Engine::TypeBuilder<UIDepthEffect>& type) {
    type.Named("Corvane.UIDepthEffect").Base<UIMeshEffect>();
    type.Stored<&UIDepthEffect::effectColor>("effectColor");
    type.Stored<&UIDepthEffect::directionAndDepth>("directionAndDepth");
    type.Stored<&UIDepthEffect::depthPerspectiveStrength>("depthPerspectiveStrength");
    type.Stored<&UIDepthEffect::onlyInitialCharactersGenerateDepth>("onlyInitialCharactersGenerateDepth");
    type.Stored<&UIDepthEffect::useGraphicAlpha>("useGraphicAlpha");
}

// Compares with the stored colour, so a change smaller than about 0.00001 is dropped, while a slow
// drift gets through once it has added up.
void UIDepthEffect::SetEffectColor(const Engine::Color& value) {
    if (MeshEffectMath::Differ(value, effectColor)) {
        effectColor = value;
        Refresh();
    }
}

void UIDepthEffect::SetDirectionAndDepth(const Engine::Vector2& value) {
    if (MeshEffectMath::Differ(value, directionAndDepth)) {
        directionAndDepth = value;
        Refresh();
    }
}

void UIDepthEffect::SetDepthPerspectiveStrength(const Engine::Vector2& value) {
    if (MeshEffectMath::Differ(value, depthPerspectiveStrength)) {
        depthPerspectiveStrength = value;
        Refresh();
    }
}

size_t UIDepthEffect::SourceStart(const std::vector<Engine::UIVertex>& stream) const {
    if (!onlyInitialCharactersGenerateDepth) {
        return 0;
    }
    const auto* text = dynamic_cast<const Engine::TextGraphic*>(GetGraphic());
    if (!text) {
        return 0;
    }
    // A stream shorter than the glyphs it should hold is all glyphs.
    const size_t glyphs = static_cast<size_t>(text->CachedTextGenerator().CharacterCountVisible()) * 6;
    // With 10 visible characters and 100 vertices the source starts at 40; with only 30 vertices
    // it starts at 0 instead of wrapping below zero.
    return stream.size() - std::min(glyphs, stream.size());
}

bool UIDepthEffect::Modify(std::vector<Engine::UIVertex>& stream) {
    const size_t start = SourceStart(stream);
    const size_t count = stream.size() - start;
    // A text with no visible characters ends here; MeasureSource reads the first vertex and so
    // needs one.
    if (count == 0) {
        return false;
    }
    layers.assign(stream.begin() + static_cast<std::ptrdiff_t>(start), stream.end());
    if (depthPerspectiveStrength.x != 0.0f || depthPerspectiveStrength.y != 0.0f) {
        MeasureSource(layers);
    }
    // Leaves five blocks of count vertices: the four layers and, last, the untouched source, which
    // the stream still holds and the resize cuts off.
    Extrude(layers);
    // The four layers, then everything the graphic had (for the whole stream, that is the source itself).
    layers.resize(count * 4);
    if (ComponentExtensions::HasComponent(*this, Engine::TypeOf<UIMaterialEffect>())) {
        ShiftedCopies::ClearEffectCoordinates(layers, layers.size());
    }
    // The glyphs stay the last vertices, so counting back from the end still finds them.
    stream.insert(stream.begin(), layers.begin(), layers.end());
    return true;
}

void UIDepthEffect::MeasureSource(const std::vector<Engine::UIVertex>& source) {
    Engine::Vector2 low{source.front().position};
    Engine::Vector2 high = low;
    for (const Engine::UIVertex& vertex : source) {
        low = glm::min(low, Engine::Vector2(vertex.position));
        high = glm::max(high, Engine::Vector2(vertex.position));
    }
    topLeftPos = {low.x, high.y};
    bottomRightPos = {high.x, low.y};
    overallTextSize = high - low;
}

void UIDepthEffect::Extrude(std::vector<Engine::UIVertex>& source) const {
    const size_t count = source.size();
    source.reserve(count * 5);
    const Engine::Color32 color = Engine::Color32::From(effectColor);
    const Engine::Vector2 strength = depthPerspectiveStrength;
    for (int layer = 0; layer < 4; ++layer) {
        // Each pass shifts the plain source that the pass before appended, so f counts from the
        // original place and the shifts don't add up.
        const float f = 0.25f * static_cast<float>(layer + 1);
        ShiftedCopies::ApplyShadowZeroAlloc(
            source, count * layer, count * (layer + 1), color, useGraphicAlpha, [&](Engine::Vector3 at) {
                at.x += directionAndDepth.x * f;
                at.y += directionAndDepth.y * f;
                if (strength.x != 0.0f) {
                    // A positive strength draws the copy in towards the middle: with 20, a width
                    // of 100 and no sideways shift, the deepest layer's left edge moves 10 right
                    // and its right edge 10 left.
                    at.x -= strength.x * f * (MeshEffectMath::Fraction(at.x - topLeftPos.x, overallTextSize.x) - 0.5f);
                }
                if (strength.y != 0.0f) {
                    at.y += strength.y * f * (MeshEffectMath::Fraction(topLeftPos.y - at.y, overallTextSize.y) - 0.5f);
                }
                return at;
            });
    }
}

}  // namespace Corvane
