/*
 * Adds StringUtil to the type registry, with the functions it describes.
 */
#include "core/text/TextModule.h"

#include "core/text/StringExtensions.h"
#include "engine/object/TypeRegistry.h"

namespace Game {

void RegisterTextTypes(Engine::TypeRegistry& types) {
    types.Add<StringUtil>();
}

}  // namespace Game
