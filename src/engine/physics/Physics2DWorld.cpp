/*
 * Turns a list of registered 2D colliders into enter notices, run by a subscription to the physics
 * phase. FindPairs refreshes the entries, sweeps them and leaves a sorted list of id pairs;
 * UpdateTriggers compares that list with the one before, and Tell looks the ids up again and
 * notifies both sides. Pairs are kept as ids and not pointers, so a listener may change the
 * entries between two notices.
 */
#include "engine/physics/Physics2DWorld.h"

#include <algorithm>

#include "engine/object/ObjectStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"

namespace Engine {

Physics2DWorld::Physics2DWorld() {
    stepping = Runtime::On(FramePhase::Physics).Add([this] { UpdateTriggers(); });
}

// Adding a collider twice leaves one entry. The shape and both flags are placeholders until the
// next FindPairs fills them.
void Physics2DWorld::Add(Collider2D& collider) {
    const Ref<Collider2D> added(&collider);
    const bool known = std::ranges::any_of(entries, [&](const Entry& entry) { return entry.collider == added; });
    if (!known) {
        entries.push_back({added, {}, false, false});
    }
}

// Entries whose collider has since been destroyed go in the same pass.
void Physics2DWorld::Remove(Collider2D& collider) {
    const Ref<Collider2D> removed(&collider);
    std::erase_if(entries, [&](const Entry& entry) { return !entry.collider || entry.collider == removed; });
}

void Physics2DWorld::UpdateTriggers() {
    FindPairs();
    // A pair that was together last time stays quiet; listeners may add, move or remove colliders meanwhile.
    std::swap(pairs, lastPairs);
    // After the swap lastPairs holds the new pairs and pairs the old ones. A pair that parts for
    // one update is missing from the old list, so it is told again when it comes back.
    for (const Pair& pair : lastPairs) {
        if (std::ranges::find(pairs, pair) == pairs.end()) {
            Tell(pair);
        }
    }
}

void Physics2DWorld::FindPairs() {
    pairs.clear();
    std::erase_if(entries, [](const Entry& entry) { return !entry.collider; });
    order.clear();
    for (size_t i = 0; i < entries.size(); ++i) {
        Entry& entry = entries[i];
        // The shape is read only for an active collider, and an entry that fails either test stays
        // out of the sweep but remains registered.
        entry.valid = entry.collider->IsActiveAndEnabled() && entry.collider->GetWorldShape(entry.shape);
        if (entry.valid) {
            entry.hasBody = static_cast<bool>(entry.collider->AttachedRigidbody());
            order.push_back(i);
        }
    }
    std::ranges::sort(order, [&](size_t a, size_t b) { return entries[a].shape.min.x < entries[b].shape.min.x; });
    for (size_t at = 0; at < order.size(); ++at) {
        const Entry& a = entries[order[at]];
        for (size_t next = at + 1; next < order.size(); ++next) {
            const Entry& b = entries[order[next]];
            // The order is by left edge, so nothing later can reach a either: if a ends at x = 2
            // and b starts at 3, the rest start at 3 or beyond.
            if (b.shape.min.x > a.shape.max.x) {
                break;
            }
            const bool triggered = a.collider->isTrigger || b.collider->isTrigger;
            if (!triggered || !(a.hasBody || b.hasBody) || !ShapesMeet(a.shape, b.shape)) {
                continue;
            }
            // The trigger first; of two triggers, the one made first.
            const bool aLeads = a.collider->isTrigger &&
                                (!b.collider->isTrigger || a.collider->InstanceId() < b.collider->InstanceId());
            // The sweep may meet the same two in either order from one step to the next. Triggers
            // 7 and 4 give {4, 7} both ways; otherwise a lasting pair would look new.
            const Entry& trigger = aLeads ? a : b;
            const Entry& other = aLeads ? b : a;
            pairs.push_back({trigger.collider->InstanceId(), other.collider->InstanceId()});
        }
    }
    // Insertion order of the colliders would depend on the sweep: tell in a fixed order instead.
    std::ranges::sort(pairs, [](const Pair& a, const Pair& b) {
        return a.trigger != b.trigger ? a.trigger < b.trigger : a.other < b.other;
    });
}

void Physics2DWorld::Tell(const Pair& pair) {
    // Gives null for a collider that an earlier listener removed, and the pair then goes untold.
    const auto find = [&](int32_t id) -> Ref<Collider2D> {
        for (const Entry& entry : entries) {
            if (entry.collider && entry.collider->InstanceId() == id) {
                return entry.collider;
            }
        }
        return nullptr;
    };
    const Ref<Collider2D> trigger = find(pair.trigger);
    const Ref<Collider2D> other = find(pair.other);
    // The trigger's side, then the other side; a listener may destroy either meanwhile.
    for (int side = 0; side < 2; ++side) {
        const Ref<Collider2D>& self = side == 0 ? trigger : other;
        const Ref<Collider2D>& seen = side == 0 ? other : trigger;
        if (!self || !seen) {
            return;
        }
        // The objects are taken before the first notice, since a listener may destroy self.
        const Ref<GameObject> object(&self->GetGameObject());
        const Ref<Rigidbody2D> body = self->AttachedRigidbody();
        const Ref<GameObject> bodyObject = body ? Ref<GameObject>(&body->GetGameObject()) : nullptr;
        object->Notify<TriggerListener2D>([&](TriggerListener2D& listener) {
            if (seen) {
                listener.OnTriggerEnter2D(*seen);
            }
        });
        if (bodyObject && bodyObject != object && seen) {
            bodyObject->Notify<TriggerListener2D>([&](TriggerListener2D& listener) {
                if (seen) {
                    listener.OnTriggerEnter2D(*seen);
                }
            });
        }
    }
}

}  // namespace Engine
