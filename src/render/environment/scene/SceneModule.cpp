/*
 * Adds this module's one component type, MainCameraCullUI, to the type registry it is given.
 */
#include "render/environment/scene/SceneModule.h"

#include "engine/object/TypeRegistry.h"
#include "render/environment/scene/MainCameraCullUI.h"

namespace SrpEngine {

void RegisterEnvironmentSceneTypes(Engine::TypeRegistry& types) {
    types.Add<WebGL::MainCameraCullUI>();
}

}  // namespace SrpEngine
