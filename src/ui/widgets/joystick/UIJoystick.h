#pragma once

#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/device/Gestures.h"
#include "engine/scene/Component.h"

namespace Engine {
class Canvas;
class GameObject;
class RectTransform;
class Scene;
}  // namespace Engine

namespace Game {

enum class JoystickMode { Fixed = 0, Dynamic = 1, LocalDynamic = 2 };

/// The on-screen movement stick. A finger moves the thumb inside a circle; the scripts hear the thumb's offset when
/// the touch starts, every `eventInterval` seconds while it lasts and when it ends. The stick stays where it is
/// (fixed), jumps to where the finger lands (dynamic), or jumps there only in a corner of the screen.
class UIJoystick : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<UIJoystick>& type);

    void AddDragBeginListener(std::function<void(float, float)> handler) { OnDragBegin.Add(std::move(handler)); }
    void AddDragUpdateListener(std::function<void(float, float)> handler) { OnDragUpdate.Add(std::move(handler)); }
    void AddDragEndListener(std::function<void(float, float)> handler) { OnDragEnd.Add(std::move(handler)); }
    void AddIsTouchedListener(std::function<void(bool, int)> handler) { OnIsTouched.Add(std::move(handler)); }
    void SetDynamicRange(float range) { dynamicRange = range; }

    Engine::Event<float, float> OnDragBegin;
    Engine::Event<float, float> OnDragUpdate;
    Engine::Event<float, float> OnDragEnd;
    Engine::Event<bool, int> OnIsTouched;  ///< Touched or not, and the finger; -1 on release.

    float radius = 80.0f;  ///< The thumb's farthest distance from the centre, in its parent's units.
    Engine::Ref<Engine::GameObject> visibleRoot;
    Engine::Ref<Engine::RectTransform> thumb;
    Engine::Ref<Engine::RectTransform> bg;
    JoystickMode mode = JoystickMode::Fixed;
    float eventInterval = 0.1f;  ///< Seconds of real time between drag reports.
    bool rotateBG = false;
    bool isAutoFade = false;
    float dynamicRange = 380.0f;                ///< The corner region's far edge, in screen pixels.
    Engine::Vector2 cornerOffsize{0.0f, 0.0f};  ///< The corner region's near edge.

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    void TouchStart(const Engine::Gestures::Finger& finger);
    void Drag(const Engine::Gestures::Finger& finger);
    void TouchEnd(const Engine::Gestures::Finger& finger, bool report);
    void Cancel();
    std::optional<Engine::Vector2> LocalPoint(const Engine::RectTransform& space, Engine::Vector2 screen) const;
    void ShowStick(bool shown);

    Engine::Ref<Engine::Canvas> canvas;
    Engine::Ref<Engine::RectTransform> thrumParent;
    bool isTouched = false;
    float lastEventTime = 0.0f;
    Engine::Vector2 offset{0.0f, 0.0f};
    Engine::Vector2 localPos{0.0f, 0.0f};
    int fingerIndex = -1;
    Engine::Ref<Engine::RectTransform> visibleRootRect;
    std::vector<Engine::Subscription> subscriptions;
};

}  // namespace Game
