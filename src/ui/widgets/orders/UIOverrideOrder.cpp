/*
 * Keeps a nested canvas within the sorting orders its group hands out and relays a mask's
 * rectangle to the graphics below it. Group membership lasts from start to destruction and is
 * redone when the parent changes; in the base class, mask membership lasts from enabling to
 * disabling. The canvas returned on joining a group is stored, because leaving the group or
 * marking it dirty needs it again.
 */
#include "ui/widgets/orders/UIOverrideOrder.h"

#include <algorithm>

#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/graphic/MaskableGraphic.h"
#include "engine/ui/mask/RectMask2D.h"
#include "ui/widgets/masks/MaskSearch.h"
#include "ui/widgets/orders/OverrideOrderGroupMgr.h"

namespace Game {

void UIOverrideOrder::Describe(Engine::TypeBuilder<UIOverrideOrder>& type) {
    type.Named("UIOverrideOrder").Base<Engine::Component>();
    type.Stored<&UIOverrideOrder::isSupportClip>("isSupportClip");
}

Engine::Canvas* UIOverrideOrder::GroupCanvas() const {
    return groupCanvas.Get();
}

// Clearing incOrder first makes the early return report that no order was used.
void UIOverrideOrder::SetOverrideOrder(int order, int /*orderInterval*/, int maxOrder, int& incOrder) {
    incOrder = 0;
    const Engine::Ref<Engine::Canvas> canvas = GetGameObject().GetComponent<Engine::Canvas>();
    if (!canvas) {
        return;
    }
    canvas->SetOverrideSorting(true);
    // With order 120 and maxOrder 100 the canvas gets 100, so participants past the cap share the
    // top order instead of leaving the range. Each still reports 1.
    canvas->SetSortingOrder(std::min(maxOrder, order));
    incOrder = 1;
}

void UIOverrideOrder::SetClipRect(const Engine::Rect& clipRect, bool validRect) {
    if (!isSupportClip) {
        return;
    }
    // The children are searched on each call, so graphics added since the last clipping step are
    // reached without any list to keep up to date.
    GetGameObject().ForEachInChildren(
        Engine::TypeOf<Engine::MaskableGraphic>(), Engine::Inactive::Include, [&](Engine::Component& graphic) {
            static_cast<Engine::MaskableGraphic&>(graphic).SetClipRect(clipRect, validRect);
        });
}

void UIOverrideOrder::OnStart() {
    groupCanvas = OverrideOrderGroupMgr::Instance().AddToGroup(this);
}

void UIOverrideOrder::OnEnable() {
    RegisterClip();
}

void UIOverrideOrder::OnDisable() {
    UnregisterClip();
}

void UIOverrideOrder::OnParentChanged() {
    // Regrouping leaves the mask registration alone, and a new parent can mean another nearest
    // mask, so both are renewed.
    Regroup();
    RegisterClip();
}

void UIOverrideOrder::OnDestroy() {
    OverrideOrderGroupMgr::Instance().RemoveFromGroup(groupCanvas.Get(), this);
    groupCanvas = nullptr;
}

void UIOverrideOrder::Regroup() {
    OverrideOrderGroupMgr& groups = OverrideOrderGroupMgr::Instance();
    // Leaving needs the canvas stored on joining, so it comes before AddToGroup overwrites that
    // value.
    groups.RemoveFromGroup(groupCanvas.Get(), this);
    groupCanvas = nullptr;
    if (GetGameObject().GetComponentInParent<Engine::CanvasScaler>(Engine::Inactive::Include)) {
        groupCanvas = groups.AddToGroup(this);
    }
    groups.SetGroupCanvasDirty(groupCanvas.Get());
}

void UIOverrideOrder::RegisterClip() {
    if (!isSupportClip) {
        return;
    }
    Engine::RectMask2D* mask = RectMaskAbove(GetTransform());
    // After a move the remembered mask can differ from the one just found. It is left even when
    // there is no new mask, so the old one stops clipping this object.
    if (lastMask) {
        lastMask->RemoveClippable(*this);
        lastMask = nullptr;
    }
    if (mask) {
        // Out and in again, so that it is registered once and told the rectangle at the next clipping step.
        lastMask = mask;
        mask->RemoveClippable(*this);
        mask->AddClippable(*this, *this);
    }
}

void UIOverrideOrder::UnregisterClip() {
    if (!isSupportClip) {
        return;
    }
    if (lastMask) {
        lastMask->RemoveClippable(*this);
        lastMask = nullptr;
    }
    if (Engine::RectMask2D* mask = RectMaskAbove(GetTransform())) {
        mask->RemoveClippable(*this);
    }
}

void UIImageOverrideOrder::Describe(Engine::TypeBuilder<UIImageOverrideOrder>& type) {
    type.Named("UIImageOverrideOrder").Base<UIOverrideOrder>();
}

// While disabled this reports 0 and leaves the canvas untouched, so the order restored by
// OnDisable stays in place.
void UIImageOverrideOrder::SetOverrideOrder(int order, int orderInterval, int maxOrder, int& incOrder) {
    incOrder = 0;
    if (isEnable) {
        UIOverrideOrder::SetOverrideOrder(order, orderInterval, maxOrder, incOrder);
    }
}

void UIImageOverrideOrder::OnCreate() {
    _canvas = GetGameObject().GetComponent<Engine::Canvas>();
    _baseSortingOrder = _canvas ? _canvas->SortingOrder() : 0;
}

void UIImageOverrideOrder::OnEnable() {
    isEnable = true;
    OverrideOrderGroupMgr::Instance().SetGroupCanvasDirty(groupCanvas.Get());
    if (!isSupportClip) {
        return;
    }
    // This form keeps no memory of the mask: it leaves and joins whichever is nearest now.
    if (Engine::RectMask2D* mask = RectMaskAbove(GetTransform())) {
        mask->RemoveClippable(*this);
        mask->AddClippable(*this, *this);
    }
}

void UIImageOverrideOrder::OnDisable() {
    // Lowered before the order is restored, so that a later ordering pass skips this canvas and
    // does not overwrite the base order.
    isEnable = false;
    if (_canvas) {
        _canvas->SetSortingOrder(_baseSortingOrder);
    }
    if (!isSupportClip) {
        return;
    }
    if (Engine::RectMask2D* mask = RectMaskAbove(GetTransform())) {
        mask->RemoveClippable(*this);
    }
}

}  // namespace Game
