/*
 * Keeps every registered effect in a slot list and updates a budgeted part of that list at the
 * start of the main camera's rendering. Effects enter through AddEffect and leave through
 * RemoveEffect, which empties the slot for reuse so that the other slot numbers stay valid.
 * Initialize puts the object among the executers, whose calls to Execute lead to UpdateCulling.
 * There a settings change is first applied to all effects at once, and then the walk resumes at
 * the stored cursor. Enabling and disabling keep the soft-particle count, from which the
 * pipeline's depth map request is answered.
 */
#include "render/core/modules/Effects.h"

#include "engine/base/Log.h"
#include "engine/base/Service.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "render/core/modules/SRPEffect.h"
#include "render/core/modules/SortingOrders.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/Executers.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/PipelineSteps.h"
#include "render/core/pipeline/WexRenderPipelineAsset.h"

namespace SrpEngine::Modules {

void Effects::Describe(Engine::TypeBuilder<Effects>& type) {
    type.Named("SrpEngine.Modules.Effects");
    type.StaticProperty("Instance", []() -> Effects& { return Instance(); });
    type.Method<&Effects::SetForceRendereringOff>("SetForceRendereringOff");
    type.Event<&Effects::effectEnableEvent>("effectEnableEvent");
    type.Event<&Effects::effectDisableEvent>("effectDisableEvent");
    type.Event<&Effects::effectDestroyEvent>("effectDestroyEvent");
}

Effects::Effects() {
    // The callback captures nothing and looks the service up on each call, so it answers None
    // instead of reaching into an object that no longer exists.
    Engine::Service<PipelineStepProviders>().effectsAttributeFlag = [](PipelineContext& context) {
        const Effects* effects = Engine::ExistingService<Effects>();
        return effects ? effects->GetAttributeFlag(context) : AttributeFlag::None;
    };
}

Effects::~Effects() {
    // Looked up as an existing service, so that tearing down does not create the providers again
    // just to clear a callback.
    if (auto* providers = Engine::ExistingService<PipelineStepProviders>()) {
        providers->effectsAttributeFlag = nullptr;
    }
}

Effects& Effects::Instance() {
    if (Effects* existing = Engine::ExistingService<Effects>()) {
        return *existing;
    }
    Effects& instance = Engine::Service<Effects>();
    instance.Initialize();
    return instance;
}

void Effects::Initialize() {
    if (isInitialized) {
        return;
    }
    isInitialized = true;
    // Only the cursor goes back to the start of the range. Templates already in offsetOrderDic
    // keep the offset they were given.
    curOrderOffset = SortingOrderRange::EffectSortingOrderRange.x;
    Executers::Instance().AddExecuter(this, true, "Effects");
}

void Effects::Dispose() {
    if (!isInitialized) {
        return;
    }
    isInitialized = false;
    Executers::Instance().RemoveExectuter(this);
}

AttributeFlag Effects::GetAttributeFlag(PipelineContext& /*pipelineContext*/) const {
    return softParticleEffect > 0 ? AttributeFlag::DepthMap : AttributeFlag::None;
}

void Effects::Execute(ProcessStep processStep, PipelineContext& pipelineContext) {
    // Other cameras are left out, as each would spend the budget again and push the cursor on
    // within the same frame.
    if (processStep == ProcessStep::CameraRenderBegin && pipelineContext.isMainCamera) {
        UpdateCulling(pipelineContext);
    }
}

// Taking a slot also removes it from the free list, so the caller must fill it. A result equal to
// the list size means that the effect has to be appended. With slots 0 to 2 in use, removing the
// effect in slot 1 makes the next call return 1, and the one after it 3.
int Effects::GetFreeSlotIndex() {
    if (freeSlotIndices.empty()) {
        return static_cast<int>(effectList.size());
    }
    const int slot = freeSlotIndices.back();
    freeSlotIndices.pop_back();
    return slot;
}

void Effects::AddEffect(SRPEffect& effect) {
    const Engine::Ref<SRPEffect> key(&effect);
    if (effectDic.contains(key)) {
        return;
    }
    const int slot = GetFreeSlotIndex();
    effectDic.emplace(key, slot);
    if (slot < static_cast<int>(effectList.size())) {
        effectList[static_cast<size_t>(slot)] = key;
    } else {
        effectList.push_back(key);
    }
}

void Effects::RemoveEffect(SRPEffect& effect) {
    const Engine::Ref<SRPEffect> key(&effect);
    if (const auto found = effectDic.find(key); found != effectDic.end()) {
        const int slot = found->second;
        effectDic.erase(found);
        if (slot >= 0 && slot < static_cast<int>(effectList.size())) {
            // The entry is emptied, not erased: erasing would shift the later effects away from
            // the slots that effectDic holds for them.
            effectList[static_cast<size_t>(slot)] = {};
            freeSlotIndices.push_back(slot);
        }
    }
    effectDestroyEvent.Raise(key);
}

void Effects::OnEffectEnable(SRPEffect& effect) {
    // What enabling counted is what disabling takes back, whatever the mask is by then.
    if (!effect.CountedAsSoftParticle() && Shares(effect.assetMask, AssetMaskFlag::SoftParticle)) {
        ++softParticleEffect;
        effect.SetCountedAsSoftParticle(true);
    }
    // Raised after the count has changed, so listeners already see the new value.
    effectEnableEvent.Raise(Engine::Ref<SRPEffect>(&effect));
}

void Effects::OnEffectDisable(SRPEffect& effect) {
    if (effect.CountedAsSoftParticle()) {
        --softParticleEffect;
        effect.SetCountedAsSoftParticle(false);
    }
    effectDisableEvent.Raise(Engine::Ref<SRPEffect>(&effect));
}

void Effects::OnEffectDestroy(SRPEffect& effect) {
    effectDestroyEvent.Raise(Engine::Ref<SRPEffect>(&effect));
}

// The mask may hold several bits, and one shared bit is enough; a mask of 0 matches no effect. The
// loop goes by index and holds a copy of each reference, so it stays valid if a call makes the
// list grow.
void Effects::SetForceRendereringOff(bool forceRendereringOff, int32_t assetMaskFlag) {
    for (size_t slot = 0; slot < effectList.size(); ++slot) {
        const Engine::Ref<SRPEffect> effect = effectList[slot];
        if (effect && (effect->assetMask & assetMaskFlag) != 0) {
            effect->SetForceRendereringOff(forceRendereringOff);
        }
    }
}

void Effects::TryUpateRendererOrder(SRPEffect& effect) {
    const WexRenderPipelineAsset* asset = WexRenderPipelineAsset::Active();
    if (!asset || !asset->modulesSetting || !asset->modulesSetting->effect.useOrder) {
        return;
    }
    std::string key = effect.prefabName;
    if (key.empty()) {
        key = effect.GetGameObject().Name();
        Engine::Log::Warning("特效的prefabName 是空 请检查一下{}", key);
    }
    // The first effect of a template takes the current cursor as its offset, and later ones with
    // the same key get that same offset back. The cursor then moves by whatever
    // UpdateRendererOrder returns. The upper bound is exclusive: in a range of 0 to 100, a cursor
    // at 95 that moves by 5 starts over at 0.
    const auto [entry, added] = offsetOrderDic.try_emplace(key, curOrderOffset);
    curOrderOffset += effect.UpdateRendererOrder(entry->second);
    if (curOrderOffset >= SortingOrderRange::EffectSortingOrderRange.y) {
        curOrderOffset = SortingOrderRange::EffectSortingOrderRange.x;
    }
}

void Effects::UpdateCulling(PipelineContext& pipelineContext) {
    if (!pipelineContext.modulesSetting) {
        return;
    }
    ModulesSetting::EffectSetting& settings = pipelineContext.modulesSetting->effect;
    if (settings.isDirty) {
        // Cleared before the effects are touched, so a change flagged during this pass is still
        // handled in the next frame.
        settings.isDirty = false;
        cullingUpdateOffset = 0;
        // A copy of the whole list, because the calls may add or remove effects while it is being
        // walked. This pass is not charged to the budget.
        const std::vector<Engine::Ref<SRPEffect>> effects = effectList;
        const auto forEach = [&](auto action) {
            for (const auto& effect : effects) {
                if (effect) {
                    action(*effect);
                }
            }
        };
        forEach([](SRPEffect& effect) { effect.SetDirtyCulling(); });
        // A feature that is switched off has to be undone here, since the walk below no longer
        // calls into it and would leave its last result in place.
        if (!settings.useDistanceCulling) {
            forEach([](SRPEffect& effect) { effect.TryDisableCllingDistance(); });
        }
        if (!settings.useAvageSizeCulling) {
            forEach([](SRPEffect& effect) { effect.TryDisablePartilceAvageSize(); });
        }
        if (!settings.useCulling) {
            forEach([](SRPEffect& effect) { effect.TryDisableCulling(true); });
        }
        if (!settings.useQualityLod) {
            forEach([](SRPEffect& effect) { effect.TryDisableQualityLod(); });
        }
    }

    int budget = settings.budgetPerFrame;
    SRPQualityLevel level = SRPQualityLevel::Perfect;
    if (pipelineContext.quality && !pipelineContext.quality->useHighQualityLevel) {
        level = pipelineContext.quality->qualityLevel;
    }
    // Taken once, so effects appended during the walk wait for a later frame. The list never
    // shrinks, which keeps every index below this count valid.
    const int count = static_cast<int>(effectList.size());
    while (cullingUpdateOffset < count) {
        // A copy: the calls below may add effects, which moves the list.
        const Engine::Ref<SRPEffect> effect = effectList[static_cast<size_t>(cullingUpdateOffset)];
        ++cullingUpdateOffset;
        if (!effect) {
            continue;
        }
        budget -= effect->SetQualityLevel(level);
        if (settings.useCulling) {
            budget -= effect->TryCalcBounds(settings);
            budget -= effect->TryEnableCulling(settings);
        }
        if (settings.useDistanceCulling) {
            budget -= effect->UpdateCullingDistance(settings, Cameras::cameraCullingPosition());
        }
        if (settings.useAvageSizeCulling) {
            budget -= effect->UpdatePartilceAvageSize(settings, Cameras::cameraCullingPosition());
        }
        if (settings.useQualityLod) {
            budget -= effect->UpdateQualityLod(settings, Cameras::cameraCullingPosition(), level);
        }
        // The budget is checked after an effect has been updated in full, so at least one live
        // effect is handled even with a budget of 0, and the last one may overrun it. With a
        // budget of 10 and costs of 4, 5 and 3, the rest goes to 6, 1 and -2, and the walk stops
        // after the third.
        if (budget < 1) {
            break;
        }
    }
    // The next frame starts a new round. Budget left over at the end of the list is not spent on a
    // second round in this frame.
    if (cullingUpdateOffset >= count) {
        cullingUpdateOffset = 0;
    }
}

}  // namespace SrpEngine::Modules
