/*
 * Answers questions about described types from their type records, without needing an instance.
 * The returned descriptions point into those records, so the records must outlive them.
 */
#include "core/annotations/TypeExtensions.h"

#include <algorithm>

namespace Corvane {

bool TypeExtensions::IsStruct(const Engine::TypeInfo& type) {
    return !type.IsObject() && !type.traits.polymorphic;
}

std::vector<FieldDescription> TypeExtensions::GetFieldInfosIncludingBaseClasses(const Engine::TypeInfo& type) {
    std::vector<FieldDescription> fields;
    for (auto declaring = type.lineage.rbegin(); declaring != type.lineage.rend(); ++declaring) {
        for (const Engine::StoredField& field : (*declaring)->storedFields) {
            // Both name and declaring class must match, so a base field sharing a derived field's
            // name is still listed.
            const bool listed = std::any_of(fields.begin(), fields.end(), [&](const FieldDescription& present) {
                return present.declaringType == *declaring && present.field->name == field.name;
            });
            if (!listed) {
                fields.push_back({&field, *declaring});
            }
        }
    }
    return fields;
}

}  // namespace Corvane
