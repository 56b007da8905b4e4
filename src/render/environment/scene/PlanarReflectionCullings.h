#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/object/Ref.h"
#include "engine/scene/Transform.h"

namespace SrpEngine {

class PipelineContext;

/// Decides at each camera's begin which reflective surfaces get a planar reflection: the largest on screen first,
/// at most a given number, none hidden by the scene's PVS, outside the view or too small; surfaces the viewer stands
/// on always, and those registered without culling always.
class PlanarReflectionCullings {
public:
    struct PlanarReflectionInfo {
        int32_t id = 0;
        Engine::Ref<Engine::Transform> transform;
        Engine::Vector3 center{0.0f};   ///< Of the renderer's world bounds when registered.
        Engine::Vector3 extents{0.0f};  ///< Likewise.
        bool active = false;
        float distance = 0.0f;
        float screenSize = 0.0f;
        bool isCull = true;
        int32_t sceneIndex = -1;
    };

    /// Ignored for no transform or one without a mesh renderer; replaces an earlier entry of the transform. The
    /// normal and the clip offset are not kept.
    void AddPlanar(Engine::Transform* transform, const Engine::Vector3& normalDir, bool isCull, float clipPlaneOffset,
                   int32_t sceneIndex);
    void RemovePlanar(const Engine::Transform* transform);
    void RemoveAllPlanars() { planarReflectionInfos.clear(); }

    /// Ranks and selects; true when at least one surface is active.
    bool TryCulling(PipelineContext& pipelineContext, float minShowCullScreenSize, float cullObjScale,
                    int32_t reflectNum);
    /// Whether an active surface is larger on screen than the threshold.
    bool HasBigReflect(float minUpdateSkyRTCullScreenSize) const;
    /// The last entry's flag for the transform; false without one.
    bool IsEnableReflection(const Engine::Transform* transform) const;
    /// A distance order: 1 when x is farther than y, else -1.
    static int ComparePlanarReflectionInfo(const PlanarReflectionInfo& x, const PlanarReflectionInfo& y);

    const std::vector<PlanarReflectionInfo>& Infos() const { return planarReflectionInfos; }

    bool useEvalute = true;  ///< The screen size from the bounds' size over the distance, not their projection.

private:
    float CalScreenSize(const PlanarReflectionInfo& info, const Engine::Vector3& viewer, float fov,
                        const Engine::Matrix4x4& viewProjection) const;
    void SortPlanarList(const Engine::Vector3& viewer, float fov, const Engine::Matrix4x4& viewProjection);
    bool OnCulling(PipelineContext& context, const Engine::Vector3& viewer, float minShowCullScreenSize,
                   float cullObjScale, int32_t reflectNum);

    static inline int32_t planarReflectionId = 0;
    std::vector<PlanarReflectionInfo> planarReflectionInfos;
};

}  // namespace SrpEngine
