#include "render/environment/scene/EnvironmentSceneModule.h"

#include "engine/object/TypeRegistry.h"
#include "render/environment/scene/SceneRenderers.h"

namespace SrpEngine {

void RegisterEnvironmentSceneTypes(Engine::TypeRegistry& types) {
    types.Add<Game::SceneRenderers>();
}

}  // namespace SrpEngine
