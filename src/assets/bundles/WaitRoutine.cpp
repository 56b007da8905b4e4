#include "assets/bundles/WaitRoutine.h"

#include "core/scheduling/Scheduler.h"

namespace Corvane {
namespace {

// One routine for every wait, so that no coroutine is written inside a template.
Engine::Routine WaitThenCall(std::shared_ptr<Engine::Waitable> wait, std::function<void()> then) {
    if (wait->KeepWaiting()) {
        co_await wait;
    }
    then();
}

}  // namespace

void RunAfter(std::shared_ptr<Engine::Waitable> wait, std::function<void()> then) {
    Scheduler::RunCoroutine(WaitThenCall(std::move(wait), std::move(then)));
}

}  // namespace Corvane
