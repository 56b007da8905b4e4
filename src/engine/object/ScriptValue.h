#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/base/Error.h"
#include "engine/object/TypeInfo.h"

namespace Engine {

/// A Lua error that reached C++. Its text ends with the script's traceback.
class ScriptError : public Error {
public:
    using Error::Error;
};

enum class ScriptKind { Nil, Boolean, Number, String, Table, Function, Instance, Other };

/// Keeps a script's table, function or other value alive. It may be dropped on any thread; once its state is closed
/// it does nothing.
class ScriptReference {
public:
    using Step = FunctionRef<void(CallFrame& frame)>;

    virtual ~ScriptReference() = default;

    virtual bool IsOpen() const = 0;
    virtual ScriptKind Kind() const = 0;

    /// Lua's name for the type: "table", "function", "thread" or "userdata".
    virtual std::string_view TypeName() const = 0;

    /// Equal for references to the same value.
    virtual const void* Address() const = 0;

    /// Calls the value with what `pushArguments` pushes, and shows `readResults` the results from slot 1 on. False
    /// when the state is closed. A Lua error throws a ScriptError.
    virtual bool Call(Step pushArguments, Step readResults) const = 0;

    /// Shows `read` a frame with the value in slot 1. False when the state is closed.
    virtual bool Read(Step read) const = 0;
};

/// An instance of a described class that is no Object.
struct SharedInstance {
    std::shared_ptr<void> pointer;  ///< Points at a `type`.
    const TypeInfo* type = nullptr;
};

/// Any script value, for members that take or keep whatever they are given. Numbers, text and bound instances
/// outlive their state; tables and functions of a closed state go back to scripts as nil.
class ScriptValue {
public:
    using Reference = std::shared_ptr<const ScriptReference>;
    using Entry = std::pair<ScriptValue, ScriptValue>;

    ScriptValue();
    ScriptValue(bool value);
    ScriptValue(double value);
    ScriptValue(int value);
    ScriptValue(const char* value);
    ScriptValue(std::string value);
    ScriptValue(Ref<Object> value);
    ScriptValue(SharedInstance value);
    ScriptValue(Reference value);

    // Out of line: the variant is slow to compile.
    ScriptValue(const ScriptValue&);
    ScriptValue(ScriptValue&&) noexcept;
    ScriptValue& operator=(const ScriptValue&);
    ScriptValue& operator=(ScriptValue&&) noexcept;
    ~ScriptValue();

    ScriptKind Kind() const;
    bool IsNil() const { return Kind() == ScriptKind::Nil; }

    /// The value when it is held as a T (bool, double, std::string, Ref<Object>, SharedInstance or Reference).
    template <class T>
    const T* Get() const {
        return std::get_if<T>(&value);
    }

    /// Empty unless it is a living T.
    template <class T>
    Ref<T> AsObject() const {
        const auto* object = Get<Ref<Object>>();
        return object ? object->template As<T>() : nullptr;
    }

    /// Null unless it is a T.
    template <class T>
    std::shared_ptr<T> AsShared() const {
        return std::static_pointer_cast<T>(SharedAs(TypeOf<T>()));
    }

    /// A table's keys and values in Lua's traversal order; none for anything else.
    std::vector<Entry> Entries() const;

    /// A table's field, without metamethods; nil for anything else.
    ScriptValue Field(std::string_view name) const;

private:
    std::shared_ptr<void> SharedAs(const TypeInfo& type) const;

    std::variant<std::monostate, bool, double, std::string, Ref<Object>, SharedInstance, Reference> value;
};

/// As a last parameter, takes all remaining arguments; as a result, gives that many results.
struct ScriptArguments : std::vector<ScriptValue> {
    using vector::vector;
};

}  // namespace Engine
