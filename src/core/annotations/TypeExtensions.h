#pragma once

#include <vector>

#include "engine/object/TypeInfo.h"

namespace Corvane {

/// A stored field and the class that declares it.
struct FieldDescription {
    const Engine::StoredField* field;
    const Engine::TypeInfo* declaringType;
};

/// Questions that tools ask of described classes.
struct TypeExtensions {
    /// A record held by value: no engine object, and no virtual functions.
    static bool IsStruct(const Engine::TypeInfo& type);

    /// The stored fields of the class, then those of each base in turn up to the root, skipping a field whose name
    /// and declaring class are listed already. Stored fields are all instance fields that documents set, so there is
    /// no selection by kind of field.
    static std::vector<FieldDescription> GetFieldInfosIncludingBaseClasses(const Engine::TypeInfo& type);
};

}  // namespace Corvane
