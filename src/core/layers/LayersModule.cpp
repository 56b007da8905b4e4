/*
 * Adds the GameLayers type to the registry that the caller passes in.
 */
#include "core/layers/LayersModule.h"

#include "core/layers/GameLayers.h"
#include "engine/object/TypeRegistry.h"

namespace Game {

void RegisterLayerTypes(Engine::TypeRegistry& types) {
    types.Add<GameLayers>();
}

}  // namespace Game
