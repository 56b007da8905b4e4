#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/mask/Clippable.h"
#include "ui/widgets/orders/IOverrideOrder.h"

namespace Engine {
class Canvas;
class RectMask2D;
}  // namespace Engine

namespace Game {

/// Puts the canvas on its object on a sorting order from its screen's band, so that ordinary UI draws above or below
/// the effects and models shown in the same screen. With `isSupportClip` it also passes the clip rectangle of the
/// nearest rectangular mask above to every maskable graphic below it, which the mask would not reach across the
/// canvas. Without a canvas it takes part in the ordering and uses up no order.
class UIOverrideOrder : public Engine::Component, public IOverrideOrder, public Engine::Clippable {
public:
    static void Describe(Engine::TypeBuilder<UIOverrideOrder>& type);

    Engine::GameObject* GetTarget() override { return &GetGameObject(); }
    /// A canvas takes the order (at most `maxOrder`) and reports 1, so the next participant starts two higher.
    void SetOverrideOrder(int order, int orderInterval, int maxOrder, int& incOrder) override;

    void RecalculateClipping() override {}
    void Cull(const Engine::Rect& /*clipRect*/, bool /*validRect*/) override {}
    /// With `isSupportClip`, hands the rectangle to the maskable graphics on the object and below, inactive ones too.
    void SetClipRect(const Engine::Rect& clipRect, bool validRect) override;
    void SetClipSoftness(const Engine::Vector2& /*softness*/) override {}

    Engine::Canvas* GroupCanvas() const;

    bool isSupportClip = false;

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override;
    void OnDestroy() override;

    /// Leaves the current group and joins the one of the screen above, when there is one; marks it dirty.
    void Regroup();
    void RegisterClip();
    void UnregisterClip();

    Engine::Ref<Engine::Canvas> groupCanvas;
    Engine::Ref<Engine::RectMask2D> lastMask;
};

/// An override-order canvas that gives up its place while disabled: it then reports no order and shows the sorting
/// order its canvas had when the component was created.
class UIImageOverrideOrder final : public UIOverrideOrder {
public:
    static void Describe(Engine::TypeBuilder<UIImageOverrideOrder>& type);

    void SetOverrideOrder(int order, int orderInterval, int maxOrder, int& incOrder) override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    Engine::Ref<Engine::Canvas> _canvas;
    int _baseSortingOrder = 0;
    bool isEnable = true;
};

}  // namespace Game
