// Stands in for libFuzzer's main: runs a fuzz target once on each file of a folder.
#include <fmt/format.h>

#include "engine/base/Files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    const Engine::Path corpus = argc == 2 ? argv[1] : "";
    const std::vector<std::string> files = Engine::Files::ListRecursively(corpus);
    for (const std::string& file : files) {
        const Engine::Bytes input = Engine::Files::ReadBytes(corpus / file);
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    fmt::print("Replayed {} inputs\n", files.size());
    return files.empty() ? 1 : 0;
}
