/*
 * Keeps handlers in order and lets them change the list while it is being walked. A removal only
 * stamps the node with a walk number; the node leaves the vector once no walk is running, so the
 * indexes of running walks stay valid. Each walk compares that stamp with its own number to decide
 * whether the handler still counts. Nodes point to the heap State rather than to the list object,
 * so moving a list leaves its handles usable.
 */
#include "engine/base/Event.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/ScopeGuard.h"

namespace Engine {

void HandlerList::State::Remove(Node& node) {
    if (node.removedAt != 0) {
        return;
    }
    // With walk 3 the latest begun, a removal stamps 4: a snapshot walk numbered 3 or lower still
    // calls the node, while walk 4, begun later, skips it.
    node.removedAt = walksBegun + 1;
    --liveCount;
    DropRemoved();
}

void HandlerList::State::DropRemoved() {
    if (walksRunning > 0 || nodes.size() == liveCount) {
        return;
    }
    // What a handler captured may use this list as it dies, so the list is whole before any of them goes.
    std::vector<std::shared_ptr<Node>> dropped;
    std::erase_if(nodes, [&](const std::shared_ptr<Node>& node) {
        if (node->removedAt != 0) {
            dropped.push_back(node);
        }
        return node->removedAt != 0;
    });
}

HandlerList& HandlerList::operator=(HandlerList&& other) noexcept {
    if (this != &other) {
        // The old handlers must be marked here, since a running walk may still hold their State.
        Clear();
        state = std::move(other.state);
    }
    return *this;
}

HandlerList::~HandlerList() {
    Clear();
}

EventHandle HandlerList::Append(std::unique_ptr<Node> node, const void* key) {
    if (!state) {
        state = std::make_shared<State>();
    }
    node->owner = state.get();
    node->key = key;
    EventHandle handle;
    handle.node = state->nodes.emplace_back(std::move(node));
    ++state->liveCount;
    return handle;
}

void HandlerList::Remove(const EventHandle& handle) {
    if (const auto node = handle.node.lock(); node && node->owner == state.get()) {
        state->Remove(*node);
    }
}

bool HandlerList::RemoveByKey(const void* key) {
    for (size_t i = state ? state->nodes.size() : 0; i-- > 0;) {
        if (Node& node = *state->nodes[i]; node.key == key && node.removedAt == 0) {
            state->Remove(node);
            return true;
        }
    }
    return false;
}

bool HandlerList::ContainsKey(const void* key) const {
    return state && std::any_of(state->nodes.begin(), state->nodes.end(),
                                [key](const auto& node) { return node->key == key && node->removedAt == 0; });
}

void HandlerList::Clear() {
    if (IsEmpty()) {
        return;
    }
    for (const auto& node : state->nodes) {
        if (node->removedAt == 0) {
            node->removedAt = state->walksBegun + 1;
        }
    }
    state->liveCount = 0;
    state->DropRemoved();
}

void HandlerList::Visit(Walk walk, FunctionRef<void(Node&)> visit) const {
    if (IsEmpty()) {
        return;
    }
    // This copy keeps the State alive if a handler destroys the list. Declared before the guard,
    // it also outlives the guard's cleanup.
    const std::shared_ptr<State> list = state;
    const uint64_t thisWalk = ++list->walksBegun;
    ++list->walksRunning;
    const ScopeGuard finish([&] {
        --list->walksRunning;
        list->DropRemoved();
    });

    const bool live = walk == Walk::Live;
    const size_t countAtStart = list->nodes.size();
    for (size_t i = 0; i < (live ? list->nodes.size() : countAtStart); ++i) {
        Node& node = *list->nodes[i];
        if (node.removedAt == 0 || (!live && node.removedAt > thisWalk)) {
            visit(node);
        }
    }
}

void HandlerList::VisitGuarded(Walk walk, FunctionRef<void(Node&)> visit) const {
    Visit(walk, [visit](Node& node) { Guarded([&] { visit(node); }); });
}

EventHandle::operator bool() const {
    const auto held = node.lock();
    return held && held->removedAt == 0;
}

void EventHandle::Remove() const {
    // An unmarked node proves that its State still exists, because the list's destructor marks the
    // nodes before letting go, so the raw owner pointer can be followed.
    if (const auto held = node.lock(); held && held->removedAt == 0) {
        held->owner->Remove(*held);
    }
}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // The old handler goes last, when both objects already hold their new handles.
        std::exchange(handle, std::exchange(other.handle, {})).Remove();
    }
    return *this;
}

}  // namespace Engine
