/*
 * Picks the error for a failed Follow: a cell means destroyed, none means empty.
 */
#include "engine/object/Ref.h"

#include "engine/base/Error.h"

namespace Engine {

void RefBase::ThrowAbsent() const {
    if (cell) {
        Throw("Object {} has been destroyed, but is still being used", cell->id);
    }
    Throw("An object reference is not set");
}

}  // namespace Engine
