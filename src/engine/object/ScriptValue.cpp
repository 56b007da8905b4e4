/*
 * Holds one script value in a variant and tells what it is at this moment. Kind looks through the
 * handle inside, so a value turns nil once its object is destroyed or its script state is closed.
 * Entries and Field ask Kind first and then read the table through a call frame.
 */
#include "engine/object/ScriptValue.h"

#include "engine/object/CallFrame.h"

namespace Engine {

ScriptValue::ScriptValue() = default;
ScriptValue::ScriptValue(bool value) : value(value) {}
ScriptValue::ScriptValue(double value) : value(value) {}
ScriptValue::ScriptValue(int value) : value(static_cast<double>(value)) {}
// Without this overload a string literal would convert to bool.
ScriptValue::ScriptValue(const char* value) : value(std::string(value)) {}
ScriptValue::ScriptValue(std::string value) : value(std::move(value)) {}
ScriptValue::ScriptValue(Ref<Object> value) : value(std::move(value)) {}
ScriptValue::ScriptValue(SharedInstance value) : value(std::move(value)) {}
ScriptValue::ScriptValue(Reference value) : value(std::move(value)) {}
ScriptValue::ScriptValue(const ScriptValue&) = default;
ScriptValue::ScriptValue(ScriptValue&&) noexcept = default;
ScriptValue& ScriptValue::operator=(const ScriptValue&) = default;
ScriptValue& ScriptValue::operator=(ScriptValue&&) noexcept = default;
ScriptValue::~ScriptValue() = default;

ScriptKind ScriptValue::Kind() const {
    if (const auto* reference = Get<Reference>()) {
        return *reference && (*reference)->IsOpen() ? (*reference)->Kind() : ScriptKind::Nil;
    }
    if (const auto* object = Get<Ref<Object>>()) {
        return *object ? ScriptKind::Instance : ScriptKind::Nil;
    }
    if (const auto* shared = Get<SharedInstance>()) {
        return shared->pointer ? ScriptKind::Instance : ScriptKind::Nil;
    }
    if (Get<std::string>()) {
        return ScriptKind::String;
    }
    if (Get<double>()) {
        return ScriptKind::Number;
    }
    // Get returns a pointer, so a stored false still counts as a Boolean.
    return Get<bool>() ? ScriptKind::Boolean : ScriptKind::Nil;
}

std::vector<ScriptValue::Entry> ScriptValue::Entries() const {
    std::vector<Entry> entries;
    // The kind Table implies a reference that is set and open, so it can be followed; the frame
    // has the table in slot 1.
    if (Kind() == ScriptKind::Table) {
        (*Get<Reference>())->Read([&](CallFrame& frame) {
            frame.ForEachPair(
                1, [&](int key, int field) { entries.emplace_back(frame.ToValue(key), frame.ToValue(field)); });
        });
    }
    return entries;
}

ScriptValue ScriptValue::Field(std::string_view name) const {
    ScriptValue field;
    if (Kind() == ScriptKind::Table) {
        (*Get<Reference>())->Read([&](CallFrame& frame) { field = frame.ToValue(frame.PushField(1, name)); });
    }
    return field;
}

std::shared_ptr<void> ScriptValue::SharedAs(const TypeInfo& type) const {
    const auto* shared = Get<SharedInstance>();
    if (!shared || !shared->pointer || !shared->type->IsA(type)) {
        return nullptr;
    }
    // Shares ownership of the whole instance but points at its part of the wanted type, whose
    // address may differ.
    return {shared->pointer, shared->type->Upcast(shared->pointer.get(), type)};
}

}  // namespace Engine
