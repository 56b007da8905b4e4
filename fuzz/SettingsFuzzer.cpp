// Reads the input as the package's settings, and the client's own keys from them.
#include "FuzzRuntime.h"
#include "engine/base/Error.h"
#include "engine/device/Application.h"
#include "engine/device/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::FuzzRuntime runtime;
    try {
        Engine::Settings::Merge(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const Engine::Error&) {
        return 0;
    }
    // A value of the wrong kind is refused when it is read.
    const auto read = [](auto&& get) {
        try {
            get();
        } catch (const Engine::Error&) {
        }
    };
    read([] { return Engine::Application::ProductName(); });
    read([] { return Engine::Application::Version(); });
    read([] { return Engine::Application::Platform(); });
    read([] { return Engine::Application::IsDebugBuild(); });
    for (const char* key : {"app.name", "app.debug", "net.port", "a.b.c"}) {
        read([key] { return Engine::Settings::GetInteger(key, 0); });
        read([key] { return Engine::Settings::GetNumber(key, 0); });
        read([key] { return Engine::Settings::GetBool(key); });
    }
    return 0;
}
