#pragma once

#include <vector>

#include "engine/base/Color.h"

namespace Engine {

struct Keyframe {
    bool operator==(const Keyframe&) const = default;

    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;  ///< Slopes; an infinite one makes its segment a step.
    float outTangent = 0.0f;
    int tangentMode = 0;  ///< How an editor keeps the slopes when the key moves; evaluation ignores it.
};

/// A value over time: Hermite segments between keys, constant beyond the ends.
class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys);

    static Curve Constant(float value);
    static Curve Linear(float startTime, float startValue, float endTime, float endValue);
    static Curve EaseInOut(float startTime, float startValue, float endTime, float endValue);

    /// 0 for a curve without keys.
    float Evaluate(float time) const;

    /// Sorted by time.
    const std::vector<Keyframe>& Keys() const { return keys; }
    bool operator==(const Curve&) const = default;

    /// How the curve goes on before its first key and after its last, kept for those who store it; Evaluate holds
    /// the end values.
    int PreWrapMode() const { return preWrapMode; }
    void SetPreWrapMode(int mode) { preWrapMode = mode; }
    int PostWrapMode() const { return postWrapMode; }
    void SetPostWrapMode(int mode) { postWrapMode = mode; }

private:
    std::vector<Keyframe> keys;
    int preWrapMode = 0;
    int postWrapMode = 0;
};

/// A colour over a position from 0 to 1, with separate keys for colour and alpha. Without keys it is opaque white.
class Gradient {
public:
    struct ColorKey {
        float time = 0.0f;
        Color color = kWhite;
    };

    struct AlphaKey {
        float time = 0.0f;
        float alpha = 1.0f;
    };

    void SetKeys(std::vector<ColorKey> newColorKeys, std::vector<AlphaKey> newAlphaKeys);
    Color Evaluate(float time) const;

    const std::vector<ColorKey>& ColorKeys() const { return colorKeys; }
    const std::vector<AlphaKey>& AlphaKeys() const { return alphaKeys; }

private:
    std::vector<ColorKey> colorKeys;
    std::vector<AlphaKey> alphaKeys;
};

}  // namespace Engine
