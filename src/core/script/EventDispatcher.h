#pragma once

#include <vector>

#include "engine/base/Math.h"
#include "engine/object/Marshal.h"
#include "engine/scene/Component.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Corvane {

/// Collects the enable, disable and destroy notices of effect attach points and raw-image holders during a frame,
/// and hands each kind to its script function once a frame, as one list. Hits of projectiles and UI click effects go
/// to the scripts at once. One lives in the boot scene.
class EventDispatcher final : public Engine::Component {
public:
    using Components = std::vector<Engine::Ref<Engine::Component>>;
    using Ids = std::vector<int32_t>;

    static constexpr size_t kInitialCapacity = 256;

    /// The live dispatcher, or empty.
    static Engine::Ref<EventDispatcher> Instance();

    EventDispatcher();

    void OnGameObjAttachEnable(const Engine::Ref<Engine::Component>& gameObjAttach);
    void OnGameObjAttachDisable(const Engine::Ref<Engine::Component>& gameObjAttach);
    void OnGameObjAttachDestroyed(const Engine::Component& gameObjAttach);
    void OnLoadRawImageEnable(const Engine::Ref<Engine::Component>& loadRawImage);
    void OnLoadRawImageDisable(const Engine::Ref<Engine::Component>& loadRawImage);
    void OnLoadRawImageDestroy(const Engine::Component& loadRawImage);

    void OnProjectileSingleEffect(const Engine::Ref<Engine::Component>& hitEffect, const Engine::Vector3& position,
                                  const Engine::Quaternion& rotation, bool hit_effect_with_rotation,
                                  const Engine::Vector3& source_scale, int layer);
    void OnUIMouseClickEffect(const Engine::Ref<Engine::GameObject>& effectInstance,
                              const std::vector<Engine::Ref<Engine::Object>>& effects,
                              const Engine::Ref<Engine::Component>& canvas,
                              const Engine::Ref<Engine::Transform>& mouse_click_transform);

    Engine::ScriptFunction EnableGameObjAttachFunc;
    Engine::ScriptFunction DisableGameObjAttachFunc;
    Engine::ScriptFunction DestroyGameObjAttachFunc;
    Engine::ScriptFunction EnableLoadRawImageFunc;
    Engine::ScriptFunction DisableLoadRawImageFunc;
    Engine::ScriptFunction DestroyLoadRawImageFunc;
    Engine::ScriptFunction ProjectileSingleEffectFunc;
    Engine::ScriptFunction UIMouseClickEffectFunc;

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    /// Hands the list as it stands to the function, and then drops what was handed. Notices that the call adds stay
    /// for the next frame; a script error leaves the whole list, and ends this frame's delivery.
    template <class List>
    static void Deliver(List& list, const Engine::ScriptFunction& function);

    Components enabledGameObjAttach;
    Components disabledGameObjAttach;
    Ids destroyedGameObjAttach;
    Components enabledLoadRawImage;
    Components disabledLoadRawImage;
    Ids destroyedLoadRawImage;
};

}  // namespace Corvane
