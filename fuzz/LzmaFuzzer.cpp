// Cell maps as a script may hand them over: Base64 text of a short LZMA stream, and the raw stream itself.
#include "FuzzRuntime.h"
#include "engine/base/Base64.h"
#include "engine/content/Lzma.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::FuzzRuntime runtime;
    const Engine::ByteView input(data, size);
    Engine::Guarded([&] { Engine::Lzma::Decompress(input, 1 << 20); });
    if (const auto decoded = Engine::Base64::Decode(Engine::AsText(input))) {
        Engine::Guarded([&] { Engine::Lzma::Decompress(*decoded, 1 << 20); });
    }
    return 0;
}
