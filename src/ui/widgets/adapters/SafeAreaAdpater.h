#pragma once

#include <functional>

#include "engine/base/Geometry.h"
#include "engine/scene/Component.h"

namespace Engine {
class GameObject;
class RectTransform;
}  // namespace Engine

namespace Game {

/// Shrinks a full-screen rectangle to the phone's safe area, the part that no notch or rounded corner covers. The
/// device is asked once a second for all adapters together; its report, in device pixels, is scaled into the
/// canvas's reference resolution and set as the rectangle's edge offsets. The scripts hear once it has applied.
class SafeAreaAdpater : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<SafeAreaAdpater>& type);

    /// The adapter on the object, added when missing.
    static Engine::Ref<SafeAreaAdpater> Bind(const Engine::Ref<Engine::GameObject>& object);
    /// Stores the action; called at once when a safe area has been applied already.
    static void SetSafeAreaChangeCallBack(std::function<void()> action);

    /// Sets the rectangle's offsets to the known safe area, when it has a size.
    void AdjustLayout();
    /// The next frame asks the device without waiting for the timer.
    void SetSafeAreaAfterDisable() { isQuickFlush = true; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void Query();
    bool DetectChange() const;

    Engine::RectTransform* rectTransform = nullptr;
    bool isQuickFlush = false;
};

}  // namespace Game
