#pragma once

#include "ui/framework/effects/UIMaterialEffect.h"
#include "ui/framework/effects/UIMeshEffect.h"

namespace Corvane {

/// Lays a texture over its graphic, still or scrolling: owns the overlay fields of the effect key, and gives the
/// vertices the overlay coordinates (second texture channel) that the material reads.
class UIOverlayTexture final : public UIMeshEffect {
public:
    static void Describe(Engine::TypeBuilder<UIOverlayTexture>& type);

    /// Where the overlay square lies: on every quad, over the area the vertices cover, or over the rectangle.
    enum class TextureModeEnum : int32_t { Local = 0, GlobalTextArea = 1, GlobalFullRect = 2 };

    const Engine::Ref<Engine::Texture2D>& OverlayTexture() const { return overlayTexture; }
    void SetOverlayTexture(const Engine::Ref<Engine::Texture2D>& value);
    ColorModeEnum ColorMode() const { return colorMode; }
    void SetColorMode(ColorModeEnum value);
    TextureModeEnum TextureMode() const { return textureMode; }
    void SetTextureMode(TextureModeEnum value) { Change(textureMode, value); }
    /// Texture widths per second that the overlay scrolls; 0 for a still one.
    float Speed() const { return speed; }
    void SetSpeed(float value);

    /// Writes the overlay fields into the key of the material effect beside it, adding one when there is none.
    void RefreshMaterial();

private:
    void OnEnable() override;
    void OnDisable() override;
    bool Modify(std::vector<Engine::UIVertex>& stream) override;

    Engine::Ref<Engine::Texture2D> overlayTexture;
    ColorModeEnum colorMode = ColorModeEnum::Blend;
    TextureModeEnum textureMode = TextureModeEnum::Local;
    float speed = 0.0f;
    Engine::Ref<UIMaterialEffect> materialEffect;
};

}  // namespace Corvane
