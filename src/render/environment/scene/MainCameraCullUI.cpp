/*
 * Compares the main camera's state with a stored flag each frame and touches the canvas group only
 * when they disagree.
 */
#include "render/environment/scene/MainCameraCullUI.h"

#include "engine/graphics/Camera.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "render/core/pipeline/Cameras.h"

namespace SrpEngine::WebGL {

void MainCameraCullUI::Describe(Engine::TypeBuilder<MainCameraCullUI>& type) {
    type.Named("SrpEngine.WebGL.MainCameraCullUI").Base<Engine::Component>();
    type.Stored<&MainCameraCullUI::isCulling>("isCulling");
}

void MainCameraCullUI::OnUpdate() {
    const Engine::Camera* camera = Cameras::mainCamera();
    const bool enabled = camera && camera->IsActiveAndEnabled();
    // While nothing changes the alpha is left alone, so a value set elsewhere lasts until the
    // camera next goes or returns.
    if (isCulling == !enabled) {
        return;
    }
    isCulling = !enabled;
    if (const Engine::Ref<Engine::CanvasGroup> group = GetGameObject().GetComponent<Engine::CanvasGroup>()) {
        group->SetAlpha(isCulling ? 0.0f : 1.0f);
    }
}

}  // namespace SrpEngine::WebGL
