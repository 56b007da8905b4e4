#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/object/Marshal.h"

namespace Engine {

class LuaContext;
class TypeRegistry;

/// One Lua state with the standard libraries, "struct", "cjson", "cjson.safe", "mime.core" and the value types. What
/// would let a script corrupt memory is left out: bytecode, the foreign-function interface and native modules.
/// Whatever runs script code throws a ScriptError, with a traceback, when that fails.
class LuaState {
public:
    /// Gives the source of a script by its name ("lib/startup.lua" or "lib/startup"), or nothing.
    using FileLoader = std::function<std::optional<Bytes>(std::string_view fileName)>;
    using NativeFunction = std::function<void(CallFrame& frame)>;

    LuaState();
    LuaState(const LuaState&) = delete;
    LuaState& operator=(const LuaState&) = delete;

    /// Every handle into the state goes dead at once; a script that is running finishes first.
    ~LuaState();

    /// Publishes the registered classes and enumerations under their dotted names.
    void BindTypes(const TypeRegistry& types);

    /// Runs the support scripts that define `UpdateBeat`, `LateUpdateBeat`, `FixedUpdateBeat` and `Engine.Routine`.
    /// A beat is run by calling it.
    void Start();

    /// Serves DoFile, and the scripts' `require`, `dofile` and `loadfile`.
    void SetFileLoader(FileLoader loader);

    /// Both give the chunk's first result.
    ScriptValue DoString(std::string_view source, std::string_view chunkName);
    ScriptValue DoFile(std::string_view fileName);

    /// Runs a chunk that should only return data: in an empty environment, and for a bounded number of steps.
    ScriptValue DoDataString(std::string_view source, std::string_view chunkName);

    /// Globals are read and written without metamethods.
    ScriptValue GetGlobal(std::string_view name);
    void SetGlobal(std::string_view name, const ScriptValue& value);

    /// Empty when the global is no function.
    ScriptFunction GetFunction(std::string_view name);

    /// The function reads its arguments from the frame and pushes its results; an exception becomes a Lua error.
    void SetGlobalFunction(std::string_view name, NativeFunction function);

    /// Lets go of what either side has dropped: script values whose handles are gone, and bound instances that the
    /// garbage collector has finalised. Call it once a frame.
    void CollectReleased();

    void StepGarbageCollector();
    void CollectAllGarbage();

private:
    std::shared_ptr<LuaContext> context;
};

}  // namespace Engine
