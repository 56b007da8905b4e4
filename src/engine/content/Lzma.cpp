/*
 * Converts whole blocks of bytes to and from LZMA with liblzma's coders for the old file format,
 * whose header takes 13 bytes. Compress cuts the size field out of that header, and Decompress
 * puts an unknown size back before it decodes. Both pump the coder through a 64 KiB buffer, append
 * what comes out, and throw on failure.
 */
#include "engine/content/Lzma.h"

#include <algorithm>
#include <array>
#include <bit>

#include <lzma.h>

#include "engine/base/Error.h"

namespace Engine::Lzma {
namespace {

constexpr size_t kPropertiesSize = 5;
constexpr size_t kSizeFieldSize = 8;
// The decoder gets this limit and refuses a stream whose properties ask for more, before it
// allocates the dictionary.
constexpr uint64_t kMemoryLimit = uint64_t{256} << 20;
constexpr size_t kChunk = 64 * 1024;

/// Frees the coder whichever way the call ends.
struct Coder {
    ~Coder() { lzma_end(&stream); }
    lzma_stream stream = LZMA_STREAM_INIT;
};

}  // namespace

// The dictionary is the data's size rounded up to a power of two, within the library's minimum and
// the preset's size: 100,000 bytes get 131,072, and empty data, which rounds to 1, gets the
// minimum.
Bytes Compress(ByteView data) {
    lzma_options_lzma options;
    if (lzma_lzma_preset(&options, LZMA_PRESET_DEFAULT)) {
        Throw("The LZMA coder has no default preset");
    }
    // A dictionary beyond the data finds no more matches, and costs its reader that much memory for nothing.
    options.dict_size = static_cast<uint32_t>(
        std::clamp<uint64_t>(std::bit_ceil(uint64_t{data.size()}), LZMA_DICT_SIZE_MIN, options.dict_size));
    Coder coder;
    if (lzma_alone_encoder(&coder.stream, &options) != LZMA_OK) {
        Throw("Could not start the LZMA coder");
    }
    Bytes out;
    coder.stream.next_in = data.data();
    coder.stream.avail_in = data.size();
    std::array<uint8_t, kChunk> buffer;
    // All the input is set beforehand, so each round asks to finish and only empties the buffer,
    // until the end marker is out.
    for (;;) {
        coder.stream.next_out = buffer.data();
        coder.stream.avail_out = buffer.size();
        const lzma_ret result = lzma_code(&coder.stream, LZMA_FINISH);
        out.insert(out.end(), buffer.data(), buffer.data() + (buffer.size() - coder.stream.avail_out));
        if (result == LZMA_STREAM_END) {
            break;
        }
        if (result != LZMA_OK) {
            Throw("LZMA compression failed ({})", static_cast<int>(result));
        }
    }
    // The coder writes an unknown size, which this form leaves out.
    out.erase(out.begin() + kPropertiesSize, out.begin() + kPropertiesSize + kSizeFieldSize);
    return out;
}

Bytes Decompress(ByteView stream, size_t maxSize) {
    if (stream.size() < kPropertiesSize) {
        Throw("input .lzma is too short");
    }
    Coder coder;
    if (lzma_alone_decoder(&coder.stream, kMemoryLimit) != LZMA_OK) {
        Throw("Could not start the LZMA decoder");
    }
    // The decoder reads the long form: the properties, an unknown size, then the data.
    std::array<uint8_t, kPropertiesSize + kSizeFieldSize> header;
    std::copy_n(stream.begin(), kPropertiesSize, header.begin());
    // With all bits set the size counts as unknown, so the decoder relies on the end marker.
    std::fill(header.begin() + kPropertiesSize, header.end(), uint8_t{0xff});

    Bytes out;
    std::array<uint8_t, kChunk> buffer;
    // Feeds one input to the decoder, which keeps its state between calls. True means that
    // decoding is over, by the end marker or by `maxSize`; false means that this input is used up
    // and more must follow.
    const auto run = [&](const uint8_t* input, size_t size, lzma_action action) {
        coder.stream.next_in = input;
        coder.stream.avail_in = size;
        for (;;) {
            coder.stream.next_out = buffer.data();
            coder.stream.avail_out = buffer.size();
            const lzma_ret result = lzma_code(&coder.stream, action);
            const size_t made = buffer.size() - coder.stream.avail_out;
            // `out` never outgrows `maxSize`, so the subtraction cannot wrap. With a limit of
            // 100,000, a first full buffer adds 65,536 bytes and a second only 34,464.
            out.insert(out.end(), buffer.data(), buffer.data() + std::min(made, maxSize - out.size()));
            if (result == LZMA_STREAM_END || out.size() >= maxSize) {
                return true;
            }
            if (result == LZMA_MEMLIMIT_ERROR) {
                Throw("The LZMA stream needs a dictionary beyond {} MiB", kMemoryLimit >> 20);
            }
            // LZMA_BUF_ERROR only says that no progress was possible; the test below decides
            // whether that means a truncated stream.
            if (result != LZMA_OK && result != LZMA_BUF_ERROR) {
                Throw("The LZMA stream is damaged ({})", static_cast<int>(result));
            }
            if (coder.stream.avail_in == 0 && made == 0) {
                if (action == LZMA_FINISH) {
                    Throw("The LZMA stream is cut short");
                }
                return false;
            }
        }
    };
    // The header goes in with LZMA_RUN because data follows it. A `maxSize` of 0 is already
    // reached here, and the result is empty.
    if (!run(header.data(), header.size(), LZMA_RUN)) {
        run(stream.data() + kPropertiesSize, stream.size() - kPropertiesSize, LZMA_FINISH);
    }
    return out;
}

}  // namespace Engine::Lzma
