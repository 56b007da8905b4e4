#pragma once

#include <string>

namespace Engine {
class CallFrame;
class LuaState;
}  // namespace Engine

namespace Game {

/// The scripts' log functions: print_log, print_warning, print_error and c_print write any mix of values, tables
/// included, as one line to the engine console.
class LuaLog {
public:
    /// Registers the four functions as globals of the state.
    static void OpenLibs(Engine::LuaState& state);

    /// The text of every argument, joined by four blanks.
    static std::string FormatPrint(Engine::CallFrame& frame);
    static std::string FormatCPrint(Engine::CallFrame& frame) { return FormatPrint(frame); }

    /// The text of one value: tables show their entries down to the fourth level, and "{...}" below that;
    /// functions and other objects show their type and address.
    static void PrintVariable(Engine::CallFrame& frame, int slot, int depth, std::string& text);

    /// The script's traceback at this point.
    static std::string GetStackTrace(Engine::LuaState& state);
};

}  // namespace Game
