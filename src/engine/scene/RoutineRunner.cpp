/*
 * Drives each started routine as a stack of coroutines. Start runs a new one at once to its first
 * wait; Resume later asks its predicate or waitable and steps it when ready. Ended entries stay
 * listed until a Resume pass is over, so that indices hold while routines start or stop others.
 */
#include "engine/scene/RoutineRunner.h"

#include "engine/base/Log.h"
#include "engine/base/ScopeGuard.h"
#include "engine/base/Time.h"

namespace Engine {

void RoutineState::Push(Routine routine) {
    if (routine.coroutine) {
        routine.coroutine.promise().state = this;
        stack.push_back(std::move(routine));
    }
}

void RoutineState::Step() {
    isReady = nullptr;
    waiting = nullptr;
    waitsForEndOfFrame = false;
    // Lets Resume skip a routine that has already run in this frame, such as one started during
    // Update.
    waitFrame = Time::FrameCount();

    stepping = true;
    while (!stack.empty() && !ended) {
        // When a lone routine awaits another, the size goes from 1 to 2 and the loop enters the
        // inner one. An unchanged size means a real wait.
        const size_t depth = stack.size();
        const Routine::Coroutine innermost = stack.back().coroutine;
        innermost.resume();
        if (innermost.done()) {
            stack.pop_back();
        } else if (stack.size() == depth) {
            break;
        }
    }
    stepping = false;

    if (failure) {
        Guarded([this] { std::rethrow_exception(std::exchange(failure, nullptr)); });
    }
    if (ended || stack.empty()) {
        Stop();
    }
}

void RoutineState::Stop() {
    ended = true;
    if (stepping) {
        return;
    }
    const ScopedValue guard(stepping, true);  // A destructor may stop this routine again.
    isReady = nullptr;
    waiting = nullptr;
    // Popped one by one so that the inner locals go before those of the awaiting routine.
    while (!stack.empty()) {
        stack.pop_back();
    }
}

RoutineHandle RoutineRunner::Start(const Component& owner, Routine routine) {
    const auto state = routines.emplace_back(std::make_shared<RoutineState>());
    state->owner = &owner;
    state->Push(std::move(routine));
    state->Step();
    return RoutineHandle(state);
}

void RoutineRunner::StopAll(const Component& owner) {
    for (size_t i = 0; i < routines.size(); ++i) {
        if (routines[i]->owner == &owner) {
            routines[i]->Stop();
        }
    }
}

void RoutineRunner::Resume(bool atEndOfFrame) {
    // The count is taken once, so routines started during this pass are not asked in it.
    for (size_t i = 0, count = routines.size(); i < count; ++i) {
        RoutineState& routine = *routines[i];
        if (routine.ended || routine.waitsForEndOfFrame != atEndOfFrame ||
            (!atEndOfFrame && routine.waitFrame == Time::FrameCount())) {
            continue;
        }
        bool ready = true;
        if (routine.isReady || routine.waiting) {
            // The predicate counts as part of the routine: it may stop it, and a failure ends it.
            const ScopedValue guard(routine.stepping, true);
            if (!Guarded([&] { ready = routine.isReady ? routine.isReady() : !routine.waiting->KeepWaiting(); })) {
                routine.ended = true;
            }
        }
        // An ended routine goes through Step too: the loop there is skipped, and the Stop put off
        // while the predicate ran destroys the stack.
        if (ready || routine.ended) {
            routine.Step();
        }
    }
    std::erase_if(routines, [](const auto& routine) { return routine->ended; });
}

}  // namespace Engine
