#include "app/Modules.h"

#include "engine/content/ContentModule.h"
#include "engine/device/DeviceModule.h"
#include "engine/object/TypeRegistry.h"
#include "engine/scene/SceneModule.h"
#include "engine/ui/UiModule.h"

namespace Game {

void RegisterModules() {
    auto& types = Engine::Service<Engine::TypeRegistry>();
    Engine::RegisterSceneTypes(types);
    Engine::RegisterContentTypes(types);
    Engine::RegisterDeviceTypes(types);
    Engine::RegisterUiTypes(types);
}

}  // namespace Game
