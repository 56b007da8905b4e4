/*
 * Turns a function, member function or data member, given as a template argument, into a constant
 * Thunk that script calls can go through. ThunkOf deduces a Signature from the pointer's type, and
 * Bind fills in an entry point that reads a CallFrame, the parameter matchers and, where the types
 * allow, a DirectCall that needs no frame. Both roads end in a call of the same kFunction with
 * converted arguments. The adapters further down reshape lambdas, functions without an instance,
 * events and lists into plain functions that take this path too.
 */
#pragma once

#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/Event.h"
#include "engine/object/Marshal.h"

// The functions that TypeBuilder generates between a CallFrame and a C++ member.
namespace Engine::Detail {

/// An Overload before it has defaults.
struct Thunk {
    void (*invoke)(CallFrame&);
    // Points into the static kMatchers of a Signature, so it outlives every Thunk that holds it.
    const Overload::Matcher* parameters;
    // Counts the instance as a parameter for a member, but not the null that ends kMatchers.
    size_t parameterCount;
    bool variadic;
    std::optional<ValueShape> resultShape;
    // Null when calls have to go through `invoke`.
    const DirectCall* direct;
};

/// The value type that a function gives, if it gives one.
template <class Result>
constexpr std::optional<ValueShape> ResultShape() {
    // Void and types whose marshaller declares no kShape both fall through to nullopt.
    if constexpr (!std::is_void_v<Result> && requires { MarshalOf<Result>::kShape; }) {
        return MarshalOf<Result>::kShape;
    }
    return std::nullopt;
}

template <auto kFunction, class Self, class... Args>
decltype(auto) InvokeOn(Self& self, Args&&... arguments) {
    if constexpr (std::is_member_function_pointer_v<decltype(kFunction)>) {
        return (self.*kFunction)(std::forward<Args>(arguments)...);
    } else if constexpr (std::is_member_object_pointer_v<decltype(kFunction)>) {
        // The result is a reference into `self`, not a copy; Assign, EventAccess and ListAccess
        // depend on it to change the instance itself.
        return (self.*kFunction);
    } else {
        return kFunction(self, std::forward<Args>(arguments)...);
    }
}

/// How a parameter or result crosses on the direct road; None where it cannot (a result may be void).
template <class T>
constexpr DirectCall::Kind DirectKind() {
    using Value = std::remove_cvref_t<T>;
    // Tested before the arithmetic case, because bool is an arithmetic type too and would
    // otherwise cross as a number.
    if constexpr (std::is_same_v<Value, bool>) {
        return DirectCall::Kind::Boolean;
    } else if constexpr (std::is_arithmetic_v<Value> || std::is_enum_v<Value>) {
        // Enumerators share the road of numbers and travel as a double.
        return DirectCall::Kind::Number;
    } else if constexpr (EngineObject<Value> && std::is_reference_v<T>) {
        // Only a reference to an engine object qualifies: `const Foo&` gives Object, while `Foo`
        // by value or `Foo*` gives None and so forces the call through a frame.
        return DirectCall::Kind::Object;
    } else {
        return DirectCall::Kind::None;
    }
}

/// As Marshal<T>::Get reads it.
template <class T>
decltype(auto) FromDirect(const DirectCall::Value& value) {
    using Value = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<Value, bool>) {
        return value.flag;
    } else if constexpr (std::is_floating_point_v<Value>) {
        return static_cast<Value>(value.number);
    } else if constexpr (std::is_arithmetic_v<Value> || std::is_enum_v<Value>) {
        // Goes through int64_t first, so that enumerations and each integer width share one
        // conversion from double before narrowing to the wanted type.
        return static_cast<Value>(ToInt<int64_t>(value.number));
    } else {
        // An unchecked downcast: the object must already be known to be a Value, which is what the
        // getters from ParameterType are there to tell.
        return static_cast<Value&>(*value.object);
    }
}

/// Whether a function changes nothing of its instance, as its type says.
template <class Function>
struct ReadOnly : std::false_type {};
// Constness is read from the pointer's type. Since noexcept is part of that type, each form needs
// a second specialization; data members and anything else unmatched count as changing the
// instance.
template <class Result, class Class, class... Parameters>
struct ReadOnly<Result (Class::*)(Parameters...) const> : std::true_type {};
template <class Result, class Class, class... Parameters>
struct ReadOnly<Result (Class::*)(Parameters...) const noexcept> : std::true_type {};
// A free function qualifies through its first parameter: `int (*)(const Foo&)` is read-only, `int
// (*)(Foo&)` is not.
template <class Result, class Self, class... Parameters>
struct ReadOnly<Result (*)(const Self&, Parameters...)> : std::true_type {};
template <class Result, class Self, class... Parameters>
struct ReadOnly<Result (*)(const Self&, Parameters...) noexcept> : std::true_type {};

