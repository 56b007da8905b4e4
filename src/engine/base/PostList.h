#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "engine/base/FunctionRef.h"

namespace Engine {

/// Hands tasks from any thread to the thread that drains the list.
class PostList {
public:
    using Task = std::function<void()>;

    /// Any thread may post. An empty task is dropped.
    void Post(Task task);

    /// Runs the tasks posted so far, in order; an exception is logged and ends that task only.
    void Drain();

    /// Hands the tasks posted so far to `run`, which must not throw. Tasks posted meanwhile wait for the next drain.
    void Drain(FunctionRef<void(Task&)> run);

    /// Drops the waiting tasks, and the rest of a running drain. For the draining thread only.
    void Clear();

private:
    std::mutex mutex;
    std::vector<Task> posted;
    std::vector<Task> running;
    bool draining = false;
    bool cleared = false;
};

/// The service through which engine threads reach the main thread. It is drained at the start of every frame.
class MainThread final : public PostList {};

}  // namespace Engine
