/*
 * Indexes type descriptions by name and by C++ type, so that a name in a document can be checked
 * and turned into a type that can be created.
 */
#include "engine/object/TypeRegistry.h"

namespace Engine {

void TypeRegistry::Add(const TypeInfo& type) {
    // The lineage runs from the root down, which puts bases into the list first. A link that is
    // already there is skipped.
    for (const TypeInfo* link : type.lineage) {
        const auto [entry, added] = byName.try_emplace(link->Name(), link);
        if (entry->second != link) {
            Throw("Two types are named {}", link->Name());
        }
        if (added) {
            types.push_back(link);
            byRtti.emplace(*link->traits.rtti, link);
        }
    }
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    const auto found = byName.find(name);
    return found == byName.end() ? nullptr : found->second;
}

const TypeInfo* TypeRegistry::Find(const std::type_info& rtti) const {
    const auto found = byRtti.find(rtti);
    return found == byRtti.end() ? nullptr : found->second;
}

const TypeInfo& TypeRegistry::Read(const JsonCursor& name, const TypeInfo& base) const {
    const TypeInfo* type = Find(name.Text());
    if (!type) {
        name.Fail("there is no type \"{}\"", name.Text());
    }
    if (!type->IsA(base)) {
        name.Fail("{} is no {}", type->Name(), base.Name());
    }
    // Objects are made by newObject and other values by newShared; with neither, nothing can
    // create the type.
    if (!type->traits.newObject && !type->traits.newShared) {
        name.Fail("{} is abstract", type->Name());
    }
    return *type;
}

}  // namespace Engine
