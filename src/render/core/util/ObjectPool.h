#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Log.h"

namespace SrpEngine {

/// A stack of reusable objects, handed out as shared pointers, with an optional action run on every returned one.
/// Main thread only.
template <class T>
class ObjectPool {
public:
    using Action = std::function<void(T&)>;

    explicit ObjectPool(Action actionOnRelease = {}) : actionOnRelease(std::move(actionOnRelease)) {}

    /// The object returned last, or a new one.
    std::shared_ptr<T> Get() {
        ++newCount;
        if (stack.empty()) {
            return std::make_shared<T>();
        }
        std::shared_ptr<T> element = std::move(stack.back());
        stack.pop_back();
        return element;
    }

    /// Takes an object back. Giving back the one returned last a second time is an error, and it is not stored
    /// again: two users would share it.
    void Release(std::shared_ptr<T> element) {
        if (!element) {
            return;
        }
        if (!stack.empty() && stack.back() == element) {
            Engine::Log::Error("Internal error. Trying to destroy object that is already released to pool.");
            return;
        }
        if (actionOnRelease) {
            actionOnRelease(*element);
        }
        stack.push_back(std::move(element));
        --newCount;
    }

    /// Objects handed out and not yet given back.
    int NewCount() const { return newCount; }
    int FreeCount() const { return static_cast<int>(stack.size()); }

private:
    std::vector<std::shared_ptr<T>> stack;
    Action actionOnRelease;
    int newCount = 0;
};

}  // namespace SrpEngine
