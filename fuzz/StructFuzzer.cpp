// Unpacks the input's data by its format, and packs what comes out again: the first line is the format.
#include "FuzzRuntime.h"
#include "engine/script/LuaState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::FuzzRuntime runtime;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t newline = input.find('\n');
    Engine::LuaState lua;
    // Without a newline, find gives npos: substr then takes the whole input as the format, and the
    // data is empty.
    lua.SetGlobal("format", Engine::ScriptValue(std::string(input.substr(0, newline))));
    lua.SetGlobal("data", Engine::ScriptValue(std::string(newline == input.npos ? "" : input.substr(newline + 1))));
    // Each pcall keeps a Lua error from ending the script, so the later calls still run. The first
    // of the values is pcall's success flag and the last is the position after the data read:
    // {true, 7, 5} packs 7 alone.
    lua.DoString(R"(
        local struct = require "struct"
        pcall(struct.size, format)
        local values = {pcall(struct.unpack, format, data)}
        if values[1] then
            pcall(struct.pack, format, unpack(values, 2, #values - 1))
        end
        pcall(struct.pack, format, 1, -1, 0.5, "text", 2^53, -2^63, 0 / 0, math.huge)
        pcall(struct.unpack, format, data, #data)
        pcall(struct.unpack, format, data, -1)
    )",
                 "fuzz");
    return 0;
}