// Self is the first parameter of the signature, split off because the instance is passed apart
// from the argument array.
template <class Result, class Self, class... Parameters>
struct DirectSignature {
    // An object may be an argument but not a result, since Call can only write a flag or a number.
    // With no parameters after Self the fold is true, so a plain getter of a number fits.
    static constexpr bool kFits =
        EngineObject<std::remove_cvref_t<Self>> && sizeof...(Parameters) <= DirectCall::kMaxParameters &&
        ((DirectKind<Parameters>() != DirectCall::Kind::None) && ...) &&
        (std::is_void_v<Result> ||
         (DirectKind<Result>() != DirectCall::Kind::None && DirectKind<Result>() != DirectCall::Kind::Object));

    // For `float F(Foo&, int, bool)`, kIndex is 0, 1: the int comes from arguments[0].number, the
    // bool from arguments[1].flag, and the float goes back in result.number. A void function
    // leaves `result` untouched.
    template <auto kFunction, size_t... kIndex>
    static void Call(Object& object, [[maybe_unused]] const DirectCall::Value* arguments,
                     [[maybe_unused]] DirectCall::Value& result) {
        // Unchecked, so the caller must pass an instance of the type that Make records beside the
        // function.
        auto& self = static_cast<std::remove_cvref_t<Self>&>(object);
        if constexpr (std::is_void_v<Result>) {
            InvokeOn<kFunction>(self, FromDirect<Parameters>(arguments[kIndex])...);
        } else if constexpr (std::is_same_v<std::remove_cvref_t<Result>, bool>) {
            result.flag = InvokeOn<kFunction>(self, FromDirect<Parameters>(arguments[kIndex])...);
        } else {
            result.number =
                static_cast<double>(InvokeOn<kFunction>(self, FromDirect<Parameters>(arguments[kIndex])...));
        }
    }

    // The kinds and the type getters are parallel lists, both in parameter order without Self.
    template <auto kFunction, size_t... kIndex>
    static constexpr DirectCall Make(std::index_sequence<kIndex...>) {
        return {&Call<kFunction, kIndex...>,
                &TypeOf<std::remove_cvref_t<Self>>,
                sizeof...(Parameters),
                {DirectKind<Parameters>()...},
                {ParameterType<Parameters>()...},
                std::is_void_v<Result> ? DirectCall::Kind::None : DirectKind<Result>(),
                ReadOnly<decltype(kFunction)>::value};
    }

    template <class T>
    static constexpr TypeGetter ParameterType() {
        if constexpr (DirectKind<T>() == DirectCall::Kind::Object) {
            return &TypeOf<std::remove_cvref_t<T>>;
        } else {
            return nullptr;
        }
    }

    // A static member, so that DirectCallOf can hand out its address.
    template <auto kFunction>
    static constexpr DirectCall kCall = Make<kFunction>(std::index_sequence_for<Parameters...>());
};

/// Null where the member takes or gives something that needs a frame.
template <auto kFunction, class Result, class... Parameters>
constexpr const DirectCall* DirectCallOf() {
    // DirectSignature needs a first parameter to serve as the instance, and a function without
    // parameters has none.
    if constexpr (sizeof...(Parameters) > 0) {
        using Direct = DirectSignature<Result, Parameters...>;
        if constexpr (Direct::kFits) {
            return &Direct::template kCall<kFunction>;
        }
    }
    return nullptr;
}

template <class Result, class... Parameters>
struct Signature {
    // The closing null keeps the array from being empty when there are no parameters, which C++
    // does not allow.
    static constexpr Overload::Matcher kMatchers[] = {&MarshalOf<Parameters>::Matches..., nullptr};

