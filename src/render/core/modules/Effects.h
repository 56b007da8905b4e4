#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Event.h"
#include "engine/object/Ref.h"
#include "render/core/pipeline/PipelineTypes.h"

namespace SrpEngine::Modules {

class SRPEffect;

/// The kind of asset that an effect belongs to, as bits; two masks match when they share one.
enum class AssetMaskFlag : int32_t { Default = 1, UI = 2, Scene = 4, SoftParticle = 8 };

constexpr bool Shares(int32_t mask, AssetMaskFlag flag) {
    return (mask & static_cast<int32_t>(flag)) != 0;
}

/// The registry and per-frame driver of the effects in the world. Once a main-camera frame it walks a slice of the
/// effects under a cost budget, letting each update its quality, culling and LOD, and goes on where it stopped in the
/// next frame. It hands out sorting-order bands per effect template, counts enabled soft-particle effects so that
/// the frame draws a depth map while any exists, and tells listeners of effects enabled, disabled and destroyed.
/// A service, and a step of the frame road.
class Effects final : public IExecute {
public:
    static void Describe(Engine::TypeBuilder<Effects>& type);

    Effects();
    ~Effects() override;

    /// Made and initialised on first use; after a shut-down only the engine host initialises it again, in its turn.
    static Effects& Instance();

    void Initialize();
    /// Leaves the frame road; registrations and bands stay.
    void Dispose();

    /// A depth map while an enabled soft-particle effect exists.
    AttributeFlag GetAttributeFlag(PipelineContext& pipelineContext) const;
    void Execute(ProcessStep processStep, PipelineContext& pipelineContext) override;

    void AddEffect(SRPEffect& effect);
    int GetFreeSlotIndex();
    /// Raises the destroyed event also for an effect that was never added.
    void RemoveEffect(SRPEffect& effect);
    void OnEffectEnable(SRPEffect& effect);
    void OnEffectDisable(SRPEffect& effect);
    void OnEffectDestroy(SRPEffect& effect);
    void SetForceRendereringOff(bool forceRendereringOff, int32_t assetMaskFlag);
    void TryUpateRendererOrder(SRPEffect& effect);
    void UpdateCulling(PipelineContext& pipelineContext);

    int SoftParticleEffectCount() const { return softParticleEffect; }
    int CullingUpdateOffset() const { return cullingUpdateOffset; }
    int CurOrderOffset() const { return curOrderOffset; }
    void SetCurOrderOffset(int offset) { curOrderOffset = offset; }
    const std::unordered_map<Engine::Ref<SRPEffect>, int>& EffectDic() const { return effectDic; }
    const std::vector<Engine::Ref<SRPEffect>>& EffectList() const { return effectList; }

    Engine::Event<Engine::Ref<SRPEffect>> effectEnableEvent;
    Engine::Event<Engine::Ref<SRPEffect>> effectDisableEvent;
    Engine::Event<Engine::Ref<SRPEffect>> effectDestroyEvent;

private:
    bool isInitialized = false;
    std::unordered_map<Engine::Ref<SRPEffect>, int> effectDic;
    std::vector<Engine::Ref<SRPEffect>> effectList;
    std::vector<int> freeSlotIndices;
    int cullingUpdateOffset = 0;
    int softParticleEffect = 0;
    std::unordered_map<std::string, int> offsetOrderDic;
    int curOrderOffset = 0;
};

}  // namespace SrpEngine::Modules
