/*
 * Declares the registration call for the signal types.
 */
#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Corvane {

void RegisterSignalTypes(Engine::TypeRegistry& types);

}  // namespace Corvane
