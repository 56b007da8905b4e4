/*
 * Converts values between C++ types and the slots of a CallFrame, with the C++ type picking the
 * specialisation at compile time. Get reads from a slot, Push adds to the frame, and Matches only
 * looks, so that overloads can be told apart before anything is converted. Containers, optionals
 * and pointers build on the Marshal of what they hold, and records are pushed through shared_ptr.
 * ScriptFunction uses the same conversions for calls in the other direction, and the std::function
 * specialisation wraps it as an ordinary C++ callback.
 */
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "engine/base/Bytes.h"
#include "engine/base/Service.h"
#include "engine/object/CallFrame.h"
#include "engine/object/Described.h"

namespace Engine {

/// How a C++ type crosses to and from scripts: Matches (for choosing an overload), Get and Push. To bind a new kind
/// of value, specialise this.
template <class T>
struct Marshal;

// Strips the reference and const, so that a type written as const T& finds the specialisation for
// T.
template <class T>
using MarshalOf = Marshal<std::remove_cvref_t<T>>;

// For values told by the kind of their slot alone. Types that share a kind look the same to an
// overload: a vector and a map both match any table.
template <ScriptKind kKind>
struct MatchesKind {
    static bool Matches(CallFrame& frame, int slot) { return frame.Kind(slot) == kKind; }
};

// For types in which nil means absent. Two overloads that differ only in such a parameter both
// match nil.
template <class T>
struct MatchesNilOr {
    static bool Matches(CallFrame& frame, int slot) {
        return frame.Kind(slot) == ScriptKind::Nil || Marshal<T>::Matches(frame, slot);
    }
};

template <>
struct Marshal<bool> : MatchesKind<ScriptKind::Boolean> {
    static bool Get(CallFrame& frame, int slot) { return frame.ToBool(slot); }
    static void Push(CallFrame& frame, bool value) { frame.PushBool(value); }
};

/// A whole number wraps to the width of its type, so that masks can be written with either sign. An enumeration
/// takes any number: check it before using it as an index.
template <class T>
requires(std::is_arithmetic_v<T> || std::is_enum_v<T>) struct Marshal<T> : MatchesKind<ScriptKind::Number> {
    static T Get(CallFrame& frame, int slot) {
        if constexpr (std::is_floating_point_v<T>) {
            return static_cast<T>(frame.ToNumber(slot));
        } else {
            // Converts to 64 bits first and narrows afterwards, because casting an out-of-range
            // double straight to a small integer is undefined. For int32_t, 4294967295 and -1 both
            // give -1.
            return static_cast<T>(ToInt<int64_t>(frame.ToNumber(slot)));
        }
    }

    // A double holds whole numbers exactly up to 2^53, so larger 64-bit values may arrive rounded:
    // 9007199254740993 becomes 9007199254740992.
    static void Push(CallFrame& frame, T value) { frame.PushNumber(static_cast<double>(value)); }
};

template <>
struct Marshal<std::string_view> : MatchesKind<ScriptKind::String> {
    // The view borrows the slot's text, so it must not be kept once the slot is gone.
    static std::string_view Get(CallFrame& frame, int slot) { return frame.ToText(slot); }
    static void Push(CallFrame& frame, std::string_view value) { frame.PushText(value); }
};

template <>
struct Marshal<std::string> : Marshal<std::string_view> {
    // Copies the text, so the result may outlive the slot. Push is inherited unchanged.
    static std::string Get(CallFrame& frame, int slot) { return std::string(frame.ToText(slot)); }
};

template <>
struct Marshal<const char*> : Marshal<std::string_view> {};

// Lets a string literal be an argument of ScriptFunction::Call, which deduces "x" as char[2]. The
// text ends at the first zero character.
template <size_t N>
struct Marshal<char[N]> : Marshal<std::string_view> {};

template <>
struct Marshal<Path> : Marshal<std::string> {
    static void Push(CallFrame& frame, const Path& value) { frame.PushText(value.native()); }
};

template <>
struct Marshal<ByteView> : MatchesKind<ScriptKind::String> {
    // Borrows the slot's bytes, as the string_view form does; the Bytes specialisation below
    // copies them.
    static ByteView Get(CallFrame& frame, int slot) { return AsBytes(frame.ToText(slot)); }
    static void Push(CallFrame& frame, ByteView value) { frame.PushText(AsText(value)); }
};

template <>
struct Marshal<Bytes> : Marshal<ByteView> {
    static Bytes Get(CallFrame& frame, int slot) { return ToBytes(frame.ToText(slot)); }
};

template <ValueShape kShapeOfValue>
struct MatchesShape {
    static constexpr ValueShape kShape = kShapeOfValue;

