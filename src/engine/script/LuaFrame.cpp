/*
 * Translates between the slots of a Lua stack and C++ values. Slots count from 1 above the frame's
 * base, and Index turns them into absolute stack positions, so pushing more values does not shift
 * them. The readers check what a slot holds and end in Refuse, which throws an error naming the
 * place, the expected type and the actual one. The pushers leave one value on top. Value types
 * travel as plain tables with one-letter fields, described by `kShapes`; MakeShapes needs their
 * metatables in the registry and must have run before PushComponents.
 */
#include "engine/script/LuaFrame.h"

#include "engine/object/TypeRegistry.h"

namespace Engine {
namespace {

struct ShapeLayout {
    std::string_view name;
    std::string_view fields;  ///< One letter each.
    size_t required;          ///< The rest may be left out.
    float omitted;
};

// Indexed by the number of the ValueShape, so the rows must keep the order of its enumerators, as
// must the metatable and constructor arrays of the context.
constexpr std::array<ShapeLayout, 5> kShapes{{
    {"Engine.Vector2", "xy", 2, 0.0f},
    {"Engine.Vector3", "xyz", 2, 0.0f},
    {"Engine.Vector4", "xyzw", 2, 0.0f},
    {"Engine.Quaternion", "xyzw", 4, 0.0f},
    {"Engine.Color", "rgba", 3, 1.0f},
}};

const ShapeLayout& LayoutOf(ValueShape shape) {
    return kShapes[static_cast<size_t>(shape)];
}

}  // namespace

void LuaFrame::MakeShapes(LuaContext& context, lua_State* lua) {
    for (size_t shape = 0; shape < kShapes.size(); ++shape) {
        const std::string_view fields = kShapes[shape].fields;
        // For Vector2 this becomes `x = x, y = y`, and the chunk then returns `function(x, y)
        // return setmetatable({x = x, y = y}, metatable) end`.
        std::string entries;
        for (const char field : fields) {
            entries += fmt::format("{}{} = {}", entries.empty() ? "" : ", ", field, field);
        }
        // `setmetatable` is captured in a local, so a script that later replaces the global does
        // not affect the constructors. The leading `=` makes Lua show the chunk name as it stands.
        LuaContext::Load(lua,
                         fmt::format("local setmetatable, metatable = setmetatable, ... "
                                     "return function({}) return setmetatable({{{}}}, metatable) end",
                                     fmt::join(fields, ", "), entries),
                         fmt::format("={}", kShapes[shape].name));
        // Handed to the chunk as its `...`; the chunk returns the constructor, which luaL_ref
        // takes off the stack.
        lua_rawgeti(lua, LUA_REGISTRYINDEX, context.shapeMetatables[shape]);
        LuaContext::ProtectedCall(lua, 1, 1);
        context.shapeConstructors[shape] = luaL_ref(lua, LUA_REGISTRYINDEX);
    }
}

int LuaFrame::FieldCount(ValueShape shape) {
    return static_cast<int>(LayoutOf(shape).fields.size());
}

std::string LuaFrame::Describe(int slot) const {
    const LuaBox* box = context.ToBox(lua, Index(slot));
    if (!box) {
        // Lua would call a missing argument "no value"; it is reported as nil instead.
        return lua_isnone(lua, Index(slot)) ? "nil" : luaL_typename(lua, Index(slot));
    }
    // A box that holds neither an object nor a shared instance has outlived its content, but still
    // knows its type.
    return (box->object || box->shared ? "" : "a destroyed ") + box->type->Name();
}

void LuaFrame::Refuse(int slot, std::string_view expected) const {
    const bool hasSelf = role == LuaFrameRole::Method || role == LuaFrameRole::Getter;
    // A method reached through its class (`Class.Method(1)`) has no instance where self belongs: whichever slot
    // failed first, the call is in the wrong form. Nothing but objects, records and the class itself has methods.
    if (role == LuaFrameRole::Method) {
        const int selfType = lua_type(lua, Index(1));
        if (selfType == LUA_TNONE || selfType == LUA_TNIL || selfType == LUA_TBOOLEAN || selfType == LUA_TNUMBER ||
            selfType == LUA_TSTRING || selfType == LUA_TFUNCTION || context.ToClass(lua, Index(1))) {
            throw CalledWithoutInstance();
        }
    }
    // `hasSelf` counts as 1, so slot 2 of a method is "argument 1", matching what the script's
    // author wrote after the colon.
    std::string place = fmt::format("{} {}", role == LuaFrameRole::Results ? "result" : "argument", slot - hasSelf);
    // Slots past the original count that do exist were pushed since, by PushElement, PushField or
    // ForEachPair.
    if (slot > count && slot <= TopSlot()) {
        place = "a table entry";
    } else if (hasSelf && slot == 1) {
        place = "self";
    }
    Throw("{}: expected {}, got {}", place, expected, Describe(slot));
}

void LuaFrame::Expect(int slot, int luaType, std::string_view what) const {
    if (lua_type(lua, Index(slot)) != luaType) {
        Refuse(slot, what);
    }
}

ScriptKind LuaFrame::Kind(int slot) const {
    switch (lua_type(lua, Index(slot))) {
        case LUA_TNONE:
        case LUA_TNIL:
            return ScriptKind::Nil;
        case LUA_TBOOLEAN:
            return ScriptKind::Boolean;
        case LUA_TNUMBER:
            return ScriptKind::Number;
        case LUA_TSTRING:
            return ScriptKind::String;
        case LUA_TTABLE:
            return ScriptKind::Table;
        case LUA_TFUNCTION:
            return ScriptKind::Function;
        default:
            return context.ToBox(lua, Index(slot)) ? ScriptKind::Instance : ScriptKind::Other;
    }
}

bool LuaFrame::ToBool(int slot) {
    Expect(slot, LUA_TBOOLEAN, "boolean");
    return lua_toboolean(lua, Index(slot));
}

double LuaFrame::ToNumber(int slot) {
    // Without this check lua_tonumber would turn the string "12" into 12 and a table into 0.
    Expect(slot, LUA_TNUMBER, "number");
    return lua_tonumber(lua, Index(slot));
}

std::string_view LuaFrame::ToText(int slot) {
    size_t length = 0;
    // Numbers are accepted too, but Lua converts them in place: the slot holds a string from then
    // on. The returned view points into that string and is good only while Lua keeps it, for
    // instance on the stack.
    const char* text = lua_tolstring(lua, Index(slot), &length);
    if (!text) {
        Refuse(slot, "string");
    }
    return {text, length};
}

ScriptValue LuaFrame::ToValue(int slot) {
    switch (Kind(slot)) {
        case ScriptKind::Nil:
            return {};
        case ScriptKind::Boolean:
            return ToBool(slot);
        case ScriptKind::Number:
            return ToNumber(slot);
        case ScriptKind::String:
            return std::string(ToText(slot));
        case ScriptKind::Instance: {
            const LuaBox& box = *context.ToBox(lua, Index(slot));
            return box.type->IsObject() ? ScriptValue(box.object) : ScriptValue(SharedInstance{box.shared, box.type});
        }
        default:
            // Tables, functions and whatever else has no C++ counterpart stay in Lua, and the
            // value holds a registry reference to them.
            return context.MakeReference(lua, Index(slot));
    }
}

ScriptValue::Reference LuaFrame::ToFunction(int slot) {
    Expect(slot, LUA_TFUNCTION, "function");
    return context.MakeReference(lua, Index(slot));
}

// Reads the fields raw, so no metamethod runs. A Color of r, g and b alone succeeds with a = 1,
// because index 3 is not below the 3 required fields; a Vector2 with only x fails at y. After a
// failure `components` may be partly filled.
bool LuaFrame::ReadComponents(int slot, ValueShape shape, Vector4& components) const {
    if (!lua_istable(lua, Index(slot))) {
        return false;
    }
    const ShapeLayout& layout = LayoutOf(shape);
    for (size_t i = 0; i < layout.fields.size(); ++i) {
        context.PushLetter(lua, layout.fields[i]);
        lua_rawget(lua, Index(slot));
        const int type = lua_type(lua, -1);
        components[static_cast<int>(i)] =
            type == LUA_TNUMBER ? static_cast<float>(lua_tonumber(lua, -1)) : layout.omitted;
        lua_pop(lua, 1);
        if (type != LUA_TNUMBER && (type != LUA_TNIL || i < layout.required)) {
            return false;
        }
    }
    return true;
}

bool LuaFrame::HasShape(int slot, ValueShape shape) {
    // A metatable settles the question by itself, so a Vector3 is no Vector2 although it has x and
    // y. A table without one is judged by its fields: `{x = 1, y = 2}` passes as Vector2, Vector3
    // and Vector4.
    if (lua_istable(lua, Index(slot)) && lua_getmetatable(lua, Index(slot))) {
        lua_rawgeti(lua, LUA_REGISTRYINDEX, context.shapeMetatables[static_cast<size_t>(shape)]);
        const bool same = lua_rawequal(lua, -1, -2);
        lua_pop(lua, 2);
        return same;
    }
    Vector4 ignored;
    return ReadComponents(slot, shape, ignored);
}

Vector4 LuaFrame::ToComponents(int slot, ValueShape shape) {
    Vector4 components;
    // Looks at the fields only, not at the metatable, so this accepts tables that HasShape denies.
    if (!ReadComponents(slot, shape, components)) {
        Refuse(slot, LayoutOf(shape).name);
    }
    return components;
}

bool LuaFrame::IsInstance(int slot, const TypeInfo& type) {
    const LuaBox* box = context.ToBox(lua, Index(slot));
    // Asks for the type of the box, not for a living content: a destroyed object still matches
    // here and is refused by ToObject, with an error that says so.
    return box && box->type->IsA(type);
}

Object& LuaFrame::ToObject(int slot, const TypeInfo& type) {
    const LuaBox* box = context.ToBox(lua, Index(slot));
    Object* object = box ? box->object.Get() : nullptr;
    if (!object || !object->Type().IsA(type)) {
        Refuse(slot, type.Name());
    }
    return *object;
}

void* LuaFrame::ToInstance(int slot, const TypeInfo& type) {
    const LuaBox* box = context.ToBox(lua, Index(slot));
    // Boxes of Objects have no `shared` and are refused here; they are read through ToObject.
    if (!box || !box->shared || !box->type->IsA(type)) {
        Refuse(slot, type.Name());
    }
    return box->type->Upcast(box->shared.get(), type);
}

std::shared_ptr<void> LuaFrame::ToShared(int slot, const TypeInfo& type) {
    void* instance = ToInstance(slot, type);
    // Shares ownership with the box while pointing at the part that is a `type`, so the instance
    // outlives its Lua value. ToInstance has thrown already if the slot holds no fitting box.
    return {context.ToBox(lua, Index(slot))->shared, instance};
}

const TypeInfo* LuaFrame::FindType(int slot) const {
    // Kind rather than lua_tostring decides, so a number is not converted and looked up as a name.
    if (Kind(slot) == ScriptKind::String) {
        return Service<TypeRegistry>().Find(lua_tostring(lua, Index(slot)));
    }
    return context.ToClass(lua, Index(slot));
}

bool LuaFrame::IsType(int slot) {
    return FindType(slot) != nullptr;
}

const TypeInfo& LuaFrame::ToType(int slot) {
    const TypeInfo* type = FindType(slot);
    if (!type) {
        Refuse(slot, "a class");
    }
    return *type;
}

int LuaFrame::ArrayLength(int slot) {
    Expect(slot, LUA_TTABLE, "table");
    // The raw length; for an array with nil gaps Lua may answer the position before any of the
    // gaps.
    return static_cast<int>(lua_objlen(lua, Index(slot)));
}

int LuaFrame::PushElement(int slot, int index) {
    Expect(slot, LUA_TTABLE, "table");
    // An absent element is pushed as nil, so there is one value for the caller to Pop in either
    // case.
    lua_rawgeti(lua, Index(slot), index);
    return TopSlot();
}

int LuaFrame::PushField(int slot, std::string_view name) {
    Expect(slot, LUA_TTABLE, "table");
    // The key is replaced by the field's value, so the stack grows by one.
    PushText(name);
    lua_rawget(lua, Index(slot));
    return TopSlot();
}

void LuaFrame::ForEachPair(int slot, FunctionRef<void(int, int)> visit) {
    Expect(slot, LUA_TTABLE, "table");
    // With a top of 1 and base 0, the key lies in slot 2, its value in 3 and the copy in 4, so the
    // visitor gets (4, 3). Popping two leaves the key that lua_next continues from. The visitor
    // must therefore leave the stack as high as it found it.
    for (lua_pushnil(lua); lua_next(lua, Index(slot)); lua_pop(lua, 2)) {
        // Reading a number as text changes its slot, so the visitor gets a copy of the key.
        lua_pushvalue(lua, -2);
        visit(TopSlot(), TopSlot() - 1);
    }
}

void LuaFrame::PushValue(const ScriptValue& value) {
    if (value.IsNil()) {
        PushNil();
    } else if (const auto* flag = value.Get<bool>()) {
        PushBool(*flag);
    } else if (const auto* number = value.Get<double>()) {
        PushNumber(*number);
    } else if (const auto* text = value.Get<std::string>()) {
        PushText(*text);
    } else if (const auto* object = value.Get<Ref<Object>>()) {
        PushObject(object->Get());
    } else if (const auto* shared = value.Get<SharedInstance>()) {
        // The value already names its type, so the search for a more derived one in PushShared is
        // passed over.
        context.PushShared(lua, shared->pointer, *shared->type, shared->pointer.get());
    } else {
        context.PushReference(lua, **value.Get<ScriptValue::Reference>());
    }
}

void LuaFrame::PushComponents(ValueShape shape, const Vector4& components) {
    const auto fieldCount = static_cast<int>(LayoutOf(shape).fields.size());
    // Room for the constructor and its arguments, 5 slots for a Quaternion; a C function is
    // promised only a limited number of free slots.
    if (!lua_checkstack(lua, fieldCount + 1)) {
        Throw("no room on the Lua stack for a {}", LayoutOf(shape).name);
    }
    lua_rawgeti(lua, LUA_REGISTRYINDEX, context.shapeConstructors[static_cast<size_t>(shape)]);
    for (int i = 0; i < fieldCount; ++i) {
        lua_pushnumber(lua, components[i]);
    }
    lua_call(lua, fieldCount, 1);
}

void LuaFrame::PushObject(const Object* object) {
    if (object && object->IsAlive()) {
        context.PushObject(lua, *object);
    } else {
        PushNil();
    }
}

void LuaFrame::PushShared(std::shared_ptr<void> instance, const TypeInfo& type, const std::type_info& rtti,
                          void* whole) {
    // When the instance's real class differs from the declared one and is registered as derived
    // from it, the script gets it as that class and can use its members. Otherwise it stays a
    // `type`.
    const TypeInfo* actual = rtti == *type.traits.rtti ? nullptr : Service<TypeRegistry>().Find(rtti);
    if (actual && actual->IsA(type)) {
        // Owns through `instance` but points at `whole`, since the box's pointer has to fit the
        // type stored beside it.
        context.PushShared(lua, {instance, whole}, *actual, whole);
    } else {
        context.PushShared(lua, std::move(instance), type, whole);
    }
}

void LuaFrame::PushTable(int arrayLength) {
    if (role == LuaFrameRole::Getter) {
        role = LuaFrameRole::Method;  // Vectors inside the table are tables.
    }
    // The length only reserves room; SetElement and SetPair fill the table while it lies below the
    // value, or the key and value, on top.
    lua_createtable(lua, arrayLength, 0);
}

}  // namespace Engine
