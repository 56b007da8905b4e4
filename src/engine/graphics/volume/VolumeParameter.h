#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Error.h"
#include "engine/base/Math.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeBuilder.h"

namespace Engine {

class Texture;

/// One setting of a volume component: a value and whether this profile overrides it. Only overridden values blend
/// into a camera's stack.
class VolumeParameter {
public:
    virtual ~VolumeParameter() = default;

    bool overrideState = false;

    /// Moves this value towards `to`'s by `t` (0 to 1), and takes its override.
    virtual void BlendTowards(const VolumeParameter& to, float t) = 0;
    virtual void CopyValueFrom(const VolumeParameter& from) = 0;
    /// Brings a value that was written around the range (a document's) back into it.
    virtual void KeepInRange() {}
};

/// A parameter of type T, clamped to [min, max] where the kind has a range.
template <class T>
class VolumeParameterOf : public VolumeParameter {
public:
    VolumeParameterOf() = default;
    explicit VolumeParameterOf(T initial, bool overridden = false) : value(initial) { overrideState = overridden; }

    const T& Value() const { return value; }
    void SetValue(const T& newValue) { value = Limit(newValue); }
    /// Sets the value and turns the override on, as drivers do.
    void Override(const T& newValue) {
        overrideState = true;
        SetValue(newValue);
    }

    void BlendTowards(const VolumeParameter& to, float t) override {
        const auto& other = static_cast<const VolumeParameterOf&>(to);
        if constexpr (std::is_floating_point_v<T> || std::is_same_v<T, Vector2> || std::is_same_v<T, Vector4>) {
            value = Limit(Lerp(value, other.value, t));
        } else if constexpr (std::is_same_v<T, Color>) {
            value = {Lerp(value.r, other.value.r, t), Lerp(value.g, other.value.g, t), Lerp(value.b, other.value.b, t),
                     Lerp(value.a, other.value.a, t)};
        } else if constexpr (std::is_same_v<T, int>) {
            value = Limit(
                static_cast<int>(std::round(Lerp(static_cast<float>(value), static_cast<float>(other.value), t))));
        } else {
            // Switches, choices and references do not mix: any weight takes the other's.
            if (t > 0.0f) {
                value = other.value;
            }
        }
        overrideState = true;
    }

    void CopyValueFrom(const VolumeParameter& from) override {
        value = static_cast<const VolumeParameterOf&>(from).value;
        overrideState = from.overrideState;
    }

    void KeepInRange() override { value = Limit(value); }

    T value{};
    T min{};
    T max{};
    bool hasMin = false;
    bool hasMax = false;

protected:
    T Limit(T candidate) const {
        if constexpr (std::is_arithmetic_v<T>) {
            if (hasMin && candidate < min) {
                candidate = min;
            }
            if (hasMax && candidate > max) {
                candidate = max;
            }
        }
        return candidate;
    }
};

using BoolParameter = VolumeParameterOf<bool>;
using IntParameter = VolumeParameterOf<int>;
using FloatParameter = VolumeParameterOf<float>;
using ColorParameter = VolumeParameterOf<Color>;
using Vector2Parameter = VolumeParameterOf<Vector2>;
using Vector4Parameter = VolumeParameterOf<Vector4>;
using TextureParameter = VolumeParameterOf<Ref<Texture>>;

/// A float of at least `min`.
struct MinFloatParameter : FloatParameter {
    MinFloatParameter(float initial, float lowest, bool overridden = false) : FloatParameter(initial, overridden) {
        min = lowest;
        hasMin = true;
        value = Limit(initial);
    }
};

/// A float clamped to [min, max].
struct ClampedFloatParameter : FloatParameter {
    ClampedFloatParameter(float initial, float lowest, float highest, bool overridden = false)
        : FloatParameter(initial, overridden) {
        min = lowest;
        max = highest;
        hasMin = hasMax = true;
        value = Limit(initial);
    }
};

/// An integer clamped to [min, max].
struct ClampedIntParameter : IntParameter {
    ClampedIntParameter(int initial, int lowest, int highest, bool overridden = false)
        : IntParameter(initial, overridden) {
        min = lowest;
        max = highest;
        hasMin = hasMax = true;
        value = Limit(initial);
    }
};

/// An enumeration's value.
template <class Enum>
using EnumParameter = VolumeParameterOf<Enum>;

/// Describes a parameter member for documents and scripts: "value" and "overrideState".
template <class Parameter>
void DescribeParameter(TypeBuilder<Parameter>& type) {
    type.template Stored<&Parameter::value>("value").Scripted();
    type.template Stored<&Parameter::overrideState>("overrideState").Scripted();
    type.template Method<&Parameter::Override>("Override");
}

namespace Detail {

template <class T, auto kMember>
struct ParameterAccess {
    using Parameter = std::remove_cvref_t<decltype(std::declval<T&>().*kMember)>;
    using Value = std::remove_cvref_t<decltype(std::declval<const Parameter&>().Value())>;

    static Value Get(const T& self) { return (self.*kMember).Value(); }
    static void Set(T& self, Value value) {
        if constexpr (std::is_enum_v<Value>) {
            if (!IsKnownValue(value)) {
                Throw("{} is no value of this setting", static_cast<int64_t>(value));
            }
        }
        (self.*kMember).Override(value);
    }
};

}  // namespace Detail

/// A parameter member of a volume component, for documents and scripts. Scripts read its value under its name, and
/// writing one overrides it within the parameter's range, as the game's drivers do. An enumeration's type needs an
/// `IsKnownValue` beside it, so that scripts cannot set a value that has no name.
template <auto kMember, class T>
void StoredParameter(TypeBuilder<T>& type, const char* name) {
    type.template Stored<kMember>(name);
    using Access = Detail::ParameterAccess<T, kMember>;
    type.template Property<&Access::Get, &Access::Set>(name);
}

// Parameters are records of their components, so that profiles can be authored: a document gives
// {"value": ..., "overrideState": true}; the range stays the component's.
template <class T>
void DescribeType(TypeBuilder<VolumeParameterOf<T>>& type) {
    DescribeParameter(type);
}
inline void DescribeType(TypeBuilder<MinFloatParameter>& type) {
    DescribeParameter(type);
}
inline void DescribeType(TypeBuilder<ClampedFloatParameter>& type) {
    DescribeParameter(type);
}
inline void DescribeType(TypeBuilder<ClampedIntParameter>& type) {
    DescribeParameter(type);
}

}  // namespace Engine
