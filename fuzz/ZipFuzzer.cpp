// Opens the input as a zip archive and unpacks it into a fresh folder, which nothing may leave: every file written must
// lie below it.
#include <filesystem>

#include "FuzzRuntime.h"
#include "assets/unzip/ZipUtils.h"
#include "engine/base/Error.h"
#include "engine/content/Zip.h"
#include "support/TempFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::FuzzRuntime runtime;
    const Testing::TempFolder root;
    const std::filesystem::path inside = root / "inside";
    std::filesystem::create_directories(inside);
    try {
        Engine::ZipReader archive(Engine::Bytes(data, data + size));
        archive.SetPassword(size % 2 == 0 ? "" : "secret");
        Game::ZipUtils::Unpack(archive, inside, {}, size % 3 != 0);
    } catch (const Engine::Error&) {
    } catch (const std::filesystem::filesystem_error&) {
        // An entry that needs a folder where a file already stands.
    }
    for (const auto& entry : std::filesystem::directory_iterator(root.Root())) {
        if (entry.path() != inside) {
            __builtin_trap();
        }
    }
    return 0;
}
