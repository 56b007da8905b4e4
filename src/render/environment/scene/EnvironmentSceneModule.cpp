/*
 * Registers the environment's scene component types with the registry the caller passes in; the
 * planar reflection component and its setting go in through one call.
 */
#include "render/environment/scene/EnvironmentSceneModule.h"

#include "engine/object/TypeRegistry.h"
#include "render/environment/scene/MainCameraCullUI.h"
#include "render/environment/scene/SRPScenePlanarReflections.h"
#include "render/environment/scene/SceneRenderers.h"

namespace SrpEngine {

void RegisterEnvironmentSceneTypes(Engine::TypeRegistry& types) {
    types.Add<Game::SceneRenderers>();
    types.Add<WebGL::MainCameraCullUI>();
    types.Add<SRPScenePlanarReflectionsSetting, SRPScenePlanarReflections>();
}

}  // namespace SrpEngine