    static bool Matches(CallFrame& frame, int slot) { return frame.HasShape(slot, kShapeOfValue); }
};

// Relies on ValueShape beginning with Vector2, Vector3 and Vector4 in that order: N = 3 gives 1,
// which is Vector3. Inserting a shape before them would break the mapping.
template <int N, class Scalar>
struct Marshal<glm::vec<N, Scalar>> : MatchesShape<static_cast<ValueShape>(N - 2)> {
    static constexpr auto kShape = static_cast<ValueShape>(N - 2);

    static glm::vec<N, Scalar> Get(CallFrame& frame, int slot) {
        const Vector4 components = frame.ToComponents(slot, kShape);
        glm::vec<N, Scalar> value;
        for (int i = 0; i < N; ++i) {
            if constexpr (std::is_integral_v<Scalar>) {
                value[i] = ToInt<Scalar>(components[i]);
            } else {
                value[i] = components[i];
            }
        }
        return value;
    }

    static void Push(CallFrame& frame, const glm::vec<N, Scalar>& value) {
        Vector4 components;
        for (int i = 0; i < N; ++i) {
            // Components travel as floats, so an integer component beyond 2^24 may be rounded:
            // 16777217 arrives as 16777216.
            components[i] = static_cast<float>(value[i]);
        }
        frame.PushComponents(kShape, components);
    }
};

template <>
struct Marshal<Quaternion> : MatchesShape<ValueShape::Quaternion> {
    static Quaternion Get(CallFrame& frame, int slot) {
        const Vector4 components = frame.ToComponents(slot, ValueShape::Quaternion);
        // The constructor takes w first while the components carry it last: the identity, (0, 0,
        // 0, 1) in the frame, is built as {1, 0, 0, 0}.
        return {components.w, components.x, components.y, components.z};
    }

    static void Push(CallFrame& frame, const Quaternion& value) {
        frame.PushComponents(ValueShape::Quaternion, {value.x, value.y, value.z, value.w});
    }
};

template <>
struct Marshal<Color> : MatchesShape<ValueShape::Color> {
    static Color Get(CallFrame& frame, int slot) {
        const Vector4 components = frame.ToComponents(slot, ValueShape::Color);
        return {components.x, components.y, components.z, components.w};
    }

