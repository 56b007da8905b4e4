/*
 * Registers a callback with the UI graphics that equips each canvas it receives with a CanvasGroup
 * and a MainCameraCullUI. A flag kept in a service makes repeated Initialize calls harmless until
 * OnGameStop clears both the flag and the callback.
 */
#include "ui/widgets/mirror/MainCamerCullUIs.h"

#include "engine/base/Service.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/graphic/Graphic.h"
#include "render/environment/scene/MainCameraCullUI.h"

namespace SrpEngine::WebGL {
namespace {

struct CullHookState {
    bool isInitialized = false;
};

}  // namespace

void MainCamerCullUIs::Describe(Engine::TypeBuilder<MainCamerCullUIs>& type) {
    type.Named("SrpEngine.WebGL.MainCamerCullUIs");
    type.Static<&Initialize>("Initialize");
    type.Static<&OnGameStop>("OnGameStop");
}

void MainCamerCullUIs::Initialize() {
    bool& initialized = Engine::Service<CullHookState>().isInitialized;
    if (initialized) {
        return;
    }
    initialized = true;
    Engine::Graphic::SetCreateOverrideCanvasCallback(&OnCreateOverrideCanvasCallback);
}

void MainCamerCullUIs::OnGameStop() {
    // The flag has to be reset along with the callback; otherwise the next Initialize would return
    // early and leave no callback registered.
    Engine::Service<CullHookState>().isInitialized = false;
    Engine::Graphic::SetCreateOverrideCanvasCallback(nullptr);
}

bool MainCamerCullUIs::IsInitialized() {
    // Asking does not create the state; if there is none yet, the answer is false.
    const auto* state = Engine::ExistingService<CullHookState>();
    return state && state->isInitialized;
}

void MainCamerCullUIs::OnCreateOverrideCanvasCallback(const Engine::Ref<Engine::Canvas>& canvas) {
    if (!canvas) {
        return;
    }
    Engine::GameObject& object = canvas->GetGameObject();
    // A canvas may arrive already equipped, and AddComponent below would then add a second culling
    // component.
    if (object.GetComponent<MainCameraCullUI>()) {
        return;
    }
    object.GetOrAddComponent<Engine::CanvasGroup>();
    object.AddComponent<MainCameraCullUI>();
}

}  // namespace SrpEngine::WebGL
