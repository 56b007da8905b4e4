#include "app/Modules.h"

#include "core/content/ContentModule.h"
#include "core/scheduling/SchedulingModule.h"
#include "core/signals/SignalsModule.h"
#include "engine/content/ContentModule.h"
#include "engine/device/DeviceModule.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/object/TypeRegistry.h"
#include "engine/scene/SceneModule.h"
#include "engine/ui/UiModule.h"

namespace Game {

void RegisterModules() {
    auto& types = Engine::Service<Engine::TypeRegistry>();
    Engine::RegisterSceneTypes(types);
    Engine::RegisterContentTypes(types);
    Engine::RegisterDeviceTypes(types);
    Corvane::RegisterSignalTypes(types);
    Corvane::RegisterSchedulingTypes(types);
    Corvane::RegisterCoreContentTypes(types);
    Engine::RegisterGraphicsTypes(types);
    Engine::RegisterUiTypes(types);
}

}  // namespace Game
