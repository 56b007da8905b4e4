#include "core/content/Encrypter.h"

#include <algorithm>
#include <limits>

#include "engine/base/Error.h"
#include "engine/device/Settings.h"

namespace Corvane {
namespace {

constexpr std::string_view kKeySetting = "encrypter.key";
constexpr std::string_view kShippedKey = "q7&Lm^x2=Rb9+Tc";

/// XOR with the key, counted from the first byte of `data`.
void Scramble(std::span<uint8_t> data, const std::string& key) {
    for (size_t i = 0; i < data.size(); ++i) {
        data[i] ^= static_cast<uint8_t>(key[i % key.size()]);
    }
}

}  // namespace

std::string Encrypter::DefaultKey() {
    std::string key = Engine::Settings::GetText(kKeySetting, kShippedKey);
    // An empty key would scramble nothing and divide by zero; it means the shipped one.
    return key.empty() ? std::string(kShippedKey) : key;
}

Engine::Bytes Encrypter::Encrypt(std::span<uint8_t> buffer) {
    Scramble(buffer, DefaultKey());
    Engine::Bytes result(EncryptedHeader.begin(), EncryptedHeader.end());
    result.insert(result.end(), buffer.begin(), buffer.end());
    return result;
}

void Encrypter::EncryptFile(const Engine::Path& path, const Engine::Path& targetPath) {
    Engine::Bytes plain = Engine::Files::ReadBytes(path);
    Engine::Files::WriteAtomically(targetPath, Encrypt(plain));
}

bool Encrypter::IsEncryptedHeader(Engine::ByteView fileBytes) {
    return fileBytes.size() >= EncryptedHeader.size() &&
           std::equal(EncryptedHeader.begin(), EncryptedHeader.end(), fileBytes.begin());
}

Engine::Bytes Encrypter::Decrypt(Engine::ByteView buffer) {
    // A buffer of the mark alone is the scrambled form of nothing, and stays as it is.
    if (buffer.size() <= EncryptedHeader.size() || !IsEncryptedHeader(buffer)) {
        return {buffer.begin(), buffer.end()};
    }
    const size_t payload = buffer.size() - EncryptedHeader.size();
    if (payload > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        Engine::Throw("File size error");
    }
    Engine::Bytes plain(buffer.begin() + EncrytedHeaderLength, buffer.end());
    Scramble(plain, DefaultKey());
    return plain;
}

}  // namespace Corvane
