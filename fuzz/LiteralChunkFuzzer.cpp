// Reads the input as a data chunk, such as the script manifest, twice: as it stands, and with a comment after it.
// The comment changes nothing that the chunk gives, but only the compiler reads a chunk that ends in one, so a
// literal that is read without the compiler must give, deeply, what the compiler gives, or fail where it fails.
#include <optional>
#include <string>
#include <string_view>

#include "FuzzRuntime.h"
#include "engine/script/LuaState.h"

namespace {

std::optional<Engine::ScriptValue> ReadData(Engine::LuaState& lua, std::string_view source) {
    try {
        return lua.DoDataString(source, "data");
    } catch (const Engine::ScriptError&) {
        return std::nullopt;
    }
}

/// Tables match by contents; numbers by value and by the sign of a zero. Two functions, or two foreign values such as
/// the complex number that `1i` makes, count as the same, since two compilations never give one such value.
constexpr std::string_view kSame = R"(
    local function same(a, b, seen)
        if type(a) ~= type(b) then
            return false
        end
        if type(a) == "number" then
            return (a == b and 1 / a == 1 / b) or (a ~= a and b ~= b)
        end
        if type(a) == "string" or type(a) == "boolean" then
            return a == b
        end
        if type(a) ~= "table" then
            return true
        end
        if seen[a] ~= nil then
            return seen[a] == b
        end
        seen[a] = b
        local count = 0
        for key, value in pairs(a) do
            count = count + 1
            local kind = type(key)
            if kind ~= "table" and kind ~= "function" and not same(value, rawget(b, key), seen) then
                return false
            end
        end
        for _ in pairs(b) do
            count = count - 1
        end
        return count == 0
    end
    return same(direct, compiled, {})
)";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::FuzzRuntime runtime;
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    Engine::LuaState lua;
    const std::optional<Engine::ScriptValue> direct = ReadData(lua, source);
    const std::optional<Engine::ScriptValue> compiled = ReadData(lua, std::string(source) + "\n--");
    if (direct.has_value() != compiled.has_value()) {
        __builtin_trap();
    }
    if (!direct) {
        return 0;
    }
    lua.SetGlobal("direct", *direct);
    lua.SetGlobal("compiled", *compiled);
    const Engine::ScriptValue same = lua.DoString(kSame, "same");
    if (!same.Get<bool>() || !*same.Get<bool>()) {
        __builtin_trap();
    }
    return 0;
}
