/*
 * Bevels a graphic by growing its triangle stream to six times its length: five shifted, tinted
 * runs, then the mesh itself. The setters store a value and ask for a rebuild, which reaches
 * Modify through the base class. The passes work on one vector in turn, so their order is also the
 * drawing order.
 */
#include "ui/framework/effects/UIOuterBevel.h"

#include "core/helpers/ObjectHelpers.h"
#include "ui/framework/effects/MeshEffectMath.h"
#include "ui/framework/effects/ShiftedCopies.h"
#include "ui/framework/effects/UIMaterialEffect.h"

namespace Corvane {

void UIOuterBevel::Describe(Engine::TypeBuilder<UIOuterBevel>& type) {
    type.Named("Corvane.UIOuterBevel").Base<UIMeshEffect>();
    type.Stored<&UIOuterBevel::highlightColor>("highlightColor");
    type.Stored<&UIOuterBevel::shadowColor>("shadowColor");
    type.Stored<&UIOuterBevel::bevelDirectionAndDepth>("bevelDirectionAndDepth");
    type.Stored<&UIOuterBevel::useGraphicAlpha>("useGraphicAlpha");
}

void UIOuterBevel::SetHighlightColor(const Engine::Color& value) {
    if (MeshEffectMath::Differ(value, highlightColor)) {
        highlightColor = value;
        Refresh();
    }
}

void UIOuterBevel::SetShadowColor(const Engine::Color& value) {
    if (MeshEffectMath::Differ(value, shadowColor)) {
        shadowColor = value;
        Refresh();
    }
}

void UIOuterBevel::SetBevelDirectionAndDepth(const Engine::Vector2& value) {
    if (MeshEffectMath::Differ(value, bevelDirectionAndDepth)) {
        bevelDirectionAndDepth = value;
        Refresh();
    }
}

bool UIOuterBevel::Modify(std::vector<Engine::UIVertex>& stream) {
    struct Pass {
        bool highlight;
        Engine::Vector2 offset;
    };
    const Engine::Vector2 d = bevelDirectionAndDepth;
    // With a depth of (1, 1) the shadows move by (0.75, -0.75), (1, 0.5) and (-0.5, -1), the
    // highlights by (-1, 0.5) and (-0.5, 1). Highlights come last, so they cover the shadows where
    // both overlap.
    const Pass passes[] = {{false, {0.75f * d.x, -0.75f * d.y}},
                           {false, {d.x, 0.5f * d.y}},
                           {false, {-0.5f * d.x, -d.y}},
                           {true, {-d.x, 0.5f * d.y}},
                           {true, {-0.5f * d.x, d.y}}};
    const Engine::Color32 shadow = Engine::Color32::From(shadowColor);
    const Engine::Color32 highlight = Engine::Color32::From(highlightColor);
    const size_t count = stream.size();
    stream.reserve(count * 6);
    size_t start = 0;
    for (const Pass& pass : passes) {
        // Each pass tints and shifts the run at start and leaves the plain mesh behind it for the
        // next pass. With 6 vertices the runs begin at 0, 6, 12, 18 and 24, and the plain mesh
        // ends at 30 to 35.
        ShiftedCopies::ApplyShadowZeroAlloc(
            stream, start, start + count, pass.highlight ? highlight : shadow, useGraphicAlpha,
            [&](Engine::Vector3 at) {
                return Engine::Vector3{at.x + pass.offset.x, at.y + pass.offset.y, at.z};
            });
        start += count;
    }
    // The bound of count * 5 ends where the plain mesh begins, so that mesh keeps its effect
    // coordinates.
    if (ComponentExtensions::HasComponent(*this, Engine::TypeOf<UIMaterialEffect>())) {
        ShiftedCopies::ClearEffectCoordinates(stream, count * 5);
    }
    return true;
}

}  // namespace Corvane
