#pragma once

#include <cstdint>

#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/GameObject.h"

namespace SrpEngine::Modules {

/// The visibility of a scene object under two independent cullings, by size and by occlusion: it is visible while
/// neither culls it, and acts only when that changes.
class BaseSRPSceneObject {
public:
    BaseSRPSceneObject() = default;
    explicit BaseSRPSceneObject(Engine::Ref<Engine::GameObject> object) : go(std::move(object)) {}
    BaseSRPSceneObject(const BaseSRPSceneObject&) = delete;
    BaseSRPSceneObject& operator=(const BaseSRPSceneObject&) = delete;
    virtual ~BaseSRPSceneObject() = default;

    /// Visible, and the object active in the hierarchy.
    bool IsVisible() const { return isVisible && go && go->ActiveInHierarchy(); }
    bool IsSizeCulled() const { return isSizeCulled; }
    void SetIsSizeCulled(bool value);
    bool IsOcclusionCulled() const { return isOcclusionCulled; }
    void SetIsOcclusionCulled(bool value);

    /// Acts when the visibility no longer follows from the two flags.
    void UpdateVisible();
    /// Shows or hides the object; the base activates or deactivates it.
    virtual void UpdateActive();

    const Engine::Ref<Engine::GameObject>& GameObject() const { return go; }

protected:
    Engine::Ref<Engine::GameObject> go;
    bool isSizeCulled = false;
    bool isOcclusionCulled = false;
    bool isVisible = true;
};

/// A scene object shown or hidden through its mesh renderer, which stays active: hidden, the renderer loses the
/// visible layer bits and is forced off; shown, it gets back the mask it had when the record was made.
class SRPMeshSceneObject final : public BaseSRPSceneObject {
public:
    explicit SRPMeshSceneObject(Engine::Ref<Engine::GameObject> object);

    void UpdateActive() override;

    const Engine::Ref<Engine::MeshRenderer>& Renderer() const { return renderer; }
    uint32_t OriginalLayerMask() const { return originalLayerMask; }

private:
    Engine::Ref<Engine::MeshRenderer> renderer;
    uint32_t originalLayerMask = 0;
};

}  // namespace SrpEngine::Modules
