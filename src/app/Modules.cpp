#include "app/Modules.h"

#include "core/content/ContentModule.h"
#include "core/files/FilesModule.h"
#include "core/layers/LayersModule.h"
#include "core/scheduling/SchedulingModule.h"
#include "core/scripting/ScriptingModule.h"
#include "core/signals/SignalsModule.h"
#include "core/text/TextModule.h"
#include "engine/content/ContentModule.h"
#include "engine/device/DeviceModule.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/object/TypeRegistry.h"
#include "engine/scene/SceneModule.h"

namespace Game {

void RegisterModules() {
    auto& types = Engine::Service<Engine::TypeRegistry>();
    Engine::RegisterSceneTypes(types);
    Engine::RegisterContentTypes(types);
    Engine::RegisterDeviceTypes(types);
    Corvane::RegisterSignalTypes(types);
    Corvane::RegisterSchedulingTypes(types);
    Game::RegisterLayerTypes(types);
    Game::RegisterFileTypes(types);
    Game::RegisterTextTypes(types);
    Game::RegisterScriptingTypes(types);
    Corvane::RegisterCoreContentTypes(types);
    Engine::RegisterGraphicsTypes(types);
}

}  // namespace Game
