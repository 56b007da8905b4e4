#include "game/actors/ActorsModule.h"

#include "engine/object/TypeRegistry.h"
#include "game/actors/ActorQingGong.h"
#include "game/actors/CameraFollow.h"
#include "game/actors/GridFindWay.h"
#include "game/actors/MoveableObject.h"

namespace Game {

void RegisterActorTypes(Engine::TypeRegistry& types) {
    types.Add<GridFindWay, ActorQingGongObject, ActorQingGong, MoveableObjCullingElement, MoveableObject,
              CameraFollow>();
    types.AddEnum<QingGongState>("QingGongState", {{"None", QingGongState::None},
                                                   {"Up", QingGongState::Up},
                                                   {"Down", QingGongState::Down},
                                                   {"ReadyToGround", QingGongState::ReadyToGround},
                                                   {"OnGround", QingGongState::OnGround}});
    types.AddEnum<GridCellType>("GridCellType", {{"Obstacle", GridCellType::Obstacle},
                                                 {"Way", GridCellType::Way},
                                                 {"Safe", GridCellType::Safe},
                                                 {"ObstacleWay", GridCellType::ObstacleWay},
                                                 {"Water", GridCellType::Water},
                                                 {"Road", GridCellType::Road},
                                                 {"WaterRipple", GridCellType::WaterRipple},
                                                 {"Tunnel", GridCellType::Tunnel},
                                                 {"Border", GridCellType::Border},
                                                 {"HighArea", GridCellType::HighArea},
                                                 {"PvPSave", GridCellType::PvPSave}});
}

}  // namespace Game
