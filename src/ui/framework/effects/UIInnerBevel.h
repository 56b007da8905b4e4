#pragma once

#include "engine/base/Color.h"
#include "ui/framework/effects/UIMaterialEffect.h"
#include "ui/framework/effects/UIMeshEffect.h"

namespace Corvane {

/// A highlight and a shadow along the inner edges of the glyphs or the image, drawn by the shared effect material:
/// owns the bevel fields of the key, and gives every quad the directions of its texture axes (in the tangent) that
/// the shader offsets its samples along.
class UIInnerBevel final : public UIMeshEffect {
public:
    static void Describe(Engine::TypeBuilder<UIInnerBevel>& type);

    const Engine::Color& HighlightColor() const { return highlightColor; }
    void SetHighlightColor(const Engine::Color& value);
    ColorModeEnum HighlightColorMode() const { return highlightColorMode; }
    void SetHighlightColorMode(ColorModeEnum value);
    const Engine::Color& ShadowColor() const { return shadowColor; }
    void SetShadowColor(const Engine::Color& value);
    ColorModeEnum ShadowColorMode() const { return shadowColorMode; }
    void SetShadowColorMode(ColorModeEnum value);
    /// Towards the light and how deep, in five-hundredths of a texel.
    const Engine::Vector2& BevelDirectionAndDepth() const { return bevelDirectionAndDepth; }
    void SetBevelDirectionAndDepth(const Engine::Vector2& value);

    /// Writes the bevel fields, and whether it is enabled, into the key of the material effect beside it.
    void RefreshMaterial();

private:
    void OnCreate() override { RefreshMaterial(); }
    void OnEnable() override;
    void OnDisable() override;
    /// Whole groups of six only; a partial quad at the end is left as it is.
    bool Modify(std::vector<Engine::UIVertex>& stream) override;

    Engine::Color highlightColor{1.0f, 1.0f, 1.0f, 1.0f};
    ColorModeEnum highlightColorMode = ColorModeEnum::Blend;
    Engine::Color shadowColor{0.0f, 0.0f, 0.0f, 1.0f};
    ColorModeEnum shadowColorMode = ColorModeEnum::Blend;
    Engine::Vector2 bevelDirectionAndDepth{1.0f, 1.0f};
    Engine::Ref<UIMaterialEffect> materialEffect;
};

}  // namespace Corvane
