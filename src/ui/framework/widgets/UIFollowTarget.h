#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace Engine {
class Camera;
class Canvas;
class RectTransform;
}  // namespace Engine

namespace Corvane {

/// Keeps a UI element over a point of the world: after each frame's work it projects the target through the game
/// camera (the main camera when none is set) and moves the element to that point of its canvas.
class UIFollowTarget final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<UIFollowTarget>& type);

    /// The point of `rect`'s plane under the screen projection of `position`, met through the camera that draws
    /// the canvas when it has one; a point behind the camera goes to the screen point (10000, 10000), far out of
    /// sight.
    static Engine::Vector3 CalculateScreenPosition(const Engine::Vector3& position, const Engine::Camera& camera,
                                                   const Engine::Canvas& canvas, const Engine::RectTransform& rect);
    void SyncPosition();

    Engine::Ref<Engine::Transform> target;
    Engine::Ref<Engine::Camera> gameCamera;
    Engine::Ref<Engine::Canvas> canvas;

private:
    void OnCreate() override;
    void OnStart() override { SyncPosition(); }
    void OnLateUpdate() override;

    Engine::Ref<Engine::RectTransform> rectTransform;
};

}  // namespace Corvane
