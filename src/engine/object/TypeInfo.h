#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

#include "engine/base/FunctionRef.h"
#include "engine/object/Ref.h"

namespace Engine {

class CallFrame;
enum class ValueShape;
class JsonCursor;
class ReferenceResolver;

using RefVisitor = FunctionRef<void(RefBase&)>;
using TypeGetter = const TypeInfo& (*)();

/// A field that documents set and cloning copies. `instance` points at the class that declares the field.
struct StoredField {
    std::string_view name;
    void (*read)(void* instance, const JsonCursor& value, ReferenceResolver& resolver);
    void (*copy)(void* instance, const void* original);
    void (*forEachRef)(void* instance, RefVisitor visit);  ///< Null when the field can hold no ref.
};

using ScriptConstant = std::variant<std::monostate, bool, double, std::string_view>;

/// An instance member that needs no CallFrame: its parameters are numbers, booleans or objects, and it gives nothing,
/// a number or a boolean. A binding that has checked and read the values itself calls it straight.
struct DirectCall {
    enum class Kind : uint8_t { None, Number, Boolean, Object };

    union Value {
        double number;
        bool flag;
        Object* object;
    };

    static constexpr size_t kMaxParameters = 4;

    void (*call)(Object& self, const Value* arguments, Value& result);
    TypeGetter selfType;
    uint8_t parameterCount;
    std::array<Kind, kMaxParameters> parameters;
    std::array<TypeGetter, kMaxParameters> parameterTypes;  ///< For objects.
    Kind result;
    bool readOnly;  ///< A const member, or a function of a const instance: calling it again changes nothing.
};

/// One C++ function as scripts call it. The instance, when there is one, is the first parameter.
struct Overload {
    using Matcher = bool (*)(CallFrame& frame, int slot);

    void (*invoke)(CallFrame& frame);
    std::span<const Matcher> parameters;
    bool variadic = false;                  ///< The last parameter takes all remaining arguments.
    std::vector<ScriptConstant> defaults;   ///< For the last parameters.
    std::optional<ValueShape> resultShape;  ///< Set when the result is a value type.
    const DirectCall* direct = nullptr;     ///< Set when the member can be called without a frame.
};

/// What scripts reach under one name.
struct ScriptMember {
    enum class Kind {
        Method,
        Getter,
        Setter,
        Event,  ///< The overloads are: add, remove.
        List,   ///< The overloads are: count, get, set, insert, remove at.
    };

    std::string_view name;
    Kind kind;
    bool isStatic;
    std::vector<Overload> overloads;
};

/// What a class's Describe function recorded. Made on first use by TypeOf, and never changed afterwards.
class TypeInfo {
public:
    /// What the compiler knows of the class. A function is null where it does not apply.
    struct Traits {
        const std::type_info* rtti;
        Object* (*newObject)();
        void* (*fromObject)(Object*);
        std::shared_ptr<void> (*newShared)();
        bool polymorphic;
        uint32_t phases;  ///< For components, one bit for each per-frame callback that the class overrides.
    };

    /// Members that this class adds to another.
    struct Extension {
        TypeGetter target;
        std::vector<ScriptMember> members;
    };

    TypeInfo(const Traits& traits, void (*describe)(TypeInfo&));
    TypeInfo(const TypeInfo&) = delete;
    ~TypeInfo();

    /// The dotted name that scripts and documents use; the C++ name for a class that gives none.
    const std::string& Name() const { return name; }
    std::string_view ShortName() const { return std::string_view(name).substr(name.find_last_of(".:") + 1); }

    bool IsObject() const { return traits.fromObject != nullptr; }
    const TypeInfo* Base() const { return lineage.size() > 1 ? lineage[lineage.size() - 2] : nullptr; }

    /// True for the type itself and for its described bases.
    bool IsA(const TypeInfo& other) const {
        const size_t depth = other.lineage.size();
        return depth <= lineage.size() && lineage[depth - 1] == &other;
    }

    /// Turns a pointer to this class into a pointer to `ancestor`, for which IsA must hold.
    void* Upcast(void* instance, const TypeInfo& ancestor) const;

    /// Sets the stored fields that a JSON object names. Any other name but "type" and "id" throws.
    void ReadStoredFields(void* instance, const JsonCursor& document, ReferenceResolver& resolver) const;
    void CopyStoredFields(void* instance, const void* original) const;
    void ForEachStoredRef(void* instance, RefVisitor visit) const;

    // For TypeBuilder.
    void SetName(const char* newName);
    void SetBase(const TypeInfo& base, void* (*upcast)(void*));
    void AddStoredField(const StoredField& field);
    std::vector<ScriptMember>& AddExtension(TypeGetter target);

    const Traits traits;
    std::vector<const TypeInfo*> lineage;  ///< From the root class down to this one.
    std::vector<StoredField> storedFields;
    std::vector<ScriptMember> members;
    std::deque<Extension> extensions;
    std::vector<TypeGetter> requiredComponents;
    int priority = 0;  ///< Components of a lower priority get their per-frame callbacks earlier.

private:
    bool ReadStoredField(void* instance, std::string_view field, const JsonCursor& value,
                         ReferenceResolver& resolver) const;

    std::string name;
    void* (*toBase)(void*) = nullptr;
};

/// TypeInfo's operations on an object, by its actual type.
void ReadStoredFields(Object& object, const JsonCursor& document, ReferenceResolver& resolver);
void CopyStoredFields(Object& object, const Object& original);
void ForEachStoredRef(Object& object, RefVisitor visit);

/// The description of T, a class with a Describe function or derived from one. Defined in TypeBuilder.h.
template <class T>
const TypeInfo& TypeOf();

}  // namespace Engine