    // Frame positions count from 1, so kIndex 0 reads position 1, which is the instance for a
    // member. A free function is called directly instead of through InvokeOn, which could not take
    // an empty argument list.
    template <auto kFunction, int... kIndex>
    static void Invoke([[maybe_unused]] CallFrame& frame) {
        constexpr bool kIsMember = std::is_member_pointer_v<decltype(kFunction)>;
        if constexpr (std::is_void_v<Result> && kIsMember) {
            InvokeOn<kFunction>(MarshalOf<Parameters>::Get(frame, kIndex + 1)...);
        } else if constexpr (std::is_void_v<Result>) {
            kFunction(MarshalOf<Parameters>::Get(frame, kIndex + 1)...);
        } else if constexpr (kIsMember) {
            MarshalOf<Result>::Push(frame, InvokeOn<kFunction>(MarshalOf<Parameters>::Get(frame, kIndex + 1)...));
        } else {
            MarshalOf<Result>::Push(frame, kFunction(MarshalOf<Parameters>::Get(frame, kIndex + 1)...));
        }
    }

    template <auto kFunction, int... kIndex>
    static constexpr Thunk Bind(std::integer_sequence<int, kIndex...>) {
        // One ScriptArguments parameter anywhere makes the whole thunk variadic; with no
        // parameters the fold is false.
        return {
            &Invoke<kFunction, kIndex...>, kMatchers,
            sizeof...(Parameters),         (std::is_same_v<std::remove_cvref_t<Parameters>, ScriptArguments> || ...),
            ResultShape<Result>(),         DirectCallOf<kFunction, Result, Parameters...>()};
    }

    using Indices = std::make_integer_sequence<int, sizeof...(Parameters)>;
};

// These overloads are declared only for decltype and never called. Self is unused here, as a free
// function already spells out its instance, if it takes one.
template <class Self, class Result, class... Parameters>
Signature<Result, Parameters...> SignatureOf(Result (*)(Parameters...));
// Puts Self, not Class, in front: a member inherited from a base is then matched and fetched as
// the described type.
template <class Self, class Result, class Class, class... Parameters>
Signature<Result, Self, Parameters...> SignatureOf(Result (Class::*)(Parameters...));
template <class Self, class Result, class Class, class... Parameters>
Signature<Result, Self, Parameters...> SignatureOf(Result (Class::*)(Parameters...) const);
// Member functions also have the form `Value Class::*`, so function types are excluded to leave
// them to the overloads above.
template <class Self, class Value, class Class, class = std::enable_if_t<!std::is_function_v<Value>>>
Signature<Value, Self> SignatureOf(Value Class::*);

/// `kFunction` is a function, or a member of `Self` or of one of its bases.
template <class Self, auto kFunction>
constexpr Thunk ThunkOf() {
    using Deduced = decltype(SignatureOf<Self>(kFunction));
    return Deduced::template Bind<kFunction>(typename Deduced::Indices());
}

/// A lambda without captures as a plain function.
template <class Lambda, class Operator = decltype(&Lambda::operator())>
struct LambdaFunction;

// Matches a const call operator only, so a mutable lambda does not compile.
template <class Lambda, class Result, class... Parameters>
struct LambdaFunction<Lambda, Result (Lambda::*)(Parameters...) const> {
    // Makes a fresh lambda for each call, which works because a closure without captures can be
    // default-constructed.
    static Result Call(Parameters... arguments) { return Lambda()(std::forward<Parameters>(arguments)...); }
};

/// A function that needs no instance, as a member that takes one and ignores it.
template <class Self, auto kFunction, class = decltype(kFunction)>
struct IgnoringSelf;

template <class Self, auto kFunction, class Result, class... Parameters>
struct IgnoringSelf<Self, kFunction, Result (*)(Parameters...)> {
    // Self is taken by non-const reference, so ReadOnly is false for these whatever the function
    // does.
    static Result Call(Self&, Parameters... arguments) { return kFunction(std::forward<Parameters>(arguments)...); }
};

// The noexcept form is a distinct type and just inherits Call from the plain one.
template <class Self, auto kFunction, class Result, class... Parameters>
struct IgnoringSelf<Self, kFunction, Result (*)(Parameters...) noexcept>
    : IgnoringSelf<Self, kFunction, Result (*)(Parameters...)> {};

/// The type of a data member, or of what an accessor gives a reference to.
template <class Self, auto kMember>
using MemberType = std::remove_reference_t<decltype(InvokeOn<kMember>(std::declval<Self&>()))>;

template <class Self, auto kMember>
void Assign(Self& self, MemberType<Self, kMember> value) {
    InvokeOn<kMember>(self) = std::move(value);
}

