// The half of LuaContext that turns type descriptions into Lua classes, together with content/lua/Binding.lua.
#include <algorithm>

#include "engine/base/BuiltinFiles.h"
#include "engine/base/ScopeGuard.h"
#include "engine/object/TypeRegistry.h"
#include "engine/script/LuaContext.h"
#include "engine/script/LuaFrame.h"

namespace Engine {
namespace {

using Kind = ScriptMember::Kind;

// Indexed by the numeric value of ScriptMember::Kind in PushMembers, so the names must stand in
// the order of the enumerators, and a new kind needs its name here at the same position.
constexpr std::array kKindNames{"method", "getter", "setter", "event", "list"};

// Zero-based index of the first parameter with a default; defaults belong to the last parameters.
// With three parameters and one default it gives 2. There must never be more defaults than
// parameters, or the unsigned subtraction wraps.
size_t FirstDefault(const Overload& overload) {
    return overload.parameters.size() - overload.defaults.size();
}

// Tests the arguments without changing them. For two parameters, `f(1, 2, nil)` passes the surplus
// test and `f(1, 2, 3)` fails it, unless the overload is variadic. A nil or absent argument is
// accepted where a default exists; elsewhere the parameter's own test decides.
bool Fits(const Overload& overload, LuaFrame& frame) {
    const auto count = static_cast<int>(overload.parameters.size());
    for (int slot = count + 1; !overload.variadic && slot <= frame.Count(); ++slot) {
        if (frame.Kind(slot) != ScriptKind::Nil) {
            return false;
        }
    }
    for (size_t i = 0; i < overload.parameters.size(); ++i) {
        const int slot = static_cast<int>(i) + 1;
        if (!(i >= FirstDefault(overload) && frame.Kind(slot) == ScriptKind::Nil) &&
            !overload.parameters[i](frame, slot)) {
            return false;
        }
    }
    return true;
}

// The first overload that fits wins, so the order of the list matters: a broad overload placed
// ahead of a narrow one hides it. If none fits, the message lists what each slot held.
const Overload& Choose(const std::vector<const Overload*>& overloads, LuaFrame& frame) {
    for (const Overload* overload : overloads) {
        if (Fits(*overload, frame)) {
            return *overload;
        }
    }
    std::vector<std::string> given;
    for (int slot = 1; slot <= frame.Count(); ++slot) {
        given.push_back(frame.Describe(slot));
    }
    Throw("no overload takes ({})", fmt::join(given, ", "));
}

void PushConstant(lua_State* lua, const ScriptConstant& constant) {
    if (const auto* number = std::get_if<double>(&constant)) {
        lua_pushnumber(lua, *number);
    } else if (const auto* flag = std::get_if<bool>(&constant)) {
        lua_pushboolean(lua, *flag);
    } else if (const auto* text = std::get_if<std::string_view>(&constant)) {
        lua_pushlstring(lua, text->data(), text->size());
    } else {
        lua_pushnil(lua);
    }
}

void FillDefaults(lua_State* lua, const Overload& overload) {
    // Makes the stack exactly as tall as the parameter list: missing arguments become nil, and
    // surplus slots are cut off. Without this the loop below could address slots that do not
    // exist.
    lua_settop(lua, static_cast<int>(overload.parameters.size()));
    // Starts one slot early because the loop increments first. With three parameters and two
    // defaults, FirstDefault gives 1 and the loop visits slots 2 and 3. An explicit nil gets the
    // default just as a missing argument does.
    int index = static_cast<int>(FirstDefault(overload));
    for (const ScriptConstant& constant : overload.defaults) {
        if (lua_isnil(lua, ++index)) {
            PushConstant(lua, constant);
            lua_replace(lua, index);
        }
    }
}

/// A member as one class sees it, after inheritance and extension.
struct VisibleMember {
    // This and the overloads are borrowed from the type descriptions, which must outlive each
    // Member built from them.
    const ScriptMember* member;
    std::vector<const Overload*> overloads;
};

// Name, kind and staticness together identify a member, so a getter and a setter of one name stay
// apart. A redeclaration takes over the existing entry and its place in the list; its overloads
// replace the earlier ones, or join them when `addsOverloads` is set.
void Merge(std::vector<VisibleMember>& visible, const ScriptMember& member, bool addsOverloads) {
    auto present = std::find_if(visible.begin(), visible.end(), [&](const VisibleMember& other) {
        return other.member->name == member.name && other.member->kind == member.kind &&
               other.member->isStatic == member.isStatic;
    });
    VisibleMember& merged = present != visible.end() ? *present : visible.emplace_back(VisibleMember{&member});
    if (!addsOverloads) {
        merged.overloads.clear();
    }
    for (const Overload& overload : member.overloads) {
        merged.overloads.push_back(&overload);
    }
}

/// Opens the FFI for the binding's own use. Scripts never reach it: the environment has taken it out of
/// package.preload, and opening it registers it in package.loaded, where it is removed again.
void PushForeignFunctions(lua_State* lua) {
    // The library's table stays on top of the stack when this function returns, because
    // LoadBinding passes it on as an argument.
    lua_pushcfunction(lua, luaopen_ffi);
    LuaContext::ProtectedCall(lua, 0, 1);
    lua_getfield(lua, LUA_REGISTRYINDEX, "_LOADED");
    lua_pushnil(lua);
    lua_setfield(lua, -2, LUA_FFILIBNAME);
    lua_pop(lua, 1);
}

/// The frame of a value-type property read that compiled script code makes through the FFI: its one slot is the
/// instance, and its one result is the value's components. It touches no Lua state; anything that a getter needs
/// beyond that throws, which sends the read back to the ordinary path.
class ValueReadFrame final : public CallFrame {
public:
    ValueReadFrame(const LuaBox& box, double* components) : box(box), components(components) {}

