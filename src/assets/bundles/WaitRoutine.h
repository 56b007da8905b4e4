#pragma once

#include <functional>
#include <memory>

#include "engine/scene/Routine.h"

namespace Corvane {

/// Runs `then` on the Scheduler once `wait` stops waiting: at once when it is not waiting now.
void RunAfter(std::shared_ptr<Engine::Waitable> wait, std::function<void()> then);

}  // namespace Corvane
