#include "net/NetModule.h"

#include "engine/object/TypeRegistry.h"
#include "net/NetClient.h"
#include "net/NetClientExtensions.h"

namespace SrpEngine::Modules {

void RegisterNetTypes(Engine::TypeRegistry& types) {
    types.Add<NetClient, NetListener>();
}

}  // namespace SrpEngine::Modules
