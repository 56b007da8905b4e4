#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/Renderer.h"
#include "engine/scene/Component.h"
#include "render/core/modules/BoundsCullingHook.h"
#include "render/core/modules/ModulesSetting.h"

namespace SrpEngine::Modules {

/// The component of every effect template. It lists the effect's renderers and decides, one by one, whether each
/// draws: by quality level (with a bias, and overrides for effects shown in the UI), by screen size through the
/// bounds culling, by distance from the camera, by the average particle size, and by a distance-driven quality LOD.
/// Each test keeps one bit per renderer; a renderer draws while every test in use passes and the effect is not
/// forced off. Every update gives back a cost that the effect module counts against its frame budget.
class SRPEffect final : public Engine::Component, public IBoundsCullingObserver {
public:
    static void Describe(Engine::TypeBuilder<SRPEffect>& type);

    /// The tests that an effect takes part in, as bits of `cullingFlag`.
    struct CullingFlag {
        static constexpr int32_t ScreenSize = 1, QualityLod = 2, Distance = 4, ParticleAvageSize = 8, DynamicSort = 16;
    };
    /// The tests in use, as bits of the effect's word; in a renderer's entry a set bit means that it passes.
    struct CalcRenderingFlag {
        static constexpr int32_t Quality = 1, ScreenSize = 2, QualityLod = 4, ForceRenderingOff = 8, Distance = 16,
                                 AvageParticleSize = 32;
    };

    /// Rendering-layer bits that limit a renderer to the better quality levels.
    static constexpr uint32_t DefaultLimitInPQ = 32;
    static constexpr uint32_t DefaultLimitInGQ = 64;
    static constexpr uint32_t DefaultLimitInNQ = 128;

    struct RenderCullingItem {
        static void Describe(Engine::TypeBuilder<RenderCullingItem>& type);
        Engine::Ref<Engine::Renderer> renderer;
        float size = 0.0f;  ///< The particle size of the renderer, as authored.
    };

    using EffectSetting = ModulesSetting::EffectSetting;

    int32_t assetMask = 1;
    int32_t cullingFlag = 31;
    float cullingNear = 0.0f;
    float screenSizeCulling = 0.0f;
    float cullingDistance = 0.0f;
    std::string prefabName;
    std::vector<RenderCullingItem> cullingRendererList;

    void SetDirtyCulling() { isDirtyCulling = true; }
    void TryCreateRenderingFlags();

    int SetQualityLevel(SRPQualityLevel level);
    void SetQualityLevelBias(int bias) { qualityLevelBias = bias; }
    int QualityLevelBias() const { return qualityLevelBias; }
    void SetOverrideQualityLevel(int level);
    void SetOverrideCalcRenderingFlag(int flag);
    void SetForceRendereringOff(bool off);
    void DisableOptimizeInUI();
    void ResumeOptimizeInUI();

    int CalcRenderersQualityActive(SRPQualityLevel level, int32_t bit);
    int UpdateRendererActive(int rendererIndex);
    static void SetRenderActive(Engine::Renderer& renderer, bool active, bool forceStopParticleSystem);

    bool IsCanEnableCulling() const;
    void CalcCullingSetting(const EffectSetting& settings);
    int TryEnableCulling(const EffectSetting& settings);
    int TryCalcBounds(const EffectSetting& settings);
    int TryDisableCulling(bool isResetRender);
    int SetRendererCullingState(int rendererIndex, bool active);
    int OnCullingInvoke(bool active, int param) override { return SetRendererCullingState(param, active); }

    bool IsCanEnableDistanceCulling() const;
    int UpdateCullingDistance(const EffectSetting& settings, const Engine::Vector3& cameraPos);
    void TryDisableCllingDistance();

    void CalcPartilceAvageSize();
    bool IsCanEnableAvageSizeCulling() const;
    int UpdatePartilceAvageSize(const EffectSetting& settings, const Engine::Vector3& cameraPos);
    void TryDisablePartilceAvageSize();

    bool IsCanEnableQualityLod() const;
    int UpdateQualityLod(const EffectSetting& settings, const Engine::Vector3& cameraPos, SRPQualityLevel level);
    void TryDisableQualityLod();

    int UpdateRendererOrder(int startOrder);
    void TryEnableDynamicSortingOrderOptimize() {}
    void TryDisableDynamicSortingOrderOptimize() {}

    /// Public for the lifecycle calls that scripts may make.
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool IsActive() const { return isActive; }
    SRPQualityLevel QualityLevel() const { return qualityLevel; }
    int32_t UsingCalcRenderingFlag() const { return usingCalcRenderingFlag; }
    const std::vector<int>* RenderingFlags() const { return renderingFlags.get(); }
    float CullingAvageSize() const { return cullingAvageSize; }
    /// Whether enabling counted this effect as a soft-particle one.
    bool CountedAsSoftParticle() const { return countedSoftParticle; }
    void SetCountedAsSoftParticle(bool counted) { countedSoftParticle = counted; }

private:
    struct Box {
        Engine::Vector3 center;
        Engine::Vector3 extents;
        float near;
        float size;
    };

    Box BoxOf(size_t index) const;
    Engine::Renderer* RendererAt(size_t index) const;
    void SetFlag(size_t index, int32_t bit, bool pass);
    void ClearTest(int32_t bit);
    int Word() const { return overrideCalcRenderingFlag >= 0 ? overrideCalcRenderingFlag : usingCalcRenderingFlag; }

    float defaultCullingNear = 0.0f;
    float defaultCullingSize = 0.0f;
    std::shared_ptr<std::vector<int>> cullingIds;
    bool isActive = false;
    bool isDirtyCulling = false;
    Engine::Vector3 oldPositionWS{0.0f};
    Engine::Vector3 oldScaleWS{0.0f};
    bool isRenderOrdered = false;
    SRPQualityLevel qualityLevel = SRPQualityLevel::Perfect;
    int overrideQualityLevel = -1;
    int qualityLevelBias = 0;
    SRPQualityLevel qualityLodLevel = SRPQualityLevel::Perfect;
    std::shared_ptr<std::vector<int>> renderingFlags;
    int32_t usingCalcRenderingFlag = 0;
    int overrideCalcRenderingFlag = -1;
    float cullingAvageSize = 0.0f;
    bool countedSoftParticle = false;
};

}  // namespace SrpEngine::Modules
