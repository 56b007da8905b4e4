#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Game {

/// The download buffers and their handler.
void RegisterDownloadTypes(Engine::TypeRegistry& types);

}  // namespace Game
