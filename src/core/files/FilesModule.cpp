/*
 * Adds both MD5 hash classes to the given type registry.
 */
#include "core/files/FilesModule.h"

#include "core/files/MD5.h"
#include "engine/object/TypeRegistry.h"

namespace Game {

void RegisterFileTypes(Engine::TypeRegistry& types) {
    types.Add<MD5, MD52>();
}

}  // namespace Game
