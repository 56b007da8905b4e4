/*
 * Shows 3D models and effects inside the UI by taking over the renderers below it: their layer,
 * sorting order and material copies. Enabling the component or adding an object records each
 * renderer's own order in `renderOrignalOrderDic`, and the later steps walk that dictionary:
 * SetOverrideOrder spreads the orders over the screen's band, RefreshClones writes queue, clip
 * rect and stencil values. Clip rects arrive through SetClipRect, stencil values through
 * GraphicUpdateComplete, which reads them from this graphic's own material. OnUpdate looks for
 * objects attached or moved away since. Clear puts the renderers back and forgets the group
 * canvas, so it has to come before JoinGroup.
 */
#include "ui/widgets/embedded/UI3DModel.h"

#include <algorithm>

#include "core/collections/ListPool.h"
#include "core/layers/GameLayers.h"
#include "engine/base/Error.h"
#include "engine/base/Time.h"
#include "engine/object/TypeBuilder.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/particles/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/graphic/CanvasRenderer.h"
#include "engine/ui/mask/Mask.h"
#include "engine/ui/mask/RectMask2D.h"
#include "game/presentation/actor/ActorRender.h"
#include "game/presentation/effects/GameObjectAttach.h"
#include "game/presentation/materials/MaterialMgr.h"
#include "game/presentation/materials/OptimizeShaderKeywordAsset.h"
#include "render/core/modules/SRPEffect.h"
#include "render/core/quality/QualityControlActive.h"
#include "render/world/culling/SRPActor.h"
#include "ui/widgets/masks/ClearMaskGraphic.h"
#include "ui/widgets/masks/MaskSearch.h"
#include "ui/widgets/orders/OverrideOrderGroupMgr.h"

