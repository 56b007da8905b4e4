#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/scene/Routine.h"

namespace Engine {

class Component;

/// One started routine, with the routines that it is awaiting as part of itself.
struct RoutineState {
    void Push(Routine routine);

    /// Runs to the next wait.
    void Step();
    void Stop();

    const Component* owner = nullptr;   ///< Only compared; a component stops its routines before it goes.
    std::vector<Routine> stack;         ///< The innermost last.
    std::function<bool()> isReady;      ///< Empty when the wait is for a frame or its end.
    std::shared_ptr<Waitable> waiting;  ///< A waitable awaited directly, asked instead of a predicate.
    std::exception_ptr failure;         ///< On its way to the awaiting routine.
    int32_t waitFrame = 0;
    bool waitsForEndOfFrame = false;
    bool stepping = false;
    bool ended = false;
};

/// The service that resumes the started routines, in the order started.
class RoutineRunner {
public:
    RoutineHandle Start(const Component& owner, Routine routine);
    void StopAll(const Component& owner);

    void ResumeAfterUpdate() { Resume(false); }
    void ResumeAtEndOfFrame() { Resume(true); }

private:
    void Resume(bool atEndOfFrame);

    std::vector<std::shared_ptr<RoutineState>> routines;
};

}  // namespace Engine
