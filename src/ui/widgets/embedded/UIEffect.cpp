/*
 * Keeps the renderers of a particle effect in step with the canvases, masks and canvas groups
 * above it. OnCreate records the renderers and their sorting orders in renderDic, and the later
 * steps walk that map. Material changes go through ForEachClone onto per-renderer copies, while
 * flags such as isCliped and isMasked note which changes are in force. TryResumeSharedMaterials
 * reads those flags and gives the shared materials back once none is set, so a flag has to be
 * updated before that call. Enabling, disabling and reparenting end in ResetStep, which clears the
 * clip and stencil flags.
 */
#include "ui/widgets/embedded/UIEffect.h"

#include <algorithm>
#include <cmath>

#include "core/layers/GameLayers.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/object/TypeBuilder.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/graphic/CanvasRenderer.h"
#include "engine/ui/mask/Mask.h"
#include "game/presentation/materials/MaterialMgr.h"
#include "game/presentation/materials/OptimizeShaderKeywordAsset.h"
#include "render/core/modules/ObjectNames.h"
#include "ui/widgets/masks/ClearMaskGraphic.h"
#include "ui/widgets/masks/MaskSearch.h"
#include "ui/widgets/orders/OverrideOrderGroupMgr.h"

namespace Game {
namespace {

constexpr std::string_view kClipRectOption = "ClipRect";
constexpr std::string_view kHDTextureOption = "HDTexture";
// Time scales closer to zero than this count as stopped, so OnUpdate does not depend on an exact
// 0.
constexpr float kStillTimeScale = 1e-6f;

}  // namespace

void UIEffect::Describe(Engine::TypeBuilder<UIEffect>& type) {
    type.Named("UIEffect").Base<Engine::MaskableGraphic>();
    type.Stored<&UIEffect::IsIgnoreTimeScale>("IsIgnoreTimeScale").Scripted();
    type.Stored<&UIEffect::isOffZTest>("isOffZTest").Scripted();
    type.Stored<&UIEffect::orderOffset>("orderOffset").Scripted();
    // Stored but not scripted: scripts go through SetIsSupportMask, which also replaces the clear
    // mask and marks the material dirty.
    type.Stored<&UIEffect::isSupportMask>("isSupportMask");
    type.Method("GetTarget", [](UIEffect& self) { return Engine::Ref<Engine::GameObject>(self.GetTarget()); });
    // Scripts get the out parameter incOrder back as the return value.
    type.Method("SetOverrideOrder", [](UIEffect& self, int order, int orderInterval, int maxOrder) {
        int incOrder = 0;
        self.SetOverrideOrder(order, orderInterval, maxOrder, incOrder);
        return incOrder;
    });
    type.Method<&UIEffect::ResumeSteniclOp>("ResumeSteniclOp");
    type.Method<&UIEffect::SetClipRect>("SetClipRect");
    type.Method<&UIEffect::SetHDTexture>("SetHDTexture");
    type.Method<&UIEffect::SetIsSupportMask>("SetIsSupportMask");
    type.Method<&UIEffect::GraphicUpdateComplete>("GraphicUpdateComplete");
}

Engine::Transform* UIEffect::RootCanvasTransform() const {
    return rootCanvasTransform.Get();
}

// Skips renderers that are gone. HasSingleRecord is asked before GetClonedMaterial, because the
// latter would make the missing copy that makeCopies false is meant to avoid.
template <class Apply>
void UIEffect::ForEachClone(Apply&& apply, bool makeCopies) {
    MaterialMgr& materials = MaterialMgr::Instance();
    for (const auto& [renderer, order] : renderDic) {
        if (!renderer || (!makeCopies && !materials.HasSingleRecord(*renderer))) {
            continue;
        }
        if (const Engine::Ref<Engine::Material> clone = materials.GetClonedMaterial(renderer.Get())) {
            apply(*clone);
        }
    }
}

// A single change in force keeps the copies of all renderers: a clipped effect at alpha 1 still
// returns early. The exact comparison with 1.0f works because a product of alphas that are all 1
// is exactly 1.
void UIEffect::TryResumeSharedMaterials() {
    if (isOffZTest || isCliped || isMasked || isStenicl || canvasGroupAlpha != 1.0f) {
        return;
    }
    MaterialMgr& materials = MaterialMgr::Instance();
    for (const auto& [renderer, order] : renderDic) {
        if (renderer) {
            materials.ResumeSharedMaterials(renderer.Get());
        }
    }
}

// The sorted list is built from the orders recorded in OnCreate, not from the current ones, so
// handing out orders again does not disturb the ranking. Once filled it is reused. The stable sort
// keeps renderers with equal orders in their recorded sequence: recorded orders 5, 0, 5 become 0,
// 5, 5 with the two fives unswapped.
void UIEffect::SetOverrideOrder(int order, int /*orderInterval*/, int maxOrder, int& incOrder) {
    incOrder = 0;
    if (!sortOrderList) {
        sortOrderList = std::make_unique<std::vector<RendererItem>>();
    }
    if (sortOrderList->empty() && !renderDic.empty()) {
        for (const auto& [renderer, recorded] : renderDic) {
            sortOrderList->push_back({renderer, recorded});
        }
        std::stable_sort(sortOrderList->begin(), sortOrderList->end(),
                         [](const RendererItem& a, const RendererItem& b) { return a.order < b.order; });
    }
    incOrder = SetBandOrders(*sortOrderList, order, maxOrder, orderOffset);
}

// Without a canvas above there is no key: the result is false and both outputs stay untouched.
// Inactive canvases count as well.
bool UIEffect::GetSharedOrderKey(std::string& name, int& canvasId) {
    const Engine::Ref<Engine::Canvas> canvas =
        GetGameObject().GetComponentInParent<Engine::Canvas>(Engine::Inactive::Include);
    if (!canvas) {
        return false;
    }
    name = ObjectNameMgr::Instance().GetObjectName(GetGameObject());
    canvasId = canvas->InstanceId();
    return true;
}

// The rectangle arrives in the root canvas's space, so nothing happens until a root canvas is
// known. A valid rectangle counts only while a rectangular mask is really above.
void UIEffect::SetClipRect(const Engine::Rect& clipRect, bool validRect) {
    Engine::Transform* root = RootCanvasTransform();
    if (!root) {
        return;
    }
    MaskableGraphic::SetClipRect(clipRect, validRect);
    if (validRect && RectMaskAbove(GetTransform())) {
        isCliped = true;
        const Engine::Vector3 a = root->TransformPoint({clipRect.x, clipRect.y, 0.0f});
        const Engine::Vector3 b =
            root->TransformPoint({clipRect.x + clipRect.width, clipRect.y + clipRect.height, 0.0f});
        // A rotated or mirrored root can swap the corners, so minimum and maximum are taken per
        // axis. With an unrotated root at the origin and scale 0.01, the rectangle x -100, y -50,
        // width 200, height 100 gives (-1, -0.5, 1, 0.5).
        curClipRect = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
        ForEachClone([this](Engine::Material& clone) {
            OptimizeShaderKeywordAsset::EnableKeyword(&clone, kClipRectOption, true);
            clone.SetVector("_ClipRect", curClipRect);
        });
    } else {
        ForEachClone(
            [](Engine::Material& clone) { OptimizeShaderKeywordAsset::DisableKeyword(&clone, kClipRectOption); },
            false);
    }
    TryResumeSharedMaterials();
}

// The size check comes before any change, so a list that is too short leaves flag and copies as
// they were. Values beyond the known properties are ignored. The flag then holds the copies until
// ResetStep clears it.
void UIEffect::ResumeSteniclOp(const std::vector<int>& values) {
    if (values.size() < kStencilPropertyName.size()) {
        Engine::Throw("ResumeSteniclOp takes {} stencil values, not {}", kStencilPropertyName.size(), values.size());
    }
    isStenicl = true;
    ForEachClone([&values](Engine::Material& clone) {
        for (size_t i = 0; i < kStencilPropertyName.size(); ++i) {
            if (clone.HasProperty(kStencilPropertyName[i])) {
                clone.SetInt(kStencilPropertyName[i], values[i]);
            }
        }
    });
    TryResumeSharedMaterials();
}

void UIEffect::SetHDTexture() {
    ForEachClone(
        [](Engine::Material& clone) { OptimizeShaderKeywordAsset::EnableKeyword(&clone, kHDTextureOption, true); });
}

// The old clear mask is released while the flag still has its old value, and AddClearMask runs
// after the switch because it reads the new one. The dirty material leads to the update after
// which GraphicUpdateComplete copies the stencil.
void UIEffect::SetIsSupportMask(bool value) {
    if (value == isSupportMask) {
        return;
    }
    RemoveClearMask(false);
    isSupportMask = value;
    AddClearMask();
    SetMaterialDirty();
}

// This graphic draws nothing, but the UI still gives it a material adjusted to the mask above.
// That material serves as the source of the stencil values for the renderers' copies. Without a
// material or a mask with a graphic, isMasked stays as it was.
void UIEffect::GraphicUpdateComplete() {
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
    if (!maskGraphic) {
        return;
    }
    // The mask's stencil stays after its subtree, for the renderers that draw later on their own orders.
    maskGraphic->GetCanvasRenderer().SetPopMaterial(nullptr);
    MaterialMgr& materials = MaterialMgr::Instance();
    for (const auto& [renderer, order] : renderDic) {
        if (!renderer) {
            continue;
        }
        const Engine::Ref<Engine::Material> clone = materials.GetClonedMaterial(renderer.Get());
        if (!clone) {
            Engine::Log::Error("特效丢失材质球{}", GetGameObject().Name());
            continue;
        }
        // Shaders differ in what they declare, so a value is copied only if both materials have
        // the property.
        for (const std::string_view property : kStencilPropertyName) {
            if (clone->HasProperty(property) && assigned->HasProperty(property)) {
                clone->SetFloat(property, assigned->GetFloat(property));
            }
        }
    }
    isMasked = true;
}

// Sets the default layer, not the one the renderer had before OnCreate, which is not recorded.
void UIEffect::RevertLayer(Engine::Renderer* renderer) {
    if (renderer) {
        renderer->GetGameObject().SetLayer(GameLayers::Default());
    }
}

void UIEffect::JoinGroup() {
    rootCanvasTransform = JoinScreenGroup(*this, groupCanvas);
}

// Collects the groups from this object up to the root. Inactive ancestors are left out, but this
// object's own groups are taken even while it is inactive.
void UIEffect::ReadCanvasGroups() {
    canvasGroupList.clear();
    for (Engine::Transform* at = &GetTransform(); at; at = at->Parent()) {
        if (at != &GetTransform() && !at->GetGameObject().ActiveInHierarchy()) {
            continue;
        }
        for (Engine::Component* component : at->GetGameObject().Components()) {
            if (auto* group = dynamic_cast<Engine::CanvasGroup*>(component)) {
                canvasGroupList.emplace_back(group);
            }
        }
    }
}

// Multiplies the alphas of the collected groups: two groups at 0.5 give 0.25. Copies are touched
// only when the product changes, so calling this often is cheap.
void UIEffect::UpdateAlpha() {
    float alpha = 1.0f;
    for (const Engine::Ref<Engine::CanvasGroup>& group : canvasGroupList) {
        if (group) {
            alpha *= group->Alpha();
        }
    }
    if (alpha == canvasGroupAlpha) {
        return;
    }
    canvasGroupAlpha = alpha;
    // Back at 1 only the copies that exist need it; the shared materials come back below.
    ForEachClone([alpha](Engine::Material& clone) { clone.SetFloat("_AlphaMultiplier", alpha); }, alpha != 1.0f);
    TryResumeSharedMaterials();
}

// Reads the flag at the moment of the call, which OnEnable makes.
void UIEffect::ApplyZTest() {
    if (isOffZTest) {
        ForEachClone([](Engine::Material& clone) { clone.SetFloat("_ZTest", static_cast<float>(ZTestMode::Always)); });
    }
}

// Undoes clip and mask stencil on the copies that exist. Each flag is cleared first, so that the
// final call can hand the shared materials back. Names and default values of the stencil
// properties are paired by index.
void UIEffect::ResumeClipAndMask() {
    if (!isCliped && !isMasked) {
        return;
    }
    if (isCliped) {
        isCliped = false;
        ForEachClone(
            [](Engine::Material& clone) { OptimizeShaderKeywordAsset::DisableKeyword(&clone, kClipRectOption); },
            false);
    }
    if (isMasked) {
        isMasked = false;
        ForEachClone(
            [](Engine::Material& clone) {
                for (size_t i = 0; i < kStencilPropertyName.size(); ++i) {
                    if (clone.HasProperty(kStencilPropertyName[i])) {
                        clone.SetInt(kStencilPropertyName[i], kStencilPropertyValue[i]);
                    }
                }
            },
            false);
    }
    TryResumeSharedMaterials();
}

// Clears the flags without touching the copies' properties; if nothing else is in force, the
// copies are replaced by the shared materials anyway.
void UIEffect::ResetStep() {
    // The stored depth-test setting stays: it is the component's, not a state of the moment.
    isMasked = false;
    isStenicl = false;
    isCliped = false;
    RemoveClearMask(true);
    TryResumeSharedMaterials();
}

void UIEffect::AddClearMask() {
    if (isSupportMask) {
        AddClearMaskGraphic(GetTransform(), clearMaskGraphic);
    }
}

// Several effects under one stencil mask can rely on the same clear mask, so it goes only when no
// active effect below that mask still supports masking. With selfStays false this effect does not
// count as a user; with true it counts while active and enabled.
void UIEffect::RemoveClearMask(bool selfStays) {
    if (!clearMaskGraphic || !clearMaskGraphic->GetTransform().Parent()) {
        return;
    }
    // The search starts at the clear mask's own parent, so it finds the mask the graphic was
    // placed for even after this effect has moved elsewhere.
    Engine::Mask* mask = StencilMaskAbove(*clearMaskGraphic->GetTransform().Parent());
    if (mask) {
        bool used = false;
        mask->GetGameObject().ForEachInChildren(
            Engine::TypeOf<UIEffect>(), Engine::Inactive::Skip, [&](Engine::Component& component) {
                auto& effect = static_cast<UIEffect&>(component);
                if (effect.isSupportMask && (&effect != this || (selfStays && IsActiveAndEnabled()))) {
                    used = true;
                }
            });
        if (used) {
            return;
        }
    }
    DestroyClearMaskGraphic(clearMaskGraphic);
}

// Culling this empty graphic would not hide the renderers, so they are switched along with it.
void UIEffect::OnCullStateChanged(bool culled) {
    for (const auto& [renderer, order] : renderDic) {
        if (renderer) {
            renderer->SetEnabled(!culled);
        }
    }
}

// Inactive children are included, so parts of the effect that are switched on later already have
// the layer and a recorded order.
void UIEffect::OnCreate() {
    SetRaycastTarget(false);
    JoinGroup();
    const int layer = GameLayers::UIEffect1();
    for (const Engine::Ref<Engine::Renderer>& renderer :
         GetGameObject().GetComponentsInChildren<Engine::Renderer>(Engine::Inactive::Include)) {
        renderer->GetGameObject().SetLayer(layer);
        renderDic.TryAdd(renderer, renderer->SortingOrder());
    }
    const Engine::Ref<UIEffect> self(this);
    // The callback checks its reference first, since the event may fire when the component is
    // gone.
    cullState = CullStateChanged.Add([self](bool culled) {
        if (self) {
            self->OnCullStateChanged(culled);
        }
    });
}

// The clock restarts here, so time spent disabled is not simulated in one jump. Groups are read
// before UpdateAlpha, which works from that list.
void UIEffect::OnEnable() {
    MaskableGraphic::OnEnable();
    timeAtLastFrame = Engine::Time::RealTime();
    ResumeClipAndMask();
    ReadCanvasGroups();
    UpdateAlpha();
    ApplyZTest();
    AddClearMask();
    ResetStep();
}

void UIEffect::OnDisable() {
    MaskableGraphic::OnDisable();
    ResetStep();
}

// The group is left while groupCanvas still names it; the references are dropped afterwards.
void UIEffect::OnDestroy() {
    OverrideOrderGroupMgr::Instance().RemoveFromGroup(groupCanvas.Get(), this);
    groupCanvas = nullptr;
    rootCanvasTransform = nullptr;
    cullState = {};
    canvasGroupList.clear();
}

// JoinGroup runs before the dirty mark so that the new canvas is the one that hands out orders
// again. The old clear mask is released before one is added under the new parent.
void UIEffect::OnParentChanged() {
    MaskableGraphic::OnParentChanged();
    ResumeClipAndMask();
    JoinGroup();
    OverrideOrderGroupMgr::Instance().SetGroupCanvasDirty(groupCanvas.Get());
    ReadCanvasGroups();
    RemoveClearMask(true);
    AddClearMask();
    ResetStep();
}

void UIEffect::OnCanvasGroupChanged() {
    MaskableGraphic::OnCanvasGroupChanged();
    UpdateAlpha();
}

void UIEffect::OnUpdate() {
    if (!IsIgnoreTimeScale) {
        return;
    }
    // The search runs once, on first need. The separate flag keeps an effect without particle
    // systems from searching again each frame.
    if (!particleSystemsFound) {
        particleSystemsFound = true;
        particleSystems = GetGameObject().GetComponentsInChildren<Engine::ParticleSystem>(Engine::Inactive::Include);
    }
    // The clock is read even while game time runs, so the first frame after a stop steps by one
    // frame only and not by the whole time since enabling.
    const float now = Engine::Time::RealTime();
    deltaTime = now - timeAtLastFrame;
    timeAtLastFrame = now;
    if (std::fabs(Engine::Time::TimeScale()) >= kStillTimeScale) {
        return;
    }
    // At a stopped time scale the particles are advanced by hand with real time. The list already
    // holds nested systems, so each is stepped on its own.
    for (const Engine::Ref<Engine::ParticleSystem>& system : particleSystems) {
        if (system) {
            system->Simulate(deltaTime, false, false);
            system->Play(false);
        }
    }
}

}  // namespace Game
