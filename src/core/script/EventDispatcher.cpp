/*
 * Queues notices as they arrive and empties the queues in OnUpdate, while the two effect notices
 * call their script functions straight away. The first instance to run OnCreate puts itself in a
 * service slot, which Instance reads and OnDestroy clears; a later one destroys its own game
 * object. Enabled and disabled components are queued as references, destroyed ones as instance
 * ids.
 */
#include "core/script/EventDispatcher.h"

#include "engine/base/Service.h"
#include "engine/object/ObjectStore.h"
#include "engine/scene/GameObject.h"

namespace Corvane {

using namespace Engine;

namespace {

struct LiveDispatcher {
    Ref<EventDispatcher> instance;
};

}  // namespace

Ref<EventDispatcher> EventDispatcher::Instance() {
    return Service<LiveDispatcher>().instance;
}

EventDispatcher::EventDispatcher() {
    for (Components* list :
         {&enabledGameObjAttach, &disabledGameObjAttach, &enabledLoadRawImage, &disabledLoadRawImage}) {
        list->reserve(kInitialCapacity);
    }
    // These two hold ids rather than references, so their type keeps them out of the loop above.
    destroyedGameObjAttach.reserve(kInitialCapacity);
    destroyedLoadRawImage.reserve(kInitialCapacity);
}

void EventDispatcher::OnCreate() {
    // The boot scene brings one at every restart; the first keeps its notices and serves on.
    if (Service<LiveDispatcher>().instance) {
        Engine::Destroy(Ref<Object>(&GetGameObject()));
        return;
    }
    Service<LiveDispatcher>().instance = this;
    GetGameObject().MakePersistent();
}

void EventDispatcher::OnDestroy() {
    // A duplicate turned away in OnCreate never took the slot, so its end must not clear the first
    // one's entry.
    if (Service<LiveDispatcher>().instance.Get() == this) {
        Service<LiveDispatcher>().instance = nullptr;
    }
}

void EventDispatcher::OnGameObjAttachEnable(const Ref<Component>& gameObjAttach) {
    enabledGameObjAttach.push_back(gameObjAttach);
}

void EventDispatcher::OnGameObjAttachDisable(const Ref<Component>& gameObjAttach) {
    disabledGameObjAttach.push_back(gameObjAttach);
}

void EventDispatcher::OnGameObjAttachDestroyed(const Component& gameObjAttach) {
    // The id is taken now because the component is going away and could not be asked at delivery.
    destroyedGameObjAttach.push_back(gameObjAttach.InstanceId());
}

void EventDispatcher::OnLoadRawImageEnable(const Ref<Component>& loadRawImage) {
    enabledLoadRawImage.push_back(loadRawImage);
}

void EventDispatcher::OnLoadRawImageDisable(const Ref<Component>& loadRawImage) {
    disabledLoadRawImage.push_back(loadRawImage);
}

void EventDispatcher::OnLoadRawImageDestroy(const Component& loadRawImage) {
    destroyedLoadRawImage.push_back(loadRawImage.InstanceId());
}

void EventDispatcher::OnProjectileSingleEffect(const Ref<Component>& hitEffect, const Vector3& position,
                                               const Quaternion& rotation, bool hit_effect_with_rotation,
                                               const Vector3& source_scale, int layer) {
    ProjectileSingleEffectFunc.Call(hitEffect, position, rotation, hit_effect_with_rotation, source_scale, layer);
}

void EventDispatcher::OnUIMouseClickEffect(const Ref<GameObject>& effectInstance,
                                           const std::vector<Ref<Object>>& effects, const Ref<Component>& canvas,
                                           const Ref<Transform>& mouse_click_transform) {
    UIMouseClickEffectFunc.Call(effectInstance, effects, canvas, mouse_click_transform);
}

template <class List>
void EventDispatcher::Deliver(List& list, const ScriptFunction& function) {
    // While no function is set the notices stay queued, so one set later receives them all in one
    // list.
    if (list.empty() || !function) {
        return;
    }
    const List delivered = list;
    function.Call(delivered);
    // Handlers may only append during the call. With 3 notices delivered and 2 added meanwhile,
    // the first 3 are erased and the 2 new ones move to the front.
    list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(delivered.size()));
}

void EventDispatcher::OnUpdate() {
    // Delivery goes by kind and not by time of arrival: for each family disables come first, then
    // enables, then destroys.
    Deliver(disabledGameObjAttach, DisableGameObjAttachFunc);
    Deliver(enabledGameObjAttach, EnableGameObjAttachFunc);
    Deliver(destroyedGameObjAttach, DestroyGameObjAttachFunc);
    Deliver(disabledLoadRawImage, DisableLoadRawImageFunc);
    Deliver(enabledLoadRawImage, EnableLoadRawImageFunc);
    Deliver(destroyedLoadRawImage, DestroyLoadRawImageFunc);
}

}  // namespace Corvane
