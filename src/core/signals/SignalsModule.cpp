/*
 * Adds the signal handle class to the registry it is given.
 */
#include "core/signals/SignalsModule.h"

#include "core/signals/Signal.h"
#include "engine/object/TypeRegistry.h"

namespace Corvane {

void RegisterSignalTypes(Engine::TypeRegistry& types) {
    types.Add<SignalHandle>();
}

}  // namespace Corvane
