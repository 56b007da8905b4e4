#pragma once

#include <cstdint>
#include <vector>

namespace Game {

struct WexUnsafeUtility {
    /// The address of the first byte, or null for an empty array.
    static const uint8_t* Ptr(const std::vector<uint8_t>& bytes) { return bytes.empty() ? nullptr : bytes.data(); }
};

}  // namespace Game
