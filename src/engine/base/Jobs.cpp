#include "engine/base/Jobs.h"

#include <algorithm>
#include <chrono>

#include "engine/base/Log.h"
#include "engine/base/Service.h"

namespace Engine {

namespace {

/// How often a worker that ran out of work yields and looks again before it parks. Jobs often come in runs within a
/// frame, and a parked worker costs the scheduling thread a system call and the job a wake-up.
constexpr int kSpinRounds = 32;

}  // namespace

Jobs::~Jobs() {
    {
        const std::lock_guard lock(mutex);
        stopping = true;
    }
    workArrived.notify_all();
    for (std::thread& worker : workers) {
        worker.join();
    }
}

void Jobs::ParallelFor(size_t count, size_t batchSize, FunctionRef<void(size_t, size_t)> body) {
    if (count <= batchSize) {
        body(0, count);
        return;
    }
    Job job;
    job.Schedule(count, batchSize, body);
    job.Complete();
}

void Jobs::Submit(Job& job) {
    // The shorter of the last two runs: a thread that the system put aside in one run does not send the next away.
    const int64_t recent =
        job.previousWorkNanos >= 0 ? std::min(job.lastWorkNanos, job.previousWorkNanos) : job.lastWorkNanos;
    const bool small = recent >= 0 && static_cast<double>(recent) * 1e-9 < inlineWorkBelow;
    if (runInline || small) {
        Finish(job);
        return;
    }
    bool wake = false;
    {
        const std::lock_guard lock(mutex);
        if (workers.empty()) {
            threadCount = std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
            while (workers.size() + 1 < threadCount) {
                workers.emplace_back(&Jobs::Work, this);
            }
        }
        queue.push_back(&job);
        queued.store(queue.size(), std::memory_order_relaxed);
        wake = parked > 0;
    }
    if (wake) {
        workArrived.notify_one();
    }
}

void Jobs::Finish(Job& job) {
    std::unique_lock lock(mutex);
    ++job.helpers;
    lock.unlock();
    Help(job);
    lock.lock();
    Leave(job);
    jobEnded.wait(lock, [&] { return job.helpers == 0 && job.finished.load(std::memory_order_acquire) == job.count; });
}

void Jobs::Work() {
    std::unique_lock lock(mutex);
    while (true) {
        if (queue.empty()) {
            if (stopping) {
                return;
            }
            lock.unlock();
            const bool found = AwaitJob();
            lock.lock();
            if (!found && queue.empty() && !stopping) {
                ++parked;
                workArrived.wait(lock);
                --parked;
            }
            continue;
        }
        Job& job = *queue.front();
        ++job.helpers;
        const size_t left = job.count - job.handedOut.load(std::memory_order_relaxed);
        const bool bringAnother = parked > 0 && left > job.helpers * job.batchSize;
        lock.unlock();
        if (bringAnother) {
            workArrived.notify_one();
        }
        Help(job);
        lock.lock();
        Leave(job);
    }
}

bool Jobs::AwaitJob() {
    for (int round = 0; round < kSpinRounds; ++round) {
        if (queued.load(std::memory_order_relaxed) > 0) {
            return true;
        }
        std::this_thread::yield();
    }
    return false;
}

void Jobs::Help(Job& job) {
    using Clock = std::chrono::steady_clock;
    size_t begin = 0;
    size_t end = 0;
    if (!TakeShare(job, begin, end)) {
        return;
    }
    const Clock::time_point start = Clock::now();
    do {
        try {
            job.body(begin, end);
        } catch (...) {
            // Whatever was thrown: an exception that left this thread would end the process, and one that left the
            // owner's own help would leave the job with a helper that never goes.
            const std::lock_guard lock(mutex);
            if (!job.failure) {
                job.failure = std::current_exception();
            }
        }
        job.finished.fetch_add(end - begin, std::memory_order_acq_rel);
    } while (TakeShare(job, begin, end));
    // The owner reads the sum once all helpers have left.
    job.workNanos.fetch_add(std::chrono::nanoseconds(Clock::now() - start).count(), std::memory_order_relaxed);
}

void Jobs::Leave(Job& job) {
    if (job.handedOut.load(std::memory_order_relaxed) == job.count && std::erase(queue, &job) > 0) {
        queued.store(queue.size(), std::memory_order_relaxed);
    }
    if (--job.helpers == 0 && job.finished.load(std::memory_order_acquire) == job.count) {
        jobEnded.notify_all();
    }
}

bool Jobs::TakeShare(Job& job, size_t& begin, size_t& end) const {
    // Each share is a part of what is left, in whole batches, so that a job of many small batches costs a few dozen
    // trips through the counter rather than one a batch, while the last batches still spread over the threads and a
    // worker that the system puts aside holds up little.
    size_t start = job.handedOut.load(std::memory_order_relaxed);
    while (start < job.count) {
        const size_t remaining = job.count - start;
        const size_t batchesLeft = (remaining + job.batchSize - 1) / job.batchSize;
        const size_t share = std::max<size_t>(1, batchesLeft / (8 * threadCount));
        const size_t stop = start + std::min(share * job.batchSize, remaining);
        if (job.handedOut.compare_exchange_weak(start, stop, std::memory_order_relaxed)) {
            begin = start;
            end = stop;
            return true;
        }
    }
    return false;
}

Job::~Job() {
    // The workers drain the queue before they stop, so with them gone nothing is left to wait for.
    if (!jobs || jobs != ExistingService<Jobs>()) {
        return;
    }
    try {
        Guarded([this] { Complete(); });
    } catch (...) {
        // A body may throw what is not a std::exception, which Guarded lets through and a destructor must not.
        Log::Error("[Job] A job that was not completed threw something other than an exception");
    }
}

void Job::Schedule(size_t itemCount, size_t itemsPerBatch, Jobs::Body newBody) {
    Complete();
    if (itemCount == 0) {
        return;
    }
    body = std::move(newBody);
    count = itemCount;
    batchSize = std::max<size_t>(itemsPerBatch, 1);
    handedOut.store(0, std::memory_order_relaxed);
    finished.store(0, std::memory_order_relaxed);
    workNanos.store(0, std::memory_order_relaxed);
    jobs = &Service<Jobs>();
    jobs->Submit(*this);
}

bool Job::IsCompleted() const {
    return !jobs || finished.load(std::memory_order_acquire) == count;
}

void Job::Complete() {
    if (!jobs) {
        return;
    }
    std::exchange(jobs, nullptr)->Finish(*this);
    previousWorkNanos = lastWorkNanos;
    lastWorkNanos = workNanos.load(std::memory_order_relaxed);
    if (failure) {
        std::rethrow_exception(std::exchange(failure, nullptr));
    }
}

}  // namespace Engine
