#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Event.h"
#include "engine/physics/Collider2D.h"

namespace Engine {

/// The enabled 2D colliders, a service. After each physics step it finds which pairs overlap, a trigger and a
/// collider with at least one body between them, and tells the listeners of each pair that has newly come together.
/// The pairs come from a sweep over the shapes' boxes along x, so colliders far apart cost little.
class Physics2DWorld {
public:
    Physics2DWorld();

    void Add(Collider2D& collider);
    void Remove(Collider2D& collider);

    /// Looks at the pairs now; the physics step does this itself.
    void UpdateTriggers();

private:
    struct Entry {
        Ref<Collider2D> collider;
        Collider2D::WorldShape shape;
        bool hasBody = false;
        bool valid = false;
    };
    struct Pair {
        int32_t trigger;  ///< Instance ids: a pair outlives neither collider, and ids are never reused.
        int32_t other;
        bool operator==(const Pair&) const = default;
    };

    void FindPairs();
    void Tell(const Pair& pair);

    std::vector<Entry> entries;
    std::vector<size_t> order;  ///< Entries by the left edge of their boxes.
    std::vector<Pair> pairs;
    std::vector<Pair> lastPairs;
    Subscription stepping;
};

}  // namespace Engine
