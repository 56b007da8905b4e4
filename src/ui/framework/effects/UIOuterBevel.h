#pragma once

#include "engine/base/Color.h"
#include "ui/framework/effects/UIMeshEffect.h"

namespace Corvane {

/// A raised edge around a text or image: three shadow-coloured and two highlight-coloured copies of the mesh, moved
/// around it and drawn under it.
class UIOuterBevel final : public UIMeshEffect {
public:
    static void Describe(Engine::TypeBuilder<UIOuterBevel>& type);

    const Engine::Color& HighlightColor() const { return highlightColor; }
    void SetHighlightColor(const Engine::Color& value);
    const Engine::Color& ShadowColor() const { return shadowColor; }
    void SetShadowColor(const Engine::Color& value);
    /// How far the copies reach along x and y, in canvas units.
    const Engine::Vector2& BevelDirectionAndDepth() const { return bevelDirectionAndDepth; }
    void SetBevelDirectionAndDepth(const Engine::Vector2& value);
    bool UseGraphicAlpha() const { return useGraphicAlpha; }
    void SetUseGraphicAlpha(bool value) { Change(useGraphicAlpha, value); }

private:
    bool Modify(std::vector<Engine::UIVertex>& stream) override;

    Engine::Color highlightColor{1.0f, 1.0f, 1.0f, 1.0f};
    Engine::Color shadowColor{0.0f, 0.0f, 0.0f, 1.0f};
    Engine::Vector2 bevelDirectionAndDepth{1.0f, 1.0f};
    bool useGraphicAlpha = true;
};

}  // namespace Corvane
