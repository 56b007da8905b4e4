#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/object/ObjectStore.h"
#include "engine/scene/Routine.h"

namespace Engine {

class GameObject;
class Transform;

/// The callbacks that come every frame.
enum class UpdatePhase { FixedUpdate, Update, LateUpdate };
inline constexpr size_t kUpdatePhaseCount = 3;

/// A piece of behaviour or data on a GameObject. Every callback is guarded: an exception is logged and ends that
/// callback only.
class Component : public Object {
public:
    static void Describe(TypeBuilder<Component>& type);

    /// The scene object's name.
    const std::string& Name() const final;
    void SetName(std::string newName) final;

    /// Neither is available in constructors.
    GameObject& GetGameObject() const { return *gameObject; }
    Transform& GetTransform() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);

    /// True between OnEnable and OnDisable.
    bool IsActiveAndEnabled() const { return running; }

    /// Runs the routine's first step now. It lives until it ends, is stopped, the component is destroyed or its
    /// object is deactivated; disabling the component does not stop it. On an inactive object this logs an error.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    /// One bit for each UpdatePhase whose callback T overrides, and one for OnStart, so that the others cost nothing.
    template <class T>
    static constexpr uint32_t OverriddenPhases() {
        // A private override cannot be named from here, and any other has the type of a member of its own class.
        using Own = void (Component::*)();
        constexpr bool kFixed = requires {
            requires std::is_same_v<decltype(&T::OnFixedUpdate), Own>;
        };
        constexpr bool kUpdate = requires {
            requires std::is_same_v<decltype(&T::OnUpdate), Own>;
        };
        constexpr bool kLate = requires {
            requires std::is_same_v<decltype(&T::OnLateUpdate), Own>;
        };
        constexpr bool kStart = requires {
            requires std::is_same_v<decltype(&T::OnStart), Own>;
        };
        return (kFixed ? 0 : 1) | (kUpdate ? 0 : 2) | (kLate ? 0 : 4) | (kStart ? 0 : 1 << kStartBit);
    }

protected:
    /// Once, when the object is first active, even if the component is disabled. All fields and siblings exist.
    virtual void OnCreate() {}
    virtual void OnEnable() {}

    /// Once, before the first per-frame callback.
    virtual void OnStart() {}
    virtual void OnFixedUpdate() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnDisable() {}

    /// Only after OnCreate. The component and its siblings are still readable.
    virtual void OnDestroy() {}

    // Notices. They reach created components of active objects, enabled or not.
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnLowMemory() {}
    virtual void OnApplicationQuit() {}
    virtual void OnLayerChanged() {}

    /// This object or one of its ancestors has a new parent.
    virtual void OnParentChanged() {}

    /// A direct child came, went or changed its place among its siblings.
    virtual void OnChildrenChanged() {}

    /// Asks for OnTransformChanged, until the component is destroyed.
    void WatchTransform();

    /// The world matrix has gone stale. It comes again only after that matrix has been read, and in the middle of a
    /// change: take note, but neither read nor change any transform.
    virtual void OnTransformChanged() {}

private:
    friend class GameObject;
    friend class Runtime;
    friend class Transform;
    friend class UpdateLists;

    static constexpr size_t kStartBit = kUpdatePhaseCount;

    void TearDown() final;

    /// Runs whichever of OnCreate, OnEnable and OnDisable is owed.
    void SyncLifecycle();
    void RunDestroyCallback();

    GameObject* gameObject = nullptr;
    std::array<uint32_t, kUpdatePhaseCount> updateSlots{};
    bool enabled = true;
    bool created = false;
    bool running = false;
    bool started = false;
    bool destroyCallbackRun = false;
    bool hasRoutines = false;
    bool watchesTransform = false;
};

}  // namespace Engine
