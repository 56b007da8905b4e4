/*
 * Builds a Lua state and runs script text in it. Work on the state happens inside LuaContext's
 * Enter: a chunk is loaded onto the stack, called through ProtectedCall, and its first result is
 * turned into a ScriptValue by a LuaFrame. The constructor fills the state in a fixed order: the C
 * libraries, the Environment script, the value types and last the binding. Globals are reached
 * raw, so a metatable on the globals table has no say in them.
 */
#include "engine/script/LuaState.h"

#include "engine/base/BuiltinFiles.h"
#include "engine/base/ScopeGuard.h"
#include "engine/script/LiteralChunk.h"
#include "engine/script/LuaFrame.h"
#include "engine/script/StructLibrary.h"

extern "C" {
int luaopen_cjson(lua_State* lua);
int luaopen_cjson_safe(lua_State* lua);
int luaopen_mime_core(lua_State* lua);
}

namespace Engine {
namespace {

// Given to the count hook in DoDataString, so it is measured in virtual machine instructions, not
// in time.
constexpr int kDataChunkInstructions = 5'000'000;

// Leaves the loaded chunk on the stack for the caller to run. The leading "@" tells Lua that the
// name is a file name, so messages read "engine/Beats.lua:12:".
void LoadSupportScript(lua_State* lua, std::string_view name) {
    LuaContext::Load(lua, BuiltinFiles::Read(fmt::format("lua/{}.lua", name)), fmt::format("@engine/{}.lua", name));
}

// "mime.core" goes into package.preload and is opened by the first `require`; the others are
// opened here and put into package.loaded, where `require` finds them ready. The package, preload
// and loaded tables stay on the stack, so later code must not count slots from the bottom.
void OpenLibraries(lua_State* lua) {
    luaL_openlibs(lua);
    lua_getglobal(lua, "package");
    lua_getfield(lua, -1, "preload");
    lua_pushcfunction(lua, luaopen_mime_core);
    lua_setfield(lua, -2, "mime.core");

    lua_getfield(lua, -2, "loaded");
    const std::pair<const char*, lua_CFunction> libraries[] = {
        {"struct", OpenStructLibrary}, {"cjson", luaopen_cjson}, {"cjson.safe", luaopen_cjson_safe}};
    for (const auto& [name, open] : libraries) {
        lua_pushcfunction(lua, open);
        LuaContext::ProtectedCall(lua, 0, 1);
        lua_setfield(lua, -2, name);
    }
}

// The ValueType script returns a definer, and each type's script is called with it as the only
// argument. The order of the names fixes the slots of shapeMetatables: Vector2 is 0, Color is 4.
void LoadValueTypes(LuaContext& context, lua_State* lua) {
    LoadSupportScript(lua, "ValueType");
    LuaContext::ProtectedCall(lua, 0, 1);
    const int defineValueType = lua_gettop(lua);

    size_t shape = 0;
    for (const char* name : {"Vector2", "Vector3", "Vector4", "Quaternion", "Color"}) {
        LoadSupportScript(lua, name);
        lua_pushvalue(lua, defineValueType);
        LuaContext::ProtectedCall(lua, 1, 1);
        context.shapeMetatables[shape++] = luaL_ref(lua, LUA_REGISTRYINDEX);
    }
    LuaFrame::MakeShapes(context, lua);
    // Slot 0 holds "a", slot 2 holds "c". The registry reference keeps the string alive and lets
    // it be pushed by number.
    for (size_t letter = 0; letter < context.letterKeys.size(); ++letter) {
        const char key = static_cast<char>('a' + letter);
        lua_pushlstring(lua, &key, 1);
        context.letterKeys[letter] = luaL_ref(lua, LUA_REGISTRYINDEX);
    }
}

/// Pushes the compiled script, or nothing when the loader does not have it.
bool LoadFile(const LuaContext& context, lua_State* lua, std::string_view fileName) {
    // Calling an empty std::function would throw, so having no loader counts as not finding the
    // script.
    const std::optional<Bytes> file = context.fileLoader ? context.fileLoader(fileName) : std::nullopt;
    if (file) {
        // "lib/startup" and "lib/startup.lua" both show up in messages as lib/startup.lua.
        LuaContext::Load(lua, AsText(*file), fmt::format("@{}{}", fileName, fileName.ends_with(".lua") ? "" : ".lua"));
    }
    return file.has_value();
}

/// Calls the chunk that `pushChunk` pushes.
ScriptValue Run(LuaContext& context, FunctionRef<void(lua_State*)> pushChunk) {
    ScriptValue result;
    context.Enter([&](lua_State* lua) {
        // Taken before the chunk is pushed, so that slot 1 of the result frame is the chunk's
        // first result. A chunk that returns nothing gives nil, because one result is asked for.
        const int base = lua_gettop(lua);
        pushChunk(lua);
        LuaContext::ProtectedCall(lua, 0, 1);
        result = LuaFrame(context, lua, base, LuaFrameRole::Results).ToValue(1);
    });
    return result;
}

// `pushValue` must push exactly one value: lua_rawset takes the value from the top and the key
// from below it, and pops both.
void StoreGlobal(LuaContext& context, std::string_view name, FunctionRef<void(LuaFrame&)> pushValue) {
    context.Enter([&](lua_State* lua) {
        LuaFrame frame(context, lua, lua_gettop(lua), LuaFrameRole::Arguments);
        frame.PushText(name);
        pushValue(frame);
        lua_rawset(lua, LUA_GLOBALSINDEX);
    });
}

/// A script's finaliser may fail, so the collector runs protected.
template <int kOperation>
void RunCollector(LuaContext& context) {
    context.Enter([](lua_State* lua) {
        // lua_cpcall takes a plain function pointer, so this lambda can capture nothing and gets
        // the operation as a template argument.
        const auto collect = [](lua_State* thread) {
            lua_gc(thread, kOperation, 0);
            return 0;
        };
        if (lua_cpcall(lua, collect, nullptr) != 0) {
            // A script may raise any value, such as a table, which has no text to show.
            throw ScriptError(lua_isstring(lua, -1) ? lua_tostring(lua, -1) : "A finaliser failed");
        }
    });
}

}  // namespace

LuaState::LuaState() : context(std::make_shared<LuaContext>()) {
    // The destructor does not run when a constructor throws, so until Dismiss this guard closes
    // the context in its place.
    ScopeGuard discard([this] { context->Close(); });
    context->Enter([&owner = *context](lua_State* lua) {
        OpenLibraries(lua);
        LoadSupportScript(lua, "Environment");
        // The Environment script gets this function as its one argument. For an unknown script it
        // pushes nothing, which the caller sees as no result.
        owner.PushNative(lua, "load", [&owner](CallFrame& frame) {
            LoadFile(owner, static_cast<LuaFrame&>(frame).Thread(), frame.ToText(1));
        });
        LuaContext::ProtectedCall(lua, 1, 0);
        LoadValueTypes(owner, lua);
    });
    context->LoadBinding();
    discard.Dismiss();
}

LuaState::~LuaState() {
    context->Close();
}

void LuaState::BindTypes(const TypeRegistry& types) {
    context->BindTypes(types);
}

void LuaState::Start() {
    for (const char* name : {"Beats", "Routine"}) {
        Run(*context, [name](lua_State* lua) { LoadSupportScript(lua, name); });
    }
}

void LuaState::SetFileLoader(FileLoader loader) {
    context->fileLoader = std::move(loader);
}

ScriptValue LuaState::DoString(std::string_view source, std::string_view chunkName) {
    return Run(*context, [&](lua_State* lua) { LuaContext::Load(lua, source, fmt::format("={}", chunkName)); });
}

ScriptValue LuaState::DoFile(std::string_view fileName) {
    return Run(*context, [&](lua_State* lua) {
        // Nothing was pushed in this case, so throwing here keeps Run from calling whatever lies
        // on top of the stack.
        if (!LoadFile(*context, lua, fileName)) {
            throw ScriptError(fmt::format("cannot open {}: there is no such script", fileName));
        }
    });
}

// Source that PushLiteralChunk accepts gives its value without running any code; other source is
// compiled and run under the limits below.
ScriptValue LuaState::DoDataString(std::string_view source, std::string_view chunkName) {
    ScriptValue result;
    bool isLiteral = false;
    context->Enter([&](lua_State* lua) {
        const int base = lua_gettop(lua);
        isLiteral = PushLiteralChunk(lua, source);
        if (isLiteral) {
            result = LuaFrame(*context, lua, base, LuaFrameRole::Results).ToValue(1);
        }
    });
    if (isLiteral) {
        return result;
    }
    context->Enter([&](lua_State* lua) {
        // Declared outside Run so that the hook is removed however the chunk ends, a ScriptError
        // included.
        const ScopeGuard unhook([lua] { lua_sethook(lua, nullptr, 0, 0); });
        result = Run(*context, [&](lua_State*) {
            LuaContext::Load(lua, source, fmt::format("={}", chunkName));
            // The table becomes the chunk's whole set of globals: `return {a = 1}` works, while a
            // call to `print` fails because that name is nil.
            lua_newtable(lua);
            lua_setfenv(lua, -2);
            // Compiled code would not see the hook.
            luaJIT_setmode(lua, -1, LUAJIT_MODE_ALLFUNC | LUAJIT_MODE_OFF);
            const auto stop = [](lua_State* thread, lua_Debug*) { luaL_error(thread, "the data chunk runs too long"); };
            lua_sethook(lua, stop, LUA_MASKCOUNT, kDataChunkInstructions);
        });
    });
    return result;
}

ScriptValue LuaState::GetGlobal(std::string_view name) {
    ScriptValue value;
    context->Enter([&](lua_State* lua) {
        lua_pushvalue(lua, LUA_GLOBALSINDEX);
        // The base lies just below the globals table, which makes the table slot 1 of the frame.
        LuaFrame frame(*context, lua, lua_gettop(lua) - 1, LuaFrameRole::Results);
        value = frame.ToValue(frame.PushField(1, name));
    });
    return value;
}

void LuaState::SetGlobal(std::string_view name, const ScriptValue& value) {
    StoreGlobal(*context, name, [&](LuaFrame& frame) { frame.PushValue(value); });
}

ScriptFunction LuaState::GetFunction(std::string_view name) {
    const ScriptValue value = GetGlobal(name);
    return value.Kind() == ScriptKind::Function ? ScriptFunction(*value.Get<ScriptValue::Reference>())
                                                : ScriptFunction();
}

void LuaState::SetGlobalFunction(std::string_view name, NativeFunction function) {
    // StoreGlobal calls this lambda once, so the function can be moved out of it.
    StoreGlobal(*context, name,
                [&](LuaFrame& frame) { context->PushNative(frame.Thread(), std::string(name), std::move(function)); });
}

void LuaState::CollectReleased() {
    context->CollectReleased();
}

void LuaState::StepGarbageCollector() {
    RunCollector<LUA_GCSTEP>(*context);
}

void LuaState::CollectAllGarbage() {
    // The order matters: dropping dead handles first lets the full cycle free what they held, and
    // the second call lets go of the instances which that cycle has finalised.
    CollectReleased();
    RunCollector<LUA_GCCOLLECT>(*context);
    CollectReleased();
}

}  // namespace Engine
