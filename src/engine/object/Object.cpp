#include "engine/object/Object.h"

#include "engine/object/ObjectStore.h"
#include "engine/object/TypeBuilder.h"

namespace Engine {
namespace {

/// Destroying what is already gone is harmless, so this one argument may be a destroyed object.
Ref<Object> Doomed(const ScriptValue& value) {
    if (!value.IsNil() && !value.Get<Ref<Object>>()) {
        Throw("argument 1: expected Engine.Object");
    }
    return value.AsObject<Object>();
}

}  // namespace

void ObjectCell::Free() {
    delete this;
}

Object::Object() : cell(new ObjectCell{this, Service<ObjectStore>().NextId()}) {}

Object::~Object() {
    if (cell->object == this) {
        cell->object = nullptr;
    }
    --cell->weakHolders;
    cell->Release();
}

void Object::Describe(TypeBuilder<Object>& type) {
    type.Named("Engine.Object");
    type.Property<&Object::Name, &Object::SetName>("name");
    type.Method<&Object::InstanceId>("GetInstanceID");
    type.Method<&Object::Type>("GetType");
    type.Static("Destroy", [](const ScriptValue& object, float delay) { Destroy(Doomed(object), delay); }).Defaults(0);
    type.Static("DestroyImmediate", [](const ScriptValue& object) { DestroyImmediate(Doomed(object)); });
    type.Static("FindObjectsOfType", [](const TypeInfo& wanted) { return Service<ObjectStore>().FindAll(wanted); });
}

}  // namespace Engine
