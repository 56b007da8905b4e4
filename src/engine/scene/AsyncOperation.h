#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/Event.h"
#include "engine/scene/Routine.h"

namespace Engine {

/// Engine work that ends in a later frame. Poll it, await it, or give it a callback.
class AsyncOperation : public Waitable, public std::enable_shared_from_this<AsyncOperation> {
public:
    static void Describe(TypeBuilder<AsyncOperation>& type);

    bool IsDone() const { return done; }
    bool KeepWaiting() override { return !done; }

    /// From 0 to 1.
    virtual float Progress() const { return done ? 1.0f : 0.0f; }

    /// Empty unless the operation has failed.
    const std::string& ErrorText() const { return errorText; }

    /// Calls back once, when the operation ends; at once when it has ended.
    void OnCompleted(std::function<void(AsyncOperation&)> callback);

    /// For whoever does the work. Only the first call counts.
    void Complete(std::string error = {});

private:
    Event<AsyncOperation&> completed;
    std::string errorText;
    bool done = false;
};

}  // namespace Engine
