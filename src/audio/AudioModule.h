#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Corvane {

/// The sound model and its controllers, for the scripts and for documents.
void RegisterAudioModelTypes(Engine::TypeRegistry& types);

}  // namespace Corvane
