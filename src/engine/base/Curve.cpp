/*
 * Evaluates keyed curves and colour gradients. Both sort their keys on entry, and evaluation
 * relies on that order to find the segment around a time by binary search. A gradient does this
 * separately for colour and alpha.
 */
#include "engine/base/Curve.h"

#include <algorithm>

namespace Engine {
namespace {

template <class Key>
std::vector<Key> SortedByTime(std::vector<Key> keys) {
    // A NaN time would break the ordering that the sort and the search need.
    std::erase_if(keys, [](const Key& key) { return !std::isfinite(key.time); });
    // Keys at the same time keep their given order, which makes a jump: at exactly that time the
    // last of them applies.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    return keys;
}

// Refers into the key vector, so it must not outlive it.
template <class Key>
struct Segment {
    const Key& from;
    const Key& to;
    float t;
};

/// The keys around `time`; beyond an end, that end's key twice. There must be a key.
template <class Key>
Segment<Key> SegmentAt(const std::vector<Key>& keys, float time) {
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float wanted, const Key& key) { return wanted < key.time; });
    const Key& from = next == keys.begin() ? *next : next[-1];
    const Key& to = next == keys.end() ? from : *next;
    return {from, to, InverseLerp(from.time, to.time, time)};
}

}  // namespace

Curve::Curve(std::vector<Keyframe> keys) : keys(SortedByTime(std::move(keys))) {}

Curve Curve::Constant(float value) {
    return Curve({{0.0f, value}});
}

Curve Curve::Linear(float startTime, float startValue, float endTime, float endValue) {
    // Two keys at one time would divide by zero.
    const float slope = startTime == endTime ? 0.0f : (endValue - startValue) / (endTime - startTime);
    return Curve({{startTime, startValue, slope, slope}, {endTime, endValue, slope, slope}});
}

Curve Curve::EaseInOut(float startTime, float startValue, float endTime, float endValue) {
    // The slopes stay 0, so the curve leaves and arrives flat.
    return Curve({{startTime, startValue}, {endTime, endValue}});
}

float Curve::Evaluate(float time) const {
    if (keys.empty()) {
        return 0.0f;
    }
    const auto [from, to, t] = SegmentAt(keys, time);
    if (!std::isfinite(from.outTangent) || !std::isfinite(to.inTangent)) {
        return from.value;
    }
    const float span = to.time - from.time;
    const float rest = 1.0f - t;
    // Blends the values smoothly, then adds the slopes scaled by the segment's length. From 0 to 1
    // over one second with both slopes 1, t = 0.25 gives 0.15625 + 0.09375 = 0.25, a straight
    // line.
    return LerpUnclamped(from.value, to.value, t * t * (3.0f - 2.0f * t)) +
           span * t * rest * (rest * from.outTangent - t * to.inTangent);
}

void Gradient::SetKeys(std::vector<ColorKey> newColorKeys, std::vector<AlphaKey> newAlphaKeys) {
    colorKeys = SortedByTime(std::move(newColorKeys));
    alphaKeys = SortedByTime(std::move(newAlphaKeys));
}

Color Gradient::Evaluate(float time) const {
    Color color = kWhite;
    if (!colorKeys.empty()) {
        const auto [from, to, t] = SegmentAt(colorKeys, time);
        // A colour key's own alpha is ignored; alpha comes from the alpha keys alone.
        color = Lerp(from.color, to.color, t).WithAlpha(1.0f);
    }
    if (!alphaKeys.empty()) {
        const auto [from, to, t] = SegmentAt(alphaKeys, time);
        color.a = Lerp(from.alpha, to.alpha, t);
    }
    return color;
}

}  // namespace Engine
