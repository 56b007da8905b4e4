/*
 * Hands the short digests to the game's MD5 class, so both classes give the same number for the
 * same input, and builds only the full hexadecimal digest itself, from the engine's 128-bit hash.
 */
#include "render/core/util/MD5.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "core/files/MD5.h"
#include "engine/base/Error.h"
#include "engine/base/Hash128.h"

namespace SrpEngine {

uint32_t MD5::GetMD5FromByte(Engine::ByteView bytes) {
    return Game::MD5::GetMD5FromString(Engine::AsText(bytes));
}

uint32_t MD5::GetMD5FromString(std::string_view text) {
    return Game::MD5::GetMD5FromString(text);
}

uint32_t MD5::GetMD5FromFile(std::string_view path) {
    return Game::MD5::GetMD5FromFile(path);
}

std::string MD5::GetMD5XFromFile(std::string_view path) {
    try {
        const std::filesystem::path file{std::string(path)};
        // Tested inside the try block, so a missing file or a directory is reported with the same
        // prefix as a failed read.
        if (!std::filesystem::is_regular_file(file)) {
            Engine::Throw("\"{}\" is no file", path);
        }
        std::string digits = Engine::Hash128::Md5OfFile(file).ToString();
        std::transform(digits.begin(), digits.end(), digits.begin(),
                       [](char digit) { return static_cast<char>(std::toupper(static_cast<unsigned char>(digit))); });
        return digits;
    } catch (const std::exception& exception) {
        Engine::Throw("GetMD5XFromFile fail:{}", exception.what());
    }
}

}  // namespace SrpEngine
