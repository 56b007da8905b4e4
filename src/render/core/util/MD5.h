#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Bytes.h"

namespace SrpEngine {

/// MD5 digests for the render engine's tools: the first four bytes as a little-endian number, or the whole digest.
class MD5 {
public:
    static uint32_t GetMD5FromByte(Engine::ByteView bytes);
    /// Of the text's UTF-8 bytes.
    static uint32_t GetMD5FromString(std::string_view text);
    /// A failure throws "GetMD5FromFile fail:" and the cause.
    static uint32_t GetMD5FromFile(std::string_view path);
    /// 32 upper-case hexadecimal digits. A failure throws "GetMD5XFromFile fail:" and the cause.
    static std::string GetMD5XFromFile(std::string_view path);
};

}  // namespace SrpEngine
