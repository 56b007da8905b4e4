#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Corvane {

/// The translated UI text.
void RegisterTranslatedTextTypes(Engine::TypeRegistry& types);

}  // namespace Corvane