    static void Push(CallFrame& frame, const Color& value) {
        frame.PushComponents(ValueShape::Color, value.ToVector());
    }
};

// Scripts see one colour shape for both C++ types, so overloads that differ only in Color and
// Color32 cannot be told apart.
template <>
struct Marshal<Color32> : MatchesShape<ValueShape::Color> {
    static Color32 Get(CallFrame& frame, int slot) { return Color32::From(Marshal<Color>::Get(frame, slot)); }
    static void Push(CallFrame& frame, Color32 value) { Marshal<Color>::Push(frame, value.ToColor()); }
};

template <>
struct Marshal<TypeInfo> {
    static bool Matches(CallFrame& frame, int slot) { return frame.IsType(slot); }
    static const TypeInfo& Get(CallFrame& frame, int slot) { return frame.ToType(slot); }
    static void Push(CallFrame& frame, const TypeInfo& value) { frame.PushType(value); }
};

template <>
struct Marshal<ScriptValue> {
    // Any slot matches, nil included, so a parameter of this type never rules an overload out.
    static bool Matches(CallFrame&, int) { return true; }
    static ScriptValue Get(CallFrame& frame, int slot) { return frame.ToValue(slot); }
    static void Push(CallFrame& frame, const ScriptValue& value) { frame.PushValue(value); }
};

template <>
struct Marshal<ScriptArguments> {
    static bool Matches(CallFrame&, int) { return true; }
    static ScriptArguments Get(CallFrame& frame, int slot);
    static void Push(CallFrame& frame, const ScriptArguments& values);
};

/// A reference parameter refuses nil; take a Ref or a pointer to allow it.
template <EngineObject T>
struct Marshal<T> {
    static bool Matches(CallFrame& frame, int slot) { return frame.IsInstance(slot, TypeOf<T>()); }
    // The downcast holds because ToObject throws when the slot is not an instance of T.
    static T& Get(CallFrame& frame, int slot) { return static_cast<T&>(frame.ToObject(slot, TypeOf<T>())); }
    static void Push(CallFrame& frame, const T& value) { frame.PushObject(&value); }
};

template <class T>
struct Marshal<Ref<T>> : MatchesNilOr<T> {
    // Goes through the pointer form, which turns nil into null; the object form would throw.
    static Ref<T> Get(CallFrame& frame, int slot) { return Marshal<T*>::Get(frame, slot); }
    static void Push(CallFrame& frame, const Ref<T>& value) { frame.PushObject(value.Untyped()); }
};

template <Record T>
struct Marshal<std::shared_ptr<T>> : MatchesNilOr<T> {
    static std::shared_ptr<T> Get(CallFrame& frame, int slot) {
        const bool absent = frame.Kind(slot) == ScriptKind::Nil;
        return absent ? nullptr : std::static_pointer_cast<T>(frame.ToShared(slot, TypeOf<T>()));
    }

    static void Push(CallFrame& frame, std::shared_ptr<T> value) {
        // Taken before the moves below: function arguments are evaluated in no fixed order, so
        // value might already be empty when the others are read.
        T* instance = value.get();
        if (!instance) {
            frame.PushNil();
        } else if constexpr (std::is_polymorphic_v<T>) {
            // When T is a base class, typeid gives the actual class and the cast to void* the
            // start of the complete object, which may differ from both T and instance.
            frame.PushShared(std::move(value), TypeOf<T>(), typeid(*instance), dynamic_cast<void*>(instance));
        } else {
            frame.PushShared(std::move(value), TypeOf<T>(), typeid(T), instance);
        }
    }
};

/// Scripts never get a pointer into memory that may go away. A record reaches them as itself when it is a service or
/// can share its ownership, and otherwise as a copy.
template <Record T>
struct Marshal<T> {
    using Shared = Marshal<std::shared_ptr<T>>;

    static bool Matches(CallFrame& frame, int slot) { return frame.IsInstance(slot, TypeOf<T>()); }
    // Gives the instance itself and not a copy, so what C++ changes through the reference is seen
    // by the script.
    static T& Get(CallFrame& frame, int slot) { return *static_cast<T*>(frame.ToInstance(slot, TypeOf<T>())); }
    static void Push(CallFrame& frame, T&& value) { Shared::Push(frame, std::make_shared<T>(std::move(value))); }

    static void Push(CallFrame& frame, const T& value) {
        // The frame takes only non-const instances, so constness is lost here: a script can change
        // a shared record even if C++ passed it as const.
        auto& instance = const_cast<T&>(value);
        if (&instance == ExistingService<T>()) {
            // An aliasing pointer with no owner: dropping it frees nothing, and holding it does
            // not keep the service alive.
            return Shared::Push(frame, {std::shared_ptr<void>(), &instance});
        }
        if constexpr (requires { instance.weak_from_this(); }) {
            // Empty when no shared_ptr owns the record, as for a local variable; the push then
            // falls through to the copy.
            if (const auto owner = instance.weak_from_this().lock()) {
                return Shared::Push(frame, {owner, &instance});
            }
        }
        // A polymorphic record is not copied, since a copy made through T would slice off whatever
        // a derived class adds.
        if constexpr (std::is_copy_constructible_v<T> && !std::is_polymorphic_v<T>) {
            Shared::Push(frame, std::make_shared<T>(value));
        } else {
            // Thrown at run time and not refused at compile time, because the same type may have
            // succeeded above as a service or through its owner.
            Throw("This {} can be neither shared nor copied", TypeOf<T>().Name());
        }
    }
};

template <class T>
requires std::is_class_v<T>
struct Marshal<T*> : MatchesNilOr<std::remove_const_t<T>> {
    static T* Get(CallFrame& frame, int slot) {
        // Takes the address of what Get returns, so this compiles only for classes whose Get gives
        // a reference, such as objects and records. The pointer owns nothing.
        return frame.Kind(slot) == ScriptKind::Nil ? nullptr : &MarshalOf<T>::Get(frame, slot);
    }

