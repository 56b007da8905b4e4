#include "core/content/EncryptStream.h"

#include <cerrno>
#include <cstring>

#include "engine/base/Error.h"

namespace Game {
namespace {

const char* ModeText(EncryptStream::Mode mode) {
    switch (mode) {
        case EncryptStream::Mode::Open:
            return "rb";
        case EncryptStream::Mode::Create:
            return "w+b";
        case EncryptStream::Mode::OpenOrCreate:
            break;
    }
    return "r+b";
}

}  // namespace

EncryptStream::EncryptStream(Engine::Path path, Mode mode) : path(std::move(path)), file(nullptr, &std::fclose) {
    file.reset(std::fopen(this->path.c_str(), ModeText(mode)));
    if (!file && mode == Mode::OpenOrCreate && errno == ENOENT) {
        file.reset(std::fopen(this->path.c_str(), "w+b"));
    }
    if (!file) {
        Engine::Throw("Cannot open \"{}\": {}", this->path.string(), std::strerror(errno));
    }
}

void EncryptStream::SetEncryptKey(std::span<const uint8_t> key) {
    encryptKey.assign(key.begin(), key.end());
}

int EncryptStream::Read(std::span<uint8_t> array, int offset, int count) {
    CheckRange(array, offset, count);
    if (!file) {
        Engine::Throw("\"{}\" is closed", path.string());
    }
    const size_t read = std::fread(array.data() + offset, 1, static_cast<size_t>(count), file.get());
    if (read < static_cast<size_t>(count) && std::ferror(file.get())) {
        Engine::Throw("Cannot read \"{}\": {}", path.string(), std::strerror(errno));
    }
    Scramble(array);
    return static_cast<int>(read);
}

void EncryptStream::Write(std::span<uint8_t> array, int offset, int count) {
    CheckRange(array, offset, count);
    if (!file) {
        Engine::Throw("\"{}\" is closed", path.string());
    }
    Scramble(array);
    if (std::fwrite(array.data() + offset, 1, static_cast<size_t>(count), file.get()) != static_cast<size_t>(count)) {
        Engine::Throw("Cannot write \"{}\": {}", path.string(), std::strerror(errno));
    }
}

void EncryptStream::Close() {
    if (file && std::fclose(file.release()) != 0) {
        Engine::Throw("Cannot write \"{}\": {}", path.string(), std::strerror(errno));
    }
}

int64_t EncryptStream::Length() const {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<int64_t>(size);
}

void EncryptStream::Scramble(std::span<uint8_t> array) const {
    if (encryptKey.empty()) {
        return;
    }
    for (size_t i = 0; i < array.size(); ++i) {
        array[i] ^= encryptKey[i % encryptKey.size()];
    }
}

void EncryptStream::CheckRange(std::span<uint8_t> array, int offset, int count) {
    if (offset < 0 || count < 0 || static_cast<size_t>(offset) + static_cast<size_t>(count) > array.size()) {
        Engine::Throw("{} bytes from {} do not fit an array of {}", count, offset, array.size());
    }
}

}  // namespace Game
