#include "app/Modules.h"

#include "core/content/ContentModule.h"
#include "core/scheduling/SchedulingModule.h"
#include "core/signals/SignalsModule.h"
#include "engine/animation/AnimationModule.h"
#include "engine/content/ContentModule.h"
#include "engine/device/DeviceModule.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/navigation/NavigationModule.h"
#include "engine/object/TypeRegistry.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/scene/SceneModule.h"

namespace Game {

void RegisterModules() {
    auto& types = Engine::Service<Engine::TypeRegistry>();
    Engine::RegisterSceneTypes(types);
    Engine::RegisterContentTypes(types);
    Engine::RegisterDeviceTypes(types);
    Engine::RegisterPhysicsTypes(types);
    Engine::RegisterNavigationTypes(types);
    Engine::RegisterAnimationTypes(types);
    Corvane::RegisterSignalTypes(types);
    Corvane::RegisterSchedulingTypes(types);
    Corvane::RegisterCoreContentTypes(types);
    Engine::RegisterGraphicsTypes(types);
}

}  // namespace Game
