/*
 * Gives the type registry the classes and enums of the actor, movement and camera code in one
 * pass. Class types go in as template arguments without a name; those that define Describe set
 * their own name there. Enums have no such function, so their names and the text of each
 * enumerator are spelled out here. The function keeps no state of its own and writes only to the
 * registry it is handed.
 */
#include "game/actors/ActorsModule.h"

#include "engine/object/TypeRegistry.h"
#include "game/actors/ActorAttachment.h"
#include "game/actors/ActorController.h"
#include "game/actors/ActorQingGong.h"
#include "game/actors/ActorTriggers.h"
#include "game/actors/AnimatorEventDispatcher.h"
#include "game/actors/AnimatorParameterGroup.h"
#include "game/actors/AttachObject.h"
#include "game/actors/BoneBinding.h"
#include "game/actors/CGController.h"
#include "game/actors/CameraFollow.h"
#include "game/actors/CameraSnapshot.h"
#include "game/actors/ClickManager.h"
#include "game/actors/GridFindWay.h"
#include "game/actors/MoveableObject.h"
#include "game/actors/MoveableObjectNew.h"
#include "game/actors/NavMeshFindWay.h"
#include "game/actors/PrefabDataConfig.h"
#include "game/actors/Projectile.h"
#include "game/actors/ScriptedMovers.h"
#include "game/actors/TransformFollowers.h"

namespace Game {

// Registration is by hand: a type or enumerator that is added elsewhere is not picked up here
// until it is listed. The function sits in namespace Game, so plain names mean Game's types and
// those from the other namespace need the Corvane prefix.
void RegisterActorTypes(Engine::TypeRegistry& types) {
    // Nested and plain value types such as AnimatorParameterGroup::Parameter, TimelineEvent and
    // EventTime are listed beside the components and behaviours whose stored lists hold them.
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
    // ProjectileObject is the one Corvane type in this group; without its prefix the name would be
    // looked up in Game.
    types.Add<Projectile, ProjectileSingle, Corvane::ProjectileObject, ProjectileMulitiply>();
    types.Add<ActorTriggerBase, ActorTriggerEffect, ActorTriggerSound, ActorTriggerFootstep, ActorTriggerHalt,
              ActorTriggerSceneFade, ActorTriggerCameraShake, ActorTriggerCameraFOV, ActorTriggers>();
    types.Add<ProjectileData, HurtData, ActorController>();
    types.Add<PhysiqueConfig, AttachObject, AttachSkin, AttachSkinObject::Bone, AttachSkinObject>();
    using Config = PrefabDataConfig;
    // The Config prefix picks the names scoped in PrefabDataConfig. Dropping it from
    // ProjectileData or HurtData would still compile, but would name the Game types already added
    // above.
    types.Add<Config::ProjectileData, Config::HurtData, Config::QualityCtrlData, Config::ActorControllerData,
              Config::TriggerEffect, Config::TriggerHalt, Config::TriggerSound, Config::CameraShakeData,
              Config::CameraFOV, Config::FadeColor, Config::SceneFade, Config::FootStep, Config::ActorTriggersData,
              Config::ActorBlinkerData, Config::TimeLineData, Config::Vector3Data, Config>();
    // Each row pairs a text with its enumerator. The text is a separate literal, so renaming the
    // enumerator in C++ leaves the registered name as it was, and changing the literal changes
    // what name lookups can find.
    types.AddEnum<HurtPositionEnum>("HurtPositionEnum",
                                    {{"Root", HurtPositionEnum::Root}, {"HurtPoint", HurtPositionEnum::HurtPoint}});
    types.AddEnum<HurtRotationEnum>(
        "HurtRotationEnum", {{"Target", HurtRotationEnum::Target}, {"HitDirection", HurtRotationEnum::HitDirection}});
    types.Add<AttachTransform, LockRotation, RotateThis, SelfRotate, Corvane::FollowConstraint,
              Corvane::LookAtConstraint>();
    types.Add<CGController, CGNext, CameraSnapshot>();
    types.AddEnum<NavMeshAreaType>(
        "NavMeshAreaType", {{"BlockGround", NavMeshAreaType::BlockGround}, {"BlockAll", NavMeshAreaType::BlockAll}});
    // GroundType and GridCellType below are separate enums with eleven rows each. Their first
    // three names differ, Block, Walkable and Safety here against Obstacle, Way and Safe there,
    // while the other eight are spelled alike. A text such as "Block" therefore belongs to this
    // enum only, and a kind meant for both needs a row in both tables.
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
    // None is registered as a name like the other states, so the absence of a state can also be
    // written as text.
    types.AddEnum<QingGongState>("QingGongState", {{"None", QingGongState::None},
                                                   {"Up", QingGongState::Up},
                                                   {"Down", QingGongState::Down},
                                                   {"ReadyToGround", QingGongState::ReadyToGround},
                                                   {"OnGround", QingGongState::OnGround}});
    // The rows name enumerators and not numbers, so reordering the enum's declaration does not
    // break the pairing of text and value.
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
