/*
 * Declares the content module's registration function; the registry is only forward-declared.
 */
#pragma once

namespace Engine {

class TypeRegistry;

void RegisterContentTypes(TypeRegistry& types);

}  // namespace Engine
