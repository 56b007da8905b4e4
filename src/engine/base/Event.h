#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/FunctionRef.h"

namespace Engine {

/// Which handlers a walk covers when handlers add or remove others.
enum class Walk {
    Snapshot,  ///< Exactly those that were registered when the walk began.
    Live,      ///< Those added meanwhile too, and none that was removed before its turn.
};

class EventHandle;

/// The part of Event that does not depend on the argument types.
class HandlerList {
public:
    HandlerList() = default;
    HandlerList(HandlerList&&) noexcept = default;
    HandlerList& operator=(HandlerList&&) noexcept;
    ~HandlerList();

    /// A stale handle, or one of another event, does nothing.
    void Remove(const EventHandle& handle);

    /// Removes the handler that was last added with this key; false when there is none.
    bool RemoveByKey(const void* key);

    bool ContainsKey(const void* key) const;
    void Clear();
    size_t Count() const { return state ? state->liveCount : 0; }
    bool IsEmpty() const { return Count() == 0; }

protected:
    struct State;

    struct Node {
        virtual ~Node() = default;

        State* owner = nullptr;
        const void* key = nullptr;
        uint64_t removedAt = 0;  ///< The number of walks begun when it was removed, plus one; 0 while registered.
    };

    struct State {
        void Remove(Node& node);
        void DropRemoved();

        std::vector<std::shared_ptr<Node>> nodes;
        size_t liveCount = 0;
        uint64_t walksBegun = 0;
        int walksRunning = 0;
    };

    EventHandle Append(std::unique_ptr<Node> node, const void* key);
    void Visit(Walk walk, FunctionRef<void(Node&)> visit) const;
    void VisitGuarded(Walk walk, FunctionRef<void(Node&)> visit) const;

private:
    friend class EventHandle;

    std::shared_ptr<State> state;  ///< Shared with running walks, so that a handler may destroy the event.
};

/// Names one handler of an event. Dropping the handle leaves the handler registered.
class EventHandle {
public:
    /// True while the handler is registered.
    explicit operator bool() const;

    /// Removes the handler; does nothing when it or its event is gone.
    void Remove() const;

private:
    friend class HandlerList;

    std::weak_ptr<HandlerList::Node> node;
};

/// A handle that removes its handler when it is destroyed or assigned to.
class Subscription {
public:
    Subscription() = default;
    Subscription(EventHandle handle) : handle(std::move(handle)) {}
    Subscription(Subscription&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Subscription& operator=(Subscription&& other) noexcept;
    ~Subscription() { handle.Remove(); }

    explicit operator bool() const { return static_cast<bool>(handle); }
    void Reset() { *this = {}; }

private:
    EventHandle handle;
};

/// A multicast list of handlers, called in the order added. Handlers may add, remove, clear or destroy the event
/// during a walk; the running one stays alive until the walk ends.
template <class... Args>
class Event : public HandlerList {
public:
    using Handler = std::function<void(Args...)>;

    /// `key` is any address by which RemoveByKey can find the handler. An empty handler is not added.
    EventHandle Add(Handler handler, const void* key = nullptr) {
        return handler ? Append(std::make_unique<HandlerNode>(std::move(handler)), key) : EventHandle();
    }

    /// Calls the handlers that are registered now. An exception ends the walk and reaches the caller.
    void Raise(Args... arguments) const {
        ForEach(Walk::Snapshot, [&](const Handler& handler) { handler(arguments...); });
    }

    /// Calls the handlers of the live list; an exception is logged and ends that handler only.
    void RaiseGuarded(Args... arguments) const {
        VisitGuarded(Walk::Live, [&](Node& node) { static_cast<HandlerNode&>(node).handler(arguments...); });
    }

    /// Hands each handler to `visit`, for callers with their own rule for order or failure.
    template <class Visitor>
    void ForEach(Walk walk, Visitor&& visit) const {
        Visit(walk, [&](Node& node) { visit(std::as_const(static_cast<HandlerNode&>(node).handler)); });
    }

private:
    struct HandlerNode final : Node {
        explicit HandlerNode(Handler handler) : handler(std::move(handler)) {}

        Handler handler;
    };
};

}  // namespace Engine
