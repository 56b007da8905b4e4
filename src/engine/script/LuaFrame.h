#pragma once

// Private to this folder.

#include "engine/script/LuaContext.h"

namespace Engine {

/// A CallFrame over the part of a Lua stack above `base`.
class LuaFrame final : public CallFrame {
public:
    LuaFrame(LuaContext& context, lua_State* lua, int base, LuaFrameRole role)
        : LuaFrame(context, lua, base, role, lua_gettop(lua) - base) {}

    /// Over `count` slots above `base`, whatever lies above them.
    LuaFrame(LuaContext& context, lua_State* lua, int base, LuaFrameRole role, int count)
        : context(context), lua(lua), base(base), count(count), role(role) {}

    /// Compiles a constructor for each value type once its metatable is known: a table constructor with constant
    /// keys copies a finished table shape, which is several times cheaper than filling a new table key by key.
    static void MakeShapes(LuaContext& context, lua_State* lua);
    static int FieldCount(ValueShape shape);

    lua_State* Thread() const { return lua; }
    int Recount() { return count = lua_gettop(lua) - base; }

    /// What the slot holds, for error texts.
    std::string Describe(int slot) const;

    int Count() const override { return count; }
    ScriptKind Kind(int slot) const override;

    bool ToBool(int slot) override;
    double ToNumber(int slot) override;
    std::string_view ToText(int slot) override;
    ScriptValue ToValue(int slot) override;
    ScriptValue::Reference ToFunction(int slot) override;
    bool HasShape(int slot, ValueShape shape) override;
    Vector4 ToComponents(int slot, ValueShape shape) override;
    bool IsInstance(int slot, const TypeInfo& type) override;
    Object& ToObject(int slot, const TypeInfo& type) override;
    void* ToInstance(int slot, const TypeInfo& type) override;
    std::shared_ptr<void> ToShared(int slot, const TypeInfo& type) override;
    bool IsType(int slot) override;
    const TypeInfo& ToType(int slot) override;

    int ArrayLength(int slot) override;
    int PushElement(int slot, int index) override;
    int PushField(int slot, std::string_view name) override;
    void ForEachPair(int slot, FunctionRef<void(int, int)> visit) override;
    void Pop() override { lua_pop(lua, 1); }

    void PushNil() override { lua_pushnil(lua); }
    void PushBool(bool value) override { lua_pushboolean(lua, value); }
    void PushNumber(double value) override { lua_pushnumber(lua, value); }
    void PushText(std::string_view text) override {
        lua_pushlstring(lua, text.empty() ? "" : text.data(), text.size());
    }
    void PushValue(const ScriptValue& value) override;
    void PushComponents(ValueShape shape, const Vector4& components) override;
    void PushObject(const Object* object) override;
    void PushType(const TypeInfo& type) override { context.PushClass(lua, type); }
    void PushShared(std::shared_ptr<void> instance, const TypeInfo& type, const std::type_info& rtti,
                    void* whole) override;
    void PushTable(int arrayLength) override;
    void SetElement(int index) override { lua_rawseti(lua, -2, index); }
    void SetPair() override { lua_rawset(lua, -3); }

private:
    int Index(int slot) const { return base + slot; }
    int TopSlot() const { return lua_gettop(lua) - base; }
    void Expect(int slot, int luaType, std::string_view what) const;
    [[noreturn]] void Refuse(int slot, std::string_view expected) const;
    bool ReadComponents(int slot, ValueShape shape, Vector4& components) const;
    const TypeInfo* FindType(int slot) const;

    LuaContext& context;
    lua_State* lua;
    int base;
    int count;
    LuaFrameRole role;
};

}  // namespace Engine
