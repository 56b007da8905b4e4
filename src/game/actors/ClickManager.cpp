/*
 * Sends the ray of a screen tap either to a clickable's listener or to the ground listeners, not
 * to both. Each Clickable gathers the colliders of its object on creation and registers with its
 * owner, which can then switch them together; a hit collider leads back through its Clickable to
 * that owner. A tap is cast first against the clickable layer and only without a pick there
 * against the walkable and water layers. The live manager and the hit buffers sit in one shared
 * ClickState, so the newest manager serves everyone who asks for the Instance.
 */
#include "game/actors/ClickManager.h"

#include <algorithm>

#include "core/layers/GameLayers.h"
#include "engine/base/Service.h"
#include "engine/device/Gestures.h"
#include "engine/graphics/Camera.h"
#include "engine/object/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/actors/LayerMasks.h"

namespace Game {
namespace {

// The capacity of each buffer: one cast hands back at most twenty hits.
constexpr size_t kMaxHits = 20;

/// The live manager and the hit buffers that every tap reuses.
struct ClickState {
    Engine::Ref<ClickManager> instance;
    std::array<Engine::RaycastHit, kMaxHits> clickableHits;
    std::array<Engine::RaycastHit, kMaxHits> sceneHits;
};

}  // namespace

void ClickableObject::Describe(Engine::TypeBuilder<ClickableObject>& type) {
    type.Named("ClickableObject").Base<Engine::Component>();
    type.Method<&ClickableObject::SetClickListener>("SetClickListener");
    type.Method<&ClickableObject::SetClickable>("SetClickable");
}

void ClickableObject::SetClickable(bool enabled) {
    clickable = enabled;
    for (const Engine::Ref<Clickable>& member : clickables) {
        if (member) {
            member->SetClickable(enabled);
        }
    }
}

void ClickableObject::TriggerClick() {
    if (clickListener) {
        clickListener();
    }
}

void ClickableObject::AddClickable(Clickable& member) {
    // The newcomer takes over the current state first, so after SetClickable(false) it does not
    // join with its colliders on.
    member.SetClickable(clickable);
    clickables.emplace_back(member);
    member.registered = true;
}

void ClickableObject::RemoveClickable(Clickable& member) {
    std::erase(clickables, Engine::Ref<Clickable>(member));
    member.registered = false;
}

void Clickable::Describe(Engine::TypeBuilder<Clickable>& type) {
    type.Named("Clickable").Base<Engine::Component>();
    type.Stored<&Clickable::owner>("owner");
}

void Clickable::OnCreate() {
    // The colliders have to be gathered before AddClickable, which at once calls SetClickable on
    // this member and walks this list.
    colliders = GetGameObject().GetComponents<Engine::Collider>();
    if (owner) {
        owner->AddClickable(*this);
    }
}

void Clickable::OnDestroy() {
    // An owner assigned after OnCreate has not listed this member, so there is nothing to take off
    // its list.
    if (owner && registered) {
        owner->RemoveClickable(*this);
    }
}

void Clickable::SetClickable(bool enabled) {
    for (const Engine::Ref<Engine::Collider>& collider : colliders) {
        if (collider) {
            collider->SetEnabled(enabled);
        }
    }
}

void ClickManager::Describe(Engine::TypeBuilder<ClickManager>& type) {
    type.Named("ClickManager").Base<Engine::Component>();
    type.StaticProperty("Instance", [] { return Instance(); });
    type.Method<&ClickManager::ListenClickGround>("ListenClickGround");
    type.Method<&ClickManager::UnlistenClickGround>("UnlistenClickGround");
    type.Method<&ClickManager::SetResearveArea>("SetResearveArea");
}

Engine::Ref<ClickManager> ClickManager::Instance() {
    return Engine::Service<ClickState>().instance;
}

void ClickManager::OnCreate() {
    Engine::Service<ClickState>().instance = *this;
    lookCamera = GetGameObject().GetComponent<Engine::Camera>();
    // The callback holds a Ref and tests it, because a tap may still arrive when the manager is
    // gone.
    taps = Engine::Gestures::Tap().Add([self = Engine::Ref<ClickManager>(*this)](Engine::Vector2 position) {
        if (self) {
            self->OnTap(position);
        }
    });
}

void ClickManager::OnDestroy() {
    // A manager that goes clears the Instance only when it is still the one.
    ClickState& state = Engine::Service<ClickState>();
    if (state.instance.Get() == this) {
        state.instance = nullptr;
    }
    taps = {};
}

Engine::ScriptFunction ClickManager::ListenClickGround(Engine::ScriptFunction listener) {
    if (listener) {
        // The listener's address is the key, so UnlistenClickGround has to get a function with the
        // same address.
        clickGroundEvent.Add([listener](Engine::RaycastHit hit) { listener.Call(hit); }, listener.Address());
    }
    return listener;
}

void ClickManager::UnlistenClickGround(const Engine::ScriptFunction& listener) {
    if (listener) {
        clickGroundEvent.RemoveByKey(listener.Address());
    }
}

void ClickManager::SetResearveArea(Engine::RectTransform* element) {
    if (element) {
        // The rectangle is copied now: moving the element later does not move the ignored area
        // until this is called again. A null element keeps the previous area.
        reserve_rect = Engine::Rect::FromMinMax(element->OffsetMin(), element->OffsetMax());
    }
}

void ClickManager::OnTap(Engine::Vector2 position) {
    if (!lookCamera || reserve_rect.Contains(position)) {
        return;
    }
    const Engine::Ray ray = lookCamera->ScreenPointToRay({position.x, position.y, 0.0f});
    if (PickClickable(ray)) {
        return;
    }
    auto& hits = Engine::Service<ClickState>().sceneHits;
    const int count =
        Engine::Physics::RaycastNonAlloc(ray.origin, ray.direction, hits, Engine::kInfinity,
                                         LayerBit(GameLayers::Walkable()) | LayerBit(GameLayers::Water()));
    if (count == 0 || clickGroundEvent.IsEmpty()) {
        return;
    }
    // Only the first count entries belong to this ray; those behind them may be left from earlier
    // taps.
    const auto nearest = std::min_element(hits.begin(), hits.begin() + count,
                                          [](const auto& a, const auto& b) { return a.distance < b.distance; });
    clickGroundEvent.Raise(*nearest);
}

bool ClickManager::PickClickable(const Engine::Ray& ray) {
    auto& hits = Engine::Service<ClickState>().clickableHits;
    const int count = Engine::Physics::RaycastNonAlloc(ray.origin, ray.direction, hits, Engine::kInfinity,
                                                       LayerBit(GameLayers::Clickable()));
    Engine::Ref<ClickableObject> picked;
    float nearest = Engine::kInfinity;
    for (int i = 0; i < count; ++i) {
        const Engine::RaycastHit& hit = hits[static_cast<size_t>(i)];
        const Engine::Ref<Clickable> member =
            hit.collider ? hit.collider->GetGameObject().GetComponent<Clickable>() : nullptr;
        // Hits without a Clickable or an owner are passed over. With owned hits at 7, 4 and 9 the
        // one at 4 wins; at equal distance the earlier hit stays.
        if (member && member->Owner() && hit.distance < nearest) {
            nearest = hit.distance;
            picked = member->Owner();
        }
    }
    if (!picked) {
        return false;
    }
    // The tap counts as used even when the picked object has no listener, so the ground behind it
    // is not clicked.
    picked->TriggerClick();
    return true;
}

}  // namespace Game
