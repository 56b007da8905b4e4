#include "core/scheduling/SchedulingModule.h"

#include "core/scheduling/Scheduler.h"
#include "engine/object/TypeRegistry.h"

namespace Corvane {

void RegisterSchedulingTypes(Engine::TypeRegistry& types) {
    types.Add<Scheduler, FrameListenerHandle, Engine::RoutineHandle>();
}

}  // namespace Corvane
