/*
 * Describes a small record and a two-level component hierarchy to the engine's type system, then
 * asks TypeExtensions which types are structs and which fields a class has together with its
 * bases.
 */
#include "core/annotations/TypeExtensions.h"
#include "engine/object/TypeBuilder.h"
#include "support/EngineTest.h"

namespace Corvane {
namespace {

struct Point {
    static void Describe(Engine::TypeBuilder<Point>& type) {
        type.Named("Tests.Point");
        type.Stored<&Point::x>("x");
    }

    float x = 0.0f;
};

class Base : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<Base>& type) {
        type.Named("Tests.Base").Base<Engine::Component>();
        type.Stored<&Base::speed>("speed");
        // The field is listed under this stored name, "label", not under the member's name.
        type.Stored<&Base::name>("label");
    }

    float speed = 1.0f;
    std::string name;
};

class Derived final : public Base {
public:
    static void Describe(Engine::TypeBuilder<Derived>& type) {
        type.Named("Tests.Derived").Base<Base>();
        type.Stored<&Derived::range>("range");
        // Stores the inherited member a second time, so "speed" belongs to both Derived and Base.
        type.Stored<&Derived::speed>("speed");
    }

    float range = 5.0f;
};

TEST(TypeExtensionsTest, OnlyPlainRecordsAreStructs) {
    EXPECT_TRUE(TypeExtensions::IsStruct(Engine::TypeOf<Point>()));
    EXPECT_FALSE(TypeExtensions::IsStruct(Engine::TypeOf<Derived>()));
    EXPECT_FALSE(TypeExtensions::IsStruct(Engine::TypeOf<Engine::Waitable>()));
}

TEST(TypeExtensionsTest, FieldsComeFromTheClassThenItsBasesInTurn) {
    std::vector<std::string> fields;
    for (const FieldDescription& field : TypeExtensions::GetFieldInfosIncludingBaseClasses(Engine::TypeOf<Derived>())) {
        fields.push_back(fmt::format("{}.{}", field.declaringType->Name(), field.field->name));
    }

    // Inside a class the fields keep the order of their Stored calls. "speed" appears twice
    // because entries are not merged by name, and the walk goes on up to the engine's Component.
    EXPECT_THAT(fields, testing::ElementsAre("Tests.Derived.range", "Tests.Derived.speed", "Tests.Base.speed",
                                             "Tests.Base.label", "Engine.Component.enabled"));
}

}  // namespace
}  // namespace Corvane
