/*
 * Supplies the sorting and stencil steps for effects and models inside the UI. A participant joins
 * its screen's group through JoinScreenGroup, and SetBandOrders squeezes its renderers' recorded
 * orders into the range it is given. AddClearMaskGraphic and DestroyClearMaskGraphic manage the
 * object that resets a mask's stencil, and toggle the mask once they have made or destroyed one.
 * The caller keeps the canvas and graphic references between calls and passes them in again.
 */
#include "ui/widgets/embedded/EmbeddedRenderers.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/object/ObjectStore.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/graphic/CanvasRenderer.h"
#include "engine/ui/mask/Mask.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/widgets/masks/ClearMaskGraphic.h"
#include "ui/widgets/masks/MaskSearch.h"
#include "ui/widgets/orders/OverrideOrderGroupMgr.h"
#include "ui/widgets/orders/UIOverrideOrder.h"

namespace Game {
namespace {

/// Disabling and enabling the mask makes it and the graphics below build their stencil materials again.
void Rebuild(Engine::Mask& mask) {
    mask.SetEnabled(false);
    mask.SetEnabled(true);
}

}  // namespace

// The sum is taken in 64 bits, so the largest int plus 1 stays the largest int instead of
// overflowing.
int OffsetOrder(int order, int offset) {
    return static_cast<int>(
        std::clamp<int64_t>(int64_t{order} + offset, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The items must come sorted, since a new order starts where an item's order differs from the
// previous one. Recorded orders 0, 0, 5, 9 with `order` 100, `maxOrder` 102 and no offset give
// 100, 100, 101, 101; the capped last step still counts, so the result is 2.
int SetBandOrders(const std::vector<RendererItem>& sorted, int order, int maxOrder, int offset) {
    if (sorted.empty()) {
        return 0;
    }
    const int top = OffsetOrder(maxOrder, -1);
    int current = std::min(top, order);
    int previous = sorted.front().order;
    int used = 0;
    for (const RendererItem& item : sorted) {
        if (!item.renderer) {
            continue;
        }
        if (item.order != previous) {
            current = std::min(top, OffsetOrder(current, 1));
            ++used;
            previous = item.order;
        }
        item.renderer->SetSortingOrder(OffsetOrder(current, offset));
    }
    return used;
}

Engine::Transform* JoinScreenGroup(Engine::Component& participant, Engine::Ref<Engine::Canvas>& groupCanvas) {
    OverrideOrderGroupMgr& groups = OverrideOrderGroupMgr::Instance();
    // The old group is left while `groupCanvas` still names it. Without a scaler above, the
    // participant ends up in no group.
    groups.RemoveFromGroup(groupCanvas.Get(), &participant);
    groupCanvas = nullptr;
    const Engine::Ref<Engine::CanvasScaler> scaler =
        participant.GetGameObject().GetComponentInParent<Engine::CanvasScaler>(Engine::Inactive::Include);
    if (!scaler) {
        return nullptr;
    }
    groupCanvas = groups.AddToGroup(&participant);
    return &scaler->GetTransform();
}

void AddClearMaskGraphic(const Engine::Transform& element, Engine::Ref<ClearMaskGraphic>& remembered) {
    Engine::Mask* mask = StencilMaskAbove(element);
    if (!mask || !mask->GetGameObject().ActiveInHierarchy()) {
        return;
    }
    const Engine::Ref<ClearMaskGraphic> found =
        mask->GetGameObject().GetComponentInChildren<ClearMaskGraphic>(Engine::Inactive::Include);
    // Also true when nothing was found: the graphic remembered from another mask goes, and a new
    // one is made below.
    if (remembered && remembered != found) {
        Engine::Destroy(Engine::Ref<Engine::GameObject>(&remembered->GetGameObject()));
        remembered = nullptr;
    }
    if (found) {
        remembered = found;
        return;
    }
    const auto object = Engine::GameObject::Create("ClearMask", &mask->GetTransform());
    object->SetLayer(mask->GetGameObject().Layer());
    auto& rect = static_cast<Engine::RectTransform&>(object->AddComponent<Engine::RectTransform>()->GetTransform());
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    object->GetOrAddComponent<Engine::CanvasRenderer>();
    // A canvas of its own, so that the band orders it after the effects it follows: it resets the stencil only once
    // they have drawn with it.
    object->AddComponent<Engine::Canvas>();
    remembered = object->AddComponent<ClearMaskGraphic>();
    object->AddComponent<UIOverrideOrder>();
    Rebuild(*mask);
}

void DestroyClearMaskGraphic(Engine::Ref<ClearMaskGraphic>& remembered) {
    if (!remembered) {
        return;
    }
    Engine::GameObject& object = remembered->GetGameObject();
    // The mask is looked up while the object still has its parent, and the object is destroyed
    // before the mask rebuilds.
    const Engine::Transform* parent = object.GetTransform().Parent();
    Engine::Mask* mask = parent ? StencilMaskAbove(*parent) : nullptr;
    Engine::DestroyImmediate(Engine::Ref<Engine::GameObject>(&object));
    remembered = nullptr;
    if (mask) {
        Rebuild(*mask);
    }
}

}  // namespace Game
