/*
 * Spreads the work of updating registered actors over frames by visiting them in slot order until
 * a cost budget is spent. Initialize joins the loader registry and the frame scheduler; from then
 * on UpdateActors runs from the frame and resumes at updateOffset, where the last one stopped. The
 * id map, the slot list and the free list must change together. Slots are emptied but not erased,
 * which keeps the indices held in actorDic valid.
 */
#include "render/world/culling/Actors.h"

#include "assets/loaders/Loaders.h"
#include "engine/base/Service.h"
#include "render/core/modules/ModulesSetting.h"
#include "render/core/pipeline/WexRenderPipelineAsset.h"

namespace SrpEngine::Modules {

namespace {

using ActorLodFlag = ModulesSetting::ActorSetting::ActorLodFlag;

}  // namespace

Actors& Actors::Instance() {
    if (Actors* existing = Engine::ExistingService<Actors>()) {
        return *existing;
    }
    Actors& instance = Engine::Service<Actors>();
    instance.Initialize();
    return instance;
}

Actors::~Actors() {
    // Looks both services up without creating them, since either may already be gone when this one
    // is destroyed.
    if (isInitialized) {
        if (SRPScheduler* scheduler = Engine::ExistingService<SRPScheduler>()) {
            scheduler->RemoveFrameListener(updateHandle);
        }
        if (Loaders* loaders = Engine::ExistingService<Loaders>()) {
            loaders->LoaderChanged.Remove(loaderChangedHandle);
        }
    }
}

void Actors::Initialize() {
    if (isInitialized) {
        return;
    }
    isInitialized = true;
    actorMeshPool = std::make_shared<ActorLodMeshPool>();
    Loaders& loaders = Loaders::Instance();
    loaderChangedHandle = loaders.LoaderChanged.Add(
        [this](const std::shared_ptr<IAssetLoader>& loader) { SetAssetLoader(loader); }, this);
    // A loader set before initialisation wins over the registry's current one.
    if (!assetLoader) {
        assetLoader = loaders.Current();
    }
    actorMeshPool->SetAssetLoder(assetLoader);
    updateHandle = SRPScheduler::Instance().AddFrameListener([this] { UpdateActors(); });
}

void Actors::Dispose() {
    if (!isInitialized) {
        return;
    }
    isInitialized = false;
    SRPScheduler::Instance().RemoveFrameListener(updateHandle);
    if (Loaders* loaders = Engine::ExistingService<Loaders>()) {
        loaders->LoaderChanged.Remove(loaderChangedHandle);
    }
    // Walked by index: an actor's disposal may call back into the module.
    for (size_t slot = 0; slot < actorList.size(); ++slot) {
        if (SRPActor* actor = actorList[slot].Get()) {
            actor->Dispose();
        }
    }
    // The pool goes after the loop, so an actor can still reach it while it is being disposed.
    actorMeshPool->Disopse();
    actorMeshPool.reset();
    assetLoader.reset();
}

void Actors::SetAssetLoader(std::shared_ptr<IAssetLoader> loader) {
    assetLoader = std::move(loader);
    // Before Initialize there is no pool; the loader is just kept, and Initialize hands it on.
    if (actorMeshPool) {
        actorMeshPool->SetAssetLoder(assetLoader);
    }
}

void Actors::AddActor(SRPActor& actor) {
    // The 0 holds the place until the slot is known. With three slots of which slot 1 is free, a
    // new actor takes slot 1 and the next one slot 3.
    const auto [entry, added] = actorDic.try_emplace(actor.InstanceId(), 0);
    if (!added) {
        return;
    }
    int32_t slot;
    if (freeSlotIndices.empty()) {
        slot = static_cast<int32_t>(actorList.size());
        actorList.emplace_back(&actor);
    } else {
        slot = freeSlotIndices.back();
        freeSlotIndices.pop_back();
        actorList[static_cast<size_t>(slot)] = &actor;
    }
    entry->second = slot;
}

void Actors::RemoveActor(SRPActor& actor) {
    const auto found = actorDic.find(actor.InstanceId());
    if (found == actorDic.end()) {
        return;
    }
    const int32_t slot = found->second;
    // The bookkeeping is finished before the actor is disposed, so a nested removal finds nothing
    // and cannot free the slot twice.
    actorDic.erase(found);
    actorList[static_cast<size_t>(slot)] = nullptr;
    freeSlotIndices.push_back(slot);
    actor.Dispose();
}

bool Actors::Contains(const SRPActor& actor) const {
    return actorDic.contains(actor.InstanceId());
}

void Actors::UpdateActors() {
    const WexRenderPipelineAsset* asset = WexRenderPipelineAsset::Active();
    if (!asset || !asset->modulesSetting) {
        return;
    }
    ModulesSetting::ActorSetting& setting = asset->modulesSetting->actorSetting;
    if (setting.isDirty) {
        // Cleared before the walk, so a change flagged during it is handled next frame. This pass
        // covers all slots at once and is not charged to the budget.
        setting.isDirty = false;
        for (size_t slot = 0; slot < actorList.size(); ++slot) {
            SRPActor* actor = actorList[slot].Get();
            if (!actor) {
                continue;
            }
            if (!setting.useActorLod) {
                actor->Dispose();
            } else if (setting.flag == ActorLodFlag::Low) {
                actor->RemoveCullingBounds();
                actor->OnCullingInvoke(false, -1);
                actor->UpdateActor(1.0f, 0.0f);
            } else {
                actor->AddCullingBounds();
            }
        }
    }
    if (!setting.useActorLod) {
        return;
    }
    int32_t budget = setting.budgetPerFrame;
    const auto count = static_cast<int32_t>(actorList.size());
    // With a budget of 3 and a cost of 1 each, ten actors are visited as 0-2, 3-5, 6-8 and 9, and
    // the next frame starts over at 0. The budget is checked after a visit, so even a budget of 0
    // lets one actor through.
    while (updateOffset < count) {
        SRPActor* actor = actorList[static_cast<size_t>(updateOffset++)].Get();
        if (!actor) {
            continue;
        }
        if (setting.flag == ActorLodFlag::Low || actor->IsAddedCulling()) {
            if (setting.flag == ActorLodFlag::Low) {
                actor->OnCullingInvoke(false, -1);
            }
            budget -= actor->UpdateActor(setting.screenSizeFactor, setting.minDistance);
        } else {
            actor->AddCullingBounds();
            budget -= 1;
        }
        if (budget <= 0) {
            break;
        }
    }
    if (updateOffset >= count) {
        updateOffset = 0;
    }
}

}  // namespace SrpEngine::Modules
