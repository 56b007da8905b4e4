/*
 * Checks that a variable name annotation keeps its kinds as a bit mask and tests a kind against
 * it, and that label annotations return what they were given.
 */
#include <gtest/gtest.h>

#include "core/annotations/FieldAnnotation.h"

namespace Corvane {
namespace {

/// The UI variable kinds, by their numbers.
enum class Kind { Boolean = 0, Integer = 1, Float = 2, String = 3, Asset = 4 };

TEST(FieldAnnotationTest, VariableNamesAcceptTheirKindsOnly) {
    // Without kinds there is no restriction.
    const VariableNameAttribute any;
    const VariableNameAttribute text(Kind::Float, Kind::String);

    for (const Kind kind : {Kind::Boolean, Kind::Integer, Kind::Float, Kind::String, Kind::Asset}) {
        EXPECT_TRUE(any.IsValid(kind));
        EXPECT_EQ(text.IsValid(kind), kind == Kind::Float || kind == Kind::String);
    }
    // Float is bit 2 and String bit 3: 4 + 8 = 12.
    EXPECT_EQ(text.Mask(), 12);
    // Bits 4, 0 and 1 are set; naming Integer twice changes nothing.
    EXPECT_EQ(VariableNameAttribute(Kind::Asset, Kind::Boolean, Kind::Integer, Kind::Integer).Mask(), 0b10011);
    // Bit numbers wrap at 32: 33 lands on bit 1, Integer's.
    EXPECT_TRUE(VariableNameAttribute(static_cast<Kind>(33)).IsValid(Kind::Integer));
}

TEST(FieldAnnotationTest, LabelsKeepTheirValuesAndAnOrderIsEmptyUnlessGiven) {
    const EnumIntAttribute choice("Fire", 3);
    EXPECT_EQ(choice.Label(), "Fire");
    EXPECT_EQ(choice.Value(), 3);
    EXPECT_TRUE(EnumLabelAttribute("Element").EnumOrder().empty());
    EXPECT_EQ(EnumLabelAttribute("Element", {2, 0, 1}).EnumOrder(), (std::vector<int32_t>{2, 0, 1}));
}

}  // namespace
}  // namespace Corvane
