/*
 * Adds the scheduler, its listener and routine handles and the stopwatch to the type registry in
 * one call.
 */
#include "core/scheduling/SchedulingModule.h"

#include "core/scheduling/Scheduler.h"
#include "core/scheduling/Stopwatch.h"
#include "engine/object/TypeRegistry.h"

namespace Corvane {

void RegisterSchedulingTypes(Engine::TypeRegistry& types) {
    types.Add<Scheduler, FrameListenerHandle, Engine::RoutineHandle, Stopwatch>();
}

}  // namespace Corvane
