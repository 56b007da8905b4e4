#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/base/Jobs.h"
#include "engine/object/Asset.h"
#include "engine/scene/Component.h"
#include "render/world/scene/SRPSceneData.h"
#include "render/world/scene/SceneLODCullingCPU.h"
#include "render/world/scene/SceneLodCulling.h"

namespace SrpEngine::DynLOD {

struct AvatarSceneInfo {
    static void Describe(Engine::TypeBuilder<AvatarSceneInfo>& type);

    int32_t key = 0;
    std::string orginalGuid;
    int64_t orginalFileID = 0;
    float cullScreenSize = 0.0f;
};

/// The animated objects of a built scene under dynamic LOD: their keys, their infos, and their baked world boxes.
class DynLODAnimatorSceneData final : public Engine::SettingsAsset {
public:
    static void Describe(Engine::TypeBuilder<DynLODAnimatorSceneData>& type);

    /// The info of the object at the position, or null (logged, naming the asset and the entry).
    const AvatarSceneInfo* GetAvatarSceneInfo(int32_t index) const;

    std::vector<int32_t> keyList;
    std::vector<int32_t> indexAvatarMap;
    std::vector<AvatarSceneInfo> avatarInfos;
    std::vector<LOD::SceneLodCulling::CullingBounds> bounds;
};

/// The effects of a built scene under dynamic LOD, by key.
class DynLODEffectSceneData final : public Engine::SettingsAsset {
public:
    static void Describe(Engine::TypeBuilder<DynLODEffectSceneData>& type);

    std::vector<int32_t> keyList;
};

/// Parks the animated props that nobody sees: outside the view, behind the PVS or too small on screen, an animator
/// moves under the back root and stops entirely while unseen; seen, it is back under the visible root and only its
/// posing waits while unseen. Screen sizes come from a job over the baked boxes.
class DynLODAnimatorCullingCpu final : public LOD::ILODCulling {
public:
    struct AnimatorIndex {
        Engine::Ref<Engine::Animator> animator;
        int32_t sceneIndex = -1;
        /// Where it was gathered: it goes back there when the culling is disposed.
        Engine::Ref<Engine::Transform> parent;
        int siblingIndex = 0;
        Engine::AnimatorCullingMode cullingMode = Engine::AnimatorCullingMode::AlwaysAnimate;
        float cullScreenSize = 0.0f;
    };

    DynLODAnimatorCullingCpu(Engine::Ref<DynLODAnimatorSceneData> data, Engine::Ref<Engine::GameObject> cullingRoot,
                             Engine::Ref<Engine::GameObject> cullingRootBack,
                             Engine::Ref<Modules::SRPSceneData> sceneData);
    ~DynLODAnimatorCullingCpu() override;

    void SetDirty() override {}
    void Culling(PipelineContext& pipelineContext) override;
    void Dispose() override {}
    std::string_view GetName() const override { return "DynLODAnimatorCullingCpu"; }

    /// Completes a running job and frees the buffers; each animator goes back where it was gathered.
    void DisposeNativeMem();

    /// As the scene LOD's, but 2 within the near distance and only clamped from below.
    static float ScreenSize(const LOD::SceneLodCulling::CullingBounds& bounds,
                            const LOD::SceneLODCullingCPU::ScreenSizeParams& params);

    const std::vector<AnimatorIndex>& Animators() const { return animators; }
    bool useEvalute = true;

private:
    void GatherRendererInfos();
    void StartJob(PipelineContext& pipelineContext);

    Engine::Ref<DynLODAnimatorSceneData> data;
    Engine::Ref<Modules::SRPSceneData> sceneData;
    Engine::Ref<Engine::GameObject> cullingRoot;
    Engine::Ref<Engine::GameObject> cullingRootBack;
    std::vector<AnimatorIndex> animators;
    std::vector<LOD::SceneLodCulling::CullingBounds> boundsArray;
    std::array<std::vector<float>, 2> screenSizeLists;
    int32_t curScreenSizeListIndex = 0;
    LOD::SceneLODCullingCPU::ScreenSizeParams jobParams;
    Engine::Job jobHandle;
    bool waitJobFinish = false;
    int32_t frameIndex = 0;
    bool disposed = false;
};

/// Parks the effects that the PVS hides under the back root, and brings them back when seen.
class DynLODEffectCullingCpu final : public LOD::ILODCulling {
public:
    struct EffectIndex {
        Engine::Ref<Engine::Transform> transform;
        int32_t sceneIndex = -1;
    };

    DynLODEffectCullingCpu(Engine::Ref<Engine::GameObject> cullingRoot, Engine::Ref<Engine::GameObject> cullingRootBack,
                           Engine::Ref<DynLODEffectSceneData> data, Engine::Ref<Modules::SRPSceneData> sceneData);

    void SetDirty() override {}
    void Culling(PipelineContext& pipelineContext) override;
    void Dispose() override {}
    std::string_view GetName() const override { return "DynLODEffectCullingCpu"; }

    const std::vector<EffectIndex>& Effects() const { return effects; }

private:
    Engine::Ref<Engine::GameObject> cullingRoot;
    Engine::Ref<Engine::GameObject> cullingRootBack;
    Engine::Ref<DynLODEffectSceneData> data;
    Engine::Ref<Modules::SRPSceneData> sceneData;
    std::vector<EffectIndex> effects;
};

/// The scene component of the animators' dynamic LOD: a fresh culling each time it is enabled.
class DynLODAnimatorSRPScene final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<DynLODAnimatorSRPScene>& type);

    ~DynLODAnimatorSRPScene() override;

    Engine::Ref<Engine::GameObject> dynLodAniCullingRoot;
    Engine::Ref<Engine::GameObject> dynLodAniCullingRootBack;
    Engine::Ref<DynLODAnimatorSceneData> sceneLODsData;
    Engine::Ref<Modules::SRPSceneData> sceneData;

    DynLODAnimatorCullingCpu* Culling() const { return dynLODAnimatorCullingCpu.get(); }

private:
    void OnEnable() override;
    void OnDisable() override;

    std::unique_ptr<DynLODAnimatorCullingCpu> dynLODAnimatorCullingCpu;
};

/// The scene component of the effects' dynamic LOD: one culling, built at the first enable.
class DynLODEffectSRPScene final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<DynLODEffectSRPScene>& type);

    ~DynLODEffectSRPScene() override;

    Engine::Ref<Engine::GameObject> dynLodEffectCullingRoot;
    Engine::Ref<Engine::GameObject> dynLodEffectCullingRootBack;
    Engine::Ref<DynLODEffectSceneData> sceneLODsData;
    Engine::Ref<Modules::SRPSceneData> sceneData;

    DynLODEffectCullingCpu* Culling() const { return dynLODEffectCullingCpu.get(); }

private:
    void OnEnable() override;
    void OnDisable() override;

    std::unique_ptr<DynLODEffectCullingCpu> dynLODEffectCullingCpu;
};

}  // namespace SrpEngine::DynLOD
