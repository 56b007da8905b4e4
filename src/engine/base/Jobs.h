#pragma once

#include <atomic>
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
///
/// A job is handed out in shares of whole batches that the threads take without a lock; the lock is taken only to
/// find a job, to join or leave it, and to park. A new job wakes one parked worker, and each worker that finds more
/// batches left than threads on the job wakes one more, so the thread that schedules pays for one wake at most. A
/// worker that runs out of work looks for more for a moment before it parks.
///
/// Handing a job over is not free: the first worker starts tens of microseconds after the wake, and the scheduling
/// thread pays for the cache lines that the workers took when it next writes the job's data. A job one of whose last
/// two runs did less work than `inlineWorkBelow` therefore runs inside the call that schedules it, until two runs in
/// a row take longer.
class Jobs {
public:
    /// Handles the items [begin, end): one or more whole batches, the last one maybe short. It runs on any thread, so
    /// it must not touch objects, refs or services.
    using Body = std::function<void(size_t begin, size_t end)>;

    ~Jobs();

    /// Runs `body` over `count` items in batches, helps with it, and returns when all are done.
    static void ParallelFor(size_t count, size_t batchSize, FunctionRef<void(size_t, size_t)> body);

    bool runInline = false;  ///< On, a job runs wholly inside the call that schedules it.
    /// Seconds of work, summed over the threads, below which a job's next run stays on the scheduling thread.
    double inlineWorkBelow = 50e-6;

private:
    friend class Job;

    void Submit(Job& job);
    /// Helps with what is left of the job and returns when all of it is done.
    void Finish(Job& job);
    void Work();
    /// Whether a job came within the spin; false when it is time to park.
    bool AwaitJob();
    /// Runs shares of the job until none is left. The caller has joined it.
    void Help(Job& job);
    /// Under the lock; the last one out tells the owner.
    void Leave(Job& job);
    bool TakeShare(Job& job, size_t& begin, size_t& end) const;

    std::mutex mutex;
    std::condition_variable workArrived;
    std::condition_variable jobEnded;
    std::vector<Job*> queue;         ///< The jobs with batches left to hand out.
    std::atomic<size_t> queued = 0;  ///< The size of `queue`, read by spinning workers without the lock.
    std::vector<std::thread> workers;
    size_t threadCount = 1;  ///< Workers and the scheduling thread; fixed once the workers start.
    size_t parked = 0;       ///< Workers waiting on `workArrived`.
    bool stopping = false;
};

/// A parallel-for that runs while the main thread goes on, or inside Schedule when its recent runs were short (see
/// `Jobs`). Its owner keeps it beside the data that it works on, and declares it after them, since the destructor
/// waits. It can be scheduled again and again without allocating.
class Job {
public:
    Job() = default;
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;
    ~Job();

    /// Completes the previous run first.
    void Schedule(size_t itemCount, size_t itemsPerBatch, Jobs::Body newBody);

    /// True when nothing is left to run, also before the first Schedule. Takes no lock.
    bool IsCompleted() const;

    /// Helps with what is left and returns when all is done. Throws what the body threw.
    void Complete();

private:
    friend class Jobs;

    Jobs* jobs = nullptr;  ///< Set from Schedule until Complete.
    Jobs::Body body;
    size_t count = 0;
    size_t batchSize = 1;
    std::atomic<size_t> handedOut = 0;   ///< Items given to threads so far.
    std::atomic<size_t> finished = 0;    ///< Items done; all done publishes what the body wrote.
    size_t helpers = 0;                  ///< Threads inside the job, under the lock; it lives until the last leaves.
    std::exception_ptr failure;          ///< The first failure, under the lock.
    std::atomic<int64_t> workNanos = 0;  ///< Time that the threads spent on this run.
    int64_t lastWorkNanos = -1;          ///< The same of the last complete run; -1 before one.
    int64_t previousWorkNanos = -1;      ///< And of the run before it.
};

}  // namespace Engine
