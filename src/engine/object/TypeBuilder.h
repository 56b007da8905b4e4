#pragma once

#include <initializer_list>
#include <memory>
#include <type_traits>

#include "engine/object/StoredValue.h"
#include "engine/object/Thunks.h"

namespace Engine {

/// The method that a TypeBuilder has just added.
class MethodBuilder {
public:
    explicit MethodBuilder(Overload& overload) : overload(overload) {}

    /// Values for the last parameters, used when a script leaves them out or passes nil: numbers, enumerators,
    /// booleans, text literals or nullptr. For any other kind, take a std::optional.
    template <class... Values>
    void Defaults(Values... values) {
        (Append(ToConstant(values)), ...);
    }

private:
    template <class Value>
    static ScriptConstant ToConstant(Value value) {
        if constexpr (std::is_null_pointer_v<Value>) {
            return {};
        } else if constexpr (std::is_same_v<Value, bool>) {
            return value;
        } else if constexpr (std::is_pointer_v<Value>) {
            return std::string_view(value);
        } else {
            return static_cast<double>(value);
        }
    }

    void Append(const ScriptConstant& value);

    Overload& overload;
};

namespace Detail {

MethodBuilder AddMember(std::vector<ScriptMember>& members, const char* name, ScriptMember::Kind kind, bool isStatic,
                        const Thunk& thunk);

}  // namespace Detail

template <class T, class... Args>
Ref<T> Create(Args&&... arguments);

/// What a class's Describe function fills in: its name, base, stored fields and script-visible members. All names
/// must be literals. A function is given as a template argument (a member, or a free function that takes the
/// instance first) or as a lambda without captures. Marshal lists the parameter and result types that can be used.
template <class T>
class TypeBuilder {
public:
    /// The stored field that has just been added.
    template <auto kMember>
    struct StoredBuilder {
        /// Scripts read and write it under the same name.
        void Scripted() { type.template Field<kMember>(name); }
        void ScriptedReadOnly() { type.template Property<kMember>(name); }

        TypeBuilder& type;
        const char* name;
    };

    explicit TypeBuilder(TypeInfo& info) : info(info), members(info.members) {}

    /// The dotted name in scripts and documents; without a dot the class is a global.
    TypeBuilder& Named(const char* name) {
        info.SetName(name);
        return *this;
    }

    /// The nearest described base class.
    template <class Parent>
    TypeBuilder& Base() {
        info.SetBase(TypeOf<Parent>(),
                     [](void* instance) -> void* { return static_cast<Parent*>(static_cast<T*>(instance)); });
        return *this;
    }

    /// Components of a lower priority get their per-frame callbacks earlier; the default is 0.
    TypeBuilder& Priority(int priority) {
        info.priority = priority;
        return *this;
    }

    /// Adding this component first adds a `Sibling` where there is none.
    template <class Sibling>
    TypeBuilder& Requires() {
        info.requiredComponents.push_back(&TypeOf<Sibling>);
        return *this;
    }

    /// A data member that documents set and cloning copies; StoredValue lists the types.
    template <auto kMember>
    StoredBuilder<kMember> Stored(const char* name) {
        using Access = StoredAccess<kMember>;
        info.AddStoredField({name, &Access::Read, &Access::Copy, Access::Value::kHoldsRefs ? &Access::Visit : nullptr});
        return {*this, name};
    }

    /// Repeating a name adds an overload; scripts get the first whose parameters fit.
    template <auto kFunction>
    MethodBuilder Method(const char* name) {
        return Add<kFunction>(name, Kind::Method, false);
    }

    template <class Lambda>
    MethodBuilder Method(const char* name, Lambda) {
        return Method<&Detail::LambdaFunction<Lambda>::Call>(name);
    }

    /// A function that needs no instance, which scripts still call on one (`x:Name()`).
    template <auto kFunction>
    MethodBuilder SharedMethod(const char* name) {
        return Method<&Detail::IgnoringSelf<T, kFunction>::Call>(name);
    }

    template <auto kFunction>
    MethodBuilder Static(const char* name) {
        return Add<kFunction>(name, Kind::Method, true);
    }

    template <class Lambda>
    MethodBuilder Static(const char* name, Lambda) {
        return Static<&Detail::LambdaFunction<Lambda>::Call>(name);
    }

    /// `Class(...)` and `Class.New(...)` for an asset or a record. Any static method named "New" serves as well.
    template <class... Args>
    MethodBuilder Constructor() {
        return Static<&Construct<Args...>>("New");
    }

    /// The getter may be a data member. Leave the setter out, or give nullptr for the getter, to allow one way only.
    template <auto kGetter, auto kSetter = nullptr>
    void Property(const char* name) {
        AddProperty<kGetter, kSetter>(name, false);
    }

    template <class... Lambdas>
    void Property(const char* name, Lambdas...) {
        AddProperty<&Detail::LambdaFunction<Lambdas>::Call...>(name, false);
    }

    template <auto kGetter, auto kSetter = nullptr>
    void StaticProperty(const char* name) {
        AddProperty<kGetter, kSetter>(name, true);
    }

    template <class... Lambdas>
    void StaticProperty(const char* name, Lambdas...) {
        AddProperty<&Detail::LambdaFunction<Lambdas>::Call...>(name, true);
    }

    /// A data member that scripts read and write; also a callback field.
    template <auto kMember>
    void Field(const char* name) {
        Property<kMember, &Detail::Assign<T, kMember>>(name);
    }

