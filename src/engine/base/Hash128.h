#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Files.h"

namespace Engine {

/// A content hash. All zero means none.
struct Hash128 {
    static Hash128 Md5(ByteView data);

    /// Reads the file in pieces; throws when it cannot be read.
    static Hash128 Md5OfFile(const Path& path);

    /// Reads 32 hexadecimal digits.
    static std::optional<Hash128> Parse(std::string_view digits);

    /// 32 lower-case hexadecimal digits.
    std::string ToString() const;

    /// The XOR of the four little-endian 32-bit words.
    int32_t HashCode() const;

    bool IsValid() const { return *this != Hash128(); }
    bool operator==(const Hash128&) const = default;

    std::array<uint8_t, 16> bytes{};
};

}  // namespace Engine
