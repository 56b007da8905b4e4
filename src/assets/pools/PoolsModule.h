#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Corvane {

/// The asset pools and the instance pool.
void RegisterAssetPoolTypes(Engine::TypeRegistry& types);

/// At a game restart: forgets every pool entry, parked clone and queued load, and registers the frame steps again,
/// since the restart has emptied the Scheduler.
void ResetAssetPools();

}  // namespace Corvane