namespace Game {
namespace {

constexpr int kTransparentQueue = 3000;
constexpr std::string_view kClipRectOption = "ClipRect";
// Held against squared distances, so two rects count as the same when they are less than about
// 0.00001 apart.
constexpr float kSameRect = 1e-10f;

/// The model component on the object or its nearest ancestor, inactive ones included. The class is final, so its
/// description is compared rather than casting every component on the way up: this runs for every renderer each frame.
UI3DModel* NearestModel(const Engine::GameObject& object) {
    const Engine::TypeInfo& modelType = Engine::TypeOf<UI3DModel>();
    for (const Engine::Transform* at = &object.GetTransform(); at; at = at->Parent()) {
        for (Engine::Component* component : at->GetGameObject().Components()) {
            if (&component->Type() == &modelType) {
                return static_cast<UI3DModel*>(component);
            }
        }
    }
    return nullptr;
}

float SquaredDistance(const Engine::Vector4& a, const Engine::Vector4& b) {
    const Engine::Vector4 d = a - b;
    return glm::dot(d, d);
}

// Changes only the first animator found. OnAddGameobject saves the mode through the same lookup,
// so both reach the same animator as long as the hierarchy below the object stays as it was.
void SetAnimatorsCulling(Engine::GameObject& object, Engine::AnimatorCullingMode mode) {
    if (const Engine::Ref<Engine::Animator> animator =
            object.GetComponentInChildren<Engine::Animator>(Engine::Inactive::Include)) {
        animator->cullingMode = mode;
    }
}

}  // namespace

void UI3DModel::Describe(Engine::TypeBuilder<UI3DModel>& type) {
    type.Named("UI3DModel").Base<Engine::MaskableGraphic>();
    type.Stored<&UI3DModel::isSupportMask>("isSupportMask");
    type.Stored<&UI3DModel::isSupportClip>("isSupportClip");
    type.Method("GetTarget", [](UI3DModel& self) { return Engine::Ref<Engine::GameObject>(self.GetTarget()); });
    type.Method<&UI3DModel::SetIsGrey>("SetIsGrey");
    type.Method<&UI3DModel::SetIsSupportClip>("SetIsSupportClip");
    type.Method<&UI3DModel::SetIsSupportMask>("SetIsSupportMask");
    type.Method<&UI3DModel::SetOverrideLayer>("SetOverrideLayer");
    type.Method<&UI3DModel::GraphicUpdateComplete>("GraphicUpdateComplete");
    type.Method<&UI3DModel::OnAddGameobject>("OnAddGameobject");
    type.Method<&UI3DModel::OnRemoveGameObject>("OnRemoveGameObject");
    // The out parameter becomes the return value for callers that come through the type
    // description.
    type.Method("SetOverrideOrder", [](UI3DModel& self, int order, int orderInterval, int maxOrder) {
        int incOrder = 0;
        self.SetOverrideOrder(order, orderInterval, maxOrder, incOrder);
        return incOrder;
    });
    type.Method<&UI3DModel::InitiativeSetClipRect>("InitiativeSetClipRect");
    type.Method<&UI3DModel::SetClipSoftness>("SetClipSoftness");
}

// The first match decides: an override beats the rest, terrain keeps its layer, particles and
// trails go to the effect layer, and what remains goes to the model layer.
int UI3DModel::LayerFor(const Engine::Renderer& renderer) const {
    if (_overrideLayer >= 0) {
        return _overrideLayer;
    }
    const int layer = renderer.GetGameObject().Layer();
    if (layer == GameLayers::UI3DTerrain()) {
        return layer;
    }
    if (dynamic_cast<const Engine::ParticleSystemRenderer*>(&renderer) ||
        dynamic_cast<const Engine::TrailRenderer*>(&renderer)) {
        return GameLayers::UI3DEffect();
    }
    return GameLayers::UI3D();
}

// The layer a renderer had before is not recorded, so it goes to the default one. Terrain is left
// out, as LayerFor keeps it in place too when no override is set.
void UI3DModel::PutBack(Engine::Renderer& renderer) {
    Engine::GameObject& object = renderer.GetGameObject();
    if (object.Layer() != GameLayers::UI3DTerrain()) {
        object.SetLayer(GameLayers::Default());
    }
    MaterialMgr::Instance().ResumeMaterialsKeywordsAndRenderQueue(&renderer);
}

// Can run again over the same objects: TryAdd keeps the order recorded first, because by then
// SortingOrder may be one that SetOverrideOrder gave. Inactive renderers are taken as well, so
// they are already set up when they are switched on.
void UI3DModel::AdoptRenderers(Engine::GameObject& object) {
    for (const Engine::Ref<Engine::Renderer>& renderer :
         object.GetComponentsInChildren<Engine::Renderer>(Engine::Inactive::Include)) {
        renderer->GetGameObject().SetLayer(LayerFor(*renderer));
        renderOrignalOrderDic.TryAdd(renderer, renderer->SortingOrder());
        RefreshClones(*renderer);
    }
    RefreshActorPostEffects();
}

// The child count is the baseline for CheckAttachments: a point recorded with 1 child counts as
// gained once it has 2, while losing a child triggers nothing.
void UI3DModel::RecordAttachments(Engine::GameObject& object) {
    for (const Engine::Ref<GameObjectAttach>& attach :
         object.GetComponentsInChildren<GameObjectAttach>(Engine::Inactive::Include)) {
        gameObjectAttaches.TryAdd(attach, attach->GetTransform().ChildCount());
    }
}

void UI3DModel::RefreshClones(Engine::Renderer& renderer) {
    // A zero rect stands for no clipping. SetClipRect stores one when its rect is invalid, and the
    // keyword is then turned off below.
    const bool clipped = SquaredDistance(curClipRect, Engine::Vector4(0.0f)) >= kSameRect;
    for (const Engine::Ref<Engine::Material>& clone : MaterialMgr::Instance().GetClonedMaterials(&renderer)) {
        if (!clone) {
            continue;
        }
        // A copy in queue 2000 is raised to 3000, while one in 3100 stays where it is.
        if (clone->RenderQueue() < kTransparentQueue) {
            clone->SetRenderQueue(kTransparentQueue);
        }
        if (isSupportClip) {
            if (clipped) {
                OptimizeShaderKeywordAsset::EnableKeyword(clone.Get(), kClipRectOption, true);
                clone->SetVector("_ClipRect", curClipRect);
            } else {
                OptimizeShaderKeywordAsset::DisableKeyword(clone.Get(), kClipRectOption);
            }
        }
        // Gives renderers adopted after GraphicUpdateComplete the stencil values it read; that
        // method writes only to the renderers recorded when it runs.
        if (isSupportMask) {
            for (const auto& [property, value] : MaskStencilValues) {
                if (clone->HasProperty(property)) {
                    clone->SetFloat(property, value);
                }
            }
        }
    }
}

void UI3DModel::RefreshActorPostEffects() {
    // The actors write their post effects again onto the copies, after the copies changed.
    GetGameObject().ForEachInChildren(
        Engine::TypeOf<ActorRender>(), Engine::Inactive::Skip,
        [](Engine::Component& actor) { static_cast<ActorRender&>(actor).RefreshPostEffect(); });
}

void UI3DModel::RefreshAllClones() {
    for (const auto& [renderer, order] : renderOrignalOrderDic) {
        if (renderer) {
            RefreshClones(*renderer);
        }
    }
    RefreshActorPostEffects();
}

void UI3DModel::SetOverrideOrder(int order, int orderInterval, int maxOrder, int& incOrder) {
    incOrder = 0;
    const auto items = ListPool<RendererItem>::Get();
    for (const auto& [renderer, recorded] : renderOrignalOrderDic) {
        const bool particles = renderer && renderer->GetGameObject().GetComponent<Engine::ParticleSystem>();
        // The particle offset goes into the sort key only. The recorded order stays as it is, so
        // repeated calls do not add the offset up.
        items->push_back({renderer, OffsetOrder(recorded, particles ? kParticleSortOffset : 0)});
    }
    if (!items->empty()) {
        std::stable_sort(items->begin(), items->end(),
                         [](const RendererItem& a, const RendererItem& b) { return a.order < b.order; });
        // Keys 0, 0, 3, 7 with `order` 200 and `maxOrder` 202 give 200, 200, 201, 201. The last
        // step is capped at 201 but still counted, so `incOrder` becomes 2.
        const int top = OffsetOrder(maxOrder, -1);
        int current = std::min(top, order);
        int previous = items->front().order;
        for (const RendererItem& item : *items) {
            // Destroyed renderers can still be in the dictionary, since DropStaleRenderers keeps
            // them.
            if (!item.renderer) {
                continue;
            }
            if (item.order != previous) {
                current = std::min(top, OffsetOrder(current, 1));
                ++incOrder;
                previous = item.order;
            }
            item.renderer->SetSortingOrder(current);
        }
        RefreshClearZDepth();
        (void)orderInterval;
    }
    ListPool<RendererItem>::Release(items);
}

// Puts the depth clearer on the last order of the group's range: a canvas order of 500 with an
// interval of 100 gives 599. Only the first child with the matching name is handled, and without a
// group canvas nothing happens.
void UI3DModel::RefreshClearZDepth() {
    if (!groupCanvas) {
        return;
    }
    for (Engine::Transform* child : groupCanvas->GetTransform().Children()) {
        if (child->GetGameObject().Name() != kClearZDepthName) {
            continue;
        }
        child->GetGameObject().SetActive(true);
        clearZDepthCanvas = child->GetGameObject().GetComponent<Engine::Canvas>();
        if (clearZDepthCanvas) {
            clearZDepthCanvas->SetOverrideSorting(true);
            clearZDepthCanvas->SetSortingOrder(OffsetOrder(
                groupCanvas->SortingOrder(), OverrideOrderGroupMgr::Instance().GroupCanvasOrderInterval() - 1));
        }
        return;
    }
}

// The new renderers keep their own sorting orders until the next SetOverrideOrder, which is why
// the group is marked dirty after they are adopted. OnRemoveGameObject has to get the same target
// later, as the culling mode is saved under it.
void UI3DModel::OnAddGameobject(const Engine::Ref<Engine::GameObject>& target) {
    if (!target) {
        return;
    }
    AdoptRenderers(*target);
    RecordAttachments(*target);
    MarkGroupDirty();
    const Engine::Ref<Engine::Animator> animator =
        target->GetComponentInChildren<Engine::Animator>(Engine::Inactive::Include);
    if (animator) {
        // The first saved mode wins, so adding a target twice does not record AlwaysAnimate as the
        // mode to go back to.
        animatorCullModeDic.TryAdd(target, animator->cullingMode);
        animator->cullingMode = Engine::AnimatorCullingMode::AlwaysAnimate;
    }
    if (const auto actor = target->GetComponent<SrpEngine::Modules::SRPActor>()) {
        actor->SetForceUseHighMesh(true);
    }
    if (const auto effect = target->GetComponent<SrpEngine::Modules::SRPEffect>()) {
        effect->DisableOptimizeInUI();
    }
}

void UI3DModel::OnRemoveGameObject(const Engine::Ref<Engine::GameObject>& target) {
    if (!target) {
        return;
    }
    for (const Engine::Ref<Engine::Renderer>& renderer :
         target->GetComponentsInChildren<Engine::Renderer>(Engine::Inactive::Include)) {
        // Remove succeeds only for renderers recorded here, so one that has passed to another
        // model keeps what that model set.
        if (renderOrignalOrderDic.Remove(renderer)) {
            PutBack(*renderer);
        }
    }
    for (const Engine::Ref<GameObjectAttach>& attach :
         target->GetComponentsInChildren<GameObjectAttach>(Engine::Inactive::Include)) {
        gameObjectAttaches.Remove(attach);
    }
    if (const Engine::AnimatorCullingMode* saved = animatorCullModeDic.Find(target)) {
        SetAnimatorsCulling(*target, *saved);
        animatorCullModeDic.Remove(target);
    }
    if (const auto actor = target->GetComponent<SrpEngine::Modules::SRPActor>()) {
        actor->SetForceUseHighMesh(false);
    }
    if (const auto effect = target->GetComponent<SrpEngine::Modules::SRPEffect>()) {
        effect->ResumeOptimizeInUI();
    }
}

void UI3DModel::SetOverrideLayer(int layer) {
    // Checked before the layer is stored, so a rejected call leaves the model unchanged.
    if (layer > 31) {
        Engine::Throw("SetOverrideLayer takes a layer of 0 to 31, or a negative one for none, not {}", layer);
    }
    if (layer == _overrideLayer) {
        return;
    }
    _overrideLayer = layer;
    // Only the renderers present now are moved here; those adopted later get the same layer,
    // because AdoptRenderers asks LayerFor too.
    for (const Engine::Ref<Engine::Renderer>& renderer :
         GetGameObject().GetComponentsInChildren<Engine::Renderer>(Engine::Inactive::Include)) {
        renderer->GetGameObject().SetLayer(LayerFor(*renderer));
    }
}

void UI3DModel::SetIsSupportClip(bool value) {
    if (value != isSupportClip) {
        isSupportClip = value;
        RegisterClip();
    }
}

void UI3DModel::SetIsSupportMask(bool value) {
    if (value == isSupportMask) {
        return;
    }
    // The old graphic goes before the flag changes, and the flag is set before AddClearMask, which
    // does nothing while it is false. Marking the material dirty has the graphic's own material
    // built again for the new setting.
    RemoveClearMask();
    isSupportMask = value;
    AddClearMask();
    SetMaterialDirty();
}

// Works from the corners left by the last valid SetClipRect, so the rect can be applied again
// after Clear has zeroed `curClipRect`. An unchanged rect ends here, since a refresh goes through
// the copies of each recorded renderer.
void UI3DModel::InitiativeSetClipRect() {
    if (!isSupportClip) {
        return;
    }
    const Engine::Vector4 rect(std::min(minWorldPos.x, maxWorldPos.x), std::min(minWorldPos.y, maxWorldPos.y),
                               std::max(minWorldPos.x, maxWorldPos.x), std::max(minWorldPos.y, maxWorldPos.y));
    if (SquaredDistance(rect, curClipRect) >= kSameRect) {
        curClipRect = rect;
        RefreshAllClones();
    }
}

void UI3DModel::SetClipRect(const Engine::Rect& clipRect, bool validRect) {
    MaskableGraphic::SetClipRect(clipRect, validRect);
    const Engine::Transform* root = rootCanvasTransform.Get();
    if (!root || !isSupportClip) {
        return;
    }
    Engine::Vector4 candidate(0.0f);
    if (validRect) {
        // The rect is in the root canvas's local space, while the shaders are given world
        // positions. With a root at the origin and scaled by 0.01, x -100 and width 200 become
        // world x -1 to 1. Taking the smaller and larger values afterwards keeps the rect ordered
        // when the root is mirrored.
        minWorldPos = root->TransformPoint({clipRect.x, clipRect.y, 0.0f});
        maxWorldPos = root->TransformPoint({clipRect.x + clipRect.width, clipRect.y + clipRect.height, 0.0f});
        candidate = {std::min(minWorldPos.x, maxWorldPos.x), std::min(minWorldPos.y, maxWorldPos.y),
                     std::max(minWorldPos.x, maxWorldPos.x), std::max(minWorldPos.y, maxWorldPos.y)};
    }
    if (SquaredDistance(candidate, curClipRect) >= kSameRect) {
        curClipRect = candidate;
        RefreshAllClones();
    }
}

// Has to run after the graphic's material is assigned to the canvas renderer, because the stencil
// values are read from there. It returns without a change when there is no such material or no
// stencil mask above.
void UI3DModel::GraphicUpdateComplete() {
    if (!isSupportMask) {
        return;
    }
    const Engine::Ref<Engine::Material> assigned(
        dynamic_cast<Engine::Material*>(GetCanvasRenderer().GetMaterial().Get()));
    if (!assigned) {
        return;
    }
    Engine::Mask* mask = StencilMaskAbove(GetTransform());
    Engine::Graphic* maskGraphic = mask ? mask->GetGraphic() : nullptr;
    // Once the pop is gone the stencil was taken already.
    if (!maskGraphic || !maskGraphic->GetCanvasRenderer().GetPopMaterial()) {
        return;
    }
    // Without its pop, the mask's stencil remains for the 3D renderers that draw later; the
    // graphic from AddClearMaskGraphic resets it after them. The missing pop also makes the next
    // call return early until the mask sets one again.
    maskGraphic->GetCanvasRenderer().SetPopMaterial(nullptr);
    MaskStencilValues.clear();
    for (const std::string_view property : kStencilPropertyName) {
        // A property the material lacks is left out, so the list can hold fewer than six pairs.
        if (assigned->HasProperty(property)) {
            MaskStencilValues.emplace_back(property, assigned->GetFloat(property));
        }
    }
    MaterialMgr& materials = MaterialMgr::Instance();
    for (const auto& [renderer, order] : renderOrignalOrderDic) {
        const Engine::Ref<Engine::Material> clone = renderer ? materials.GetClonedMaterial(renderer.Get()) : nullptr;
        if (!clone) {
            continue;
        }
        for (const auto& [property, value] : MaskStencilValues) {
            if (clone->HasProperty(property)) {
                clone->SetFloat(property, value);
            }
        }
    }
}

void UI3DModel::CheckAttachments() {
    const float now = Engine::Time::RealTime();
    if (now - lastCheckChildTime < kCheckChildInterval) {
        return;
    }
    if (!gameObjectAttaches.empty()) {
        lastCheckChildTime = now;
        gained.clear();
        // A gained point leaves the dictionary, so its new objects are adopted once and not again
        // at each later check.
        gameObjectAttaches.RemoveIf([this](const Engine::Ref<GameObjectAttach>& attach, int children) {
            if (attach && attach->GetTransform().ChildCount() > children) {
                gained.push_back(attach);
                return true;
            }
            return false;
        });
        for (const Engine::Ref<GameObjectAttach>& attach : gained) {
            if (!attach) {
                continue;
            }
            Engine::GameObject& point = attach->GetGameObject();
            if (const auto effect =
                    point.GetComponentInChildren<SrpEngine::Modules::SRPEffect>(Engine::Inactive::Include)) {
                effect->DisableOptimizeInUI();
            }
            if (const auto quality =
                    point.GetComponentInChildren<Corvane::QualityControlActive>(Engine::Inactive::Include)) {
                quality->SetOverrideLevel(0);
            }
            AdoptRenderers(point);
        }
        // One mark covers the whole batch, and it comes after adoption so that the new renderers
        // are already recorded when orders are next given out.
        if (!gained.empty()) {
            MarkGroupDirty();
        }
        gained.clear();
    }
    // Adoption takes whole subtrees and can pick up renderers that belong to a model nested below;
    // they are dropped here in the same pass.
    DropStaleRenderers();
    DropStaleAttachments();
}

// A renderer whose nearest model is another one is dropped without PutBack, which would undo the
// layer and material state that model gave it. Destroyed renderers are kept, as no owner can be
// looked up for them.
void UI3DModel::DropStaleRenderers() {
    renderOrignalOrderDic.RemoveIf([this](const Engine::Ref<Engine::Renderer>& renderer, int) {
        if (!renderer) {
            return false;
        }
        UI3DModel* owner = NearestModel(renderer->GetGameObject());
        if (!owner) {
            PutBack(*renderer);  // Out from under every model: back on its layer, still recorded.
            return false;
        }
        return owner != this;  // Another model took it over.
    });
}

void UI3DModel::DropStaleAttachments() {
    gameObjectAttaches.RemoveIf([this](const Engine::Ref<GameObjectAttach>& attach, int) {
        return attach && NearestModel(attach->GetGameObject()) != this;
    });
}

// What other models have taken over is dropped first, so the loops below reset only what is still
// this model's or under no model.
void UI3DModel::Clear() {
    DropStaleRenderers();
    DropStaleAttachments();
    for (const auto& [attach, children] : gameObjectAttaches) {
        if (!attach) {
            continue;
        }
        Engine::GameObject& point = attach->GetGameObject();
        if (const auto quality =
                point.GetComponentInChildren<Corvane::QualityControlActive>(Engine::Inactive::Include)) {
            quality->ResetOverrideLevel();
        }
        if (const auto effect =
                point.GetComponentInChildren<SrpEngine::Modules::SRPEffect>(Engine::Inactive::Include)) {
            effect->ResumeOptimizeInUI();
        }
    }
    gameObjectAttaches.clear();
    for (const auto& [renderer, order] : renderOrignalOrderDic) {
        if (renderer) {
            PutBack(*renderer);
        }
    }
    renderOrignalOrderDic.clear();
    // Needs `groupCanvas`, so it comes before the reference is cleared.
    OverrideOrderGroupMgr::Instance().RemoveFromGroup(groupCanvas.Get(), this);
    lastCheckChildTime = 0.0f;
    rootCanvasTransform = nullptr;
    groupCanvas = nullptr;
    // With the rect back at zero, the next valid clip rect counts as a change and is written to
    // the copies made after this point.
    curClipRect = Engine::Vector4(0.0f);
}

void UI3DModel::JoinGroup() {
    rootCanvasTransform = JoinScreenGroup(*this, groupCanvas);
}

void UI3DModel::MarkGroupDirty() {
    OverrideOrderGroupMgr::Instance().SetGroupCanvasDirty(groupCanvas.Get());
}

void UI3DModel::RegisterClip() {
    if (!isSupportClip) {
        return;
    }
    Engine::RectMask2D* mask = RectMaskAbove(GetTransform());
    // `lastMask` is the mask this model is registered with. Leaving it first keeps a model that
    // moved under another mask, or under none, from still being clipped by the old one.
    if (lastMask && lastMask.Get() != mask) {
        lastMask->RemoveClippable(*this);
    }
    lastMask = mask;
    if (mask) {
        mask->AddClippable(*this, *this);  // Once: a second registration with the same mask changes nothing.
    }
}

// Forgetting the mask lets the next RegisterClip start afresh, and the zero rect means no clipping
// until a mask sends a new one.
void UI3DModel::UnregisterClip() {
    if (!isSupportClip) {
        return;
    }
    if (lastMask) {
        lastMask->RemoveClippable(*this);
    }
    lastMask = nullptr;
    curClipRect = Engine::Vector4(0.0f);
}

void UI3DModel::AddClearMask() {
    if (isSupportMask) {
        AddClearMaskGraphic(GetTransform(), clearMaskGraphic);
    }
}

void UI3DModel::RemoveClearMask() {
    if (!clearMaskGraphic || !clearMaskGraphic->GetTransform().Parent()) {
        return;
    }
    const Engine::Mask* mask = StencilMaskAbove(*clearMaskGraphic->GetTransform().Parent());
    // Under an inactive mask the graphic is kept and stays remembered, so a screen that is
    // switched off as a whole holds on to it, and AddClearMask can find it again later.
    if (mask && mask->GetGameObject().ActiveInHierarchy()) {
        DestroyClearMaskGraphic(clearMaskGraphic);
    }
}

void UI3DModel::OnCreate() {
    // The graphic would otherwise take pointer input over its whole rect, in place of the controls
    // behind it.
    SetRaycastTarget(false);
}

// Clear drops what an earlier run left, and it forgets the canvas, so JoinGroup follows it. The
// renderers are recorded before the group is marked dirty, and the clip registration comes once
// there are copies to write to.
void UI3DModel::OnEnable() {
    MaskableGraphic::OnEnable();
    Clear();
    // Clear itself leaves these modes alone, so a target removed while the model is disabled still
    // gets its mode back.
    animatorCullModeDic.clear();
    JoinGroup();
    AdoptRenderers(GetGameObject());
    RecordAttachments(GetGameObject());
    MarkGroupDirty();
    RegisterClip();
    AddClearMask();
}

// Clear hands the renderers and their materials back first; then the model leaves the rect mask,
// and the stencil graphic goes if its mask is still active.
void UI3DModel::OnDisable() {
    MaskableGraphic::OnDisable();
    Clear();
    UnregisterClip();
    RemoveClearMask();
}

// The renderers stay recorded, as they moved along with the model. JoinGroup leaves the old group
// by itself, and the last clip rect is applied again until the new mask sends its own.
void UI3DModel::OnParentChanged() {
    MaskableGraphic::OnParentChanged();
    JoinGroup();
    MarkGroupDirty();
    InitiativeSetClipRect();
    RegisterClip();
    // The old graphic is destroyed at once, so AddClearMask does not find it again when the mask
    // above is still the same.
    RemoveClearMask();
    AddClearMask();
}

void UI3DModel::OnUpdate() {
    CheckAttachments();
}

}  // namespace Game
