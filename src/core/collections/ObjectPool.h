#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Log.h"

namespace Game {

/// A free stack of reusable objects for the game's per-frame scratch work, handed out as shared pointers, with an
/// optional action run on every object given back. Main thread only.
///
/// Every object the pool makes carries a free mark in its control block, so giving back an object that is already
/// free is caught wherever it sits in the stack, not only on top; such an object would otherwise be handed to two
/// users. An object made elsewhere carries no mark and is only checked against the top.
template <class T>
class ObjectPool {
public:
    using Action = std::function<void(T&)>;

    explicit ObjectPool(Action actionOnRelease = {}) : actionOnRelease(std::move(actionOnRelease)) {}

    /// The object given back last, or a new one when none is free.
    std::shared_ptr<T> Get() {
        ++newCount;
        if (stack.empty()) {
            return std::shared_ptr<T>(new T(), Mark{});
        }
        std::shared_ptr<T> element = std::move(stack.back());
        stack.pop_back();
        if (Mark* mark = std::get_deleter<Mark>(element)) {
            mark->free = false;
        }
        return element;
    }

    /// Takes an object back: runs the release action and pushes it. An object that is free already is an error and
    /// stays in the stack once. An empty pointer is ignored.
    void Release(std::shared_ptr<T> element) {
        if (!element) {
            return;
        }
        Mark* mark = std::get_deleter<Mark>(element);
        if (mark ? mark->free : !stack.empty() && stack.back() == element) {
            Engine::Log::Error("Internal error. Trying to destroy object that is already released to pool.");
            return;
        }
        if (actionOnRelease) {
            actionOnRelease(*element);
        }
        if (mark) {
            mark->free = true;
        }
        stack.push_back(std::move(element));
        --newCount;
    }

    /// Objects handed out and not yet given back.
    int NewCount() const { return newCount; }
    int FreeCount() const { return static_cast<int>(stack.size()); }

private:
    /// The deleter of the objects the pool makes; it lives in their control block and holds their free mark.
    struct Mark {
        bool free = false;
        void operator()(T* element) const { delete element; }
    };

    std::vector<std::shared_ptr<T>> stack;
    Action actionOnRelease;
    int newCount = 0;
};

}  // namespace Game
