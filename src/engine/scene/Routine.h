#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/object/Object.h"

namespace Engine {

struct RoutineState;

/// Something that a routine can wait for; it is asked once a frame.
class Waitable {
public:
    static void Describe(TypeBuilder<Waitable>& type);

    virtual ~Waitable() = default;
    virtual bool KeepWaiting() = 0;
};

/// What a routine can `co_await`, besides a shared_ptr to a Waitable, a RoutineHandle and another Routine. Each of
/// these lasts until a later frame at least, but for EndOfFrame.
struct NextFrame {};
struct EndOfFrame {};

struct Seconds {
    float gameSeconds;
};

struct RealSeconds {
    float seconds;
};

/// Under GCC 12, name the predicate in a variable first when it captures anything with a destructor.
struct Until {
    explicit Until(std::function<bool()> predicate) : predicate(std::move(predicate)) {}

    std::function<bool()> predicate;
};

/// Names a started routine. Dropping the handle leaves the routine running.
class RoutineHandle {
public:
    static void Describe(TypeBuilder<RoutineHandle>& type);

    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state(std::move(state)) {}

    bool IsRunning() const;

    /// Runs the destructors of the routine's locals and nothing else. A routine that stops itself goes on to its
    /// next wait. Does nothing when it has ended.
    void Stop() const;

private:
    std::weak_ptr<RoutineState> state;
};

/// The result of a coroutine that spans frames. It does nothing until a component starts it, or another routine
/// awaits it and so runs it as part of itself. Take parameters by value, and do not write one as a capturing lambda:
/// the arguments and the lambda are gone by the second step.
class [[nodiscard]] Routine {
public:
    class promise_type;
    using Coroutine = std::coroutine_handle<promise_type>;

    /// Suspends the innermost coroutine; the runner then does what the routine's state asks for.
    struct Suspension : std::suspend_always {
        void await_resume() const;

        RoutineState* state;
    };

    class promise_type {
    public:
        Routine get_return_object() { return Routine(Coroutine::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        Suspension await_transform(NextFrame);
        Suspension await_transform(EndOfFrame);
        Suspension await_transform(Seconds wait);
        Suspension await_transform(RealSeconds wait);
        Suspension await_transform(Until wait);
        Suspension await_transform(std::shared_ptr<Waitable> waitable);
        Suspension await_transform(RoutineHandle other);
        Suspension await_transform(Routine inner);

        RoutineState* state = nullptr;
    };

    Routine(Routine&& other) noexcept : coroutine(std::exchange(other.coroutine, nullptr)) {}
    Routine& operator=(Routine&&) = delete;
    ~Routine();

private:
    friend struct RoutineState;

    explicit Routine(Coroutine coroutine) : coroutine(coroutine) {}

    Coroutine coroutine;
};

}  // namespace Engine
