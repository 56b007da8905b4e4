/*
 * Reports a node's activation, deactivation and destruction to the event dispatcher, and sets up
 * the effect that is later handed to OnLoadComplete. Activation goes through a delayed callback
 * that tests the state again when due, while deactivation is reported at once. Quality bias and
 * post effects may be set before an effect is there: the bias waits in its field, the post effects
 * in a helper, and OnLoadComplete applies both. The helper is made only when something needs it,
 * so code that merely switches off or clears tests the field first.
 */
#include "game/presentation/effects/GameObjectAttach.h"

#include "core/scheduling/Scheduler.h"
#include "core/script/EventDispatcher.h"
#include "engine/graphics/Renderer.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "game/presentation/materials/QVPostEffectHelper.h"
#include "render/core/modules/SRPEffect.h"

namespace Game {
namespace {

/// The rendering-layer bit that reflections in UI scenes draw.
constexpr uint32_t kReflectionLayer = 2;

}  // namespace

void GameObjectAttach::Describe(Engine::TypeBuilder<GameObjectAttach>& type) {
    type.Named("GameObjectAttach").Base<Engine::Component>();
    type.Stored<&GameObjectAttach::delayTime>("delayTime").Scripted();
    type.Stored<&GameObjectAttach::isDisableEffect>("isDisableEffect");
    type.Stored<&GameObjectAttach::effectQualityBias>("effectQualityBias");
    type.Stored<&GameObjectAttach::asset>("asset");
    type.Stored<&GameObjectAttach::IsSyncLayer>("IsSyncLayer").Scripted();
    type.Stored<&GameObjectAttach::LoadPriority>("LoadPriority").Scripted();
    type.Stored<&GameObjectAttach::IsShouReflect>("IsShouReflect").Scripted();
    type.Stored<&GameObjectAttach::IsASyncLoad>("IsASyncLoad").Scripted();
    type.Method<&GameObjectAttach::OnLoadComplete>("OnLoadComplete");
    type.Method<&GameObjectAttach::SetIsDisableEffect>("SetIsDisableEffect");
    type.Method<&GameObjectAttach::SetIsHdTexture>("SetIsHdTexture");
    type.Method<&GameObjectAttach::SetIsGrey>("SetIsGrey");
    type.Method<&GameObjectAttach::SetIsBingDong>("SetIsBingDong");
    type.Method<&GameObjectAttach::SetIsMultiColor>("SetIsMultiColor");
    type.Method<&GameObjectAttach::SetIsSpecialGray>("SetIsSpecialGray");
    type.Method<&GameObjectAttach::ClearAllPostEffect>("ClearAllPostEffect");
    type.Method<&GameObjectAttach::SetIsSceneOptimize>("SetIsSceneOptimize");
    type.Method<&GameObjectAttach::IsSceneOptimize>("IsSceneOptimize");
    type.Property<&GameObjectAttach::PostEffectHelper>("postEffectHelper");
    type.Property<&GameObjectAttach::BundleName, &GameObjectAttach::SetBundleName>("BundleName");
    type.Property<&GameObjectAttach::AssetName, &GameObjectAttach::SetAssetName>("AssetName");
    type.Property<&GameObjectAttach::Asset, &GameObjectAttach::SetAsset>("Asset");
}

void GameObjectAttach::SetAsset(const Corvane::AssetID& value) {
    if (!asset.Equals(value)) {
        asset = value;
    }
}

// Creates the helper when there is none yet, so code that must not create one tests the field or
// calls HasPostEffectHelper instead.
Engine::Ref<QVPostEffectHelper> GameObjectAttach::PostEffectHelper() {
    if (!postEffectHelper) {
        postEffectHelper = QVPostEffectHelper::Get(GetGameObject(), true);
    }
    return postEffectHelper;
}

bool GameObjectAttach::HasPostEffectHelper() const {
    return static_cast<bool>(postEffectHelper);
}

void GameObjectAttach::OnLoadComplete(const Engine::Ref<Engine::GameObject>& effect) {
    // A null effect drops the previous one; the steps below still run for whatever is under the
    // node.
    srpEffect = effect ? effect->GetComponent<SrpEngine::Modules::SRPEffect>() : nullptr;
    if (IsShouReflect) {
        for (const auto& renderer : GetGameObject().GetComponentsInChildren<Engine::Renderer>()) {
            // Adds the bit and leaves the others as they are: a mask of 5 becomes 7, and a mask
            // that already has the bit stays the same.
            renderer->SetRenderingLayerMask(renderer->RenderingLayerMask() | kReflectionLayer);
        }
    }
    // The helper may have been set up before this effect was in place, so its list is emptied
    // before the refresh. Loading alone does not create a helper.
    if (postEffectHelper) {
        postEffectHelper->ClearRenderList();
        postEffectHelper->RefreshPostEffect();
    }
    // Passes on a bias that was set while there was no effect to receive it.
    SetEffectQualityBias(effectQualityBias);
}

void GameObjectAttach::SetEffectQualityBias(int bias) {
    effectQualityBias = bias;
    if (srpEffect) {
        srpEffect->SetQualityLevelBias(bias);
    }
}

void GameObjectAttach::SetIsDisableEffect(bool off) {
    // Stored before the dispatcher is looked up, so the switch holds even without one, and before
    // ReportActivation, which returns early while the flag is set.
    isDisableEffect = off;
    const Engine::Ref<Corvane::EventDispatcher> dispatcher = Corvane::EventDispatcher::Instance();
    if (!dispatcher) {
        return;
    }
    if (off) {
        dispatcher->OnGameObjAttachDisable(Engine::Ref<Engine::Component>(this));
    } else {
        ReportActivation();
    }
}

void GameObjectAttach::SetIsSceneOptimize(bool off, int bias) {
    // The bias is only stored here; it reaches an effect with the next OnLoadComplete or
    // SetEffectQualityBias.
    effectQualityBias = bias;
    SetIsDisableEffect(off);
}

void GameObjectAttach::ReportActivation() {
    if (isDisableEffect) {
        return;
    }
    const Engine::Ref<GameObjectAttach> self(this);
    Corvane::Scheduler::Delay(
        [self] {
            // The point may have been destroyed, disabled or switched off during the delay, and
            // none of these cancels the queued callback, so the state is tested again here.
            if (!self || !self->IsActiveAndEnabled() || self->isDisableEffect ||
                !self->GetGameObject().ActiveInHierarchy()) {
                return;
            }
            if (const Engine::Ref<Corvane::EventDispatcher> dispatcher = Corvane::EventDispatcher::Instance()) {
                dispatcher->OnGameObjAttachEnable(Engine::Ref<Engine::Component>(self.Get()));
            }
        },
        delayTime);
}

void GameObjectAttach::OnEnable() {
    ReportActivation();
}

void GameObjectAttach::OnDisable() {
    if (const Engine::Ref<Corvane::EventDispatcher> dispatcher = Corvane::EventDispatcher::Instance()) {
        dispatcher->OnGameObjAttachDisable(Engine::Ref<Engine::Component>(this));
    }
    // Empties the helper's renderer list but keeps the helper, so a later OnLoadComplete can
    // refresh the post effects through it.
    if (postEffectHelper) {
        postEffectHelper->ClearRenderList();
    }
}

void GameObjectAttach::OnDestroy() {
    if (const Engine::Ref<Corvane::EventDispatcher> dispatcher = Corvane::EventDispatcher::Instance()) {
        dispatcher->OnGameObjAttachDestroyed(*this);
    }
}

void GameObjectAttach::SetIsHdTexture(bool on) {
    // Switching off with no helper has nothing to undo, so none is created for it; once a helper
    // exists, off is passed on too. The four setters below follow the same rule.
    if (on || postEffectHelper) {
        PostEffectHelper()->SetIsHdTexture(on);
    }
}

void GameObjectAttach::SetIsGrey(bool on) {
    if (on || postEffectHelper) {
        PostEffectHelper()->SetIsGray(on);
    }
}

void GameObjectAttach::SetIsBingDong(bool on, const Engine::Color& color, float rimIntensity, float rimFresnel) {
    if (on || postEffectHelper) {
        PostEffectHelper()->SetIsBingDong(on, color.r, color.g, color.b, color.a, rimIntensity, rimFresnel);
    }
}

void GameObjectAttach::SetIsMultiColor(bool on, const Engine::Color& color) {
    if (on || postEffectHelper) {
        PostEffectHelper()->SetIsMultiColor(on, color.r, color.g, color.b, color.a);
    }
}

void GameObjectAttach::SetIsSpecialGray(bool on, const Engine::Vector4& value) {
    if (on || postEffectHelper) {
        PostEffectHelper()->SetIsSpecialGray(on, value.x, value.y, value.z, value.w);
    }
}

void GameObjectAttach::ClearAllPostEffect() {
    // Tests the field rather than calling PostEffectHelper, which would create a helper just to
    // clear it.
    if (postEffectHelper) {
        postEffectHelper->ClearAllPostEffect();
    }
}

}  // namespace Game
