#pragma once

#include "engine/base/Color.h"
#include "ui/framework/effects/UIMeshEffect.h"

namespace Corvane {

/// Extrudes a text or image: four copies of the glyphs in the effect colour, a quarter, half, three quarters and all
/// of the way along `DirectionAndDepth`, drawn under it. A perspective strength spreads the deeper copies away from
/// the middle of the text.
class UIDepthEffect final : public UIMeshEffect {
public:
    static void Describe(Engine::TypeBuilder<UIDepthEffect>& type);

    const Engine::Color& EffectColor() const { return effectColor; }
    void SetEffectColor(const Engine::Color& value);
    /// The offset of the deepest layer, in canvas units.
    const Engine::Vector2& DirectionAndDepth() const { return directionAndDepth; }
    void SetDirectionAndDepth(const Engine::Vector2& value);
    const Engine::Vector2& DepthPerspectiveStrength() const { return depthPerspectiveStrength; }
    void SetDepthPerspectiveStrength(const Engine::Vector2& value);
    /// Extrudes only the last vertices of the stream, six for each visible character of the text, so that what
    /// earlier effects put in front of the glyphs (shadows) gets no depth.
    bool OnlyInitialCharactersGenerateDepth() const { return onlyInitialCharactersGenerateDepth; }
    void SetOnlyInitialCharactersGenerateDepth(bool value) { Change(onlyInitialCharactersGenerateDepth, value); }
    bool UseGraphicAlpha() const { return useGraphicAlpha; }
    void SetUseGraphicAlpha(bool value) { Change(useGraphicAlpha, value); }

private:
    bool Modify(std::vector<Engine::UIVertex>& stream) override;
    /// The vertices that get depth: the glyphs at the end of the stream, or all of it.
    size_t SourceStart(const std::vector<Engine::UIVertex>& stream) const;
    void MeasureSource(const std::vector<Engine::UIVertex>& source);
    void Extrude(std::vector<Engine::UIVertex>& source) const;

    Engine::Color effectColor{0.0f, 0.0f, 0.0f, 1.0f};
    Engine::Vector2 directionAndDepth{-1.0f, 1.0f};
    Engine::Vector2 depthPerspectiveStrength{0.0f, 0.0f};
    bool onlyInitialCharactersGenerateDepth = true;
    bool useGraphicAlpha = true;

    // The source's extent, measured only while there is a perspective strength.
    Engine::Vector2 topLeftPos{0.0f, 0.0f};
    Engine::Vector2 bottomRightPos{0.0f, 0.0f};
    Engine::Vector2 overallTextSize{0.0f, 0.0f};
    std::vector<Engine::UIVertex> layers;  ///< Kept between rebuilds, so that a warm one allocates nothing.
};

}  // namespace Corvane
