/*
 * Keeps one Lua state and controls how C++ gets into it and out again. Work on the state goes
 * through Enter, which counts the nesting, restores the stack and carries out a close that was
 * asked for while a call was still running. C++ holds script values as registry slots inside
 * shared handles, and Lua holds C++ functions as closures over records in `natives`. Handles and
 * finalized instances are not released on the spot but queued until CollectReleased runs inside
 * Enter.
 */
#include "engine/script/LuaContext.h"

#include "engine/base/ScopeGuard.h"
#include "engine/script/LuaFrame.h"

namespace Engine {
namespace {

/// LuaJIT does not bound the C stack, which script and C++ calling each other would overflow.
constexpr int kMaxCallDepth = 100;

/// The first entry of the registry; references are numbered after it.
constexpr int kTracebackSlot = 1;

std::string ErrorText(lua_State* lua, int index) {
    size_t length = 0;
    const char* text = lua_tolstring(lua, index, &length);
    return text ? std::string(text, length) : fmt::format("(error object is a {} value)", luaL_typename(lua, index));
}

// The message handler of ProtectedCall. It runs before the stack unwinds, so the failing calls can
// still be listed. An error that crossed several protected calls already carries the innermost
// traceback and keeps it.
int AddTraceback(lua_State* lua) {
    // Pushes nothing when the value has no `__tostring`, so -1 is then the error value itself.
    luaL_callmeta(lua, 1, "__tostring");
    const std::string text = ErrorText(lua, -1);
    if (text.find("\nstack traceback:") == text.npos) {
        luaL_traceback(lua, lua, text.c_str(), 1);
    }
    return 1;
}

}  // namespace

class LuaContext::Reference final : public ScriptReference {
public:
    // Type, name and address are taken now and so can be answered without entering the state, even
    // after it closed. Lua's type names are static strings, which keeps the view valid.
    Reference(std::shared_ptr<LuaContext> context, lua_State* lua, int index)
        : context(std::move(context)),
          luaType(lua_type(lua, index)),
          typeName(luaL_typename(lua, index)),
          address(lua_topointer(lua, index)) {
        lua_pushvalue(lua, index);
        slot = luaL_ref(lua, LUA_REGISTRYINDEX);
    }

    // Only queues the slot, because a handle can be dropped at a moment when the state must not be
    // touched. The shared context keeps the mutex and the list alive even if the state is closed.
    ~Reference() override {
        const std::lock_guard lock(context->releasedMutex);
        context->releasedSlots.push_back(slot);
    }

    bool IsOpen() const override { return context->IsOpen(); }
    std::string_view TypeName() const override { return typeName; }
    const void* Address() const override { return address; }

    ScriptKind Kind() const override {
        return luaType == LUA_TTABLE ? ScriptKind::Table
                                     : (luaType == LUA_TFUNCTION ? ScriptKind::Function : ScriptKind::Other);
    }

    bool Call(Step pushArguments, Step readResults) const override {
        return context->Enter([&, &owner = *context](lua_State* lua) {
            const int base = lua_gettop(lua);
            lua_rawgeti(lua, LUA_REGISTRYINDEX, slot);
            // The function sits at base + 1, so argument slot 1 is base + 2. With base 3 and two
            // arguments the top is 6, and 6 - 3 - 1 gives the count 2.
            LuaFrame arguments(owner, lua, base + 1, LuaFrameRole::Arguments);
            pushArguments(arguments);
            ProtectedCall(lua, lua_gettop(lua) - base - 1, LUA_MULTRET);
            // The results replace the function and its arguments, so they start one slot lower
            // than the arguments did.
            LuaFrame results(owner, lua, base, LuaFrameRole::Results);
            readResults(results);
        });
    }

    bool Read(Step read) const override {
        return context->Enter([&](lua_State* lua) {
            lua_rawgeti(lua, LUA_REGISTRYINDEX, slot);
            LuaFrame frame(*context, lua, lua_gettop(lua) - 1, LuaFrameRole::Results);
            read(frame);
        });
    }

