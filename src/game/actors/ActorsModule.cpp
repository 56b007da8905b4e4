#include "game/actors/ActorsModule.h"

#include "engine/object/TypeRegistry.h"
#include "game/actors/ActorAttachment.h"
#include "game/actors/ActorQingGong.h"
#include "game/actors/AnimatorEventDispatcher.h"
#include "game/actors/AnimatorParameterGroup.h"
#include "game/actors/BoneBinding.h"
#include "game/actors/CGController.h"
#include "game/actors/CameraFollow.h"
#include "game/actors/CameraSnapshot.h"
#include "game/actors/ClickManager.h"
#include "game/actors/GridFindWay.h"
#include "game/actors/MoveableObject.h"
#include "game/actors/MoveableObjectNew.h"
#include "game/actors/NavMeshFindWay.h"
#include "game/actors/ScriptedMovers.h"
#include "game/actors/TransformFollowers.h"

namespace Game {

void RegisterActorTypes(Engine::TypeRegistry& types) {
    types.Add<Corvane::AnimatorEventDispatcher, Corvane::AnimatorAction, Corvane::AnimatorExtensions,
              Corvane::AnimatorStateBehaviour, Corvane::TimelineEvent, Corvane::AnimatorTimelineBehaviour,
              Corvane::EventTime, Corvane::ActorTimelineEvent, Corvane::AnimatorParameterGroup::Parameter,
              Corvane::AnimatorParameterGroup, Corvane::AnimatorSynchronizer, Corvane::AnimatorResetBehaviour,
              Corvane::PreserveAnimatorOnDisable, Corvane::AnimatorOptimizer>();
    types.Add<GridFindWay, ActorQingGongObject, ActorQingGong, MoveableObjCullingElement, MoveableObject, CameraFollow,
              ClickableObject, Clickable, ClickManager, NavColliderType, NavMeshLayer, MoveableObjectNew,
              NavMeshDataHandle, NavLinkHandle, NavObstacleHandle, NavMeshFindWay, NavMeshBakeControl>();
    types.Add<ActorAttachment, ActorAttachEffect, BonesIndex, BindBones, Bones>();
    types.Add<CurveMove, FollowTarget, Fazhen, TrailRendererController>();
    types.Add<AttachTransform, LockRotation, RotateThis, SelfRotate, Corvane::FollowConstraint,
              Corvane::LookAtConstraint>();
    types.Add<CGController, CGNext, CameraSnapshot>();
    types.AddEnum<NavMeshAreaType>(
        "NavMeshAreaType", {{"BlockGround", NavMeshAreaType::BlockGround}, {"BlockAll", NavMeshAreaType::BlockAll}});
    types.AddEnum<GroundType>("GroundType", {{"Block", GroundType::Block},
                                             {"Walkable", GroundType::Walkable},
                                             {"Safety", GroundType::Safety},
                                             {"ObstacleWay", GroundType::ObstacleWay},
                                             {"Water", GroundType::Water},
                                             {"Road", GroundType::Road},
                                             {"WaterRipple", GroundType::WaterRipple},
                                             {"Tunnel", GroundType::Tunnel},
                                             {"Border", GroundType::Border},
                                             {"HighArea", GroundType::HighArea},
                                             {"PvPSave", GroundType::PvPSave}});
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
