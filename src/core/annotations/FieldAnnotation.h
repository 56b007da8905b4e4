#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Corvane {

/// Marks a stored field so that the authoring tools show a fitting editor for it. At run time an annotation is
/// plain data.
class FieldAnnotation {
public:
    virtual ~FieldAnnotation() = default;
};

/// A text field naming a UI variable of the accepted kinds. A kind is a UI variable type; its number modulo 32 is
/// its bit.
class VariableNameAttribute final : public FieldAnnotation {
public:
    static constexpr int32_t kAllKinds = 31;  ///< Boolean, Integer, Float, String and Asset.

    VariableNameAttribute() : mask(kAllKinds) {}

    /// One to four kinds.
    template <class... Kinds>
    requires(sizeof...(Kinds) >= 1 && sizeof...(Kinds) <= 4 &&
             (std::is_enum_v<Kinds> && ...)) explicit VariableNameAttribute(Kinds... kinds)
        : mask((BitOf(kinds) | ...)) {}

    template <class Kind>
    requires std::is_enum_v<Kind>
    bool IsValid(Kind kind) const { return (mask & BitOf(kind)) != 0; }

    int32_t Mask() const { return mask; }

private:
    template <class Kind>
    static int32_t BitOf(Kind kind) {
        return static_cast<int32_t>(1u << (static_cast<uint32_t>(kind) % 32u));
    }

    int32_t mask;
};

/// An integer field shown as a labelled choice.
class EnumIntAttribute final : public FieldAnnotation {
public:
    EnumIntAttribute(std::string label, int32_t value) : label(std::move(label)), value(value) {}

    const std::string& Label() const { return label; }
    int32_t Value() const { return value; }

private:
    std::string label;
    int32_t value;
};

/// An enumeration field shown with a label and, when an order is given, its values in that order.
class EnumLabelAttribute final : public FieldAnnotation {
public:
    EnumLabelAttribute() = default;
    explicit EnumLabelAttribute(std::string label, std::vector<int32_t> enumOrder = {})
        : label(std::move(label)), enumOrder(std::move(enumOrder)) {}

    const std::string& Label() const { return label; }

    /// Empty unless given.
    const std::vector<int32_t>& EnumOrder() const { return enumOrder; }

private:
    std::string label;
    std::vector<int32_t> enumOrder;
};

/// An enumeration field edited as a set of flags.
class EnumMaskAttribute final : public FieldAnnotation {};

/// A text field naming an event.
class EventNameAttribute final : public FieldAnnotation {};

/// A text field holding a scene object's tag.
class TagAttribute final : public FieldAnnotation {};

/// An integer field holding a layer number.
class LayerAttribute final : public FieldAnnotation {};

/// A field holding a layer mask.
class LayerMaskAttribute final : public FieldAnnotation {};

}  // namespace Corvane
