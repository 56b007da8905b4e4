/*
 * Turns the arguments of a script's log call into one line and writes it to the engine log.
 * OpenLibs binds each global to a log type; a call then goes to FormatPrint, which walks the
 * argument slots and has PrintVariable append each value to one shared string. PrintVariable calls
 * itself for table entries, and the depth it hands down ends the recursion even when a table
 * contains itself. GetStackTrace stands apart and asks the script's own debug library.
 */
#include "core/scripting/LuaLog.h"

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/script/LuaState.h"

namespace Game {
namespace {

// Tested with > against a depth that starts at 0: tables at depths 0 to 3 are written out, one at
// depth 4 becomes {...}.
constexpr int kDeepestTable = 3;
constexpr size_t kLineRoom = 256;

// Null for an empty holder as well as for a kind that none of the three tests matches;
// PrintVariable writes both as nil.
const void* AddressOf(const Engine::ScriptValue& value) {
    if (const auto* reference = value.Get<Engine::ScriptValue::Reference>()) {
        return *reference ? (*reference)->Address() : nullptr;
    }
    if (const auto* object = value.Get<Engine::Ref<Engine::Object>>()) {
        return object->Get();
    }
    if (const auto* shared = value.Get<Engine::SharedInstance>()) {
        return shared->pointer.get();
    }
    return nullptr;
}

std::string_view TypeNameOf(const Engine::ScriptValue& value) {
    if (const auto* reference = value.Get<Engine::ScriptValue::Reference>(); reference && *reference) {
        return (*reference)->TypeName();
    }
    return value.Kind() == Engine::ScriptKind::Function ? "function" : "userdata";
}

void Register(Engine::LuaState& state, const char* name, Engine::LogType type) {
    state.SetGlobalFunction(name,
                            [type](Engine::CallFrame& frame) { Engine::Log::Write(type, LuaLog::FormatPrint(frame)); });
}

}  // namespace

void LuaLog::OpenLibs(Engine::LuaState& state) {
    Register(state, "print_log", Engine::LogType::Log);
    Register(state, "print_warning", Engine::LogType::Warning);
    Register(state, "print_error", Engine::LogType::Error);
    Register(state, "c_print", Engine::LogType::Log);
}

std::string LuaLog::FormatPrint(Engine::CallFrame& frame) {
    std::string line;
    line.reserve(kLineRoom);
    // Slots count from 1; a call without arguments gives an empty line.
    for (int slot = 1; slot <= frame.Count(); ++slot) {
        if (slot > 1) {
            line += "    ";
        }
        PrintVariable(frame, slot, 0, line);
    }
    return line;
}

void LuaLog::PrintVariable(Engine::CallFrame& frame, int slot, int depth, std::string& text) {
    switch (frame.Kind(slot)) {
        case Engine::ScriptKind::String:
        case Engine::ScriptKind::Number:
            text += frame.ToText(slot);
            return;
        case Engine::ScriptKind::Nil:
            text += "nil";
            return;
        case Engine::ScriptKind::Boolean:
            text += frame.ToBool(slot) ? "true" : "false";
            return;
        case Engine::ScriptKind::Table: {
            if (depth > kDeepestTable) {
                text += "{...}";
                return;
            }
            text += '{';
            bool first = true;
            // Keys take the same path as values, so strings appear without quotes and a table used
            // as a key is one level deeper too: {x = {5}} gives "{x = {1 = 5}}".
            frame.ForEachPair(slot, [&](int key, int value) {
                text += first ? "" : ", ";
                first = false;
                PrintVariable(frame, key, depth + 1, text);
                text += " = ";
                PrintVariable(frame, value, depth + 1, text);
            });
            text += '}';
            return;
        }
        default: {
            const Engine::ScriptValue value = frame.ToValue(slot);
            const void* address = AddressOf(value);
            if (!address) {
                text += "nil";
                return;
            }
            fmt::format_to(std::back_inserter(text), "{}:0x{:X}", TypeNameOf(value),
                           reinterpret_cast<uintptr_t>(address));
        }
    }
}

std::string LuaLog::GetStackTrace(Engine::LuaState& state) {
    const Engine::ScriptValue trace = state.DoString("return debug.traceback()", "LuaState");
    const auto* text = trace.Get<std::string>();
    // A result that is not a string gives an empty text.
    return text ? *text : std::string();
}

}  // namespace Game
