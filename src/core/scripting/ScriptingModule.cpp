/*
 * Adds the span class and the watcher component to the registry it is given.
 */
#include "core/scripting/ScriptingModule.h"

#include "core/scripting/ScriptProfile.h"
#include "engine/object/TypeRegistry.h"

namespace Game {

void RegisterScriptingTypes(Engine::TypeRegistry& types) {
    types.Add<ScriptProfile, LuaFileWatcher>();
}

}  // namespace Game
