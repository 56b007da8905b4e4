#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/object/Object.h"

namespace Game {

/// Short MD5 hashes: the first four bytes of the digest as a little-endian number.
class MD5 {
public:
    static void Describe(Engine::TypeBuilder<MD5>& type);

    /// Of the text's UTF-8 bytes.
    static uint32_t GetMD5FromString(std::string_view data);

    /// Reads the file without writing to it. A failure throws "GetMD5FromFile fail:" and the cause.
    static uint32_t GetMD5FromFile(std::string_view filePath);
};

/// Whole MD5 digests as text.
class MD52 {
public:
    static void Describe(Engine::TypeBuilder<MD52>& type);

    /// 32 lower-case hexadecimal digits.
    static std::string GetMD5(std::string_view data);
};

}  // namespace Game