    /// How many components the getter gave; 0 when it gave none.
    int Given() const { return given; }

    int Count() const override { return 1; }
    ScriptKind Kind(int slot) const override { return slot == 1 ? ScriptKind::Instance : ScriptKind::Nil; }

    bool IsInstance(int slot, const TypeInfo& type) override { return slot == 1 && box.type->IsA(type); }

    Object& ToObject(int slot, const TypeInfo& type) override {
        Object* object = slot == 1 ? box.object.Get() : nullptr;
        // Asks the object for its type rather than the box, since the box's recorded type is only
        // brought up to date when PushObject next pushes the object.
        if (!object || !object->Type().IsA(type)) {
            Unavailable();
        }
        return *object;
    }

    void* ToInstance(int slot, const TypeInfo& type) override {
        // Only boxes that hold a shared instance pass. A box around an Object has an empty
        // `shared`, and its getters have to use ToObject.
        if (slot != 1 || !box.shared || !box.type->IsA(type)) {
            Unavailable();
        }
        return box.type->Upcast(box.shared.get(), type);
    }

    std::shared_ptr<void> ToShared(int slot, const TypeInfo& type) override {
        void* instance = ToInstance(slot, type);
        // Shares ownership with the box but points at the upcast address, so the whole instance
        // stays alive even when `instance` is one of its base parts.
        return {box.shared, instance};
    }

    void PushComponents(ValueShape shape, const Vector4& value) override {
        // There is room for one result only, so a second push throws and the read counts as
        // failed. The buffer may already be written by then, which is why its contents mean
        // something only when ReadValue answers true.
        if (given != 0) {
            Unavailable();
        }
        given = LuaFrame::FieldCount(shape);
        for (int i = 0; i < given; ++i) {
            components[i] = value[i];
        }
    }

    bool ToBool(int) override { Unavailable(); }
    double ToNumber(int) override { Unavailable(); }
    std::string_view ToText(int) override { Unavailable(); }
    ScriptValue ToValue(int) override { Unavailable(); }
    ScriptValue::Reference ToFunction(int) override { Unavailable(); }
    bool HasShape(int, ValueShape) override { Unavailable(); }
    Vector4 ToComponents(int, ValueShape) override { Unavailable(); }
    bool IsType(int) override { Unavailable(); }
    const TypeInfo& ToType(int) override { Unavailable(); }
    int ArrayLength(int) override { Unavailable(); }
    int PushElement(int, int) override { Unavailable(); }
    int PushField(int, std::string_view) override { Unavailable(); }
    void ForEachPair(int, FunctionRef<void(int, int)>) override { Unavailable(); }
    void Pop() override { Unavailable(); }
    void PushNil() override { Unavailable(); }
    void PushBool(bool) override { Unavailable(); }
    void PushNumber(double) override { Unavailable(); }
    void PushText(std::string_view) override { Unavailable(); }
    void PushValue(const ScriptValue&) override { Unavailable(); }
    void PushObject(const Object*) override { Unavailable(); }
    void PushType(const TypeInfo&) override { Unavailable(); }
    void PushShared(std::shared_ptr<void>, const TypeInfo&, const std::type_info&, void*) override { Unavailable(); }
    void PushTable(int) override { Unavailable(); }
    void SetElement(int) override { Unavailable(); }
    void SetPair() override { Unavailable(); }

private:
    /// The ordinary path repeats the read, and reports what is wrong.
    [[noreturn]] static void Unavailable() { throw std::logic_error("read this value through the Lua stack"); }

