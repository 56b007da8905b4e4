/*
 * Declares the call that adds the web types to a registry.
 */
#pragma once

namespace Engine {

class TypeRegistry;

void RegisterWebTypes(TypeRegistry& types);

}  // namespace Engine
