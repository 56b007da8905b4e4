// Loads the input as the compiled translation catalogue of a language, and asks it what scripts ask: the messages
// "a" and "b" in and out of the context "c", plural forms for counts up to the ends of the 64-bit range, and the
// translations used as patterns for the arguments that scripts pass.
#include <limits>

#include "FuzzRuntime.h"
#include "core/i18n/GettextCatalog.h"
#include "core/i18n/I18N.h"
#include "engine/base/Error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Corvane::I18N;
    Fuzz::FuzzRuntime runtime;
    try {
        I18N::LoadMO(Engine::Bytes(data, data + size));
    } catch (const Engine::Error&) {
        return 0;
    }
    const I18N::Arguments args{Engine::ScriptValue(-1.5), Engine::ScriptValue("text"), Engine::ScriptValue(true)};
    constexpr int64_t kCounts[] = {
        0, 1, 2, 5, 11, 21, 101, 1000001, -1, std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()};
    const auto ask = [](auto&& lookup) {
        try {
            lookup();
        } catch (const Engine::Error&) {
            // A translation that is no valid pattern for its arguments.
        }
    };
    for (const I18N::Arguments& with : {I18N::Arguments{}, args}) {
        ask([&] { return I18N::GetString("", with); });
        ask([&] { return I18N::GetString("a", with); });
        ask([&] { return I18N::GetParticularString("c", "a", with); });
        for (const int64_t n : kCounts) {
            ask([&] { return I18N::GetPluralString("a", "b", n, with); });
            ask([&] { return I18N::GetParticularPluralString("c", "b", "a", n, with); });
        }
    }
    return 0;
}
