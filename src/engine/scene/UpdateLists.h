#pragma once

#include <array>
#include <vector>

#include "engine/scene/Component.h"

namespace Engine {

/// The service that calls the per-frame callbacks: for each phase a flat list of the running components that
/// override it, by priority and then creation order.
class UpdateLists {
public:
    void Add(Component& component);
    void Remove(Component& component);

    /// Calls OnStart where it is owed.
    void StartNewcomers();

    /// A component enabled during the walk gets its first call in the next one.
    void Run(UpdatePhase phase);

private:
    struct List {
        std::vector<Component*> entries;  ///< Null where one was removed; newcomers are at the end.
        bool untidy = false;
    };

    void Tidy(size_t phase);

    template <void (Component::*kCallback)()>
    static void Walk(const List& list);

    std::array<List, kUpdatePhaseCount> lists;
    std::vector<Ref<Component>> newcomers;
    std::vector<Ref<Component>> starting;
};

}  // namespace Engine
