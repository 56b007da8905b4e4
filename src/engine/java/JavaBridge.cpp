/*
 * Keeps the one installed bridge in a service and turns the variant Value into plain C++ types or
 * readable text. Install fills the slot; Current and IsInstalled read it. The numeric readers rest
 * on NumberOf, so null, texts, objects and proxies come out as zero or false.
 */
#include "engine/java/JavaBridge.h"

#include <fmt/format.h>

#include "engine/base/Error.h"
#include "engine/base/Service.h"

namespace Engine::Java {

namespace {

struct Installed {
    std::unique_ptr<Bridge> bridge;
};

template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

}  // namespace

Bridge& Bridge::Current() {
    auto& installed = Service<Installed>().bridge;
    if (!installed) {
        Throw("No Java bridge is installed");
    }
    return *installed;
}

void Bridge::Install(std::unique_ptr<Bridge> bridge) {
    // The new bridge is in place before the old one dies at the end of this function, so an old
    // destructor that asks for Current finds the new one.
    auto old = std::exchange(Service<Installed>().bridge, std::move(bridge));
}

bool Bridge::IsInstalled() {
    const Installed* installed = ExistingService<Installed>();
    return installed && installed->bridge;
}

std::string TextOf(const Value& value) {
    const auto* text = std::get_if<std::string>(&value);
    return text ? *text : std::string();
}

double NumberOf(const Value& value) {
    // The typed lambdas win for their own kinds and the generic one takes the rest: true gives
    // 1.0, the text "5" gives 0.0.
    return std::visit(Overloaded{[](bool b) { return b ? 1.0 : 0.0; }, [](int32_t v) { return double(v); },
                                 [](int64_t v) { return double(v); }, [](float v) { return double(v); },
                                 [](double v) { return v; }, [](const auto&) { return 0.0; }},
                      value);
}

bool BoolOf(const Value& value) {
    return NumberOf(value) != 0.0;
}

int64_t IntegerOf(const Value& value) {
    // A double holds every whole number only up to 2^53, so 9007199254740993 would lose its last
    // unit on the way through NumberOf.
    if (const auto* wide = std::get_if<int64_t>(&value)) {
        return *wide;
    }
    return static_cast<int64_t>(NumberOf(value));
}

std::string Describe(const Value& value) {
    // The suffixes keep the number kinds apart: 5 is an int32_t, 5L an int64_t, 5f a float.
    return std::visit(
        Overloaded{[](std::monostate) { return std::string("null"); },
                   [](bool b) { return std::string(b ? "true" : "false"); },
                   [](int32_t v) { return fmt::format("{}", v); }, [](int64_t v) { return fmt::format("{}L", v); },
                   [](float v) { return fmt::format("{}f", v); }, [](double v) { return fmt::format("{}d", v); },
                   [](const std::string& text) { return fmt::format("\"{}\"", text); },
                   [](const std::shared_ptr<Object>& object) {
                       return object ? fmt::format("<{}>", object->ClassName()) : std::string("null");
                   },
                   [](const std::shared_ptr<Proxy>& proxy) {
                       return proxy ? fmt::format("<proxy {}>", proxy->InterfaceName()) : std::string("null");
                   }},
        value);
}

}  // namespace Engine::Java
