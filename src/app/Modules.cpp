#include "app/Modules.h"

#include "app/GameRoot.h"
#include "app/ScriptBindingReRegister.h"
#include "assets/bundles/AssetManager.h"
#include "assets/bundles/BundlesModule.h"
#include "assets/downloads/DownloadsModule.h"
#include "assets/loaders/LoadersModule.h"
#include "assets/pools/PoolsModule.h"
#include "assets/text/TranslatedTextModule.h"
#include "assets/unzip/UnzipModule.h"
#include "audio/AudioModule.h"
#include "core/content/ContentModule.h"
#include "core/files/FilesModule.h"
#include "core/helpers/ObjectHelpers.h"
#include "core/i18n/I18N.h"
#include "core/layers/LayersModule.h"
#include "core/scheduling/SchedulingModule.h"
#include "core/script/UtilEngine.h"
#include "core/scripting/ScriptingModule.h"
#include "core/signals/SignalsModule.h"
#include "core/text/TextModule.h"
#include "engine/animation/AnimationModule.h"
#include "engine/audio/AudioModule.h"
#include "engine/content/ContentModule.h"
#include "engine/device/DeviceModule.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/imgui/ImmediateGuiModule.h"
#include "engine/navigation/NavigationModule.h"
#include "engine/object/TypeRegistry.h"
#include "engine/particles/ParticlesModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/scene/SceneModule.h"
#include "engine/timeline/TimelineModule.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/video/VideoModule.h"
#include "engine/web/WebModule.h"
#include "game/actors/ActorsModule.h"
#include "game/actors/CameraFollow.h"
#include "game/presentation/PresentationModule.h"
#include "net/NetModule.h"
#include "platform/PlatformModule.h"
#include "render/core/RenderCoreModule.h"
#include "render/core/passes/PassesModule.h"
#include "render/core/quality/QualityModule.h"
#include "render/environment/atmosphere/AtmosphereModule.h"
#include "render/environment/post/PostModule.h"
#include "render/environment/scene/EnvironmentSceneModule.h"
#include "render/environment/scene/MainCameraCullUI.h"
#include "render/world/WorldModule.h"
#include "ui/framework/FrameworkModule.h"
#include "ui/widgets/WidgetsModule.h"

namespace Game {

void RegisterModules() {
    auto& types = Engine::Service<Engine::TypeRegistry>();
    Engine::RegisterSceneTypes(types);
    Engine::RegisterContentTypes(types);
    Engine::RegisterDeviceTypes(types);
    Engine::RegisterPhysicsTypes(types);
    Engine::RegisterNavigationTypes(types);
    Engine::RegisterAnimationTypes(types);
    Engine::RegisterTimelineTypes(types);
    Engine::RegisterParticleTypes(types);
    Engine::RegisterTweenTypes(types);
    Corvane::RegisterSignalTypes(types);
    Corvane::RegisterSchedulingTypes(types);
    Game::RegisterLayerTypes(types);
    Game::RegisterFileTypes(types);
    Game::RegisterTextTypes(types);
    Game::RegisterScriptingTypes(types);
    Corvane::RegisterCoreContentTypes(types);
    Corvane::RegisterAssetBundleTypes(types);
    Corvane::RegisterAssetPoolTypes(types);
    Game::RegisterDownloadTypes(types);
    Game::RegisterUnzipTypes(types);
    SrpEngine::Modules::RegisterLoaderTypes(types);
    SrpEngine::Modules::AddLoaderModules();
    Engine::RegisterGraphicsTypes(types);
    Engine::RegisterAudioTypes(types);
    Engine::RegisterVideoTypes(types);
    SrpEngine::RegisterRenderCoreTypes(types);
    SrpEngine::Modules::RegisterNetTypes(types);
    Corvane::RegisterAudioModelTypes(types);
    Corvane::RegisterPlatformTypes(types);
    Engine::RegisterUiTypes(types);
    Engine::RegisterImmediateGuiTypes(types);
    Corvane::RegisterUiFrameworkTypes(types);
    Game::RegisterUiWidgetsTypes(types);
    Engine::RegisterWebTypes(types);
    Game::RegisterPresentationTypes(types);
    Game::RegisterActorTypes(types);
    SrpEngine::RegisterQualityTypes(types);
    SrpEngine::RegisterPassTypes(types);
    SrpEngine::RegisterWorldTypes(types);
    SrpEngine::RegisterPostTypes(types);
    SrpEngine::RegisterAtmosphereTypes(types);
    SrpEngine::RegisterEnvironmentSceneTypes(types);
    types.Add<GameRoot, Corvane::UtilEngine, ScriptBindingReRegister>();
    Corvane::RegisterI18NTypes(types);
    Corvane::RegisterTranslatedTextTypes(types);
    Corvane::I18N::SetCatalogLoader([](const Corvane::AssetID& asset, auto done) {
        Corvane::AssetManager::LoadObject(
            asset, Engine::TypeOf<Engine::TextAsset>(), [done](Engine::Ref<Engine::Object> loaded) {
                done(Engine::Ref<Engine::TextAsset>(dynamic_cast<Engine::TextAsset*>(loaded.Get())));
            });
    });
    Corvane::UtilEngine::SetCameraRigReset([](Engine::Transform& camera) {
        Engine::Component* rig = Corvane::GameObjectExtensions::GetComponentInParentHard(
            camera.GetGameObject(), Engine::TypeOf<Game::CameraFollow>());
        if (rig) {
            static_cast<Game::CameraFollow*>(rig)->SetFieldOfView(0);
        }
    });
    Corvane::UtilEngine::SetCullUIRegistration([](Engine::GameObject& uiRoot) {
        uiRoot.GetOrAddComponent<Engine::CanvasGroup>();
        uiRoot.GetOrAddComponent<SrpEngine::WebGL::MainCameraCullUI>();
    });
    Engine::StartUiDrawing();
}

}  // namespace Game
