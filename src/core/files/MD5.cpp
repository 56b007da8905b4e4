/*
 * Offers MD5 hashes in two forms, a 32-bit number and the full digest text, and describes both
 * classes to the type system. The number keeps 4 of the digest's 16 bytes, so different inputs
 * collide far sooner than with the full text.
 */
#include "core/files/MD5.h"

#include "engine/base/Error.h"
#include "engine/base/Hash128.h"
#include "engine/object/TypeBuilder.h"

namespace Game {
namespace {

// Shifts fix the byte order on every machine: bytes 01 02 03 04 give 0x04030201. The casts come
// first because a byte would otherwise be shifted as a signed int.
uint32_t FirstWord(const Engine::Hash128& hash) {
    return static_cast<uint32_t>(hash.bytes[0]) | static_cast<uint32_t>(hash.bytes[1]) << 8 |
           static_cast<uint32_t>(hash.bytes[2]) << 16 | static_cast<uint32_t>(hash.bytes[3]) << 24;
}

}  // namespace

void MD5::Describe(Engine::TypeBuilder<MD5>& type) {
    type.Named("MD5");
    type.Static<&MD5::GetMD5FromString>("GetMD5FromString");
    type.Static<&MD5::GetMD5FromFile>("GetMD5FromFile");
}

uint32_t MD5::GetMD5FromString(std::string_view data) {
    return FirstWord(Engine::Hash128::Md5(Engine::AsBytes(data)));
}

uint32_t MD5::GetMD5FromFile(std::string_view filePath) {
    try {
        if (!std::filesystem::is_regular_file(Engine::Path(filePath))) {
            // Thrown inside the try, so this message gets the same prefix as a read failure.
            Engine::Throw("\"{}\" is no file", filePath);
        }
        return FirstWord(Engine::Hash128::Md5OfFile(Engine::Path(filePath)));
    } catch (const std::exception& exception) {
        Engine::Throw("GetMD5FromFile fail:{}", exception.what());
    }
}

void MD52::Describe(Engine::TypeBuilder<MD52>& type) {
    type.Named("MD52");
    type.Static<&MD52::GetMD5>("GetMD5");
}

std::string MD52::GetMD5(std::string_view data) {
    return Engine::Hash128::Md5(Engine::AsBytes(data)).ToString();
}

}  // namespace Game
