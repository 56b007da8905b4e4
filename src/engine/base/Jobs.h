#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/FunctionRef.h"

namespace Engine {

class Job;

/// The worker threads, a service. They start with the first job.
class Jobs {
public:
    /// Handles the items [begin, end): one or more whole batches, the last one maybe short. It runs on any thread, so
    /// it must not touch objects, refs or services.
    using Body = std::function<void(size_t begin, size_t end)>;

    ~Jobs();

    /// Runs `body` over `count` items in batches, helps with it, and returns when all are done.
    static void ParallelFor(size_t count, size_t batchSize, FunctionRef<void(size_t, size_t)> body);

    bool runInline = false;  ///< On, a job runs wholly inside the call that schedules it.

private:
    friend class Job;

    void Submit(Job& job);
    void Finish(Job& job);
    void Work();
    void RunNextBatch(Job& job, std::unique_lock<std::mutex>& lock);

    std::mutex mutex;
    std::condition_variable workArrived;
    std::condition_variable batchEnded;
    std::vector<Job*> queue;  ///< The jobs with batches left to hand out.
    std::vector<std::thread> workers;
    bool stopping = false;
};

/// A parallel-for that runs while the main thread goes on. Its owner keeps it beside the data that it works on, and
/// declares it after them, since the destructor waits. It can be scheduled again and again without allocating.
class Job {
public:
    Job() = default;
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;
    ~Job();

    /// Completes the previous run first.
    void Schedule(size_t itemCount, size_t itemsPerBatch, Jobs::Body newBody);

    /// True when nothing is left to run, also before the first Schedule.
    bool IsCompleted() const;

    /// Helps with what is left and returns when all is done. Throws what the body threw.
    void Complete();

private:
    friend class Jobs;

    Jobs* jobs = nullptr;  ///< Set from Schedule until Complete.
    Jobs::Body body;
    size_t count = 0;
    size_t batchSize = 1;
    size_t handedOut = 0;
    size_t finished = 0;
    std::exception_ptr failure;
};

}  // namespace Engine
