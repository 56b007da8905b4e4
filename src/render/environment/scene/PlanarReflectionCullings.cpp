/*
 * Keeps the list of reflective surfaces and marks those that get a reflection for the current
 * camera. AddPlanar and RemovePlanar maintain the list; TryCulling has SortPlanarList measure and
 * order it, then OnCulling walks it from the front and hands out the limited number of
 * reflections. The active and screenSize values left in the entries are what HasBigReflect and
 * IsEnableReflection answer from, so both describe the latest culling run.
 */
#include "render/environment/scene/PlanarReflectionCullings.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/graphics/Camera.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "render/core/passes/SrpBoundsCal.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/world/culling/CPUCullingUtility.h"
#include "render/world/scene/SRPSceneOcclusionCulling.h"

namespace SrpEngine {

void PlanarReflectionCullings::AddPlanar(Engine::Transform* transform, const Engine::Vector3& /*normalDir*/,
                                         bool isCull, float /*clipPlaneOffset*/, int32_t sceneIndex) {
    if (transform == nullptr) {
        return;
    }
    const Engine::Ref<Engine::MeshRenderer> renderer = transform->GetGameObject().GetComponent<Engine::MeshRenderer>();
    if (!renderer) {
        return;
    }
    // Keeps one entry per transform. The new entry gets a fresh id and stays inactive until the
    // next culling run.
    RemovePlanar(transform);
    // The bounds are copied once; a surface that moves later is still judged by its old place
    // until it is added again.
    const Engine::Bounds bounds = renderer->WorldBounds();
    PlanarReflectionInfo info;
    info.id = planarReflectionId++;
    info.transform = Engine::Ref<Engine::Transform>(transform);
    info.center = bounds.center;
    info.extents = bounds.extents;
    info.isCull = isCull;
    info.sceneIndex = sceneIndex;
    planarReflectionInfos.push_back(std::move(info));
}

void PlanarReflectionCullings::RemovePlanar(const Engine::Transform* transform) {
    std::erase_if(planarReflectionInfos,
                  [&](const PlanarReflectionInfo& info) { return info.transform.Get() == transform; });
}

bool PlanarReflectionCullings::HasBigReflect(float threshold) const {
    return std::any_of(planarReflectionInfos.begin(), planarReflectionInfos.end(),
                       [&](const PlanarReflectionInfo& info) { return info.active && info.screenSize > threshold; });
}

bool PlanarReflectionCullings::IsEnableReflection(const Engine::Transform* transform) const {
    for (auto info = planarReflectionInfos.rbegin(); info != planarReflectionInfos.rend(); ++info) {
        if (info->transform.Get() == transform) {
            return info->active;
        }
    }
    return false;
}

int PlanarReflectionCullings::ComparePlanarReflectionInfo(const PlanarReflectionInfo& x,
                                                          const PlanarReflectionInfo& y) {
    return x.distance > y.distance ? 1 : -1;
}

float PlanarReflectionCullings::CalScreenSize(const PlanarReflectionInfo& info, const Engine::Vector3& viewer,
                                              float fov, const Engine::Matrix4x4& viewProjection) const {
    if (useEvalute) {
        return Algorithm::SrpBoundsCal::SizeTestInEvalute(viewer, fov, info.center, info.extents);
    }
    const Engine::Vector2 uv = Algorithm::SrpBoundsCal::CalcBoundsScreenUV(info.center, info.extents, viewProjection);
    // Takes the larger axis. A NaN y leaves x, while a NaN x passes through std::max and ends as 0
    // below: (0.2, 0.5) gives 0.5, (0.2, NaN) gives 0.2 and (NaN, 0.5) gives 0.
    const float size = std::isnan(uv.y) ? uv.x : std::max(uv.x, uv.y);
    return std::isnan(size) || size < 0.0f ? 0.0f : size;
}

void PlanarReflectionCullings::SortPlanarList(const Engine::Vector3& viewer, float fov,
                                              const Engine::Matrix4x4& viewProjection) {
    bool outOfOrder = false;
    // Runs backwards so that erasing skips no entry and the neighbour at index + 1 already has its
    // new size when it is compared. An empty list ends the loop at once, before the unsigned index
    // is used.
    for (size_t index = planarReflectionInfos.size(); index-- > 0;) {
        PlanarReflectionInfo& info = planarReflectionInfos[index];
        if (!info.transform) {
            planarReflectionInfos.erase(planarReflectionInfos.begin() + static_cast<std::ptrdiff_t>(index));
            continue;
        }
        info.distance = glm::distance(viewer, info.center);
        info.screenSize = CalScreenSize(info, viewer, fov, viewProjection);
        // One neighbouring pair in rising order is enough to need a sort: 0.5, 0.2, 0.3 is caught
        // at 0.2 < 0.3.
        if (index + 1 < planarReflectionInfos.size() && info.screenSize < planarReflectionInfos[index + 1].screenSize) {
            outOfOrder = true;
        }
    }
    if (!outOfOrder) {
        return;
    }
    // Pairwise exchange, largest first; equal sizes keep their places.
    for (size_t i = 0; i < planarReflectionInfos.size(); ++i) {
        // After the inner loop, slot i holds the largest of what is left: 0.2, 0.5, 0.3 becomes
        // 0.5, 0.2, 0.3 and then 0.5, 0.3, 0.2.
        for (size_t j = i + 1; j < planarReflectionInfos.size(); ++j) {
            if (planarReflectionInfos[i].screenSize < planarReflectionInfos[j].screenSize) {
                std::swap(planarReflectionInfos[i], planarReflectionInfos[j]);
            }
        }
    }
}

// Relies on the order and the screen sizes that SortPlanarList has just set; n counts the surfaces
// made active so far.
bool PlanarReflectionCullings::OnCulling(PipelineContext& context, const Engine::Vector3& viewer,
                                         float minShowCullScreenSize, float cullObjScale, int32_t reflectNum) {
    int32_t n = 0;
    const std::array<Engine::Vector4, 6>* planes = nullptr;
    for (size_t index = 0; index < planarReflectionInfos.size();) {
        PlanarReflectionInfo& info = planarReflectionInfos[index];
        if (!info.transform) {
            // The next entry moves into this index, so the index is not advanced.
            planarReflectionInfos.erase(planarReflectionInfos.begin() + static_cast<std::ptrdiff_t>(index));
            continue;
        }
        ++index;
        // Surfaces without culling ignore the limit but still count towards it: with reflectNum 1,
        // two of them are both active and leave nothing for the culled ones.
        if (!info.isCull) {
            info.active = true;
            ++n;
            continue;
        }
        info.active = false;
        // Goes on rather than stopping, because later entries still need their old flag cleared,
        // and those without culling still have to be turned on.
        if (n >= reflectNum) {
            continue;
        }
        // A negative scene index means no PVS test for this surface.
        if (info.sceneIndex >= 0 && !PVS::SRPSceneOcclusionCulling::IsOcclusionVisible(info.sceneIndex)) {
            continue;
        }
        // A near surface is taken without the frustum and size tests: extents (4, 0.1, 2) with a
        // scale of 1.5 give a radius of 6 around the centre.
        if (glm::distance(viewer, info.center) <= std::max(info.extents.x, info.extents.z) * cullObjScale) {
            info.active = true;
            ++n;
            continue;
        }
        if (!info.transform->GetGameObject().ActiveInHierarchy()) {
            continue;
        }
        // The frustum planes are fetched only when a surface first gets this far, then reused for
        // the rest of the list.
        if (planes == nullptr) {
            planes = &Cameras::GetFrustumFloatPlanes(context);
        }
        if (!Culling::CPUCullingUtility::TestPlanesAABB(*planes, info.center, info.extents) ||
            info.screenSize < minShowCullScreenSize) {
            continue;
        }
        info.active = true;
        ++n;
    }
    return n > 0;
}

bool PlanarReflectionCullings::TryCulling(PipelineContext& context, float minShowCullScreenSize, float cullObjScale,
                                          int32_t reflectNum) {
    // Without a camera the flags keep their values from the previous run.
    if (context.camera == nullptr) {
        return false;
    }
    const Engine::Vector3 viewer = Cameras::cameraFocusPosition();
    SortPlanarList(viewer, context.camera->fieldOfView, Cameras::GetCpuVpMatrix(context));
    return OnCulling(context, viewer, minShowCullScreenSize, cullObjScale, reflectNum);
}

}  // namespace SrpEngine
