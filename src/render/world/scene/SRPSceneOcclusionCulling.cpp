/*
 * Tracks which visibility cell the main camera stands in and answers visibility queries from that
 * cell's set. Enabling registers the component in a process-wide state, where the static queries
 * find it; each update then moves the current set index. Without an instance, a set or an index in
 * range, the queries answer visible and high quality, so missing data hides nothing.
 */
#include "render/world/scene/SRPSceneOcclusionCulling.h"

#include "engine/base/Log.h"
#include "engine/base/Service.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/Transform.h"
#include "render/core/pipeline/Cameras.h"

namespace SrpEngine::PVS {

namespace {

/// The process-wide enabled instance.
struct OcclusionCullingInstance {
    Engine::Ref<SRPSceneOcclusionCulling> instance;
};

}  // namespace

void SRPSceneOcclusionCulling::Describe(Engine::TypeBuilder<SRPSceneOcclusionCulling>& type) {
    type.Named("SrpEngine.PVS.SRPSceneOcclusionCulling").Base<Engine::Component>();
    type.Stored<&SRPSceneOcclusionCulling::data>("data");
    type.Property<&SRPSceneOcclusionCulling::Data, &SRPSceneOcclusionCulling::SetData>("data");
    type.Static<&SRPSceneOcclusionCulling::SetEnable>("SetEnable");
    type.Static<&SRPSceneOcclusionCulling::IsOcclusionVisible>("IsOcclusionVisible");
    type.Static<&SRPSceneOcclusionCulling::IsPlanarHighQuality>("IsPlanarHighQuality");
}

SRPSceneOcclusionCulling* SRPSceneOcclusionCulling::Instance() {
    OcclusionCullingInstance* state = Engine::ExistingService<OcclusionCullingInstance>();
    return state ? state->instance.Get() : nullptr;
}

bool SRPSceneOcclusionCulling::IsOcclusionVisible(int32_t sceneIndex) {
    const SRPSceneOcclusionCulling* current = Instance();
    if (!current || !current->enable || sceneIndex < 0) {
        return true;
    }
    const Engine::Bytes* objects = current->CurVisibleObjs();
    if (!objects || static_cast<size_t>(sceneIndex) >= objects->size()) {
        return true;
    }
    // With the bytes {1, 0, 2}, index 1 is hidden, 0 and 2 are visible, and so are -1 and 3, which
    // returned above.
    return (*objects)[static_cast<size_t>(sceneIndex)] != 0;
}

bool SRPSceneOcclusionCulling::IsPlanarHighQuality() {
    const SRPSceneOcclusionCulling* current = Instance();
    // Outside the cells the flag still holds the last cell's value, so the current set is checked
    // before it is used.
    if (!current || !current->enable || !current->CurVisibleObjs()) {
        return true;
    }
    return current->usePlanarHighQuality;
}

void SRPSceneOcclusionCulling::SetEnable(bool enable) {
    if (SRPSceneOcclusionCulling* current = Instance()) {
        current->enable = enable;
    }
}

void SRPSceneOcclusionCulling::SetData(const Engine::Ref<PVSData>& value) {
    data = value;
    // Both indices belong to the old asset. A kept last index could equal the new cell's and make
    // UpdateCell skip the lookup.
    lastInfoIndex = -1;
    curInfoIndex = -1;
}

const Engine::Bytes* SRPSceneOcclusionCulling::CurVisibleObjs() const {
    const PVSData* pvs = data.Get();
    const PVSInfo* info = pvs ? pvs->GetPVSInfo(curInfoIndex) : nullptr;
    return info ? &info->visibleObjs : nullptr;
}

void SRPSceneOcclusionCulling::UpdateCell() {
    PVSData* pvs = data.Get();
    const Engine::Camera* camera = Cameras::mainCamera();
    // Missing data or a missing camera counts as standing outside the cells.
    const int32_t cellIndex = pvs && camera ? pvs->GetCellIndex(camera->GetTransform().Position()) : -1;
    if (cellIndex < 0) {
        lastInfoIndex = -1;
        curInfoIndex = -1;
        return;
    }
    const PVSCell& cell = pvs->GetCell(cellIndex);
    // Taken before the early return, because two cells can share a set and differ in this flag.
    usePlanarHighQuality = cell.usePlanarHighQuality;
    if (cell.pvsInfoIndex == lastInfoIndex) {
        return;
    }
    // Remembered even when the set is missing: for a cell naming absent set 7, last becomes 7 and
    // current -1, and the next frames return above without another lookup.
    lastInfoIndex = cell.pvsInfoIndex;
    curInfoIndex = pvs->GetPVSInfo(cell.pvsInfoIndex) ? cell.pvsInfoIndex : -1;
}

void SRPSceneOcclusionCulling::OnEnable() {
    OcclusionCullingInstance& state = Engine::Service<OcclusionCullingInstance>();
    // A second instance is reported but still takes over, so the one enabled last answers.
    if (state.instance) {
        Engine::Log::Error("[SRPSceneOcclusionCulling]当前场景存在多个实例");
    }
    state.instance = this;
}

void SRPSceneOcclusionCulling::OnDisable() {
    if (OcclusionCullingInstance* state = Engine::ExistingService<OcclusionCullingInstance>()) {
        state->instance = nullptr;
    }
}

void SRPSceneOcclusionCulling::OnUpdate() {
    UpdateCell();
}

}  // namespace SrpEngine::PVS
