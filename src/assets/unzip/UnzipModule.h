#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Game {

/// The scripts' zip operations.
void RegisterUnzipTypes(Engine::TypeRegistry& types);

}  // namespace Game
