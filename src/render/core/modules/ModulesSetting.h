#pragma once

#include <string>
#include <vector>

#include "engine/graphics/Shader.h"
#include "engine/object/Asset.h"
#include "render/core/quality/DynamicResoluctionSetting.h"
#include "render/core/quality/PipelineQualitySetting.h"

namespace SrpEngine::Modules {

/// The settings of the render engine's general modules: bounds culling, effects, scene objects, actor LOD, scene
/// proxies and dynamic sorting orders. They do no game logic; they serve speed or check assets. The pipeline asset
/// holds one and hands it to every step.
class ModulesSetting : public Engine::SettingsAsset {
public:
    static void Describe(Engine::TypeBuilder<ModulesSetting>& type);

    struct BoundsCullingSetting {
        static void Describe(Engine::TypeBuilder<BoundsCullingSetting>& type);
        bool useBoundsCpuCulling = true;
        int32_t budgetPerFrame = 10000;
    };

    /// Near distance and screen-size threshold of the bounds culling, for effects of a mask.
    struct CullingItem {
        static void Describe(Engine::TypeBuilder<CullingItem>& type);
        int32_t assetMask = 1;
        float cullingNear = 30.0f;
        float screenSizeCulling = 0.1f;
    };

    struct CullingDistanceItem {
        static void Describe(Engine::TypeBuilder<CullingDistanceItem>& type);
        int32_t assetMask = 1;
        int32_t distance = 0;
    };

    /// Beyond `distance`, effects of the mask draw at `QualityLevel` at best.
    struct QualityLodItem {
        static void Describe(Engine::TypeBuilder<QualityLodItem>& type);
        int32_t assetMask = 1;
        float distance = 0.0f;
        SRPQualityLevel QualityLevel = SRPQualityLevel::Perfect;
    };

    struct EffectSetting {
        static void Describe(Engine::TypeBuilder<EffectSetting>& type);
        bool isDirty = false;  ///< The effect module applies the switches again at its next main-camera frame.
        int32_t budgetPerFrame = 10000;
        bool useOrder = false;
        bool useCulling = false;
        std::vector<CullingItem> cullings;
        bool useDistanceCulling = false;
        std::vector<CullingDistanceItem> cullingDistances;
        bool useQualityLod = false;
        std::vector<QualityLodItem> qualityLods;  ///< The first match wins.
        bool useAvageSizeCulling = false;
        Engine::Vector2Int avageSizeCullingDitance{30, 40};
        int32_t avageSizeCountLimit = 3;
        int32_t avageSizeCalceSizeLimit = 20;
    };

    struct SceneObjBoundsCullingSetting {
        static void Describe(Engine::TypeBuilder<SceneObjBoundsCullingSetting>& type);
        bool useBoundsCulling = true;
        int32_t budgetPerFrame = 10000;
    };

    struct ActorSetting {
        static void Describe(Engine::TypeBuilder<ActorSetting>& type);
        enum class ActorLodFlag { Auto = 0, Low = 1 };
        bool isDirty = false;
        bool useActorLod = true;
        float screenSizeFactor = 1.0f;
        float minDistance = 10.0f;
        ActorLodFlag flag = ActorLodFlag::Auto;
        int32_t budgetPerFrame = 1000;
    };

    struct SceneSetting {
        static void Describe(Engine::TypeBuilder<SceneSetting>& type);
        bool useRendererProxy = false;
        bool useLodMeshProxy = false;
        Engine::Ref<Engine::Shader> shadowCasterShader;
        Engine::Ref<Engine::Shader> reflectionShader;
    };

    struct DynamicSortingOptimizeItem {
        static void Describe(Engine::TypeBuilder<DynamicSortingOptimizeItem>& type);
        enum class SortingAssetType { Scene = 0, Role = 1 };
        SortingAssetType assetType = SortingAssetType::Scene;
        int32_t distance = 0;
    };

    struct DynamicSortingOrderSetting {
        static void Describe(Engine::TypeBuilder<DynamicSortingOrderSetting>& type);
        bool isDirty = false;
        bool useDynaimcSortingOrder = false;
        std::vector<DynamicSortingOptimizeItem> sortOptimizes;
    };

    /// Marks the records that have a dirty flag: effects, actors and dynamic sorting orders.
    virtual void MarkDirty();

    std::string desc = "放置各项目组的通用功能模块设置，这些模块一般不处理业务逻辑, 只对性能优化或资源检测负责";
    std::vector<std::string> assetMaskNames;
    BoundsCullingSetting boundsCPUCulling;
    EffectSetting effect;
    SceneObjBoundsCullingSetting sceneObjBoundsCullingSetting;
    ActorSetting actorSetting;
    SceneSetting sceneSetting;
    DynamicResoluctionSetting dynamicResoluction;
    DynamicSortingOrderSetting dynamicSortingOrderSetting;
};

/// The modules' common base; it holds nothing.
class ModulesCore {
public:
    ModulesCore() = default;
};

}  // namespace SrpEngine::Modules