    /// An Event member, or an accessor of one; scripts read a list of the functions that they added, with
    /// `:Add(f)` and `:Remove(f)`.
    template <auto kEvent>
    void Event(const char* name) {
        using Access = Detail::EventAccess<T, kEvent>;
        AddEach<&Access::Add, &Access::Remove, &Access::Functions>(name, Kind::Event, false);
    }

    /// An Event whose whole handler list scripts may also replace, with a function, a list of functions or nil.
    template <auto kEvent>
    void WritableEvent(const char* name) {
        using Access = Detail::EventAccess<T, kEvent>;
        Event<kEvent>(name);
        AddEach<&Access::ReplaceWithOne, &Access::Replace>(name, Kind::Setter, false);
    }

    /// A function without parameters that gives a reference to an Event.
    template <auto kEvent>
    void StaticEvent(const char* name) {
        using Access = Detail::StaticEventAccess<kEvent>;
        AddEach<&Access::Add, &Access::Remove, &Access::Functions>(name, Kind::Event, true);
    }

    template <class Lambda>
    void StaticEvent(const char* name, Lambda) {
        StaticEvent<&Detail::LambdaFunction<Lambda>::Call>(name);
    }

    /// A vector member, or an accessor of one, that scripts edit in place through a live view or assign a table to.
    template <auto kList>
    void List(const char* name) {
        using Access = Detail::ListAccess<T, kList>;
        AddEach<&Access::Count, &Access::Get, &Access::Set, &Access::Insert, &Access::RemoveAt>(name, Kind::List,
                                                                                                false);
        Add<&Detail::Assign<T, kList>>(name, Kind::Setter, false);
    }

    /// Adds members to another class once this one is registered. Methods become further overloads; a property
    /// takes the place of one with the same name.
    template <class Other>
    TypeBuilder<Other> Extend() {
        return TypeBuilder<Other>(info, info.AddExtension(&TypeOf<Other>));
    }

private:
    template <class Other>
    friend class TypeBuilder;

    using Kind = ScriptMember::Kind;

    template <auto kMember>
    struct StoredAccess {
        using Value = StoredValue<Detail::MemberType<T, kMember>>;

        static auto& Of(const void* instance) {
            return Detail::InvokeOn<kMember>(*static_cast<T*>(const_cast<void*>(instance)));
        }

        static void Read(void* instance, const JsonCursor& json, ReferenceResolver& resolver) {
            Value::Read(Of(instance), json, resolver);
        }

        static void Copy(void* instance, const void* original) { Value::Copy(Of(instance), Of(original)); }
        static void Visit(void* instance, RefVisitor visit) { Value::ForEachRef(Of(instance), visit); }
    };

    TypeBuilder(TypeInfo& info, std::vector<ScriptMember>& members) : info(info), members(members) {}

    template <class... Args>
    static auto Construct(Args... arguments) {
        if constexpr (EngineObject<T>) {
            return Create<T>(std::forward<Args>(arguments)...);
        } else {
            return std::make_shared<T>(std::forward<Args>(arguments)...);
        }
    }

    template <auto kFunction>
    MethodBuilder Add(const char* name, Kind kind, bool isStatic) {
        static constexpr Detail::Thunk kThunk = Detail::ThunkOf<T, kFunction>();
        return Detail::AddMember(members, name, kind, isStatic, kThunk);
    }

    template <auto... kFunctions>
    void AddEach(const char* name, Kind kind, bool isStatic) {
        (Add<kFunctions>(name, kind, isStatic), ...);
    }

    template <auto kGetter, auto kSetter = nullptr>
    void AddProperty(const char* name, bool isStatic) {
        if constexpr (!std::is_null_pointer_v<decltype(kGetter)>) {
            Add<kGetter>(name, Kind::Getter, isStatic);
        }
        if constexpr (!std::is_null_pointer_v<decltype(kSetter)>) {
            Add<kSetter>(name, Kind::Setter, isStatic);
        }
    }

    TypeInfo& info;
    std::vector<ScriptMember>& members;
};

namespace Detail {

template <class Owner>
Owner* OwnerOf(void (*describe)(TypeBuilder<Owner>&));

template <class T>
void RunDescribe(TypeInfo& info) {
    TypeBuilder<T> type(info);
    if constexpr (requires { T::Describe(type); }) {
        T::Describe(type);
    } else if constexpr (requires { &T::Describe; }) {
        type.template Base<std::remove_pointer_t<decltype(OwnerOf(&T::Describe))>>();
    } else {
        DescribeType(type);
    }
}

template <class T>
TypeInfo::Traits TraitsOf() {
    TypeInfo::Traits traits{.rtti = &typeid(T), .polymorphic = std::is_polymorphic_v<T>};
    if constexpr (EngineObject<T>) {
        traits.fromObject = [](Object* object) -> void* { return static_cast<T*>(object); };
        if constexpr (std::is_default_constructible_v<T>) {
            traits.newObject = []() -> Object* { return new T(); };
        }
    } else if constexpr (std::is_default_constructible_v<T>) {
        traits.newShared = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
    }
    if constexpr (requires { T::template OverriddenPhases<T>(); }) {
        traits.phases = T::template OverriddenPhases<T>();
    }
    return traits;
}

}  // namespace Detail

template <class T>
const TypeInfo& TypeOf() {
    static const TypeInfo info(Detail::TraitsOf<T>(), &Detail::RunDescribe<T>);
    return info;
}

}  // namespace Engine
