#include "game/actors/ActorsModule.h"

#include "engine/object/TypeRegistry.h"
#include "game/actors/GridFindWay.h"

namespace Game {

void RegisterActorTypes(Engine::TypeRegistry& types) {
    types.Add<GridFindWay>();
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
