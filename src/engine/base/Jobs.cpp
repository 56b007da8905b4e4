#include "engine/base/Jobs.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Service.h"

namespace Engine {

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
    {
        const std::lock_guard lock(mutex);
        queue.push_back(&job);
    }
    if (runInline) {
        Finish(job);
        return;
    }
    const size_t wanted = std::clamp(std::thread::hardware_concurrency(), 2u, 8u) - 1;
    {
        // Under the lock: running workers read the count of workers when they take a share of a job.
        const std::lock_guard lock(mutex);
        while (workers.size() < wanted) {
            workers.emplace_back(&Jobs::Work, this);
        }
    }
    workArrived.notify_all();
}

void Jobs::Finish(Job& job) {
    std::unique_lock lock(mutex);
    while (job.handedOut < job.count) {
        RunNextBatch(job, lock);
    }
    batchEnded.wait(lock, [&] { return job.finished == job.count; });
}

void Jobs::Work() {
    std::unique_lock lock(mutex);
    while (true) {
        workArrived.wait(lock, [this] { return stopping || !queue.empty(); });
        if (queue.empty()) {
            return;
        }
        RunNextBatch(*queue.front(), lock);
    }
}

void Jobs::RunNextBatch(Job& job, std::unique_lock<std::mutex>& lock) {
    // Each hand-out takes a share of what is left, in whole batches, so that a job of many small batches costs a few
    // dozen trips through the lock rather than one a batch, while the last batches still spread over the threads.
    const size_t begin = job.handedOut;
    const size_t remaining = job.count - begin;
    const size_t batchesLeft = (remaining + job.batchSize - 1) / job.batchSize;
    const size_t share = std::max<size_t>(1, batchesLeft / (8 * (workers.size() + 1)));
    const size_t end = begin + std::min(share * job.batchSize, remaining);
    job.handedOut = end;
    if (end == job.count) {
        std::erase(queue, &job);
    }

    lock.unlock();
    std::exception_ptr failure;
    try {
        job.body(begin, end);
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    lock.lock();

    if (failure) {
        job.failure = std::move(failure);
    }
    job.finished += end - begin;
    if (job.finished == job.count) {
        batchEnded.notify_all();
    }
}

Job::~Job() {
    // The workers drain the queue before they stop, so with them gone nothing is left to wait for.
    if (jobs && jobs == ExistingService<Jobs>()) {
        Guarded([this] { Complete(); });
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
    handedOut = finished = 0;
    jobs = &Service<Jobs>();
    jobs->Submit(*this);
}

bool Job::IsCompleted() const {
    if (!jobs) {
        return true;
    }
    const std::lock_guard lock(jobs->mutex);
    return finished == count;
}

void Job::Complete() {
    if (!jobs) {
        return;
    }
    std::exchange(jobs, nullptr)->Finish(*this);
    if (failure) {
        std::rethrow_exception(std::exchange(failure, nullptr));
    }
}

}  // namespace Engine
