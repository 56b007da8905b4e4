/*
 * Splits an overlay between two places: texture, colour mode and speed go into the key of a
 * material effect, while the mesh pass writes the matching coordinates into uv1. Changes to the
 * key fields therefore go through RefreshMaterial, and only a change of texture mode asks for a
 * new mesh. Enabling writes the key and disabling takes the texture out of it again.
 */
#include "ui/framework/effects/UIOverlayTexture.h"

#include <algorithm>

#include "engine/graphics/Texture2D.h"
#include "engine/ui/graphic/Graphic.h"
#include "ui/framework/effects/MeshEffectMath.h"

namespace Corvane {
void UIOverlayTexture::Describe(Engine::TypeBuilder<UIOverlayTexture>& type) {
    type.Named("Corvane.UIOverlayTexture").Base<UIMeshEffect>();
    type.Stored<&UIOverlayTexture::overlayTexture>("overlayTexture");
    type.Stored<&UIOverlayTexture::colorMode>("colorMode");
    type.Stored<&UIOverlayTexture::textureMode>("textureMode");
    type.Stored<&UIOverlayTexture::speed>("speed");
}

void UIOverlayTexture::SetOverlayTexture(const Engine::Ref<Engine::Texture2D>& value) {
    if (value.Get() != overlayTexture.Get()) {
        overlayTexture = value;
        RefreshMaterial();
    }
}

void UIOverlayTexture::SetColorMode(ColorModeEnum value) {
    if (value != colorMode) {
        colorMode = value;
        RefreshMaterial();
    }
}

void UIOverlayTexture::SetSpeed(float value) {
    if (value != speed) {
        speed = value;
        RefreshMaterial();
    }
}

// EditKey gets the cached reference itself, which OnDisable later uses to find the same material
// effect. The edit sets just these three fields, because other effects share the key.
void UIOverlayTexture::RefreshMaterial() {
    UIMaterialEffect::EditKey(materialEffect, *this, [&](UIEffectMaterialKey& key) {
        key.OverlayTexture = overlayTexture;
        key.OverlayColorMode = colorMode;
        key.OverlaySpeed = speed;
    });
}

void UIOverlayTexture::OnEnable() {
    UIMeshEffect::OnEnable();
    RefreshMaterial();
}

void UIOverlayTexture::OnDisable() {
    UIMeshEffect::OnDisable();
    // Without a material effect there is no key to take the texture out of.
    if (!materialEffect) {
        return;
    }
    // Only the texture goes: the other overlay fields, and what other effects wrote, stay in the key.
    UIEffectMaterialKey key = materialEffect->MaterialKey();
    key.OverlayTexture = nullptr;
    materialEffect->SetMaterialKey(key);
    materialEffect->MarkDirty();
}

bool UIOverlayTexture::Modify(std::vector<Engine::UIVertex>& stream) {
    if (textureMode == TextureModeEnum::Local) {
        // Every quad spans the whole square, whichever corner its stream starts at.
        static constexpr float kU[6] = {0, 1, 1, 1, 0, 0};
        // Read in pairs, the tables give a glyph (0,1), (1,1), (1,0), (1,0), (0,0), (0,1), which
        // puts the overlay upright. An image piece starts at its bottom-left, so that corner gets
        // (0,1) and the overlay lies a quarter turn round. The index i % 6 relies on six vertices
        // per quad.
        static constexpr float kV[6] = {1, 1, 0, 0, 0, 1};
        for (size_t i = 0; i < stream.size(); ++i) {
            stream[i].uv1 = {kU[i % 6], kV[i % 6], 0.0f, 0.0f};
        }
        return true;
    }
    const Engine::Graphic* graphic = GetGraphic();
    // The full rectangle needs a graphic; without one the area falls back to what the vertices
    // cover.
    const Engine::Rect area = textureMode == TextureModeEnum::GlobalFullRect && graphic
                                  ? graphic->GetRectTransform().GetRect()
                                  : MeshEffectMath::Bounds(stream);
    const Engine::Vector2 low{area.x, area.y};
    const Engine::Vector2 high{area.x + area.width, area.y + area.height};
    const Engine::Vector2 size = high - low;
    for (Engine::UIVertex& vertex : stream) {
        // For an area from x = -100 to 100, a vertex at x = 0 is 100 of 200 along, halfway across
        // the overlay. The second coordinate is measured down from the top edge and turned over,
        // so it is 1 at the top.
        vertex.uv1 = {MeshEffectMath::Fraction(vertex.position.x - low.x, size.x),
                      1.0f - MeshEffectMath::Fraction(high.y - vertex.position.y, size.y), 0.0f, 0.0f};
    }
    return true;
}

}  // namespace Corvane
