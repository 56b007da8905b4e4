#pragma once

#include <cstdint>

#include "engine/base/Math.h"

namespace Engine {

/// A small, fast generator (SplitMix64) whose sequence depends on the seed alone, on every platform.
class Random {
public:
    explicit Random(uint64_t seed = 0) : state(seed) {}

    /// The runtime's generator: seeded afresh on each run, but always alike when frames have a fixed step.
    static Random& Shared();

    uint64_t Next();

    /// In [0, 1).
    float Value();

    /// In [min, max); `min` when the range is empty.
    int32_t Range(int32_t min, int32_t max);
    float Range(float min, float max);

    Vector2 InsideUnitCircle();
    Vector3 InsideUnitSphere();
    Vector3 OnUnitSphere();

private:
    uint64_t state;
};

}  // namespace Engine