template <class Handler>
void AddHandler(auto& event, const ScriptFunction& function) {
    if (!function) {
        Throw("expected a function");
    }
    // The address is the key that Remove and Replace look for later, and the Callback wrapper is
    // how ScriptHandlers recognizes a script's handler.
    event.Add(typename Marshal<Handler>::Callback{function}, function.Address());
}

/// The functions that scripts added to an event, in order; handlers that C++ added are not theirs to see.
template <class Handler>
std::vector<ScriptFunction> ScriptHandlers(const auto& event) {
    std::vector<ScriptFunction> functions;
    event.ForEach(Walk::Snapshot, [&](const Handler& handler) {
        // `target` gives null when the handler holds some other callable, which leaves out those
        // added by C++.
        if (const auto* callback = handler.template target<typename Marshal<Handler>::Callback>()) {
            functions.push_back(callback->function);
        }
    });
    return functions;
}

template <class Self, auto kEvent>
struct EventAccess {
    static void Add(Self& self, const ScriptFunction& function) {
        AddHandler<typename MemberType<Self, kEvent>::Handler>(InvokeOn<kEvent>(self), function);
    }

    static bool Remove(Self& self, const ScriptFunction& function) {
        // An empty function gives false without touching the event.
        return function && InvokeOn<kEvent>(self).RemoveByKey(function.Address());
    }

    static std::vector<ScriptFunction> Functions(Self& self) {
        return ScriptHandlers<typename MemberType<Self, kEvent>::Handler>(InvokeOn<kEvent>(self));
    }

    /// The scripts' handlers become these, in this order; nil leaves none. What C++ added stays: scripts never saw it.
    static void Replace(Self& self, const std::vector<ScriptFunction>& functions) {
        auto& event = InvokeOn<kEvent>(self);
        // Functions returns a separate vector, so removing handlers does not disturb the loop.
        // With C++ handler H and script handlers f and g, replacing by {g, k} keeps H, removes f
        // and g, then adds g and k.
        for (const ScriptFunction& old : Functions(self)) {
            event.RemoveByKey(old.Address());
        }
        for (const ScriptFunction& function : functions) {
            AddHandler<typename MemberType<Self, kEvent>::Handler>(event, function);
        }
    }

    static void ReplaceWithOne(Self& self, const ScriptFunction& function) {
        // An empty function becomes an empty list, because AddHandler would throw on it.
        Replace(self, function ? std::vector{function} : std::vector<ScriptFunction>());
    }
};

template <auto kEvent>
struct StaticEventAccess {
    // Each operation calls kEvent again, so it has to return a reference to the same lasting event
    // every time.
    static void Add(const ScriptFunction& function) {
        AddHandler<typename std::remove_reference_t<decltype(kEvent())>::Handler>(kEvent(), function);
    }

    static bool Remove(const ScriptFunction& function) { return function && kEvent().RemoveByKey(function.Address()); }

    static std::vector<ScriptFunction> Functions() {
        return ScriptHandlers<typename std::remove_reference_t<decltype(kEvent())>::Handler>(kEvent());
    }
};

/// Indexes count from 1.
template <class Self, auto kList>
struct ListAccess {
    using Element = typename MemberType<Self, kList>::value_type;

    static auto& ListOf(Self& self) { return InvokeOn<kList>(self); }
    static size_t Count(Self& self) { return ListOf(self).size(); }
    // Returns a copy, so changing the element in the list takes a Set.
    static Element Get(Self& self, int index) { return ListOf(self)[Offset(index, Count(self))]; }
    static void Set(Self& self, int index, Element value) {
        ListOf(self)[Offset(index, Count(self))] = std::move(value);
    }
    static void RemoveAt(Self& self, int index) {
        ListOf(self).erase(ListOf(self).begin() + Offset(index, Count(self)));
    }

    static void Insert(Self& self, int index, Element value) {
        // The limit is one more than the count so that an item can be appended: with 3 elements,
        // index 4 gives offset 3, the end, and index 5 throws.
        ListOf(self).insert(ListOf(self).begin() + Offset(index, Count(self) + 1), std::move(value));
    }

    static size_t Offset(int index, size_t limit) {
        // Zero needs its own test: it would pass the comparison with the limit and then wrap
        // around in the subtraction. An empty list has limit 0, so Get, Set and RemoveAt throw for
        // every index.
        if (index < 1 || static_cast<size_t>(index) > limit) {
            Throw("index {} is out of range", index);
        }
        return static_cast<size_t>(index) - 1;
    }
};

}  // namespace Engine::Detail
