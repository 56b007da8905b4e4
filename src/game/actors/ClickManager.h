#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Geometry.h"
#include "engine/object/Marshal.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"

namespace Engine {
class Camera;
class RectTransform;
}  // namespace Engine

namespace Game {

class Clickable;

/// A selectable object in the world: an actor, an NPC, a gatherable thing. Its colliders are those of the
/// Clickables that name it as their owner.
class ClickableObject final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<ClickableObject>& type);

    void SetClickListener(std::function<void()> listener) { clickListener = std::move(listener); }

    /// Switches the colliders of every registered Clickable; later ones start the same way.
    void SetClickable(bool enabled);
    bool IsClickable() const { return clickable; }

    void TriggerClick();

    void AddClickable(Clickable& member);
    void RemoveClickable(Clickable& member);

private:
    std::vector<Engine::Ref<Clickable>> clickables;
    bool clickable = true;
    std::function<void()> clickListener;
};

/// Marks the colliders of its object as belonging to a ClickableObject.
class Clickable final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<Clickable>& type);

    const Engine::Ref<ClickableObject>& Owner() const { return owner; }
    void SetClickable(bool enabled);

    Engine::Ref<ClickableObject> owner;

private:
    friend class ClickableObject;

    void OnCreate() override;
    void OnDestroy() override;

    std::vector<Engine::Ref<Engine::Collider>> colliders;
    bool registered = false;
};

/// Turns taps on the 3D view into picks: the nearest clickable object under the tap is clicked; failing that, the
/// ground or water point under it goes to the ground listeners. Sits on the main camera; the newest one is the
/// Instance.
class ClickManager final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<ClickManager>& type);

    static Engine::Ref<ClickManager> Instance();

    /// Gives the listener back.
    Engine::ScriptFunction ListenClickGround(Engine::ScriptFunction listener);
    void UnlistenClickGround(const Engine::ScriptFunction& listener);

    /// Taps inside the element's rectangle, in tap coordinates, are ignored.
    void SetResearveArea(Engine::RectTransform* element);

    /// What a tap at this screen point does.
    void OnTap(Engine::Vector2 position);

    Engine::Event<Engine::RaycastHit> clickGroundEvent;

private:
    void OnCreate() override;
    void OnDestroy() override;

    bool PickClickable(const Engine::Ray& ray);

    Engine::Rect reserve_rect;
    Engine::Ref<Engine::Camera> lookCamera;
    Engine::Subscription taps;
};

}  // namespace Game
