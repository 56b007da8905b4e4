#pragma once

#include "engine/base/Curve.h"
#include "ui/framework/effects/UIMeshEffect.h"

namespace Corvane {

/// Bends a text along a curve: each vertex rises by the curve's value at its place across the text, so glyphs tilt
/// with the curve.
class UICurvedText final : public UIMeshEffect {
public:
    static void Describe(Engine::TypeBuilder<UICurvedText>& type);

    /// The span across which the curve runs from 0 to 1: the vertices' extent, or the rectangle's.
    enum class CurveModeEnum : int32_t { TextArea = 0, FullRect = 1 };

    CurveModeEnum CurveMode() const { return curveMode; }
    void SetCurveMode(CurveModeEnum value) { Change(curveMode, value); }
    /// Canvas units of rise for a curve value of 1.
    float Strength() const { return strength; }
    void SetStrength(float value) { Change(strength, value); }
    /// How many times the curve runs across the span.
    float Frequency() const { return frequency; }
    void SetFrequency(float value) { Change(frequency, value); }
    /// Where along the curve the span starts, in spans.
    float Phase() const { return phase; }
    void SetPhase(float value) { Change(phase, value); }

private:
    bool Modify(std::vector<Engine::UIVertex>& stream) override;

    CurveModeEnum curveMode = CurveModeEnum::TextArea;
    /// An arch, 2t(1 - t): 0 at both ends, 0.5 in the middle.
    Engine::Curve curve{{{0.0f, 0.0f, 0.0f, 2.0f}, {1.0f, 0.0f, -2.0f, 0.0f}}};
    float strength = 1.0f;
    float frequency = 1.0f;
    float phase = 0.0f;
};

}  // namespace Corvane
