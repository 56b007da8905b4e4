#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <vector>

#include "engine/base/Files.h"

namespace Game {

/// A file that XORs everything read and written with a key. The key position is the index in the caller's array, so
/// a file written with one whole-array Write is restored by one whole-array Read.
class EncryptStream {
public:
    enum class Mode {
        Open,          ///< An existing file, for reading.
        OpenOrCreate,  ///< Read and write, made when missing.
        Create,        ///< Read and write, emptied or made.
    };

    /// Throws an Error that names the file when it cannot be opened.
    EncryptStream(Engine::Path path, Mode mode);

    void SetEncryptKey(std::span<const uint8_t> key);

    /// Reads up to `count` bytes into `array` from `offset`, then XORs the whole array. Gives the bytes read.
    int Read(std::span<uint8_t> array, int offset, int count);

    /// XORs the whole array in place, then writes `count` bytes of it from `offset`.
    void Write(std::span<uint8_t> array, int offset, int count);

    /// Reports what the destructor would swallow; closing twice does nothing.
    void Close();

    int64_t Length() const;

private:
    void Scramble(std::span<uint8_t> array) const;
    static void CheckRange(std::span<uint8_t> array, int offset, int count);

    Engine::Path path;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file;
    std::vector<uint8_t> encryptKey;
};

}  // namespace Game
