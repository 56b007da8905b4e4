#pragma once

// Private to this folder.

#include <array>
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include <lua.hpp>

#include "engine/script/LuaState.h"

namespace Engine {

/// What a frame's slots are, which decides how an error names them.
enum class LuaFrameRole {
    Arguments,
    Method,  ///< Arguments, the first being the instance.
    Getter,  ///< As Method.
    Results,
};

/// The userdata of a bound instance.
struct LuaBox {
    const LuaContext* owner;  ///< Tells our userdata from any other of the same size.
    const TypeInfo* type;
    Ref<Object> object;
    std::shared_ptr<void> shared;  ///< Points at a `type`, when that is no Object.
};

/// Everything behind a LuaState. Handles to script values share it, so it outlives the closing of the state.
class LuaContext : public std::enable_shared_from_this<LuaContext> {
public:
    LuaContext();

    /// Takes effect when the outermost call into the state has returned.
    void Close();
    bool IsOpen() const { return open; }

    /// Runs `work` on the main Lua thread and restores its stack; does nothing and answers false when closed.
    bool Enter(FunctionRef<void(lua_State*)> work);

    /// Calls the function that stands below its arguments, with a traceback on failure.
    static void ProtectedCall(lua_State* lua, int argumentCount, int resultCount);

    /// Compiles source text onto the stack; throws on a syntax error.
    static void Load(lua_State* lua, std::string_view source, const std::string& chunkName);

    /// Pushes a C function that runs `function`; `label` starts its error texts.
    void PushNative(lua_State* lua, std::string label, LuaState::NativeFunction function);

    ScriptValue::Reference MakeReference(lua_State* lua, int index);
    void PushReference(lua_State* lua, const ScriptReference& reference) const;
    void CollectReleased();

    /// Null for any other value.
    LuaBox* ToBox(lua_State* lua, int index) const {
        auto* box = static_cast<LuaBox*>(lua_touserdata(lua, index));
        return box && lua_objlen(lua, index) == sizeof(LuaBox) && box->owner == this ? box : nullptr;
    }

    void PushObject(lua_State* lua, const Object& object);
    void PushShared(lua_State* lua, std::shared_ptr<void> instance, const TypeInfo& type, const void* whole);
    void PushClass(lua_State* lua, const TypeInfo& type);

    /// The type that a class table stands for, or null.
    const TypeInfo* ToClass(lua_State* lua, int index) const;

    void LoadBinding();
    void BindTypes(const TypeRegistry& types);

    lua_State* mainThread;
    LuaState::FileLoader fileLoader;
    std::array<int, 5> shapeMetatables{};    ///< Registry slots, by ValueShape.
    std::array<int, 5> shapeConstructors{};  ///< Registry slots of the functions that LuaFrame::MakeShapes makes.
    std::array<int, 26> letterKeys{};        ///< Registry slots of the strings "a" to "z", the fields of value types.

    /// Pushes the one-letter string, without hashing it again.
    void PushLetter(lua_State* lua, char letter) const {
        lua_rawgeti(lua, LUA_REGISTRYINDEX, letterKeys[static_cast<size_t>(letter - 'a')]);
    }

private:
    class Reference;

    struct Native {
        LuaContext* context;
        std::string label;
        LuaState::NativeFunction function;
    };

    /// One C function of a class.
    struct Member {
        LuaContext* context;
        std::string label;
        std::vector<const Overload*> overloads;
        LuaFrameRole role;
        const Overload* plain = nullptr;     ///< The one overload, when it has no defaults to fill.
        const DirectCall* direct = nullptr;  ///< The plain overload's frameless road, if it has one.
        std::array<const TypeInfo*, DirectCall::kMaxParameters + 1> directTypes{};  ///< Its instance's, its objects'.
    };

    /// Registry slots.
    struct BoundClass {
        int table = LUA_NOREF;
        int metatable = LUA_NOREF;
    };

    /// An instance's setters under the addresses of their names, for the __newindex written in C. Lua interns its
    /// strings, so a key is one of these names exactly when it is the same string; the binding's member tables keep
    /// the names alive.
    class MemberKeys {
    public:
        struct Entry {
            const char* key = nullptr;
            const Member* member = nullptr;
        };

