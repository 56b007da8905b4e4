/*
 * Declares the scheduling registration; a forward-declared registry is enough for a reference
 * parameter.
 */
#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Corvane {

void RegisterSchedulingTypes(Engine::TypeRegistry& types);

}  // namespace Corvane
