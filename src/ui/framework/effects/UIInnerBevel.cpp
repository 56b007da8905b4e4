/*
 * Feeds one shader effect from two sides. Each setter, and the enable and disable callbacks, lead
 * to RefreshMaterial, which copies the full bevel state into the key shared with the other
 * material effects on the object. Modify runs separately, when the mesh is built, and stores
 * texture directions in the vertices. Setters compare first, so an unchanged value causes no
 * material rebuild.
 */
#include "ui/framework/effects/UIInnerBevel.h"

#include "ui/framework/effects/MeshEffectMath.h"

namespace Corvane {

void UIInnerBevel::Describe(Engine::TypeBuilder<UIInnerBevel>& type) {
    type.Named("Corvane.UIInnerBevel").Base<UIMeshEffect>();
    type.Stored<&UIInnerBevel::highlightColor>("highlightColor");
    type.Stored<&UIInnerBevel::highlightColorMode>("highlightColorMode");
    type.Stored<&UIInnerBevel::shadowColor>("shadowColor");
    type.Stored<&UIInnerBevel::shadowColorMode>("shadowColorMode");
    type.Stored<&UIInnerBevel::bevelDirectionAndDepth>("bevelDirectionAndDepth");
}

void UIInnerBevel::SetHighlightColor(const Engine::Color& value) {
    if (MeshEffectMath::Differ(value, highlightColor)) {
        highlightColor = value;
        RefreshMaterial();
    }
}

void UIInnerBevel::SetHighlightColorMode(ColorModeEnum value) {
    if (value != highlightColorMode) {
        highlightColorMode = value;
        RefreshMaterial();
    }
}

void UIInnerBevel::SetShadowColor(const Engine::Color& value) {
    if (MeshEffectMath::Differ(value, shadowColor)) {
        shadowColor = value;
        RefreshMaterial();
    }
}

void UIInnerBevel::SetShadowColorMode(ColorModeEnum value) {
    if (value != shadowColorMode) {
        shadowColorMode = value;
        RefreshMaterial();
    }
}

void UIInnerBevel::SetBevelDirectionAndDepth(const Engine::Vector2& value) {
    if (MeshEffectMath::Differ(value, bevelDirectionAndDepth)) {
        bevelDirectionAndDepth = value;
        RefreshMaterial();
    }
}

void UIInnerBevel::RefreshMaterial() {
    // The lambda edits a copy of the current key, so fields that belong to other effects keep
    // their values.
    UIMaterialEffect::EditKey(materialEffect, *this, [&](UIEffectMaterialKey& key) {
        key.EnableInnerBevel = Enabled();
        key.HighlightColor = highlightColor;
        key.HighlightColorMode = highlightColorMode;
        key.ShadowColor = shadowColor;
        key.ShadowColorMode = shadowColorMode;
        // The default of (1, 1) becomes an offset of (0.002, 0.002).
        key.HighlightOffset = bevelDirectionAndDepth / 500.0f;
    });
}

void UIInnerBevel::OnEnable() {
    UIMeshEffect::OnEnable();
    RefreshMaterial();
}

void UIInnerBevel::OnDisable() {
    UIMeshEffect::OnDisable();
    RefreshMaterial();
}

bool UIInnerBevel::Modify(std::vector<Engine::UIVertex>& stream) {
    for (size_t i = 0; i + 6 <= stream.size(); i += 6) {
        // Both directions end at the second vertex, the corner between the two edges. With uv0 of
        // (0, 0), (0, 1) and (1, 1), the tangent of all six vertices is (0, 1, -1, 0).
        const Engine::Vector4 alongA = Engine::Normalized(stream[i + 1].uv0 - stream[i].uv0);
        const Engine::Vector4 alongB = Engine::Normalized(stream[i + 1].uv0 - stream[i + 2].uv0);
        const Engine::Vector4 tangent{alongA.x, alongA.y, alongB.x, alongB.y};
        for (size_t k = i; k < i + 6; ++k) {
            stream[k].tangent = tangent;
            // A uv1 of about zero counts as unset and becomes (1, 1, 0, 0); other values are kept.
            if (glm::dot(stream[k].uv1, stream[k].uv1) < MeshEffectMath::kTolerance) {
                stream[k].uv1 = {1.0f, 1.0f, 0.0f, 0.0f};
            }
        }
    }
    return true;
}

}  // namespace Corvane
