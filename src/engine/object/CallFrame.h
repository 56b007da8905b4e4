#pragma once

#include <memory>
#include <string_view>
#include <typeinfo>

#include "engine/base/Math.h"
#include "engine/object/ScriptValue.h"

namespace Engine {

/// The value types that scripts hold as plain tables.
enum class ValueShape { Vector2, Vector3, Vector4, Quaternion, Color };

/// The values of one call between C++ and a script, in slots numbered from 1. It is all that the type descriptions
/// know of the script runtime. A To function throws when its slot holds something else; none runs script code.
class CallFrame {
public:
    /// How many slots the frame began with. A slot beyond them is nil.
    virtual int Count() const = 0;
    virtual ScriptKind Kind(int slot) const = 0;

    virtual bool ToBool(int slot) = 0;
    virtual double ToNumber(int slot) = 0;
    virtual std::string_view ToText(int slot) = 0;  ///< Also takes a number. Good while the slot is.
    virtual ScriptValue ToValue(int slot) = 0;
    virtual ScriptValue::Reference ToFunction(int slot) = 0;

    virtual bool HasShape(int slot, ValueShape shape) = 0;
    virtual Vector4 ToComponents(int slot, ValueShape shape) = 0;

    virtual bool IsInstance(int slot, const TypeInfo& type) = 0;
    virtual Object& ToObject(int slot, const TypeInfo& type) = 0;
    virtual void* ToInstance(int slot, const TypeInfo& type) = 0;
    virtual std::shared_ptr<void> ToShared(int slot, const TypeInfo& type) = 0;

    /// A class table, or a registered type's name.
    virtual bool IsType(int slot) = 0;
    virtual const TypeInfo& ToType(int slot) = 0;

    /// Reading tables. The Push functions give the new slot, which Pop gives back.
    virtual int ArrayLength(int slot) = 0;
    virtual int PushElement(int slot, int index) = 0;
    virtual int PushField(int slot, std::string_view name) = 0;
    virtual void ForEachPair(int slot, FunctionRef<void(int keySlot, int valueSlot)> visit) = 0;
    virtual void Pop() = 0;

    virtual void PushNil() = 0;
    virtual void PushBool(bool value) = 0;
    virtual void PushNumber(double value) = 0;
    virtual void PushText(std::string_view text) = 0;
    virtual void PushValue(const ScriptValue& value) = 0;
    virtual void PushComponents(ValueShape shape, const Vector4& components) = 0;
    virtual void PushObject(const Object* object) = 0;  ///< Nil for null or a destroyed one.
    virtual void PushType(const TypeInfo& type) = 0;

    /// `instance` points at a `type` that is part of the complete object `whole`, of class `rtti`.
    virtual void PushShared(std::shared_ptr<void> instance, const TypeInfo& type, const std::type_info& rtti,
                            void* whole) = 0;

    /// Making tables: push one, then for each entry push its value (or its key and its value) and set it.
    virtual void PushTable(int arrayLength) = 0;
    virtual void SetElement(int index) = 0;
    virtual void SetPair() = 0;

protected:
    ~CallFrame() = default;
};

}  // namespace Engine