    // Borrowed for the length of one read; the frame must not outlive the call to ReadValue that
    // makes it.
    const LuaBox& box;
    double* components;
    int given = 0;
};

}  // namespace

namespace {

// Copies the message into a Lua string while the exception still exists, so that TryDirect can
// leave its catch block before it raises the Lua error.
[[gnu::noinline, gnu::cold]] void PushFailure(lua_State* lua, const std::string& label, const std::exception& error) {
    lua_pushfstring(lua, "%s: %s", label.c_str(), error.what());
}

}  // namespace

void PushCalledWithoutInstance(lua_State* lua, const std::string& label) {
    // Takes what follows the last dot: the label "Part.Move" gives "Part.Move is not static: call
    // instance:Move(...)". Without a dot, npos + 1 wraps to 0 and the whole label is used.
    const char* member = label.c_str() + label.find_last_of('.') + 1;
    lua_pushfstring(lua, "%s is not static: call instance:%s(...)", label.c_str(), member);
}

// The direct road is inlined into each C function that takes it: on that path every call and spill counts.
[[gnu::always_inline]] inline bool LuaContext::ReadDirectArguments(lua_State* lua, const Member& member, int first,
                                                                   DirectCall::Value* arguments) const {
    // Reads from `first` upwards: slot 2 for an ordinary method call, slot 3 for a property write,
    // where the key occupies slot 2. It leaves the stack as it was, so the general road can start
    // afresh after a refusal.
    const DirectCall& direct = *member.direct;
    for (int i = 0; i < direct.parameterCount; ++i) {
        const int index = first + i;
        switch (direct.parameters[static_cast<size_t>(i)]) {
            case DirectCall::Kind::Number:
                // Compares the exact type because lua_tonumber would also convert a string such as
                // "5"; that case is left to the general road. A missing argument has the type
                // LUA_TNONE and is refused here too.
                if (lua_type(lua, index) != LUA_TNUMBER) {
                    return false;
                }
                arguments[i].number = lua_tonumber(lua, index);
                break;
            case DirectCall::Kind::Boolean:
                if (lua_type(lua, index) != LUA_TBOOLEAN) {
                    return false;
                }
                arguments[i].flag = lua_toboolean(lua, index) != 0;
                break;
            default:
                // The types are shifted by one, since entry 0 is the type of the instance itself.
                arguments[i].object = DirectObject(lua, index, *member.directTypes[static_cast<size_t>(i) + 1]);
                if (!arguments[i].object) {
                    return false;
                }
        }
    }
    return true;
}

// Answers the number of results pushed, or -1 when the instance or an argument does not suit. The
// -1 is given only before the native function runs, so a caller that then takes the general road
// does not carry out the call twice.
[[gnu::always_inline]] inline int LuaContext::TryDirect(lua_State* lua, const Member& member, int first) {
    const DirectCall& direct = *member.direct;
    Object* self = member.context->DirectObject(lua, 1, *member.directTypes[0]);
    std::array<DirectCall::Value, DirectCall::kMaxParameters> arguments;
    if (!self ||
        (direct.parameterCount > 0 && !member.context->ReadDirectArguments(lua, member, first, arguments.data()))) {
        return -1;
    }
    DirectCall::Value result;
    bool failed = false;
    try {
        direct.call(*self, arguments.data(), result);
    } catch (const std::exception& error) {
        PushFailure(lua, member.label, error);
        failed = true;
    }
    if (failed) {
        return lua_error(lua);  // Once the exception is gone: the Lua error unwinds through here.
    }
    switch (direct.result) {
        case DirectCall::Kind::Number:
            lua_pushnumber(lua, result.number);
            return 1;
        case DirectCall::Kind::Boolean:
            lua_pushboolean(lua, result.flag);
            return 1;
        default:
            return 0;
    }
}

// Members whose values the direct road takes; whatever it does not take goes the general one, which also words every
// refusal.
int LuaContext::CallDirect(lua_State* lua) {
    // Upvalue 1 is the raw address of a Member that PushMembers stored in `members`. Those
    // elements must neither move nor go away while a Lua function refers to them.
    const auto& member = *static_cast<const Member*>(lua_touserdata(lua, lua_upvalueindex(1)));
    const int results = TryDirect(lua, member, 2);
    return results >= 0 ? results : CallMemberOn(lua, member);
}

int LuaContext::CallMember(lua_State* lua) {
    return CallMemberOn(lua, *static_cast<const Member*>(lua_touserdata(lua, lua_upvalueindex(1))));
}

int LuaContext::CallMemberOn(lua_State* lua, const Member& member) {
    // `plain` is set only for a single overload without defaults, so there is nothing to choose or
    // fill in and the frame can be handed straight to it.
    if (const Overload* plain = member.plain) {
        return CallGuarded(lua, member.label, [&] {
            LuaFrame frame(*member.context, lua, 0, member.role);
            const int resultsAbove = frame.Count();
            plain->invoke(frame);
            // What the native function leaves above the original arguments is its results: with a
            // height of 2 before the call and 3 after it, one value is returned.
            return lua_gettop(lua) - resultsAbove;
        });
    }
    return InvokeMember(lua, member);
}

// Open addressing with linear probing. The key must not be in the table yet, as no duplicate is
// looked for; NewAssign meets this by taking its keys from a Lua table, where each occurs once.
void LuaContext::MemberKeys::Add(const Entry& entry) {
    // Keeps at least half of the slots empty, which guarantees that the probe below ends. With 8
    // slots, the fourth entry still fits (4 * 2 = 8) and the fifth doubles the table to 16.
    if ((count + 1) * 2 > entries.size()) {
        std::vector<Entry> old = std::exchange(entries, std::vector<Entry>(entries.size() * 2));
        // Must be set before the old entries go back in, since their positions depend on it. It
        // works as a mask only while the size is a power of two, which doubling preserves.
        mask = entries.size() - 1;
        count = 0;
        for (const Entry& kept : old) {
            if (kept.key) {
                Add(kept);
            }
        }
    }
    size_t i = Hash(entry.key);
    while (entries[i].key) {
        i = (i + 1) & mask;
    }
    entries[i] = entry;
    ++count;
}

namespace {

/// The Member behind a function of ours, or null.
template <class Member>
const Member* MemberBehind(lua_State* lua, int index, lua_CFunction call, lua_CFunction direct) {
    const lua_CFunction function = lua_tocfunction(lua, index);
    // Only functions made with CallMember or CallDirect carry a Member in upvalue 1, so the
    // identity of the C function is checked before the upvalue is read as one. For a Lua function
    // lua_tocfunction gives null, which matches neither.
    if (function != call && function != direct) {
        return nullptr;
    }
    lua_getupvalue(lua, index, 1);
    const auto* member = static_cast<const Member*>(lua_touserdata(lua, -1));
    // The pointer survives the pop because a light userdata is just an address; the Member itself
    // belongs to the context.
    lua_pop(lua, 1);
    return member;
}

}  // namespace

// (setters, refuse) -> __newindex: an instance's property writes, which find the setter by the address of the key and
// call it in one call. `refuse` raises the error for a key that has no setter.
int LuaContext::NewAssign(lua_State* lua) {
    auto& context = *static_cast<LuaContext*>(lua_touserdata(lua, lua_upvalueindex(1)));
    luaL_checktype(lua, 1, LUA_TTABLE);
    luaL_checktype(lua, 2, LUA_TFUNCTION);
    // Held by the context, and the closure below keeps its address, so adding further key tables
    // must not move this one.
    MemberKeys& keys = context.memberKeys.emplace_back();
    for (lua_pushnil(lua); lua_next(lua, 1); lua_pop(lua, 1)) {
        const Member* member = MemberBehind<Member>(lua, -1, CallMember, CallDirect);
        // The key's type is tested before lua_tostring touches it: converting a number key in
        // place would confuse lua_next.
        if (lua_type(lua, -2) != LUA_TSTRING || !member) {
            return luaL_error(lua, "a setter is not a bound member");
        }
        keys.Add({lua_tostring(lua, -2), member});
    }
    lua_pushlightuserdata(lua, &keys);
    lua_pushvalue(lua, 2);
    lua_pushvalue(lua, 1);  // Holds the names that the keys point into.
    lua_pushcclosure(lua, AssignInstance, 3);
    return 1;
}

namespace {

// No setter is named by a number, so a number key, which this turns into its text, misses as well; the refusal names
// it by that text, as it would the number.
template <class Keys>
auto FindKey(lua_State* lua, const Keys& keys) {
    // Gives null for keys that are neither strings nor numbers, such as booleans or tables; they
    // count as having no setter.
    const char* key = lua_tolstring(lua, 2, nullptr);
    return key ? keys.Find(key) : nullptr;
}

}  // namespace

int LuaContext::AssignInstance(lua_State* lua) {
    const auto& keys = *static_cast<const MemberKeys*>(lua_touserdata(lua, lua_upvalueindex(1)));
    const MemberKeys::Entry* entry = FindKey(lua, keys);
    if (!entry) {
        // The refusal function receives the key alone and is expected to raise an error. Should it
        // return, the write has no effect.
        lua_pushvalue(lua, lua_upvalueindex(2));
        lua_pushvalue(lua, 2);
        lua_call(lua, 1, 0);
        return 0;
    }
    const Member& member = *entry->member;
    if (!member.direct || TryDirect(lua, member, 3) < 0) {
        // Drops the key so that the stack reads (instance, value), the same as when the setter is
        // called as a function. TryDirect needs no such step, because it is told that the value is
        // in slot 3.
        lua_remove(lua, 2);
        CallMemberOn(lua, member);
    }
    return 0;
}

// The general road for members with several overloads or with defaults. A sole overload is taken
// without a fit test, so only a member with more than one can fail with the "no overload takes"
// message.
int LuaContext::InvokeMember(lua_State* lua, const Member& member) {
    return CallGuarded(lua, member.label, [&] {
        LuaFrame frame(*member.context, lua, 0, member.role);
        const Overload& overload =
            member.overloads.size() == 1 ? *member.overloads[0] : Choose(member.overloads, frame);
        int resultsAbove = frame.Count();
        if (!overload.defaults.empty()) {
            FillDefaults(lua, overload);
            // FillDefaults may have changed the stack height, and results are counted from it.
            // Three parameters, one of them defaulted, called with two values: the height goes
            // from 2 to 3, and one result makes 4 - 3 = 1. Counting from 2 would return the
            // filled-in default as well.
            resultsAbove = frame.Recount();
        }
        overload.invoke(frame);
        return lua_gettop(lua) - resultsAbove;
    });
}

// Describes the road that compiled code may take around the Lua stack to a bound function, or answers nothing:
// - a getter that gives a value type: its Member as light userdata, the type's constructor and its number of fields;
// - a getter on the direct road: its Member and "number" or "boolean";
// - a read-only method on the direct road with at most two values, giving a number or a boolean: its Member, "call",
//   one letter for each value (N number, B boolean, O object) and "number" or "boolean".
int LuaContext::DescribeFastRoad(lua_State* lua) {
    if (lua_tocfunction(lua, 1) != &CallMember && lua_tocfunction(lua, 1) != &CallDirect) {
        return 0;
    }
    // Stays on the stack as the first of the values returned below, which is why the counts there
    // are one higher than the number of later pushes.
    lua_getupvalue(lua, 1, 1);
    const auto& member = *static_cast<const Member*>(lua_touserdata(lua, -1));
    const DirectCall* direct = member.direct;
    const char* resultKind = direct && direct->result == DirectCall::Kind::Boolean ? "boolean" : "number";
    if (member.role == LuaFrameRole::Method) {
        // These limits follow from CallReadOnly: it has room for two numbers and two instances, it
        // gives back one double, and a call that fails there is repeated on the ordinary road, so
        // it must not change anything.
        if (!direct || !direct->readOnly || direct->parameterCount > 2 || direct->result == DirectCall::Kind::None) {
            return 0;
        }
        std::string shape;
        for (size_t i = 0; i < direct->parameterCount; ++i) {
            // The text is indexed by the value of DirectCall::Kind, so the letters have to follow
            // the order of its enumerators.
            shape += "?NBO"[static_cast<size_t>(direct->parameters[i])];
        }
        lua_pushliteral(lua, "call");
        lua_pushlstring(lua, shape.data(), shape.size());
        lua_pushstring(lua, resultKind);
        return 4;
    }
    if (member.role != LuaFrameRole::Getter || member.overloads.size() != 1) {
        return 0;
    }
    if (direct && direct->parameterCount == 0) {
        lua_pushstring(lua, resultKind);
        return 2;
    }
    const Overload& getter = *member.overloads.front();
    // ReadValue invokes the sole overload as it is, without filling defaults, and needs a shape to
    // tell how many components come back. A getter lacking either condition stays on the ordinary
    // road.
    if (!getter.defaults.empty() || !getter.resultShape) {
        return 0;
    }
    const ValueShape shape = *getter.resultShape;
    lua_rawgeti(lua, LUA_REGISTRYINDEX, member.context->shapeConstructors[static_cast<size_t>(shape)]);
    lua_pushinteger(lua, LuaFrame::FieldCount(shape));
    return 3;
}

// Called from compiled script code by plain function pointer, so neither a C++ exception nor a Lua
// error may leave it. False means that `result` was not written and the call must be made again
// through the Lua stack.
bool LuaContext::CallReadOnly(const Member* member, const void* instance, double number1, double number2,
                              const void* instance1, const void* instance2, double* result) noexcept {
    LuaContext& context = *member->context;
    const auto objectOf = [&](const void* box, const TypeInfo& type) -> Object* {
        const auto* owned = static_cast<const LuaBox*>(box);
        // A null box, a box of another context, a destroyed object and an object of the wrong type
        // all end in null here, and so in a refusal.
        Object* object = owned && owned->owner == &context ? owned->object.Get() : nullptr;
        return object && object->Type().IsA(type) ? object : nullptr;
    };
    Object* self = objectOf(instance, *member->directTypes[0]);
    // One fast read at a time for each context: a read that starts while another is under way is
    // refused and goes through the Lua stack.
    if (!self || context.readingValue) {
        return false;
    }
    const DirectCall& direct = *member->direct;
    const std::array numbers{number1, number2};
    const std::array instances{instance1, instance2};
    std::array<DirectCall::Value, DirectCall::kMaxParameters> arguments;
    // Numbers and instances arrive in separate lists, each filled in parameter order, and booleans
    // travel as numbers. For the shape "OB" the object is `instance1` and the flag is `number1`,
    // not `number2`.
    size_t nextNumber = 0;
    size_t nextInstance = 0;
    for (size_t i = 0; i < direct.parameterCount; ++i) {
        switch (direct.parameters[i]) {
            case DirectCall::Kind::Number:
                arguments[i].number = numbers[nextNumber++];
                break;
            case DirectCall::Kind::Boolean:
                arguments[i].flag = numbers[nextNumber++] != 0.0;
                break;
            default:
                arguments[i].object = objectOf(instances[nextInstance++], *member->directTypes[i + 1]);
                if (!arguments[i].object) {
                    return false;
                }
        }
    }
    context.readingValue = true;
    // Declared right after the flag is set so that the flag is cleared on each way out, the catch
    // below included. Left set, it would turn away all later fast reads of this context.
    const ScopeGuard done([&] { context.readingValue = false; });
    DirectCall::Value value;
    try {
        direct.call(*self, arguments.data(), value);
    } catch (...) {
        return false;  // The ordinary road calls it again, which changes nothing, and words what went wrong.
    }
    *result = direct.result == DirectCall::Kind::Boolean ? (value.flag ? 1.0 : 0.0) : value.number;
    return true;
}

// Writes one component for a direct getter, with true as 1.0 and false as 0.0, or as many as the
// value's shape has fields. `components` must have room for that many, and `instance` must point
// at a LuaBox.
bool LuaContext::ReadValue(const Member* member, const void* instance, double* components) noexcept {
    const auto* box = static_cast<const LuaBox*>(instance);
    LuaContext& context = *member->context;
    if (box->owner != &context || context.readingValue) {
        return false;
    }
    context.readingValue = true;
    const ScopeGuard done([&] { context.readingValue = false; });
    try {
        if (const DirectCall* direct = member->direct) {
            Object* object = box->object.Get();
            if (!object || !object->Type().IsA(*member->directTypes[0])) {
                return false;
            }
            DirectCall::Value result;
            // No arguments are passed, which is sound because DescribeFastRoad offers a direct
            // getter only when it takes no parameters.
            direct->call(*object, nullptr, result);
            components[0] = direct->result == DirectCall::Kind::Boolean ? (result.flag ? 1.0 : 0.0) : result.number;
            return true;
        }
        ValueReadFrame frame(*box, components);
        member->overloads.front()->invoke(frame);
        return frame.Given() != 0;
    } catch (...) {
        return false;
    }
}

int LuaContext::FinalizeBox(lua_State* lua) {
    auto& context = *static_cast<LuaContext*>(lua_touserdata(lua, lua_upvalueindex(1)));
    // The box is emptied, not destructed: another finaliser may still bring it back.
    if (LuaBox* box = context.ToBox(lua, 1)) {
        box->object = nullptr;
        if (box->shared) {
            // Hands the reference to the context instead of dropping it, so the instance's
            // destructor does not run in the middle of a garbage collection. The move leaves
            // `shared` empty, and a second finalisation adds nothing.
            context.finalized.push_back(std::move(box->shared));
        }
    }
    return 0;
}

void LuaContext::LoadBinding() {
    Enter([this](lua_State* lua) {
        // Maps keys to boxes with weak values: the table lets Lua return the same box for the same
        // instance, yet does not keep a box alive that scripts have let go of.
        lua_newtable(lua);
        lua_newtable(lua);
        lua_pushliteral(lua, "v");
        lua_setfield(lua, -2, "__mode");
        lua_setmetatable(lua, -2);
        boxesSlot = luaL_ref(lua, LUA_REGISTRYINDEX);

        // The chunk must be pushed first and its eight arguments after it, in the order in which
        // Binding.lua takes them.
        Load(lua, BuiltinFiles::Read("lua/Binding.lua"), "@engine/Binding.lua");
        PushNative(lua, "listMembers",
                   [this](CallFrame& frame) { PushMembers(static_cast<LuaFrame&>(frame).Thread(), frame.ToType(1)); });
        PushNative(lua, "Engine.IsAlive", [](CallFrame& frame) {
            // The second test matters for a box whose object is gone: it still has the kind
            // Instance, but its value reads as nil.
            frame.PushBool(frame.Kind(1) == ScriptKind::Instance && !frame.ToValue(1).IsNil());
        });
        lua_pushlightuserdata(lua, this);
        lua_pushcclosure(lua, FinalizeBox, 1);
        PushForeignFunctions(lua);
        lua_pushcfunction(lua, DescribeFastRoad);
        // The cast drops the signature, so a change to the parameters of ReadValue or CallReadOnly
        // must be matched by whatever script code calls the pointer; the compiler will not notice
        // a difference.
        lua_pushlightuserdata(lua, reinterpret_cast<void*>(&ReadValue));
        lua_pushlightuserdata(lua, reinterpret_cast<void*>(&CallReadOnly));
        lua_pushlightuserdata(lua, this);
        lua_pushcclosure(lua, NewAssign, 1);
        ProtectedCall(lua, 8, 1);
        // Keeps the table of binding functions that the chunk returned. PushBindingFunction reads
        // it, so LoadBinding has to run before any class, metatable or type is published.
        bindingSlot = luaL_ref(lua, LUA_REGISTRYINDEX);
    });
}

void LuaContext::BindTypes(const TypeRegistry& types) {
    Enter([&](lua_State* lua) {
        for (const TypeInfo* type : types.Types()) {
            for (const TypeInfo::Extension& extension : type->extensions) {
                for (const ScriptMember& member : extension.members) {
                    // Filed under the type that is extended, not the one that declares the
                    // extension, because PushMembers looks extensions up for each type in a
                    // lineage.
                    extensions[&extension.target()].push_back(&member);
                }
            }
            PushBindingFunction(lua, "Publish");
            lua_pushstring(lua, type->Name().c_str());
            PushClass(lua, *type);
            ProtectedCall(lua, 2, 0);
        }
        for (const EnumInfo& info : types.Enums()) {
            PushBindingFunction(lua, "Publish");
            lua_pushlstring(lua, info.name.data(), info.name.size());
            lua_createtable(lua, 0, static_cast<int>(info.values.size()));
            for (const auto& [name, value] : info.values) {
                lua_pushlstring(lua, name.data(), name.size());
                lua_pushnumber(lua, value);
                lua_rawset(lua, -3);
            }
            ProtectedCall(lua, 2, 0);
        }
    });
}

void LuaContext::PushBindingFunction(lua_State* lua, const char* name) const {
    lua_rawgeti(lua, LUA_REGISTRYINDEX, bindingSlot);
    lua_getfield(lua, -1, name);
    // Removes the binding table from beneath the function, so callers can push arguments at once
    // and make the call.
    lua_remove(lua, -2);
}

void LuaContext::PushClass(lua_State* lua, const TypeInfo& type) {
    BoundClass& bound = classes[&type];
    if (bound.table == LUA_NOREF) {
        PushBindingFunction(lua, "NewClass");
        lua_pushstring(lua, type.Name().c_str());
        ProtectedCall(lua, 1, 1);
        // The table's address serves as its identity for ToClass. The registry reference taken
        // next keeps the table alive, so that address cannot be reused for another one. This has
        // to come first, as luaL_ref pops the table.
        typesByTable[lua_topointer(lua, -1)] = &type;
        bound.table = luaL_ref(lua, LUA_REGISTRYINDEX);
    }
    lua_rawgeti(lua, LUA_REGISTRYINDEX, bound.table);
}

// Accepts any stack value: what is not a table, or is a table that PushClass did not make, gives
// null.
const TypeInfo* LuaContext::ToClass(lua_State* lua, int index) const {
    const auto found = lua_istable(lua, index) ? typesByTable.find(lua_topointer(lua, index)) : typesByTable.end();
    return found == typesByTable.end() ? nullptr : found->second;
}

void LuaContext::PushMetatable(lua_State* lua, const TypeInfo& type) {
    BoundClass& bound = classes[&type];
    if (bound.metatable == LUA_NOREF) {
        PushBindingFunction(lua, "NewMetatable");
        PushClass(lua, type);
        lua_pushboolean(lua, type.IsObject());
        ProtectedCall(lua, 2, 1);
        bound.metatable = luaL_ref(lua, LUA_REGISTRYINDEX);
    }
    lua_rawgeti(lua, LUA_REGISTRYINDEX, bound.metatable);
}

// Walks the lineage so that later types override earlier ones. If a base declares `Move` and the
// class declares its own, only the latter's overloads remain; an extension method `Move` on the
// class then adds to them, while an extension of another kind replaces.
void LuaContext::PushMembers(lua_State* lua, const TypeInfo& type) {
    std::vector<VisibleMember> visible;
    for (const TypeInfo* link : type.lineage) {
        for (const ScriptMember& member : link->members) {
            // Constructors are not inherited: a base type's own `New` would build the base, not
            // this class.
            if (link == &type || member.name != "New") {
                Merge(visible, member, false);
            }
        }
        for (const ScriptMember* member : extensions[link]) {
            Merge(visible, *member, member->kind == Kind::Method);
        }
    }

    // Each entry is {name, kind, isStatic, function...}.
    lua_createtable(lua, static_cast<int>(visible.size()), 0);
    int entryCount = 0;
    for (const auto& [member, overloads] : visible) {
        int fieldCount = 0;
        // Stores the value on top of the stack as the entry's next field, and pops it.
        const auto append = [&] { lua_rawseti(lua, -2, ++fieldCount); };
        lua_createtable(lua, 4, 0);
        lua_pushlstring(lua, member->name.data(), member->name.size());
        append();
        lua_pushstring(lua, kKindNames[static_cast<size_t>(member->kind)]);
        append();
        lua_pushboolean(lua, member->isStatic);
        append();

        const auto role = member->isStatic
                              ? LuaFrameRole::Arguments
                              : (member->kind == Kind::Getter ? LuaFrameRole::Getter : LuaFrameRole::Method);
        // Events and lists get a separate function for each overload, so their entries can be
        // longer than four fields. Other kinds get one function that picks among its overloads at
        // each call.
        const bool oneFunctionEach = member->kind == Kind::Event || member->kind == Kind::List;
        for (size_t i = 0; i < (oneFunctionEach ? overloads.size() : 1); ++i) {
            // The label names the class being listed, not the one that declares the member, so
            // errors from an inherited member mention the type the script was using.
            Member& bound = members.emplace_back(Member{this, fmt::format("{}.{}", type.Name(), member->name),
                                                        oneFunctionEach ? std::vector{overloads[i]} : overloads, role});
            // The direct road reads a fixed set of arguments and knows nothing of choosing or
            // defaults, so it is opened only to a member with one overload and none of those.
            if (bound.overloads.size() == 1 && bound.overloads.front()->defaults.empty()) {
                bound.plain = bound.overloads.front();
                if (const DirectCall* direct = bound.plain->direct) {
                    bound.direct = direct;
                    bound.directTypes[0] = &direct->selfType();
                    for (size_t parameter = 0; parameter < direct->parameterCount; ++parameter) {
                        // Only parameters with a type getter fill their entry; ReadDirectArguments
                        // consults it just for those that are neither number nor boolean.
                        if (const TypeGetter type = direct->parameterTypes[parameter]) {
                            bound.directTypes[parameter + 1] = &type();
                        }
                    }
                }
            }
            lua_pushlightuserdata(lua, &bound);
            lua_pushcclosure(lua, bound.direct ? CallDirect : CallMember, 1);
            append();
        }
        lua_rawseti(lua, -2, ++entryCount);
    }
}

// On success the box is left on the stack; on null the stack is as it was before. Callers rely on
// this to know what they have to pop.
LuaBox* LuaContext::PushKnownBox(lua_State* lua, double key) const {
    lua_rawgeti(lua, LUA_REGISTRYINDEX, boxesSlot);
    lua_pushnumber(lua, key);
    lua_rawget(lua, -2);
    lua_replace(lua, -2);
    LuaBox* box = ToBox(lua, -1);
    if (!box) {
        lua_pop(lua, 1);
    }
    return box;
}

LuaBox& LuaContext::PushNewBox(lua_State* lua, double key, const TypeInfo& type) {
    // Built inside memory that Lua owns and frees without running a destructor, so FinalizeBox has
    // to release what the box holds. The returned reference is good only while Lua can still reach
    // the userdata, which is left on the stack.
    auto* box = new (lua_newuserdata(lua, sizeof(LuaBox))) LuaBox{this, &type};
    PushMetatable(lua, type);
    lua_setmetatable(lua, -2);

    lua_rawgeti(lua, LUA_REGISTRYINDEX, boxesSlot);
    lua_pushnumber(lua, key);
    lua_pushvalue(lua, -3);
    lua_rawset(lua, -3);
    lua_pop(lua, 1);
    return *box;
}

void LuaContext::PushObject(lua_State* lua, const Object& object) {
    // The same object gives the same key, and hence the same userdata for as long as its box
    // lives, so scripts can compare instances and use them as table keys.
    const double key = object.InstanceId();
    LuaBox* box = PushKnownBox(lua, key);
    if (!box) {
        PushNewBox(lua, key, object.Type()).object = const_cast<Object*>(&object);
    } else if (box->type != &object.Type()) {
        // A transform has been replaced by one of a subclass.
        box->type = &object.Type();
        PushMetatable(lua, object.Type());
        lua_setmetatable(lua, -2);
    }
}

void LuaContext::PushShared(lua_State* lua, std::shared_ptr<void> instance, const TypeInfo& type, const void* whole) {
    // Negative, so that an address never meets an instance id.
    const double key = -static_cast<double>(reinterpret_cast<uintptr_t>(whole));
    if (const LuaBox* box = PushKnownBox(lua, key)) {
        // A box of a derived type also serves a request for its base. One of a base type is not
        // enough when the derived type is asked for, and neither is one that has been emptied; a
        // new box then takes over the key.
        if (box->shared && box->type->IsA(type)) {
            return;
        }
        lua_pop(lua, 1);
    }
    PushNewBox(lua, key, type).shared = std::move(instance);
}

}  // namespace Engine
