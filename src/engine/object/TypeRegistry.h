#pragma once

#include <initializer_list>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/OrderedMap.h"
#include "engine/base/Service.h"
#include "engine/object/TypeBuilder.h"

namespace Engine {

struct EnumInfo {
    std::string_view name;
    std::vector<std::pair<std::string_view, double>> values;
};

/// The types that documents and scripts can name, a service. Each module fills it in one function that the
/// application calls; C++ code can use a type without it.
class TypeRegistry {
public:
    /// Adding a type adds its bases. Adding it again does nothing; a second type of the same name throws.
    template <class... Types>
    void Add() {
        (Add(TypeOf<Types>()), ...);
    }

    void Add(const TypeInfo& type);

    /// Gives scripts a table of the enumeration's numbers. The names must be literals.
    template <class Enum>
    void AddEnum(const char* name, std::initializer_list<std::pair<const char*, Enum>> values) {
        EnumInfo& info = enums.emplace_back(EnumInfo{name});
        for (const auto& [valueName, value] : values) {
            info.values.emplace_back(valueName, static_cast<double>(value));
        }
    }

    /// Null when there is none.
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(const std::type_info& rtti) const;

    /// The type that a document's text names; throws unless it is registered and derives from `base`.
    const TypeInfo& Read(const JsonCursor& name, const TypeInfo& base) const;

    /// In the order added; a base comes before the classes derived from it.
    const std::vector<const TypeInfo*>& Types() const { return types; }
    const std::vector<EnumInfo>& Enums() const { return enums; }

private:
    std::vector<const TypeInfo*> types;
    std::vector<EnumInfo> enums;
    StringMap<const TypeInfo*> byName;
    std::unordered_map<std::type_index, const TypeInfo*> byRtti;
};

}  // namespace Engine
