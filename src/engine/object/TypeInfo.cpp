/*
 * Keeps what a class's describe function recorded and uses it to read, copy and visit stored
 * fields through untyped pointers. The constructor runs the describe function, which fills the
 * object through the setters. The field operations then walk between a class and its bases,
 * converting the instance with toBase at each level, because a field's functions expect a pointer
 * to the class that declares it. The free functions at the end enter that walk at an object's
 * actual type.
 */
#include "engine/object/TypeInfo.h"

#include <cstdlib>

#include <cxxabi.h>

#include "engine/base/JsonCursor.h"

namespace Engine {
namespace {

std::string CppName(const std::type_info& rtti) {
    // The demangled name is a malloc'd buffer, hence std::free. It is null on failure, and the raw
    // name serves instead.
    const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(rtti.name(), nullptr, nullptr, nullptr),
                                                      std::free);
    return name ? name.get() : rtti.name();
}

void* InstanceOf(const Object& object) {
    return object.Type().traits.fromObject(const_cast<Object*>(&object));
}

}  // namespace

// The lineage holds this type before describe runs, so a class that sets no base is its own root.
TypeInfo::TypeInfo(const Traits& traits, void (*describe)(TypeInfo&)) : traits(traits), lineage{this} {
    describe(*this);
    if (name.empty()) {
        name = CppName(*traits.rtti);
    }
    if (IsObject() && *lineage.front()->traits.rtti != typeid(Object)) {
        Throw("The description of {} names no base", name);
    }
}

TypeInfo::~TypeInfo() = default;

void TypeInfo::SetName(const char* newName) {
    name = newName;
}

// Copies the base's lineage as it stands, so the base must be fully described first. A priority of
// 0 counts as unset and takes the base's.
void TypeInfo::SetBase(const TypeInfo& base, void* (*upcast)(void*)) {
    lineage = base.lineage;
    lineage.push_back(this);
    toBase = upcast;
    priority = priority != 0 ? priority : base.priority;
}

void TypeInfo::AddStoredField(const StoredField& field) {
    storedFields.push_back(field);
}

std::vector<ScriptMember>& TypeInfo::AddExtension(TypeGetter target) {
    // Adding to the end of a deque leaves earlier elements in place, so references returned before
    // stay valid.
    return extensions.emplace_back(Extension{target}).members;
}

void* TypeInfo::Upcast(void* instance, const TypeInfo& ancestor) const {
    for (const TypeInfo* type = this; type != &ancestor; type = type->Base()) {
        instance = type->toBase(instance);
    }
    return instance;
}

bool TypeInfo::ReadStoredField(void* instance, std::string_view field, const JsonCursor& value,
                               ReferenceResolver& resolver) const {
    // The class's own fields come first, so one of them hides a base's field of the same name.
    for (const StoredField& stored : storedFields) {
        if (stored.name == field) {
            stored.read(instance, value, resolver);
            return true;
        }
    }
    return toBase && Base()->ReadStoredField(toBase(instance), field, value, resolver);
}

void TypeInfo::ReadStoredFields(void* instance, const JsonCursor& document, ReferenceResolver& resolver) const {
    // In an object's document "type" is its class, so a stored field of that name is written "$type".
    const bool typeIsClass = IsObject() || traits.polymorphic;
    document.ForEachMember([&](std::string_view field, const JsonCursor& value) {
        if (field == "type" && typeIsClass) {
            return;
        }
        // "id" is excused only after the lookup, so a stored field of that name is still read.
        if (!ReadStoredField(instance, field == "$type" ? "type" : field, value, resolver) && field != "id") {
            value.Fail("{} has no such field", name);
        }
    });
}

void TypeInfo::CopyStoredFields(void* instance, const void* original) const {
    if (toBase) {
        Base()->CopyStoredFields(toBase(instance), toBase(const_cast<void*>(original)));
    }
    for (const StoredField& field : storedFields) {
        field.copy(instance, original);
    }
}

void TypeInfo::ForEachStoredRef(void* instance, RefVisitor visit) const {
    if (toBase) {
        Base()->ForEachStoredRef(toBase(instance), visit);
    }
    for (const StoredField& field : storedFields) {
        if (field.forEachRef) {
            field.forEachRef(instance, visit);
        }
    }
}

void ReadStoredFields(Object& object, const JsonCursor& document, ReferenceResolver& resolver) {
    object.Type().ReadStoredFields(InstanceOf(object), document, resolver);
}

void CopyStoredFields(Object& object, const Object& original) {
    // Each pointer comes from its own object's type, so both objects must be of the same class.
    object.Type().CopyStoredFields(InstanceOf(object), InstanceOf(original));
}

void ForEachStoredRef(Object& object, RefVisitor visit) {
    object.Type().ForEachStoredRef(InstanceOf(object), visit);
}

}  // namespace Engine