    // The pointee is an lvalue, so a record takes the const overload, which shares or copies it
    // and never moves from it.
    static void Push(CallFrame& frame, T* value) { value ? MarshalOf<T>::Push(frame, *value) : frame.PushNil(); }
};

template <class T>
struct Marshal<std::optional<T>> : MatchesNilOr<T> {
    static std::optional<T> Get(CallFrame& frame, int slot) {
        return frame.Kind(slot) == ScriptKind::Nil ? std::nullopt : std::optional<T>(Marshal<T>::Get(frame, slot));
    }

    static void Push(CallFrame& frame, const std::optional<T>& value) {
        value ? Marshal<T>::Push(frame, *value) : frame.PushNil();
    }
};

/// Arrays are copied to and from 1-based tables.
template <class T>
struct Marshal<std::vector<T>> : MatchesKind<ScriptKind::Table> {
    // Get pops each element's slot before it reads the next, which would leave a view pointing at
    // text it no longer has a claim to.
    static_assert(!std::is_same_v<T, std::string_view>, "An element must own its text");

    static std::vector<T> Get(CallFrame& frame, int slot) {
        std::vector<T> elements;
        for (int i = 1, length = frame.ArrayLength(slot); i <= length; ++i) {
            elements.push_back(Marshal<T>::Get(frame, frame.PushElement(slot, i)));
            // Gives back the element's slot, so the frame does not grow with the length of the
            // array.
            frame.Pop();
        }
        return elements;
    }

    // Takes any range with a size, so that spans and std::array can inherit this Push.
    template <class Range>
    static void Push(CallFrame& frame, const Range& elements) {
        frame.PushTable(static_cast<int>(elements.size()));
        int index = 0;
        for (const T& element : elements) {
            Marshal<T>::Push(frame, element);
            frame.SetElement(++index);
        }
    }
};

// Get returns a vector, not a span: the caller must keep that vector for as long as it uses a span
// over it.
template <class T>
struct Marshal<std::span<T>> : Marshal<std::vector<std::remove_const_t<T>>> {};

template <class T, size_t N>
struct Marshal<std::array<T, N>> : Marshal<std::vector<T>> {
    // Reads exactly N elements whatever the table's length. For three floats, a table of two
    // throws when the third reads as nil, and a fourth element is ignored.
    static std::array<T, N> Get(CallFrame& frame, int slot) {
        std::array<T, N> elements;
        for (size_t i = 0; i < N; ++i) {
            elements[i] = Marshal<T>::Get(frame, frame.PushElement(slot, static_cast<int>(i + 1)));
            frame.Pop();
        }
        return elements;
    }
};

template <class Map>
requires requires {
    typename Map::mapped_type;
}
struct Marshal<Map> : MatchesKind<ScriptKind::Table> {
    using Key = Marshal<typename Map::key_type>;
    using Value = Marshal<typename Map::mapped_type>;

    static Map Get(CallFrame& frame, int slot) {
        Map map;
        // If two script keys convert to the same C++ key, the one visited later wins.
        frame.ForEachPair(slot, [&](int key, int value) { map[Key::Get(frame, key)] = Value::Get(frame, value); });
        return map;
    }

