/*
 * Brackets one camera's rendering with a culling pass: its frustum planes go to CullingManager
 * before it culls, and the renderers switched off come back after it has drawn.
 */
#include "game/presentation/scene/CullingCamera.h"

#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "game/presentation/scene/CullingManager.h"
#include "game/presentation/scene/GeometryUtilityHelper.h"

namespace Corvane {

void CullingCamera::Describe(Engine::TypeBuilder<CullingCamera>& type) {
    type.Named("Corvane.CullingCamera").Base<Engine::Component>();
}

void CullingCamera::OnCreate() {
    cullCamera = GetGameObject().GetComponent<Engine::Camera>();
}

void CullingCamera::OnCameraPreCull(Engine::Camera& camera) {
    if (!IsActiveAndEnabled() || cullCamera.Get() != &camera) {
        return;
    }
    GeometryUtilityHelper::ExtractPlanes(planes, camera);
    CullingManager::Instance().CullingRenderers(planes);
    culled = true;
}

void CullingCamera::OnCameraPostRender(Engine::Camera& camera) {
    // Asks the flag and not the enabled state, so a component disabled in between still restores.
    if (culled && cullCamera.Get() == &camera) {
        culled = false;
        CullingManager::Instance().RestoreRenderers();
    }
}

}  // namespace Corvane
