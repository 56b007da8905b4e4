#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Corvane {

/// Packaged files and the scrambling of cached files.
void RegisterCoreContentTypes(Engine::TypeRegistry& types);

}  // namespace Corvane