        void Add(const Entry& entry);
        const Entry* Find(const char* key) const {
            for (size_t i = Hash(key);; i = (i + 1) & mask) {
                const Entry& entry = entries[i];
                if (entry.key == key || !entry.key) {
                    return entry.key ? &entry : nullptr;
                }
            }
        }

    private:
        size_t Hash(const char* key) const {
            return static_cast<size_t>((reinterpret_cast<uintptr_t>(key) >> 3) * 0x9E3779B97F4A7C15ull >> 32) & mask;
        }

        std::vector<Entry> entries = std::vector<Entry>(8);
        size_t mask = 7;
        size_t count = 0;
    };

    static int CallNative(lua_State* lua);
    static int CallMember(lua_State* lua);
    static int CallDirect(lua_State* lua);
    static int CallMemberOn(lua_State* lua, const Member& member);
    /// The instance at `index`, when it is a live object of `type`; else null.
    Object* DirectObject(lua_State* lua, int index, const TypeInfo& type) const {
        const LuaBox* box = ToBox(lua, index);
        Object* object = box ? box->object.Get() : nullptr;
        return object && (&object->Type() == &type || object->Type().IsA(type)) ? object : nullptr;
    }
    /// Reads the arguments from `first` on into `arguments`; false when a value is not what the direct call takes.
    bool ReadDirectArguments(lua_State* lua, const Member& member, int first, DirectCall::Value* arguments) const;
    /// Calls the member's direct road with the values from `first` on and answers its result count, or -1 when the
    /// values are not what that road takes.
    static int TryDirect(lua_State* lua, const Member& member, int first);
    static int InvokeMember(lua_State* lua, const Member& member);
    static int NewAssign(lua_State* lua);
    static int AssignInstance(lua_State* lua);
    static int DescribeFastRoad(lua_State* lua);
    static bool ReadValue(const Member* member, const void* instance, double* components) noexcept;
    static bool CallReadOnly(const Member* member, const void* instance, double number1, double number2,
                             const void* instance1, const void* instance2, double* result) noexcept;
    static int FinalizeBox(lua_State* lua);

    void CloseNow();
    void PushBindingFunction(lua_State* lua, const char* name) const;
    void PushMetatable(lua_State* lua, const TypeInfo& type);
    void PushMembers(lua_State* lua, const TypeInfo& type);

    /// Pushes the instance's Lua value and answers its box, or pushes nothing and answers null.
    LuaBox* PushKnownBox(lua_State* lua, double key) const;
    LuaBox& PushNewBox(lua_State* lua, double key, const TypeInfo& type);

    std::atomic<bool> open = true;
    int callDepth = 0;
    /// A getter or read-only method runs inside compiled script code, which it must not re-enter.
    bool readingValue = false;
    int bindingSlot = LUA_NOREF;
    int boxesSlot = LUA_NOREF;
    std::deque<Native> natives;
    std::deque<Member> members;
    std::deque<MemberKeys> memberKeys;
    std::unordered_map<const TypeInfo*, BoundClass> classes;
    std::unordered_map<const void*, const TypeInfo*> typesByTable;
    std::unordered_map<const TypeInfo*, std::vector<const ScriptMember*>> extensions;

    /// The collector runs in the middle of anything, so what it finalises is destroyed later.
    std::vector<std::shared_ptr<void>> finalized;
    std::mutex releasedMutex;
    std::vector<int> releasedSlots;
};

/// An instance method was called on no instance (`Class.Method()`, `Class:Method()`): the member's form is wrong.
class CalledWithoutInstance final : public std::exception {
public:
    const char* what() const noexcept override { return "called without an instance"; }
};

/// Pushes "Class.Member is not static: call instance:Member(...)" for the member that `label` names.
void PushCalledWithoutInstance(lua_State* lua, const std::string& label);

/// Runs the body of a Lua C function, turning a C++ exception into a Lua error that starts with `label`.
template <class Body>
int CallGuarded(lua_State* lua, const std::string& label, Body&& body) {
    try {
        return body();
    } catch (const CalledWithoutInstance&) {
        PushCalledWithoutInstance(lua, label);
    } catch (const std::exception& error) {
        lua_pushfstring(lua, "%s: %s", label.c_str(), error.what());
    }
    return lua_error(lua);
}

}  // namespace Engine
