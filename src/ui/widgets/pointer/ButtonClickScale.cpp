/*
 * Animates a button between a pressed and a released scale, and builds a child whose own scale
 * makes up for the change. A press enlarges the child at once and starts the shrinking tween;
 * pointer-up, disabling and focus changes share one release path that undoes both. One tween is
 * kept at a time, and destruction ends it and removes the child.
 */
#include "ui/widgets/pointer/ButtonClickScale.h"

#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphic/CanvasRenderer.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/framework/graphics/ProceduralGraphics.h"

namespace Game {

void ButtonClickScale::Describe(Engine::TypeBuilder<ButtonClickScale>& type) {
    type.Named("ButtonClickScale").Base<Engine::Component>();
    type.Stored<&ButtonClickScale::ClickUpScale>("ClickUpScale");
    type.Stored<&ButtonClickScale::ClickDownScale>("ClickDownScale");
    type.Stored<&ButtonClickScale::ClickAreaScaleX>("ClickAreaScaleX");
    type.Stored<&ButtonClickScale::ClickAreaScaleY>("ClickAreaScaleY");
    type.Stored<&ButtonClickScale::ClickAreaSizeX>("ClickAreaSizeX");
    type.Stored<&ButtonClickScale::ClickAreaSizeY>("ClickAreaSizeY");
}

void ButtonClickScale::OnCreate() {
    if (const auto button = GetGameObject().GetComponent<Engine::Button>()) {
        button->transition = Engine::Selectable::Transition::None;
    }
    touchArea = Engine::GameObject::Create("ButtonClickScale", Engine::Ref<Engine::Transform>(&GetTransform()));
    const auto rect = touchArea->AddComponent<Engine::RectTransform>();
    touchArea->AddComponent<Engine::CanvasRenderer>();
    touchArea->AddComponent<Corvane::UIBlock>();
    rect->SetAsFirstSibling();
    // Anchors on the parent's corners make the size delta an addition: 20 by 10 turns a 100 by 40
    // button into a 120 by 50 area before scaling, and zero matches the button.
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    const bool sized = ClickAreaSizeX > 0.0f && ClickAreaSizeY > 0.0f;
    rect->SetSizeDelta(sized ? Engine::Vector2(ClickAreaSizeX, ClickAreaSizeY) : Engine::Vector2(0.0f, 0.0f));
    rect->SetLocalScale({ClickAreaScaleX, ClickAreaScaleY, ClickUpScale});
}

void ButtonClickScale::OnPointerDown(Engine::PointerEventData&) {
    const auto selectable = GetGameObject().GetComponent<Engine::Selectable>();
    if (!selectable || !selectable->IsInteractable()) {
        return;
    }
    // The button shrinks to ClickDownScale; its touch area grows by as much, so it covers the same screen.
    if (touchArea && ClickDownScale > 0.0f) {
        // At 0.9 the child goes to about 1.11, and the two multiply back to 1. The test above
        // keeps a zero scale out of the division.
        touchArea->GetTransform().SetLocalScale(Engine::Vector3(1.0f / ClickDownScale));
    }
    ScaleTo(ClickDownScale);
}

void ButtonClickScale::OnPointerUp(Engine::PointerEventData&) {
    Release();
}

// Runs on gaining focus as well as losing it, so a press whose pointer-up never arrives still
// ends.
void ButtonClickScale::OnApplicationFocus(bool) {
    if (touchArea) {
        Release();
    }
}

void ButtonClickScale::OnDisable() {
    if (touchArea) {
        Release();
    }
}

void ButtonClickScale::Release() {
    if (touchArea) {
        touchArea->GetTransform().SetLocalScale({ClickAreaScaleX, ClickAreaScaleY, ClickUpScale});
    }
    ScaleTo(ClickUpScale);
}

void ButtonClickScale::ScaleTo(float scale) {
    // Two tweens would write the same scale, so the old one is killed first. The new one starts
    // from the current scale: a press interrupted at 0.95 turns back from 0.95 without a jump.
    if (tween) {
        tween->Kill(false);
    }
    const Engine::Ref<Engine::Transform> transform(&GetTransform());
    // The setter holds its own reference to the transform, not this component, and tests it on
    // each step in case the transform is gone.
    tween = Engine::Tweens::To(
        [transform](const Engine::Vector3& value) {
            if (transform) {
                transform->SetLocalScale(value);
            }
        },
        GetTransform().LocalScale(), Engine::Vector3(scale), kTweenSeconds);
    tween->SetUpdate(true);
}

void ButtonClickScale::OnDestroy() {
    if (tween) {
        tween->Kill(false);
    }
    if (touchArea) {
        Engine::Destroy(touchArea);
    }
}

}  // namespace Game