    const std::shared_ptr<LuaContext> context;
    int slot;

private:
    int luaType;
    std::string_view typeName;
    const void* address;
};

LuaContext::LuaContext() : mainThread(luaL_newstate()) {
    if (!mainThread) {
        Throw("A Lua state cannot be made");
    }
    // Must precede the first luaL_ref, which would otherwise hand out this slot.
    lua_pushcfunction(mainThread, AddTraceback);
    lua_rawseti(mainThread, LUA_REGISTRYINDEX, kTracebackSlot);
}

void LuaContext::Close() {
    open = false;
    if (callDepth == 0) {
        CloseNow();
    }
}

void LuaContext::CloseNow() {
    if (lua_State* lua = std::exchange(mainThread, nullptr)) {
        lua_close(lua);
        // Closing runs the remaining finalizers and ends the closures that point into `natives`,
        // so both containers are emptied only afterwards.
        std::exchange(finalized, {}).clear();
        natives.clear();
        fileLoader = nullptr;
    }
}

bool LuaContext::Enter(FunctionRef<void(lua_State*)> work) {
    if (!open) {
        return false;
    }
    lua_State* lua = mainThread;
    if (readingValue) {
        throw ScriptError("A value-type property cannot run scripts while compiled code reads it");
    }
    if (callDepth >= kMaxCallDepth || !lua_checkstack(lua, LUA_MINSTACK)) {
        throw ScriptError("Scripts and the engine have called each other too deeply");
    }
    // The work may drop the last outside owner of this context. Declared before the guard, this
    // pointer is destroyed after it, so CloseNow still runs on a live object.
    const std::shared_ptr<LuaContext> keepAlive = callDepth == 0 ? shared_from_this() : nullptr;
    const int top = lua_gettop(lua);
    ++callDepth;
    const ScopeGuard leave([&] {
        lua_settop(lua, top);
        if (--callDepth == 0 && !open) {
            CloseNow();
        }
    });
    work(lua);
    return true;
}

void LuaContext::ProtectedCall(lua_State* lua, int argumentCount, int resultCount) {
    // The index of the function, which the handler takes over by moving the function and its
    // arguments up. Removing the handler afterwards lets the results begin where the function
    // stood.
    const int handler = lua_gettop(lua) - argumentCount;
    lua_rawgeti(lua, LUA_REGISTRYINDEX, kTracebackSlot);
    lua_insert(lua, handler);
    if (lua_pcall(lua, argumentCount, resultCount, handler) != 0) {
        throw ScriptError(ErrorText(lua, -1));
    }
    lua_remove(lua, handler);
}

void LuaContext::Load(lua_State* lua, std::string_view source, const std::string& chunkName) {
    if (luaL_loadbufferx(lua, source.data(), source.size(), chunkName.c_str(), "t") != 0) {
        throw ScriptError(ErrorText(lua, -1));
    }
}

void LuaContext::PushNative(lua_State* lua, std::string label, LuaState::NativeFunction function) {
    // The closure keeps the record's address, which a deque leaves unchanged as it grows; a vector
    // would move its elements.
    lua_pushlightuserdata(lua, &natives.emplace_back(Native{this, std::move(label), std::move(function)}));
    lua_pushcclosure(lua, CallNative, 1);
}

int LuaContext::CallNative(lua_State* lua) {
    const auto& native = *static_cast<const Native*>(lua_touserdata(lua, lua_upvalueindex(1)));
    return CallGuarded(lua, native.label, [&] {
        LuaFrame frame(*native.context, lua, 0, LuaFrameRole::Arguments);
        native.function(frame);
        // Count() was fixed before the function ran, so what lies above it are the results: two
        // arguments and a top of 5 make 3.
        return lua_gettop(lua) - frame.Count();
    });
}

ScriptValue::Reference LuaContext::MakeReference(lua_State* lua, int index) {
    return std::make_shared<Reference>(shared_from_this(), lua, index);
}

void LuaContext::PushReference(lua_State* lua, const ScriptReference& reference) const {
    // A slot number means something only in its own registry, so a handle from another context is
    // pushed as nil.
    if (const auto& ours = static_cast<const Reference&>(reference); ours.context.get() == this) {
        lua_rawgeti(lua, LUA_REGISTRYINDEX, ours.slot);
    } else {
        lua_pushnil(lua);
    }
}

void LuaContext::CollectReleased() {
    Enter([this](lua_State* lua) {
        while (!finalized.empty()) {
            // Taken off the list before it is destroyed, since a destructor may cause further
            // entries to be added.
            const std::shared_ptr<void> last = std::move(finalized.back());
            finalized.pop_back();
        }
        // Locked only now: destroying an instance above can drop a Reference, whose destructor
        // takes this same mutex.
        const std::lock_guard lock(releasedMutex);
        for (const int slot : releasedSlots) {
            luaL_unref(lua, LUA_REGISTRYINDEX, slot);
        }
        releasedSlots.clear();
    });
}

}  // namespace Engine
