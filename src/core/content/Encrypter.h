#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "engine/base/Files.h"

namespace Corvane {

/// Scrambles whole files behind a four-byte mark, and reads back files that may or may not be scrambled. The key is
/// the setting "encrypter.key"; files scrambled with one key must be read with the same key.
class Encrypter {
public:
    static constexpr std::array<uint8_t, 4> EncryptedHeader{0x4A, 0xDF, 0x92, 0xEC};
    static constexpr int EncrytedHeaderLength = static_cast<int>(EncryptedHeader.size());

    /// The key text; byte i of the data is XORed with character i mod its length.
    static std::string DefaultKey();

    /// Scrambles `buffer` in place, and gives the mark followed by the scrambled bytes.
    static Engine::Bytes Encrypt(std::span<uint8_t> buffer);

    /// Replaces the target, making its folder when missing. Failures throw.
    static void EncryptFile(const Engine::Path& path, const Engine::Path& targetPath);

    static bool IsEncryptedHeader(Engine::ByteView fileBytes);

    /// The plain bytes of a marked buffer longer than the mark, or a copy of any other buffer.
    static Engine::Bytes Decrypt(Engine::ByteView buffer);
};

}  // namespace Corvane
