/*
 * Turns two culling flags into one visible state and applies it when that state changes. Either
 * setter stores its flag and calls UpdateVisible, which calls the virtual UpdateActive; mesh
 * records override this to mask and force off their renderer and leave the object active.
 */
#include "render/world/scene/SRPSceneObjects.h"

#include "render/core/targets/RenderPipelineUtil.h"

namespace SrpEngine::Modules {

void BaseSRPSceneObject::SetIsSizeCulled(bool value) {
    if (isSizeCulled != value) {
        isSizeCulled = value;
        UpdateVisible();
    }
}

void BaseSRPSceneObject::SetIsOcclusionCulled(bool value) {
    if (isOcclusionCulled != value) {
        isOcclusionCulled = value;
        UpdateVisible();
    }
}

void BaseSRPSceneObject::UpdateVisible() {
    // With both flags set, lifting one changes nothing: size false and occlusion true still give
    // false, so UpdateActive is not called.
    const bool visible = !isSizeCulled && !isOcclusionCulled;
    if (visible != isVisible) {
        isVisible = visible;
        UpdateActive();
    }
}

void BaseSRPSceneObject::UpdateActive() {
    if (go) {
        go->SetActive(isVisible);
    }
}

SRPMeshSceneObject::SRPMeshSceneObject(Engine::Ref<Engine::GameObject> object) : BaseSRPSceneObject(std::move(object)) {
    if (go) {
        renderer = go->GetComponent<Engine::MeshRenderer>();
    }
    if (renderer) {
        originalLayerMask = renderer->RenderingLayerMask();
    }
}

void SRPMeshSceneObject::UpdateActive() {
    if (!renderer) {
        return;
    }
    if (isVisible) {
        renderer->SetRenderingLayerMask(originalLayerMask);
        renderer->SetForceRenderingOff(false);
    } else {
        renderer->SetRenderingLayerMask(renderer->RenderingLayerMask() & ~RenderingLayerMasks::VisibleMask);
        renderer->SetForceRenderingOff(true);
    }
}

}  // namespace SrpEngine::Modules
