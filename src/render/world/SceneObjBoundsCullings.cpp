/*
 * Tests a table of boxes against the main camera once a frame and calls an observer only when its
 * box crosses between seen and unseen. Callers hold a slot index, which stays valid because slots
 * are never moved or erased, only marked free and reused. The constructor subscribes Execute to
 * the pre-render phase, so no caller has to drive it. Observers are held as plain pointers, so
 * each must remove its box before it dies.
 */
#include "render/world/SceneObjBoundsCullings.h"

#include "engine/base/Geometry.h"
#include "engine/base/Service.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/Runtime.h"

namespace SrpEngine::Modules {

SceneObjBoundsCullings& SceneObjBoundsCullings::Instance() {
    return Engine::Service<SceneObjBoundsCullings>();
}

SceneObjBoundsCullings::SceneObjBoundsCullings()
    : frame(Engine::Runtime::On(Engine::FramePhase::PreRender).Add([this] { Execute(); })) {}

int32_t SceneObjBoundsCullings::AddCullingBounds(const Engine::Vector3& center, const Engine::Vector3& extents,
                                                 ICulling& cullingObserver) {
    // With no free slot the new index is the old size. Otherwise the slot freed last is reused:
    // after adding 0, 1 and 2 and removing 1, the next box gets 1 and the table stays three long.
    int32_t index = static_cast<int32_t>(cullingInfos.size());
    if (freeSlotIndices.empty()) {
        cullingInfos.emplace_back();
    } else {
        index = freeSlotIndices.back();
        freeSlotIndices.pop_back();
    }
    CullingInfo& info = cullingInfos[static_cast<size_t>(index)];
    info = {center, extents, &cullingObserver, SlotState::Using, true, true};
    return index;
}

bool SceneObjBoundsCullings::InUse(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < cullingInfos.size() &&
           cullingInfos[static_cast<size_t>(index)].slotState == SlotState::Using;
}

void SceneObjBoundsCullings::RemoveCullingBounds(int32_t index) {
    // A slot freed twice would be handed out to two owners.
    if (!InUse(index)) {
        return;
    }
    // The reset also drops the observer pointer and marks the slot free, so a removal made during
    // Execute takes effect for the rest of that pass.
    cullingInfos[static_cast<size_t>(index)] = {};
    freeSlotIndices.push_back(index);
}

void SceneObjBoundsCullings::UpdateCullingBounds(int32_t index, const Engine::Vector3& center,
                                                 const Engine::Vector3& extents) {
    if (InUse(index)) {
        CullingInfo& info = cullingInfos[static_cast<size_t>(index)];
        // Only the box changes here; its flag and any call to the observer wait for the next
        // Execute.
        info.center = center;
        info.extents = extents;
    }
}

bool SceneObjBoundsCullings::IsActive(int32_t index) const {
    return InUse(index) && cullingInfos[static_cast<size_t>(index)].isActive;
}

void SceneObjBoundsCullings::Execute() {
    const Engine::Ref<Engine::Camera> camera = Engine::Camera::Main();
    if (!camera || cullingInfos.empty()) {
        return;
    }
    const Engine::FrustumPlanes planes =
        Engine::ExtractFrustumPlanes(camera->ProjectionMatrix() * camera->WorldToCameraMatrix());
    // By index and with the table read afresh, since an observer may add or remove slots.
    for (size_t i = 0; i < cullingInfos.size(); ++i) {
        CullingInfo& info = cullingInfos[i];
        if (info.slotState != SlotState::Using) {
            continue;
        }
        info.isActive = Engine::TestPlanes(planes, Engine::Bounds{info.center, info.extents});
        if (info.isActive == info.lastSyncActiveState) {
            continue;
        }
        // Stored before the call, because the observer may add a box and make the vector
        // reallocate, which leaves info dangling. Nothing may read info after the observer
        // returns.
        info.lastSyncActiveState = info.isActive;
        if (info.isActive) {
            info.cullingObserver->InVisible();
        } else {
            info.cullingObserver->OutVisible();
        }
    }
}

}  // namespace SrpEngine::Modules
