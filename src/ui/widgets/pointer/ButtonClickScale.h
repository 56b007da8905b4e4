#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/ui/events/EventHandlers.h"

namespace Engine {
class GameObject;
class Tween;
}  // namespace Engine

namespace Game {

/// Press feedback for a button: it shrinks while pressed and grows back when released, over a touch area of its
/// own (a raycast-only child) that keeps its size on screen meanwhile, so the press does not slip off the edge.
class ButtonClickScale : public Engine::Component, public Engine::PointerDownHandler, public Engine::PointerUpHandler {
public:
    static void Describe(Engine::TypeBuilder<ButtonClickScale>& type);

    static constexpr float kTweenSeconds = 0.05f;

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;

    /// The raycast-only child, or nothing before creation.
    const Engine::Ref<Engine::GameObject>& TouchArea() const { return touchArea; }

    float ClickUpScale = 1.0f;
    float ClickDownScale = 0.9f;
    float ClickAreaScaleX = 1.0f;
    float ClickAreaScaleY = 1.0f;
    float ClickAreaSizeX = 0.0f;  ///< With ClickAreaSizeY, added to the button's size when both are above 0.
    float ClickAreaSizeY = 0.0f;

private:
    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

    /// The touch area back to its resting scale and the button back to ClickUpScale.
    void Release();
    void ScaleTo(float scale);

    Engine::Ref<Engine::GameObject> touchArea;
    std::shared_ptr<Engine::Tween> tween;
};

}  // namespace Game
