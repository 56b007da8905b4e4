#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Corvane {

/// The UI framework's types: variables and their tables and binds.
void RegisterUiFrameworkTypes(Engine::TypeRegistry& types);

}  // namespace Corvane