    static void Push(CallFrame& frame, const Map& map) {
        // The array length is 0 because the entries are set by key; SetPair needs the key pushed
        // before the value.
        frame.PushTable(0);
        for (const auto& [key, value] : map) {
            Key::Push(frame, key);
            Value::Push(frame, value);
            frame.SetPair();
        }
    }
};

/// A tuple or pair is several results: the way to give out parameters.
template <class... Ts>
struct Marshal<std::tuple<Ts...>> {
    // The braces matter: a braced list is evaluated from left to right, so slot++ gives each
    // member the next slot. Parentheses would leave that order open.
    static std::tuple<Ts...> Get(CallFrame& frame, int slot) { return {Marshal<Ts>::Get(frame, slot++)...}; }

    static void Push(CallFrame& frame, const std::tuple<Ts...>& values) {
        std::apply([&](const Ts&... value) { (MarshalOf<Ts>::Push(frame, value), ...); }, values);
    }
};

// Push works by converting the pair to a tuple, so first and second become two separate results.
template <class First, class Second>
struct Marshal<std::pair<First, Second>> : Marshal<std::tuple<First, Second>> {};

/// A handle to a script function. Calling an empty one, or one whose state is closed, does nothing and gives a
/// default result; a Lua error throws a ScriptError.
class ScriptFunction {
public:
    ScriptFunction() = default;
    explicit ScriptFunction(ScriptValue::Reference reference) : reference(std::move(reference)) {}

    // False also for a handle that still has its reference but whose script state has closed.
    explicit operator bool() const { return reference && reference->IsOpen(); }

    /// Equal for handles to the same function.
    const void* Address() const { return reference ? reference->Address() : nullptr; }
    const ScriptValue::Reference& Reference() const { return reference; }

    /// A result that the script leaves out is the default one.
    template <class Result = void, class... Args>
    Result Call(const Args&... arguments) const {
        // The script may reassign the callback that is running, and with it this handle.
        const ScriptValue::Reference function = reference;
        // The comma fold pushes the arguments in the order they were written; with none, frame
        // goes unused.
        const auto push = [&]([[maybe_unused]] CallFrame& frame) { (Marshal<Args>::Push(frame, arguments), ...); };
        if constexpr (std::is_void_v<Result>) {
            if (function) {
                function->Call(push, [](CallFrame&) {});
            }
        } else {
            // Stays as the answer when there is no function to call or the script returns nothing.
            Result result{};
            if (function) {
                function->Call(push, [&](CallFrame& frame) {
                    // A lone nil, or no result at all, keeps the default. With more than one
                    // result the first may be nil and still count: for a tuple, "return nil, 5"
                    // must be read so that the 5 is not lost.
                    if (frame.Count() > 1 || frame.Kind(1) != ScriptKind::Nil) {
                        result = Marshal<Result>::Get(frame, 1);
                    }
                });
            }
            return result;
        }
    }

private:
    ScriptValue::Reference reference;
};

template <>
struct Marshal<ScriptFunction> {
    static bool Matches(CallFrame& frame, int slot);
    static ScriptFunction Get(CallFrame& frame, int slot);
    static void Push(CallFrame& frame, const ScriptFunction& value);
};

/// A callback takes a function or nil. One that C++ set reads as nil.
template <class Result, class... Args>
struct Marshal<std::function<Result(Args...)>> : Marshal<ScriptFunction> {
    // A named type, so that Push can find it again inside a std::function and hand the script back
    // its own function. Each signature has its own Callback.
    struct Callback {
        Result operator()(const Args&... arguments) const { return function.Call<Result>(arguments...); }

        ScriptFunction function;
    };

    static std::function<Result(Args...)> Get(CallFrame& frame, int slot) {
        ScriptFunction function = Marshal<ScriptFunction>::Get(frame, slot);
        // Returns a null std::function and not a Callback around an empty handle, so C++ code can
        // test whether a callback is set.
        if (!function) {
            return nullptr;
        }
        return Callback{std::move(function)};
    }

    static void Push(CallFrame& frame, const std::function<Result(Args...)>& value) {
        // target gives null unless the stored callable is exactly this Callback, which covers both
        // an empty std::function and a C++ lambda.
        const auto* callback = value.template target<Callback>();
        Marshal<ScriptFunction>::Push(frame, callback ? callback->function : ScriptFunction());
    }
};

}  // namespace Engine
