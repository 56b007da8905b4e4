/*
 * Controls how one actor is drawn: materials, post effects, shadow and culling layers, attached
 * effects and timed render effects. Most calls walk renderList and change the renderers directly.
 * Helpers such as the post-effect helper, the animator cull and the render effects are made when
 * first needed and then reused. OnCreate enters the actor in ActorRenders, which can switch
 * rendering for the registered actors together, and OnDestroy takes it out again. Materials are
 * set and cloned through MaterialMgr, so calls that edit a material should go the same way.
 */
#include "game/presentation/actor/ActorRender.h"

#include "core/layers/GameLayers.h"
#include "core/logging/LogSystem.h"
#include "engine/animation/Animator.h"
#include "engine/base/Service.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/SkinnedMeshRenderer.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "game/presentation/actor/ActorRenderEffects.h"
#include "game/presentation/actor/AnimatorCull.h"
#include "game/presentation/effects/GameObjectAttach.h"
#include "game/presentation/materials/MaterialMgr.h"
#include "game/presentation/materials/QVPostEffectHelper.h"
#include "render/world/culling/SRPActor.h"
#include "render/world/detail/TerrainEffects.h"

namespace Game {
namespace {

/// The rendering-layer bit that the water reflection draws.
constexpr uint32_t kWaterReflectionLayer = 2;

const Corvane::Logger& TheLogger() {
    return Corvane::LogSystem::GetLogger("ActorRender");
}

}  // namespace

void ActorRender::RenderItem::Describe(Engine::TypeBuilder<RenderItem>& type) {
    type.Named("ActorRender.RenderItem");
    type.Constructor<>();
    type.Stored<&RenderItem::renderer>("renderer").Scripted();
    type.Stored<&RenderItem::pbrMaterial>("pbrMaterial").Scripted();
    type.Stored<&RenderItem::uiMaterial>("uiMaterial").Scripted();
    type.Stored<&RenderItem::hdMaterial>("hdMaterial").Scripted();
    type.Stored<&RenderItem::notCastShadow>("notCastShadow").Scripted();
}

void ActorRender::Describe(Engine::TypeBuilder<ActorRender>& type) {
    type.Named("ActorRender").Base<Engine::Component>();
    type.Stored<&ActorRender::renderList>("renderList");
    type.Stored<&ActorRender::materialQuality>("materialQuality");
    type.Stored<&ActorRender::isCastShadow>("isCastShadow");
    type.Stored<&ActorRender::isLerpProbe>("isLerpProbe");
    type.Stored<&ActorRender::effectQualityBias>("effectQualityBias");
    type.Method<&ActorRender::SetRenderList>("SetRenderList");
    type.Method<&ActorRender::GetRenderList>("GetRenderList");
    type.Property<&ActorRender::GetRenderList, &ActorRender::SetRenderList>("RenderList");
    type.Method<&ActorRender::GetRenderers>("GetRenderers");
    type.Method<&ActorRender::GetMeshRenderers>("GetMeshRenderers");
    type.Method<&ActorRender::GetAnimator>("GetAnimator");
    type.Method<&ActorRender::GetAnimatorCull>("GetAnimatorCull");
    type.Method<&ActorRender::GetSkinnedMeshRenderers>("GetSkinnedMeshRenderers");
    type.Method<&ActorRender::SetMaterialQuality>("SetMaterialQuality");
    type.Method<&ActorRender::SetRenderOverrideMaterial>("SetRenderOverrideMaterial");
    type.Method<&ActorRender::SetMaterialKeyword>("SetMaterialKeyword");
    type.Method<&ActorRender::RefreshPostEffect>("RefreshPostEffect");
    type.Method<&ActorRender::SetIsHdTexture>("SetIsHdTexture");
    type.Method<&ActorRender::SetIsGray>("SetIsGray");
    type.Method<&ActorRender::SetIsBingDong>("SetIsBingDong");
    type.Method<&ActorRender::SetIsMultiColor>("SetIsMultiColor");
    type.Method<&ActorRender::SetIsSpecialGray>("SetIsSpecialGray");
    type.Method<&ActorRender::SetIsRuntimeAdditionalLights>("SetIsRuntimeAdditionalLights");
    type.Method<&ActorRender::ClearAllPostEffect>("ClearAllPostEffect");
    type.Method<&ActorRender::SetIsCastShadow>("SetIsCastShadow");
    type.Method<&ActorRender::SetIsDisableAllAttachEffects>("SetIsDisableAllAttachEffects");
    type.Method<&ActorRender::SetMainTexture>("SetMainTexture");
    type.Method<&ActorRender::ResetMainTexture>("ResetMainTexture");
    type.Method<&ActorRender::StopAllRenderEffects>("StopAllRenderEffects");
    type.Method<&ActorRender::PlayDissolveEffect>("PlayDissolveEffect");
    type.Method<&ActorRender::PlayFadeEffect>("PlayFadeEffect");
    type.Method<&ActorRender::PlayBlinkEffect>("PlayBlinkEffect");
    type.Method<&ActorRender::SetDyeingColor>("SetDyeingColor");
    type.Method<&ActorRender::SetIsLerpProbe>("SetIsLerpProbe");
    type.Method<&ActorRender::SetTerrainDetailTouchEffect>("SetTerrainDetailTouchEffect");
    type.Method<&ActorRender::SetIsShowWaterReflection>("SetIsShowWaterReflection");
    type.Method<&ActorRender::SetIsCulled>("SetIsCulled");
    type.Method<&ActorRender::ForceSetLodMode>("ForceSetLodMode");
    type.Method<&ActorRender::SetForceRendererOff>("SetForceRendererOff");
    // Reading this property creates the helper if there is none yet.
    type.Property<&ActorRender::PostEffectHelper>("postEffectHelper");
}

// Defined here because destroying the effects held by std::unique_ptr needs their complete types,
// which this file includes.
ActorRender::ActorRender() = default;
ActorRender::~ActorRender() = default;

void ActorRender::OnCreate() {
    // A snapshot: SetIsCulled and SetIsDisableAllAttachEffects work from this list, so attachments
    // added later are not reached by them. ForEachAttach searches again on each call instead.
    allAttachEffects = GetGameObject().GetComponentsInChildren<GameObjectAttach>();
    for (const RenderItem& item : renderList) {
        // The cast yields null for an empty renderer as well as for another kind, so both are left
        // out.
        if (auto* mesh = dynamic_cast<Engine::MeshRenderer*>(item.renderer.Get())) {
            meshRenderers.emplace_back(mesh);
        }
    }
    // Registration lasts until OnDestroy. Disabling the actor raises an event but leaves it in the
    // registry, so it still receives SetForceRendererOff.
    ActorRenders::Instance().AddActorRender(*this);
}

void ActorRender::OnEnable() {
    ActorRenders::Instance().ActorEnabled.RaiseGuarded(*this);
}

void ActorRender::OnDisable() {
    ActorRenders::Instance().ActorDisabled.RaiseGuarded(*this);
}

void ActorRender::OnUpdate() {
    // Indexed, since an effect's callback may make another effect.
    for (size_t index = 0; index < rendEffects.size(); ++index) {
        // The vector may grow during this call, but the effect itself lives on the heap and stays
        // where it is. An effect added meanwhile is updated in the same pass, since the size is
        // read again each round.
        rendEffects[index]->UpdateEffect();
    }
}

void ActorRender::OnDestroy() {
    // Done while the actor's transform still exists, as the touch effect holds a reference to it
    // as its trigger.
    SetTerrainDetailTouchEffect(false);
    srpActor = nullptr;
    ActorRenders& actors = ActorRenders::Instance();
    // The actor leaves the registry before the event goes out, so handlers no longer find it
    // there.
    actors.RemoveActorRender(*this);
    actors.ActorDestroyed.RaiseGuarded(*this);
}

void ActorRender::SetRenderList(RenderList list) {
    renderList = std::move(list);
}

// Gone or unset renderers are kept as empty entries, so an index here matches the same index in
// renderList.
std::vector<Engine::Ref<Engine::Renderer>> ActorRender::GetRenderers() const {
    std::vector<Engine::Ref<Engine::Renderer>> renderers;
    renderers.reserve(renderList.size());
    for (const RenderItem& item : renderList) {
        renderers.push_back(item.renderer);
    }
    return renderers;
}

// Unlike GetRenderers, this skips what does not fit, so its indices do not line up with
// renderList.
std::vector<Engine::Ref<Engine::SkinnedMeshRenderer>> ActorRender::GetSkinnedMeshRenderers() const {
    std::vector<Engine::Ref<Engine::SkinnedMeshRenderer>> skinned;
    for (const RenderItem& item : renderList) {
        if (auto* renderer = dynamic_cast<Engine::SkinnedMeshRenderer*>(item.renderer.Get())) {
            skinned.emplace_back(renderer);
        }
    }
    return skinned;
}

// Adds the component when the object has none, so even a plain query can change the object.
// GetAnimator comes through here too.
Engine::Ref<AnimatorCull> ActorRender::GetAnimatorCull() {
    if (!animatorCull) {
        animatorCull = GetGameObject().GetOrAddComponent<AnimatorCull>();
    }
    return animatorCull;
}

Engine::Ref<Engine::Animator> ActorRender::GetAnimator() {
    return GetAnimatorCull()->TryInitAnimator();
}

void ActorRender::SetMaterialQuality(int quality) {
    // A quality out of range, such as -1 or one past Hd, is treated as Default rather than
    // rejected.
    if (quality < Default || quality > Hd) {
        quality = Default;
    }
    if (quality == materialQuality) {
        return;
    }
    materialQuality = quality;
    UpdateSharedMaterial();
}

void ActorRender::SetRenderOverrideMaterial(const Engine::Ref<Engine::Material>& material) {
    if (material == overrideMaterial) {
        return;
    }
    overrideMaterial = material;
    UpdateSharedMaterial();
}

// The override material wins over the quality for each live renderer. Without an override, the
// quality picks one of the item's materials; Default picks none, so the renderer keeps what it
// has.
void ActorRender::UpdateSharedMaterial() {
    MaterialMgr& materials = MaterialMgr::Instance();
    for (const RenderItem& item : renderList) {
        Engine::Renderer* renderer = item.renderer.Get();
        if (!renderer) {
            continue;
        }
        if (overrideMaterial) {
            materials.SetSharedMaterial(renderer, overrideMaterial);
            continue;
        }
        Engine::Ref<Engine::Material> wanted;
        switch (materialQuality) {
            case Pbr:
                wanted = item.pbrMaterial;
                break;
            case Ui:
                wanted = item.uiMaterial;
                break;
            case Hd:
                wanted = item.hdMaterial;
                // A missing HD material is logged with the object's name and the renderer keeps
                // its current material. Missing Pbr and Ui materials are passed over silently.
                if (!wanted) {
                    TheLogger().LogWarning("[ActorRender] 丢失hd mat，材质球切换失败！！！{0}", GetGameObject().Name());
                }
                break;
            default:
                break;
        }
        if (!wanted) {
            continue;
        }
        // A renderer that was disabled comes back on when it is given a material for the quality;
        // the override branch leaves the enabled state alone.
        renderer->SetEnabled(true);
        materials.SetSharedMaterial(renderer, wanted);
    }
    // Comes after the loop so that the helper, if there is one, works on the new materials.
    RefreshPostEffect();
}

void ActorRender::SetMaterialKeyword(std::string_view keyword, bool enable) {
    const int id = Engine::PropertyId(keyword);
    MaterialMgr& materials = MaterialMgr::Instance();
    for (const RenderItem& item : renderList) {
        // Renderers for which the manager returns no material are skipped, so an item without one
        // does not stop the rest.
        if (const Engine::Ref<Engine::Material> material = materials.GetClonedMaterial(item.renderer.Get())) {
            material->SetKeyword(id, enable);
        }
    }
}

// The keyword lives on the materials, so it can be lost when they are swapped while isLerpProbe
// stays the same. Passing force writes it again in that case.
void ActorRender::SetIsLerpProbe(bool on, bool force) {
    if (on == isLerpProbe && !force) {
        return;
    }
    isLerpProbe = on;
    SetMaterialKeyword("_PROBE_BLEND", on);
}

void ActorRender::SetMainTexture(const Engine::Ref<Engine::Texture>& texture) {
    MaterialMgr& materials = MaterialMgr::Instance();
    for (const RenderItem& item : renderList) {
        const Engine::Ref<Engine::Material> material = materials.GetClonedMaterial(item.renderer.Get());
        if (!material) {
            continue;
        }
        // TryAdd keeps the first entry for a renderer, and the texture is read before it is
        // replaced. If A is changed to B and then to C, the entry still holds A, which is what
        // ResetMainTexture puts back.
        mainDir.TryAdd(item.renderer, material->MainTexture());
        material->SetMainTexture(texture);
        isChangeMainTex = true;
    }
}

void ActorRender::ResetMainTexture() {
    if (!isChangeMainTex) {
        return;
    }
    for (const auto& [renderer, texture] : mainDir) {
        if (!renderer) {
            continue;
        }
        // Works on the material the renderer has now, which need not be the one SetMainTexture
        // changed if the quality or override was switched in between.
        const Engine::Ref<Engine::Material> material = renderer->SharedMaterial();
        if (material && material->MainTexture() != texture) {
            material->SetMainTexture(texture);
        }
    }
    // Emptied so that the next SetMainTexture records the textures of that moment.
    mainDir.clear();
    isChangeMainTex = false;
}

void ActorRender::SetDyeingColor(bool, float, float, float, float, std::string_view) {}

// The helper receives the renderers once, at creation. The setters below come through here when an
// effect is switched on.
Engine::Ref<QVPostEffectHelper> ActorRender::PostEffectHelper() {
    if (!postEffectHelper) {
        postEffectHelper = QVPostEffectHelper::Get(GetGameObject(), true);
        postEffectHelper->SetRenderList(GetRenderers());
    }
    return postEffectHelper;
}

void ActorRender::RefreshPostEffect() {
    if (postEffectHelper) {
        postEffectHelper->RefreshPostEffect();
    }
}

// Searches again on each call and includes inactive children, so an attachment that is hidden now
// already has the right state when it is shown.
void ActorRender::ForEachAttach(const std::function<void(GameObjectAttach&)>& call) const {
    for (const auto& attach : GetGameObject().GetComponentsInChildren<GameObjectAttach>(Engine::Inactive::Include)) {
        call(*attach);
    }
}

// Switching off returns early when there is no helper, because then nothing was switched on
// through this actor; it also avoids creating a helper just to turn something off. The setters
// that follow keep the same rule. Otherwise the state goes to the helper first and then to the
// attachments.
void ActorRender::SetIsHdTexture(bool on) {
    if (!on && !postEffectHelper) {
        return;
    }
    PostEffectHelper()->SetIsHdTexture(on);
    ForEachAttach([&](GameObjectAttach& attach) { attach.SetIsHdTexture(on); });
}

void ActorRender::SetIsGray(bool on) {
    if (!on && !postEffectHelper) {
        return;
    }
    PostEffectHelper()->SetIsGray(on);
    ForEachAttach([&](GameObjectAttach& attach) { attach.SetIsGrey(on); });
}

void ActorRender::SetIsBingDong(bool on, float r, float g, float b, float a, float rimIntensity, float rimFresnel) {
    if (!on && !postEffectHelper) {
        return;
    }
    PostEffectHelper()->SetIsBingDong(on, r, g, b, a, rimIntensity, rimFresnel);
    ForEachAttach([&](GameObjectAttach& attach) { attach.SetIsBingDong(on, {r, g, b, a}, rimIntensity, rimFresnel); });
}

void ActorRender::SetIsMultiColor(bool on, float r, float g, float b, float a) {
    if (!on && !postEffectHelper) {
        return;
    }
    PostEffectHelper()->SetIsMultiColor(on, r, g, b, a);
    ForEachAttach([&](GameObjectAttach& attach) { attach.SetIsMultiColor(on, {r, g, b, a}); });
}

void ActorRender::SetIsSpecialGray(bool on, float x, float y, float z, float w) {
    if (!on && !postEffectHelper) {
        return;
    }
    PostEffectHelper()->SetIsSpecialGray(on, x, y, z, w);
    ForEachAttach([&](GameObjectAttach& attach) { attach.SetIsSpecialGray(on, {x, y, z, w}); });
}

// Stays with the actor's own renderers; unlike its neighbours it is not passed on to the
// attachments.
void ActorRender::SetIsRuntimeAdditionalLights(bool on) {
    if (!on && !postEffectHelper) {
        return;
    }
    PostEffectHelper()->SetIsRuntimeAdditionalLights(on);
}

void ActorRender::ClearAllPostEffect() {
    if (!postEffectHelper) {
        return;
    }
    postEffectHelper->ClearAllPostEffect();
    // The attachments are cleared as well, since the setters above passed their states on to them.
    ForEachAttach([](GameObjectAttach& attach) { attach.ClearAllPostEffect(); });
}

// Shadow casting is chosen by layer. Items marked notCastShadow go to the default layer even when
// cast is true. There is no early return for an unchanged value, so a repeated call puts the
// layers back after other code has moved them.
void ActorRender::SetIsCastShadow(bool cast) {
    isCastShadow = cast;
    for (const RenderItem& item : renderList) {
        if (item.renderer) {
            item.renderer->GetGameObject().SetLayer(cast && !item.notCastShadow ? GameLayers::CastShadow()
                                                                                : GameLayers::Default());
        }
    }
}

// Hides the actor by layer instead of disabling renderers, and tells the animator cull, the
// attachments and the optional SRPActor as well. An unchanged value returns early, so layers set
// by other code in the meantime stay as they are.
void ActorRender::SetIsCulled(bool culled) {
    if (culled == isCulled) {
        return;
    }
    isCulled = culled;
    GetAnimatorCull()->SetIsCulled(culled);
    // Coming back always casts, whatever the cast setting: that is what the actor templates expect.
    const int layer = culled ? GameLayers::Invisible() : GameLayers::CastShadow();
    for (const RenderItem& item : renderList) {
        if (item.renderer) {
            item.renderer->GetGameObject().SetLayer(layer);
        }
    }
    // Entries may have been destroyed since OnCreate collected them, hence the check.
    for (const auto& attach : allAttachEffects) {
        if (attach) {
            attach->SetIsDisableEffect(culled);
        }
    }
    if (SrpEngine::Modules::SRPActor* actor = SrpActor()) {
        actor->SetEnable(!culled);
    }
}

// The flag is separate from the reference so that a failed search is remembered too. Without it,
// an object that has no SRPActor would be searched again on each call. The cost is that one added
// after the first call is not noticed.
SrpEngine::Modules::SRPActor* ActorRender::SrpActor() {
    if (!srpActorFound) {
        srpActorFound = true;
        srpActor = GetGameObject().GetComponent<SrpEngine::Modules::SRPActor>();
    }
    return srpActor.Get();
}

void ActorRender::SetForceRendererOff(bool off) {
    // While culled, the renderers sit on the invisible layer, so the layer test below could not
    // tell which of them belong to the interface.
    if (isCulled) {
        return;
    }
    for (const RenderItem& item : renderList) {
        if (!item.renderer) {
            continue;
        }
        const int layer = item.renderer->GetGameObject().Layer();
        const bool shownInUi =
            layer == GameLayers::UI3DEffect() || layer == GameLayers::UI3D() || layer == GameLayers::UIScene();
        // Renderers on the interface layers are passed false even when off is true, so a call with
        // true switches them back on instead of leaving them alone.
        item.renderer->SetForceRenderingOff(off && !shownInUi);
    }
}

void ActorRender::SetIsShowWaterReflection(bool show) {
    for (const RenderItem& item : renderList) {
        if (!item.renderer) {
            continue;
        }
        // Changes one bit and keeps the others: a mask of 5 becomes 7 when shown, and 7 becomes 5
        // when hidden.
        const uint32_t mask = item.renderer->RenderingLayerMask();
        item.renderer->SetRenderingLayerMask(show ? mask | kWaterReflectionLayer : mask & ~kWaterReflectionLayer);
    }
}

void ActorRender::SetIsDisableAllAttachEffects(bool disable, int bias) {
    // Both values must match to skip the work; a new bias alone is still sent to the attachments.
    if (disable == isDisableAllAttachEffect && bias == effectQualityBias) {
        return;
    }
    isDisableAllAttachEffect = disable;
    effectQualityBias = bias;
    for (const auto& attach : allAttachEffects) {
        if (attach) {
            attach->SetIsSceneOptimize(disable, bias);
        }
    }
}

void ActorRender::ForceSetLodMode(bool high, bool low) {
    // An actor without an SRPActor ignores the request, and nothing is kept for later.
    if (SrpEngine::Modules::SRPActor* actor = SrpActor()) {
        actor->SetForceUseHighMesh(high);
        actor->SetForceUseLowMesh(low);
    }
}

void ActorRender::SetTerrainDetailTouchEffect(bool on) {
    if (on) {
        // Repeated calls with true keep the existing effect, so the actor is registered with the
        // terrain once.
        if (!terrainDetailTouchEffect) {
            terrainDetailTouchEffect = std::make_unique<SrpEngine::Terrain::TerrainDetailTouchEffect>();
            terrainDetailTouchEffect->AddTrigger(Engine::Ref<Engine::Transform>(&GetTransform()));
            SrpEngine::Terrain::TerrainEffects::Instance().AddEffect(terrainDetailTouchEffect.get());
        }
        return;
    }
    if (terrainDetailTouchEffect) {
        // The terrain was handed a raw pointer while this class owns the effect, so it has to be
        // removed there before reset frees it.
        SrpEngine::Terrain::TerrainEffects::Instance().RemoveEffect(terrainDetailTouchEffect.get());
        terrainDetailTouchEffect.reset();
    }
}

// Keeps at most one effect per type: an existing one is returned, otherwise it is made and stored
// here. The returned pointer is owned by rendEffects, so callers must not delete it. A type
// without a case below gives null and stores nothing.
IActorRenderEffect* ActorRender::GetRenderEffect(int type) {
    for (const auto& effect : rendEffects) {
        if (static_cast<int>(effect->GetEffectType()) == type) {
            return effect.get();
        }
    }
    // The new effect gets its own copy of the list as it stands now; a later SetRenderList does
    // not reach it.
    auto list = std::make_shared<const RenderList>(renderList);
    std::unique_ptr<IActorRenderEffect> made;
    switch (static_cast<ActoRenderEffectType>(type)) {
        case ActoRenderEffectType::BlinkEffect:
            made = std::make_unique<ActorRenderBlinkEffect>(std::move(list));
            break;
        case ActoRenderEffectType::FadeEffect:
            made = std::make_unique<ActorRenderFadeEffect>(std::move(list));
            break;
        case ActoRenderEffectType::DissolveEffect:
            made = std::make_unique<ActorRenderDissolveEffect>(std::move(list));
            break;
        default:
            return nullptr;
    }
    rendEffects.push_back(std::move(made));
    return rendEffects.back().get();
}

void ActorRender::PlayDissolveEffect(const Engine::Ref<Engine::Texture>& texture) {
    // The cast relies on GetRenderEffect pairing this type with this class, and on the type having
    // a case there, which is why the result is not checked for null. The two Play methods below
    // depend on the same pairing.
    auto* dissolve = static_cast<ActorRenderDissolveEffect*>(
        GetRenderEffect(static_cast<int>(ActoRenderEffectType::DissolveEffect)));
    // Ends a dissolve that is still running before its texture is replaced, so the old run does
    // not go on with the new texture.
    dissolve->StopEffect();
    dissolve->SetTexture(texture);
    dissolve->PlayEffect();
}

void ActorRender::PlayFadeEffect(bool isFadeIn, float time, std::function<void()> callback) {
    static_cast<ActorRenderFadeEffect*>(GetRenderEffect(static_cast<int>(ActoRenderEffectType::FadeEffect)))
        ->PlayEffect(isFadeIn, time, std::move(callback));
}

void ActorRender::PlayBlinkEffect() {
    static_cast<ActorRenderBlinkEffect*>(GetRenderEffect(static_cast<int>(ActoRenderEffectType::BlinkEffect)))
        ->PlayEffect();
}

// The effects are stopped but stay in the list, ready for reuse. The loop is indexed for the same
// reason as in OnUpdate.
void ActorRender::StopAllRenderEffects() {
    for (size_t index = 0; index < rendEffects.size(); ++index) {
        rendEffects[index]->StopEffect();
    }
}

ActorRenders& ActorRenders::Instance() {
    return Engine::Service<ActorRenders>();
}

void ActorRenders::AddActorRender(ActorRender& actor) {
    // Adding an actor twice leaves one entry. The stored bool carries no meaning; the dictionary
    // serves as a set.
    actorRenderDic.TryAdd(Engine::Ref<ActorRender>(&actor), true);
}

void ActorRenders::RemoveActorRender(ActorRender& actor) {
    actorRenderDic.Remove(Engine::Ref<ActorRender>(&actor));
}

// Applies to the actors registered at this moment. The setting is not remembered, so an actor
// created afterwards does not pick it up, and a culled actor ignores it.
void ActorRenders::SetForceRendererOff(bool off) {
    for (const auto& [actor, registered] : actorRenderDic) {
        if (actor) {
            actor->SetForceRendererOff(off);
        }
    }
}

}  // namespace Game
