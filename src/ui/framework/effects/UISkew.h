#pragma once

#include "ui/framework/effects/UIMeshEffect.h"

namespace Corvane {

/// Pulls the four corners of its graphic by separate offsets; every vertex moves by the blend of the corner offsets
/// at its place.
class UISkew final : public UIMeshEffect {
public:
    static void Describe(Engine::TypeBuilder<UISkew>& type);

    /// The area whose corners move: the graphic's rectangle, or the area its vertices cover.
    enum class SkewMode : int32_t { FullRect = 0, TextArea = 1 };

    const Engine::Vector2& UpperLeftOffset() const { return upperLeftOffset; }
    void SetUpperLeftOffset(const Engine::Vector2& value) { ChangePair(upperLeftOffset, value); }
    const Engine::Vector2& UpperRightOffset() const { return upperRightOffset; }
    void SetUpperRightOffset(const Engine::Vector2& value) { ChangePair(upperRightOffset, value); }
    const Engine::Vector2& LowerLeftOffset() const { return lowerLeftOffset; }
    void SetLowerLeftOffset(const Engine::Vector2& value) { ChangePair(lowerLeftOffset, value); }
    const Engine::Vector2& LowerRightOffset() const { return lowerRightOffset; }
    void SetLowerRightOffset(const Engine::Vector2& value) { ChangePair(lowerRightOffset, value); }

private:
    bool Modify(std::vector<Engine::UIVertex>& stream) override;
    void ChangePair(Engine::Vector2& field, const Engine::Vector2& value);

    SkewMode skewMode = SkewMode::FullRect;
    Engine::Vector2 lowerLeftOffset{0.0f, 0.0f};
    Engine::Vector2 lowerRightOffset{0.0f, 0.0f};
    Engine::Vector2 upperLeftOffset{0.0f, 0.0f};
    Engine::Vector2 upperRightOffset{0.0f, 0.0f};
};

}  // namespace Corvane
