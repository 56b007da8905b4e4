#include "game/presentation/particles/GPUParticleCore.h"

#include <cstddef>
#include <cstdint>

namespace SrpEngine::Particle {
namespace {

// The table is made at compile time from a fixed seed, so every build and every shader that mirrors it sees the same
// numbers. Each entry is a 24-bit fraction plus half a step, so none is 0 or 1.
constexpr std::array<float, GPUParticleCore::kRandomNumberCount> MakeTable() {
    std::array<float, GPUParticleCore::kRandomNumberCount> table{};
    uint64_t state = 0x9E3779B97F4A7C15ull;
    for (float& entry : table) {
        state += 0x9E3779B97F4A7C15ull;
        uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        entry = (static_cast<float>(z >> 40) + 0.5f) / 16777216.0f;
    }
    return table;
}

}  // namespace

const std::array<float, GPUParticleCore::kRandomNumberCount> GPUParticleCore::randomNumber = MakeTable();

float GPUParticleCore::GetRandomNumb() {
    randomNumberIndex = (randomNumberIndex % kRandomNumberCount + 1) % kRandomNumberCount;
    if (randomNumberIndex < 0) {
        randomNumberIndex += kRandomNumberCount;
    }
    return randomNumber[static_cast<size_t>(randomNumberIndex)];
}

}  // namespace SrpEngine::Particle
