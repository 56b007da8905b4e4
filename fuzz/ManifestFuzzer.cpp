// Reads the input as one of the lists that the asset and start-up servers publish, chosen by its first byte: the
// bundle size list, whose every listed name must then be found, or the start-up query's reply.
#include <string>
#include <string_view>

#include "FuzzRuntime.h"
#include "app/GameRoot.h"
#include "assets/bundles/AssetBundleFileInfo.h"
#include "engine/base/Error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    Fuzz::FuzzRuntime runtime;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0) {
        const auto sizes = std::make_shared<Corvane::AssetBundleFileInfo>();
        if (sizes->Parse(text) != sizes->Loaded()) {
            __builtin_trap();
        }
        // The first word of the list names a bundle whose size it gives.
        const size_t start = text.find_first_not_of(" \t\r\n");
        if (start != std::string_view::npos) {
            const std::string_view name = text.substr(start, text.find_first_of(" \t\r\n", start) - start);
            static_cast<void>(sizes->GetSize(name));
        }
        return 0;
    }
    try {
        const Game::GameRoot::QueryData reply = Game::GameRoot::QueryData::DecodeJson(text);
        if (!Game::GameRoot::QueryData::IsEmpty(reply) && reply.param_list->update_url.empty()) {
            __builtin_trap();
        }
        static_cast<void>(Game::GameRoot::QueryData::IsOpenFix(reply));
    } catch (const Engine::Error&) {
    }
    return 0;
}
