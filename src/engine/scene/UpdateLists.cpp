/*
 * Starts components and calls their per-phase callbacks in order. Add queues a component that
 * still owes an OnStart, or else appends it to the lists of the phases it overrides; Run first
 * starts the queued ones, then tidies the phase's list if it was changed, then walks it. A
 * component stores its slot in each such list, so Remove can blank the entry without a search, and
 * Tidy must renumber the slots after moving entries.
 */
#include "engine/scene/UpdateLists.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace Engine {
namespace {

bool RunsBefore(const Component* a, const Component* b) {
    return std::pair(a->Type().priority, a->InstanceId()) < std::pair(b->Type().priority, b->InstanceId());
}

bool Overrides(const Component& component, size_t phase) {
    return (component.Type().traits.phases >> phase & 1) != 0;
}

}  // namespace

void UpdateLists::Add(Component& component) {
    if (!component.started && Overrides(component, Component::kStartBit)) {
        newcomers.emplace_back(component);
        return;
    }
    component.started = true;
    for (size_t phase = 0; phase < kUpdatePhaseCount; ++phase) {
        if (Overrides(component, phase)) {
            component.updateSlots[phase] = static_cast<uint32_t>(lists[phase].entries.size());
            lists[phase].entries.push_back(&component);
            lists[phase].untidy = true;
        }
    }
}

void UpdateLists::Remove(Component& component) {
    for (size_t phase = 0; component.started && phase < kUpdatePhaseCount; ++phase) {
        if (Overrides(component, phase)) {
            // Blanked and not erased, so that a walk in progress and the slots of the others stay
            // valid.
            lists[phase].entries[component.updateSlots[phase]] = nullptr;
            lists[phase].untidy = true;
        }
    }
}

void UpdateLists::StartNewcomers() {
    // What an OnStart enables starts in the same pass; the bound keeps an endless chain from hanging the frame.
    constexpr int kMaxRounds = 64;
    for (int round = 0; round < kMaxRounds && !newcomers.empty(); ++round) {
        // An OnStart that leads to Add pushes to newcomers; the swap keeps that from growing the
        // list being walked.
        starting.swap(newcomers);
        std::erase_if(starting, [](const Ref<Component>& component) { return !component; });
        std::sort(starting.begin(), starting.end(),
                  [](const auto& a, const auto& b) { return RunsBefore(a.Get(), b.Get()); });
        for (const Ref<Component>& entry : starting) {
            if (Component* component = entry.Get(); component && component->running && !component->started) {
                // Set before Add, which would otherwise queue the component again.
                component->started = true;
                Add(*component);
                Guarded([component] { component->OnStart(); });
            }
        }
        starting.clear();
    }
}

void UpdateLists::Tidy(size_t phase) {
    std::vector<Component*>& entries = lists[phase].entries;
    // Nulls go first, since RunsBefore reads through both pointers.
    std::erase(entries, nullptr);

    // Only the newcomers at the end are out of order: a few are each moved into place, many are sorted.
    constexpr ptrdiff_t kFew = 16;
    auto unsorted = std::is_sorted_until(entries.begin(), entries.end(), RunsBefore);
    if (entries.end() - unsorted > kFew) {
        std::sort(entries.begin(), entries.end(), RunsBefore);
    } else {
        for (; unsorted != entries.end(); ++unsorted) {
            // Moves one entry to its place in the sorted part before it: with priorities 10 20 30
            // 25, the 25 goes between 20 and 30.
            std::rotate(std::upper_bound(entries.begin(), unsorted, *unsorted, RunsBefore), unsorted, unsorted + 1);
        }
    }

    for (size_t slot = 0; slot < entries.size(); ++slot) {
        entries[slot]->updateSlots[phase] = static_cast<uint32_t>(slot);
    }
    lists[phase].untidy = false;
}

template <void (Component::*kCallback)()>
void UpdateLists::Walk(const List& list) {
    // Components lie wherever they were made; asking for one a few places ahead hides most of the wait for memory.
    constexpr size_t kAhead = 8;
    // The count is taken once, so entries appended by a callback wait for the next walk. Indexing
    // stays valid if such an append reallocates the vector.
    for (size_t slot = 0, count = list.entries.size(); slot < count; ++slot) {
        if (slot + kAhead < count) {
            __builtin_prefetch(list.entries[slot + kAhead]);
        }
        if (Component* component = list.entries[slot]) {
            Guarded([component] { (component->*kCallback)(); });
        }
    }
}

void UpdateLists::Run(UpdatePhase phase) {
    StartNewcomers();
    const auto index = static_cast<size_t>(phase);
    // Checked after StartNewcomers, which may have appended to this list.
    if (lists[index].untidy) {
        Tidy(index);
    }
    switch (phase) {
        case UpdatePhase::FixedUpdate:
            return Walk<&Component::OnFixedUpdate>(lists[index]);
        case UpdatePhase::Update:
            return Walk<&Component::OnUpdate>(lists[index]);
        case UpdatePhase::LateUpdate:
            return Walk<&Component::OnLateUpdate>(lists[index]);
    }
}

}  // namespace Engine
