/*
 * Adds ZipUtils to the type registry, which makes its described functions available.
 */
#include "assets/unzip/UnzipModule.h"

#include "assets/unzip/ZipUtils.h"
#include "engine/object/TypeRegistry.h"

namespace Game {

void RegisterUnzipTypes(Engine::TypeRegistry& types) {
    types.Add<ZipUtils>();
}

}  // namespace Game
