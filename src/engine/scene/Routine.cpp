/*
 * Turns each co_await of a coroutine into fields of its RoutineState and then suspends it. The
 * await_transform overloads record a predicate, a waitable, the end-of-frame flag or a nested
 * routine, while NextFrame records nothing, because Step has already cleared the previous wait.
 * Timed waits and waits for another routine are reduced to Until.
 */
#include "engine/scene/Routine.h"

#include "engine/base/Time.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/RoutineRunner.h"

namespace Engine {
namespace {

// A wait of 0.1f seconds must end after five steps of 0.02, although the float is a little more than a tenth.
constexpr double kShortfallAllowed = 1.0 - 1e-6;

}  // namespace

void Waitable::Describe(TypeBuilder<Waitable>& type) {
    type.Named("Engine.Waitable");
    type.Property<&Waitable::KeepWaiting>("keepWaiting");
}

void RoutineHandle::Describe(TypeBuilder<RoutineHandle>& type) {
    type.Named("Engine.RoutineHandle");
    type.Property<&RoutineHandle::IsRunning>("isRunning");
    type.Method<&RoutineHandle::Stop>("Stop");
}

bool RoutineHandle::IsRunning() const {
    const auto held = state.lock();
    return held && !held->ended;
}

void RoutineHandle::Stop() const {
    if (const auto held = state.lock()) {
        held->Stop();
    }
}

Routine::~Routine() {
    if (coroutine) {
        coroutine.destroy();
    }
}

// A nested routine that threw has left the stack by now, so its exception surfaces at the co_await
// of the routine that awaited it. The exchange empties the slot, so that a caught failure is not
// raised again at the next await.
void Routine::Suspension::await_resume() const {
    if (state->failure) {
        std::rethrow_exception(std::exchange(state->failure, nullptr));
    }
}

void Routine::promise_type::unhandled_exception() {
    state->failure = std::current_exception();
}

Routine::Suspension Routine::promise_type::await_transform(NextFrame) {
    return {{}, state};
}

Routine::Suspension Routine::promise_type::await_transform(EndOfFrame) {
    state->waitsForEndOfFrame = true;
    return {{}, state};
}

Routine::Suspension Routine::promise_type::await_transform(Seconds wait) {
    const double end = Time::PreciseNow() + wait.gameSeconds * kShortfallAllowed;
    // The negated comparison makes a NaN end count as reached; a plain >= would wait forever.
    return await_transform(Until([end] { return !(Time::PreciseNow() < end); }));
}

Routine::Suspension Routine::promise_type::await_transform(RealSeconds wait) {
    const double end = Time::PreciseRealTime() + wait.seconds * kShortfallAllowed;
    return await_transform(Until([end] { return !(Time::PreciseRealTime() < end); }));
}

Routine::Suspension Routine::promise_type::await_transform(Until wait) {
    // An empty predicate counts as ready, so such a wait ends in the next frame.
    state->isReady = std::move(wait.predicate);
    return {{}, state};
}

Routine::Suspension Routine::promise_type::await_transform(std::shared_ptr<Waitable> waitable) {
    // Held as it is rather than wrapped in a predicate, so that awaiting it allocates nothing.
    state->waiting = std::move(waitable);
    return {{}, state};
}

Routine::Suspension Routine::promise_type::await_transform(RoutineHandle other) {
    return await_transform(Until([other = std::move(other)] { return !other.IsRunning(); }));
}

Routine::Suspension Routine::promise_type::await_transform(Routine inner) {
    // The deeper stack tells Step to run the inner routine at once, in the same frame.
    state->Push(std::move(inner));
    return {{}, state};
}

}  // namespace Engine
