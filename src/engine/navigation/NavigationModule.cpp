/*
 * Hands the navigation classes and the path status enumeration to the type registry, in one call
 * that needs nothing but the registry.
 */
#include "engine/navigation/NavigationModule.h"

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/object/TypeRegistry.h"

namespace Engine {

void RegisterNavigationTypes(TypeRegistry& types) {
    types.Add<NavMeshData, NavMeshObstacle, NavMeshHit, NavMeshPath, NavMeshLinkData, NavMeshDataInstance,
              NavMeshLinkInstance, NavMesh>();
    // Each text name is paired with its enumerator by hand, so a new status has to be listed here
    // too.
    types.AddEnum<NavMeshPathStatus>("Engine.AI.NavMeshPathStatus", {{"PathComplete", NavMeshPathStatus::PathComplete},
                                                                     {"PathPartial", NavMeshPathStatus::PathPartial},
                                                                     {"PathInvalid", NavMeshPathStatus::PathInvalid}});
}

}  // namespace Engine
