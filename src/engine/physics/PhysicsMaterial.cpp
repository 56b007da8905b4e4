/*
 * Describes the material's stored fields to the type system and works out one contact value from
 * two surfaces, choosing the mode by rank.
 */
#include "engine/physics/PhysicsMaterial.h"

#include <algorithm>

#include "engine/object/TypeBuilder.h"

namespace Engine {
namespace {

// The rank differs from the enum's own numbers, where Multiply is 1 and Minimum 2, so the modes
// cannot be compared directly.
int Precedence(PhysicsMaterialCombine mode) {
    switch (mode) {
        case PhysicsMaterialCombine::Average:
            return 0;
        case PhysicsMaterialCombine::Minimum:
            return 1;
        case PhysicsMaterialCombine::Multiply:
            return 2;
        case PhysicsMaterialCombine::Maximum:
            return 3;
    }
    return 0;
}

}  // namespace

void PhysicsMaterial::Describe(TypeBuilder<PhysicsMaterial>& type) {
    type.Named("Engine.PhysicsMaterial").Base<Asset>();
    type.Constructor<>();
    type.Stored<&PhysicsMaterial::staticFriction>("staticFriction").Scripted();
    type.Stored<&PhysicsMaterial::dynamicFriction>("dynamicFriction").Scripted();
    type.Stored<&PhysicsMaterial::bounciness>("bounciness").Scripted();
    type.Stored<&PhysicsMaterial::frictionCombine>("frictionCombine").Scripted();
    type.Stored<&PhysicsMaterial::bounceCombine>("bounceCombine").Scripted();
}

// Swapping the two surfaces gives the same result for the listed modes. With a = 0.6 Average and b
// = 0.5 Multiply, ranks 0 and 2, Multiply wins and gives 0.3.
float PhysicsMaterial::Combine(float a, PhysicsMaterialCombine aMode, float b, PhysicsMaterialCombine bMode) {
    switch (Precedence(aMode) >= Precedence(bMode) ? aMode : bMode) {
        case PhysicsMaterialCombine::Average:
            return (a + b) * 0.5f;
        case PhysicsMaterialCombine::Minimum:
            return std::min(a, b);
        case PhysicsMaterialCombine::Multiply:
            return a * b;
        case PhysicsMaterialCombine::Maximum:
            return std::max(a, b);
    }
    // Reached only when the winning mode is none of the listed values.
    return a;
}

}  // namespace Engine
