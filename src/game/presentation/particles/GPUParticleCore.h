#pragma once

#include <array>

namespace SrpEngine::Particle {

/// The one sequence of random numbers that every emitter shape draws from: a fixed table of uniform values in (0, 1),
/// read in turn from a class-wide index. Main thread only.
class GPUParticleCore {
public:
    static constexpr int kRandomNumberCount = 512;
    static const std::array<float, kRandomNumberCount> randomNumber;
    static inline int randomNumberIndex = 0;

    /// Advances the index and gives the entry it lands on: entry 1 first, entry 0 after entry 511.
    static float GetRandomNumb();
};

}  // namespace SrpEngine::Particle
