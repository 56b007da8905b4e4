#pragma once

#include "engine/base/Color.h"
#include "ui/framework/effects/UIMeshEffect.h"

namespace Corvane {

enum class GradientModeEnum : int32_t { GlobalFullRect = 0, Local = 1, GlobalTextArea = 2 };
enum class GradientDirectionEnum : int32_t { Vertical = 0, Horizontal = 1 };

/// Colours the vertices of its graphic with a gradient from `Color1` (top or left) to `Color2`: over the graphic's
/// rectangle, over the area that its vertices cover, or within each quad.
class UIGradient final : public UIMeshEffect {
public:
    static void Describe(Engine::TypeBuilder<UIGradient>& type);

    enum class ColorModeEnum : int32_t { Override = 0, Additive = 1, Multiply = 2 };

    GradientModeEnum GradientMode() const { return gradientMode; }
    void SetGradientMode(GradientModeEnum value) { Change(gradientMode, value); }
    GradientDirectionEnum GradientDirection() const { return gradientDirection; }
    void SetGradientDirection(GradientDirectionEnum value) { Change(gradientDirection, value); }
    ColorModeEnum ColorMode() const { return colorMode; }
    void SetColorMode(ColorModeEnum value) { Change(colorMode, value); }
    const Engine::Color& Color1() const { return vertex1; }
    void SetColor1(const Engine::Color& value);
    const Engine::Color& Color2() const { return vertex2; }
    void SetColor2(const Engine::Color& value);
    bool UseGraphicAlpha() const { return useGraphicAlpha; }
    void SetUseGraphicAlpha(bool value) { Change(useGraphicAlpha, value); }

private:
    bool Modify(std::vector<Engine::UIVertex>& stream) override;
    void ModifyGlobal(std::vector<Engine::UIVertex>& stream) const;
    /// Every quad gets the whole gradient, each vertex one of the two colours by its corner.
    void ModifyLocal(std::vector<Engine::UIVertex>& stream) const;
    void ModifyLocalText(std::vector<Engine::UIVertex>& stream) const;
    void ModifyLocalImage(std::vector<Engine::UIVertex>& stream) const;
    /// Bit k of `firstColorCorners` set: the vertex at k of each group of six takes `Color1`, else `Color2`.
    void ColorQuads(std::vector<Engine::UIVertex>& stream, unsigned firstColorCorners) const;
    Engine::Color32 CalculateColor(Engine::Color32 incoming, const Engine::Color& target) const;

    GradientModeEnum gradientMode = GradientModeEnum::Local;
    GradientDirectionEnum gradientDirection = GradientDirectionEnum::Vertical;
    ColorModeEnum colorMode = ColorModeEnum::Override;
    Engine::Color vertex1{1.0f, 1.0f, 1.0f, 1.0f};
    Engine::Color vertex2{0.0f, 0.0f, 0.0f, 1.0f};
    bool useGraphicAlpha = true;
};

}  // namespace Corvane
