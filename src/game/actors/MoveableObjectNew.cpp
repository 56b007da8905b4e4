/*
 * Moves and turns an actor in straight lines and sets it on the ground by casting rays straight
 * down, with the walking level choosing which physics layers count as ground. MoveTo and RotateTo
 * only store a target and a speed; OnUpdate then takes one step per frame and reports arrival
 * through the callbacks. SetPosition places the actor at once: it asks FixToGround for the height
 * and adds both offsets. FixToGround also tells the water callback when the actor enters or leaves
 * water. The static height and level queries read the masks that WalkingLevels builds on first
 * use.
 */
#include "game/actors/MoveableObjectNew.h"

#include <algorithm>
#include <cmath>

#include "core/layers/GameLayers.h"
#include "core/logging/LogSystem.h"
#include "engine/base/Service.h"
#include "engine/base/Time.h"
#include "engine/navigation/NavMesh.h"
#include "engine/object/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/actors/LayerMasks.h"
#include "game/actors/MoverSteps.h"

namespace Game {
namespace {

// Rays cast by Down start at height 10,000 and run 20,000 downwards, so they end at -10,000 and
// miss ground outside that span.
constexpr float kRayTop = 10000.0f;
constexpr float kRayLength = 20000.0f;
constexpr float kNoGround = -Engine::kInfinity;
// Positions in the two mask arrays, not walking levels: level -1, for example, reads position 2.
constexpr size_t kGround = 0;
constexpr size_t kBuilding = 1;
constexpr size_t kAny = 2;

/// The area numbers, looked up once.
struct NavAreas {
    int32_t notwalkable = Engine::NavMesh::GetAreaFromName("Not Walkable");
    int32_t walkable = Engine::NavMesh::GetAreaFromName("Walkable");
    int32_t building = Engine::NavMesh::GetAreaFromName("Building");
    int32_t road = Engine::NavMesh::GetAreaFromName("Road");
    int32_t water = Engine::NavMesh::GetAreaFromName("Water");
};

std::vector<float> LevelToNavHeight() {
    return {WalkingLevels::kNavHeight.begin(), WalkingLevels::kNavHeight.end()};
}

// A negative area number adds no bit; without the test, -1 & 31 would set bit 31. Area 3 gives 8.
int32_t AreaBit(int32_t area) {
    return area < 0 ? 0 : 1 << (area & 31);
}

std::optional<Engine::RaycastHit> Down(float x, float z, int32_t mask) {
    Engine::RaycastHit hit;
    if (!std::isfinite(x) || !std::isfinite(z) ||
        !Engine::Physics::Raycast({x, kRayTop, z}, Engine::kDown, hit, kRayLength, mask)) {
        return std::nullopt;
    }
    return hit;
}

// A hit without a collider is not ground floor, so both callers count it as building level.
bool OnGroundFloor(const Engine::RaycastHit& hit) {
    return hit.collider && hit.collider->InLayerMask(WalkingLevels::Get()._levelToLayer[kGround]);
}

}  // namespace

void NavColliderType::Describe(Engine::TypeBuilder<NavColliderType>& type) {
    type.Named("NavColliderType").Base<Engine::Component>();
    type.Stored<&NavColliderType::cellType>("cellType");
}

void NavMeshLayer::Describe(Engine::TypeBuilder<NavMeshLayer>& type) {
    type.Named("NavMeshLayer");
    type.StaticProperty<&NavMeshLayer::notwalkable>("notwalkable");
    type.StaticProperty<&NavMeshLayer::walkable>("walkable");
    type.StaticProperty<&NavMeshLayer::building>("building");
    type.StaticProperty<&NavMeshLayer::road>("road");
    type.StaticProperty<&NavMeshLayer::water>("water");
}

int32_t NavMeshLayer::notwalkable() {
    return Engine::Service<NavAreas>().notwalkable;
}

int32_t NavMeshLayer::walkable() {
    return Engine::Service<NavAreas>().walkable;
}

int32_t NavMeshLayer::building() {
    return Engine::Service<NavAreas>().building;
}

int32_t NavMeshLayer::road() {
    return Engine::Service<NavAreas>().road;
}

int32_t NavMeshLayer::water() {
    return Engine::Service<NavAreas>().water;
}

// Road joins both levels, so paths on either may use it, while water and unwalkable areas are in
// no mask. Were walkable 0, road 3 and building 4, the navigation masks would be 9, 24 and 25.
void WalkingLevels::CreateMaskArray() {
    const int32_t ground = LayerBit(GameLayers::Walkable()) | LayerBit(GameLayers::WaterSurface());
    const int32_t buildings = LayerBit(GameLayers::SmallBuilding()) | LayerBit(GameLayers::BigBuilding());
    // The order must match kGround, kBuilding and kAny, which index both arrays.
    _levelToLayer = {ground, buildings, ground | buildings};
    const int32_t walkable = AreaBit(NavMeshLayer::walkable());
    const int32_t building = AreaBit(NavMeshLayer::building());
    const int32_t road = AreaBit(NavMeshLayer::road());
    _levelToNav = {walkable | road, building | road, walkable | building | road};
}

const WalkingLevels& WalkingLevels::Get() {
    return Engine::Service<WalkingLevels>();
}

void MoveableObjectNew::Describe(Engine::TypeBuilder<MoveableObjectNew>& type) {
    type.Named("MoveableObjectNew").Base<Engine::Component>();
    type.Method<&MoveableObjectNew::Reset>("Reset");
    type.Method<&MoveableObjectNew::SetGroundLevel>("SetGroundLevel");
    type.Method<&MoveableObjectNew::FixToGround>("FixToGround");
    type.Method<&MoveableObjectNew::SetEnterWaterCallBack>("SetEnterWaterCallBack");
    type.SharedMethod<&MoveableObjectNew::GetHeightByLevel>("GetHeightByLevel");
    type.Method<&MoveableObjectNew::SetRotateCallback>("SetRotateCallback");
    type.Method<&MoveableObjectNew::SetMoveCallback>("SetMoveCallback");
    type.Method<&MoveableObjectNew::SetOffset>("SetOffset");
    type.Method<&MoveableObjectNew::GetOffsetY>("GetOffsetY");
    type.Method<&MoveableObjectNew::GetOffset>("GetOffset");
    type.Method<&MoveableObjectNew::SetFlyOffset>("SetFlyOffset");
    // The name is bound twice, for three numbers and for one vector; the lambda only packs the
    // numbers. The pairs below work alike.
    type.Method("SetPosition", [](MoveableObjectNew& self, float x, float y, float z) { self.SetPosition({x, y, z}); });
    type.Method<&MoveableObjectNew::SetPosition>("SetPosition");
    type.Method("SetRotation", [](MoveableObjectNew& self, float x, float y, float z) {
        self.SetRotation(Engine::FromEuler({x, y, z}));
    });
    type.Method<&MoveableObjectNew::SetRotation>("SetRotation");
    type.Method("SetRotationOffset", [](MoveableObjectNew& self, float x, float y, float z) {
        self.SetRotationOffset({x, y, z});
    });
    type.Method<&MoveableObjectNew::SetRotationOffset>("SetRotationOffset");
    type.Method<&MoveableObjectNew::SetRotationX>("SetRotationX");
    type.Method("RotateTo", [](MoveableObjectNew& self, float x, float y, float z, float speed) {
        self.RotateTo({x, y, z}, speed);
    });
    type.Method<&MoveableObjectNew::RotateTo>("RotateTo");
    type.Method<&MoveableObjectNew::StopRotate>("StopRotate");
    type.Method("MoveTo", [](MoveableObjectNew& self, float x, float y, float z, float speed) {
        self.MoveTo({x, y, z}, speed);
    });
    type.Method<&MoveableObjectNew::MoveTo>("MoveTo");
    type.Method<&MoveableObjectNew::SetSpeed>("SetSpeed");
    type.Method<&MoveableObjectNew::StopMove>("StopMove");
    type.Method<&MoveableObjectNew::Height>("Height");
    type.SharedMethod<&MoveableObjectNew::GetWalkableLevel>("GetWalkableLevel");
    type.SharedMethod<&MoveableObjectNew::GetNavByWalkableLevel>("GetNavByWalkableLevel");
    type.SharedMethod<&MoveableObjectNew::GetNavHeightByLevel>("GetNavHeightByLevel");
    type.SharedMethod<&MoveableObjectNew::GetMaskByWalkableLevel>("GetMaskByWalkableLevel");
    type.SharedMethod<&MoveableObjectNew::GetWalkableHeight>("GetWalkableHeight");
    type.SharedMethod<&MoveableObjectNew::GetHeightByLayerMask>("GetHeightByLayerMask");
    // Unlike the silent members below, a call to this one leaves an error in the log; the mover
    // itself does not change.
    type.Method("JumpFormAir", [](MoveableObjectNew&) {
        Corvane::LogSystem::GetLogger("MoveableObjectNew").LogError("JumpFormAir已经废弃！");
    });
    for (const char* name :
         {"Jump", "SimpleJump", "ForceLanding", "StopQinggong", "AdjustMoveMent", "SetQingGongTarget",
          "SetGravityMultiplier", "SetDrag", "SetGrassTouch", "RemoveGrassTouch"}) {
        // Kept for the scripts: this mover has no jump physics and no grass touch.
        type.Method(name, [](MoveableObjectNew&) {});
    }
    // Shared by every mover, so reached through the class and through a mover alike.
    type.Static<&ActorQingGong::SetLogicMap>("SetLogicMap");
    type.SharedMethod<&ActorQingGong::SetLogicMap>("SetLogicMap");
    type.Method<&MoveableObjectNew::GetIsRotating>("GetIsRotating");
    type.Field<&MoveableObjectNew::isWalkFree>("isWalkFree");
    type.Field<&MoveableObjectNew::useScaledTime>("useScaledTime");
    type.StaticProperty<&LevelToNavHeight>("_levelToNavHeight");
    type.Property("_levelToNavHeight", [](const MoveableObjectNew&) { return LevelToNavHeight(); });
    type.Property<&MoveableObjectNew::WalkableLayer>("walkableLayer");
    // Reading this property can cast a ray, when the actor has moved since the last read.
    type.Property<&MoveableObjectNew::GridType>("gridType");
    type.Property<&MoveableObjectNew::CheckWater, &MoveableObjectNew::SetCheckWater>("CheckWater");
    type.Property<&MoveableObjectNew::WaterHeight, &MoveableObjectNew::SetWaterHeight>("WaterHeight");
    type.Property<&MoveableObjectNew::IsInWater>("IsInWater");
}

MoveableObjectNew::MoveableObjectNew() = default;

// Levels other than 1, -1 and -2 fall back to the ground floor, so an unknown 7 gives the same
// mask as 0. For -2 the mask holds both levels; trying the ground floor first is left to
// FixToGround.
int32_t MoveableObjectNew::GetMaskByWalkableLevel(int32_t level) {
    const auto& layers = WalkingLevels::Get()._levelToLayer;
    if (level == 1) {
        return layers[kBuilding];
    }
    return level == -1 || level == -2 ? layers[kAny] : layers[kGround];
}

// Here -2 gets the ground floor areas, whereas its layer mask covers both levels.
int32_t MoveableObjectNew::GetNavByWalkableLevel(int32_t level) {
    const auto& areas = WalkingLevels::Get()._levelToNav;
    if (level == 1) {
        return areas[kBuilding];
    }
    return level == -1 ? areas[kAny] : areas[kGround];
}

// Level -1 shares the building level's height of 0; the others, -2 among them, get -10.
float MoveableObjectNew::GetNavHeightByLevel(int32_t level) {
    return level == -1 || level == 1 ? WalkingLevels::kNavHeight[1] : WalkingLevels::kNavHeight[0];
}

int32_t MoveableObjectNew::GetCellTypeByCollider(const Engine::Collider* collider) {
    if (!collider) {
        // No collider means nothing to stand on, which is kept apart from a collider that merely
        // has no marker.
        return static_cast<int32_t>(GroundType::Block);
    }
    const Engine::Ref<NavColliderType> marker = collider->GetGameObject().GetComponent<NavColliderType>();
    return static_cast<int32_t>(marker ? marker->cellType : GroundType::Walkable);
}

float MoveableObjectNew::GetHeightByLayerMask(float x, float z, int32_t mask) {
    const auto hit = Down(x, z, mask);
    return hit ? hit->point.y : kNoGround;
}

// Level -2 simply searches both levels here, without the preference for the ground floor that
// FixToGround gives it.
float MoveableObjectNew::GetWalkableHeight(float x, float z, int32_t level) {
    return GetHeightByLayerMask(x, z, GetMaskByWalkableLevel(level));
}

// A miss also yields 0, so the result alone does not prove that there is ground. A roof above the
// ground floor yields 1.
int32_t MoveableObjectNew::GetWalkableLevel(float x, float z) {
    const auto hit = Down(x, z, WalkingLevels::Get()._levelToLayer[kAny]);
    return !hit || OnGroundFloor(*hit) ? 0 : 1;
}

std::tuple<float, float> MoveableObjectNew::GetHeightByLevel(float x, float z) {
    float walkable = kNoGround;
    float building = kNoGround;
    if (!std::isfinite(x) || !std::isfinite(z)) {
        return {walkable, building};
    }
    auto& hits = MoverSteps::SharedHits();
    const int count = Engine::Physics::RaycastNonAlloc({x, kRayTop, z}, Engine::kDown, hits, Engine::kInfinity,
                                                       WalkingLevels::Get()._levelToLayer[kAny]);
    // The highest hit of each kind is kept, so the order of the hits does not matter: ground at 2
    // and 5 with a roof at 12 gives {5, 12}. The buffer holds eight hits and is overwritten by the
    // next query, so nothing may keep a reference into it.
    for (int i = 0; i < count; ++i) {
        const Engine::RaycastHit& hit = hits[static_cast<size_t>(i)];
        float& level = OnGroundFloor(hit) ? walkable : building;
        level = std::max(level, hit.point.y);
    }
    return {walkable, building};
}

// A point of (0, 0, 0) means the actor's own position. To ask about the world origin, pass another
// height, such as (0, 1, 0).
float MoveableObjectNew::HeightByMask(int32_t mask, const Engine::Vector3& point) {
    return MoverSteps::HighestGround(point == Engine::kZero ? GetTransform().Position() : point, mask);
}

int32_t MoveableObjectNew::GridType() {
    const Engine::Vector3 position = GetTransform().Position();
    const Engine::Vector2 here{position.x, position.z};
    // The limit is a squared distance, so moves below 0.00001 reuse the last answer. Height is not
    // compared, and ground that changes under a standing actor goes unnoticed until it moves.
    if (_lastGridTypePos && Engine::SqrMagnitude(here - *_lastGridTypePos) < 1e-10f) {
        return _gridType;
    }
    // The second part of the flat vector holds the world's z, hence here.y as the z argument.
    const auto hit = Down(here.x, here.y, WalkingLevels::Get()._levelToLayer[kAny]);
    _gridType = hit ? GetCellTypeByCollider(hit->collider.Get()) : 0;
    _lastGridTypePos = here;
    return _gridType;
}

// Not a pure query: with checkWater on, it also updates isInWater and may run the water callback.
// Where no ground is found, the point keeps its height.
Engine::Vector3 MoveableObjectNew::FixToGround(const Engine::Vector3& point) {
    const auto& layers = WalkingLevels::Get()._levelToLayer;
    std::optional<Engine::RaycastHit> hit;
    // With ground at 3 under a roof at 12, level -2 gives 3 and level -1 gives 12. Both levels are
    // searched only where the ground floor has no hit.
    if (_groundLevel < -1) {
        hit = Down(point.x, point.z, layers[kGround]);
        if (!hit) {
            hit = Down(point.x, point.z, layers[kAny]);
        }
    } else {
        hit = Down(point.x, point.z, GetMaskByWalkableLevel(_groundLevel));
    }
    const Engine::Vector3 ground{point.x, hit ? hit->point.y : point.y, point.z};
    if (checkWater) {
        const bool inWater = GridType() == static_cast<int32_t>(GroundType::Water);
        // The callback runs before isInWater changes, so IsInWater still gives the old answer
        // inside it.
        if (inWater != isInWater && enterWaterCallBack) {
            enterWaterCallBack(inWater);
        }
        isInWater = inWater;
    }
    return ground;
}

void MoveableObjectNew::Replace() {
    SetPosition(GetTransform().Position());
}

// Offsets are added after the ground is found: ground at 4, an offset of 1 and a fly offset of 10
// put the actor at 15. A point that is not finite is ignored. A move in progress goes on from the
// new place.
void MoveableObjectNew::SetPosition(const Engine::Vector3& point) {
    if (Engine::IsFinite(point)) {
        GetTransform().SetPosition(FixToGround(point) + offset + fly_offset);
    }
}

void MoveableObjectNew::SetOffset(const Engine::Vector3& value) {
    offset = value;
    Replace();
}

void MoveableObjectNew::SetFlyOffset(const Engine::Vector3& value) {
    fly_offset = value;
    Replace();
}

// Placing the actor again runs the water test at once, rather than at its next move.
void MoveableObjectNew::SetCheckWater(bool value) {
    if (value != checkWater) {
        checkWater = value;
        Replace();
    }
}

void MoveableObjectNew::SetWaterHeight(float value) {
    if (value != waterHeight) {
        waterHeight = value;
        if (checkWater) {
            Replace();
        }
    }
}

// A new listener is told the present state straight away, so it need not wait for the next change.
// An empty callback just removes the old one.
void MoveableObjectNew::SetEnterWaterCallBack(std::function<void(bool)> callback) {
    enterWaterCallBack = std::move(callback);
    if (enterWaterCallBack) {
        enterWaterCallBack(isInWater);
    }
}

// A running turn is not cancelled; it goes on from this rotation towards its old target.
void MoveableObjectNew::SetRotation(const Engine::Quaternion& rotation) {
    GetTransform().SetRotation(rotation);
}

void MoveableObjectNew::SetRotationOffset(const Engine::Vector3& degrees) {
    MoverSteps::AddEulerAngles(GetTransform(), degrees);
}

void MoveableObjectNew::SetRotationX(float x) {
    MoverSteps::SetPitch(GetTransform(), x);
}

// The height difference is dropped, so the actor turns about the vertical without tilting. A point
// straight above or below leaves no direction to face and is ignored, as is a speed that is not
// finite; a turn already running then continues.
void MoveableObjectNew::RotateTo(const Engine::Vector3& point, float speed) {
    if (!std::isfinite(speed)) {
        return;
    }
    Engine::Vector3 direction = point - GetTransform().Position();
    direction.y = 0.0f;
    if (direction == Engine::kZero || !Engine::IsFinite(direction)) {
        return;
    }
    rotateTarget = Engine::LookRotation(direction);
    rotateSpeed = speed;
    rotating = true;
}

// Reports 0 even when no turn was running, so listeners must expect that.
void MoveableObjectNew::StopRotate() {
    rotating = false;
    if (rotateCallback) {
        rotateCallback(0);
    }
}

void MoveableObjectNew::MoveTo(const Engine::Vector3& point, float speed) {
    // A speed that is no number would send the actor nowhere.
    if (!Engine::IsFinite(point) || !std::isfinite(speed)) {
        return;
    }
    // The target's height is dropped because OnUpdate measures distance on the flat and takes the
    // height from the ground or from the actor.
    moveTo = {point.x, 0.0f, point.z};
    moveSpeed = speed;
    moving = true;
}

// Like StopRotate, this reports 0 even when the actor was standing still.
void MoveableObjectNew::StopMove() {
    moving = false;
    if (moveCallback) {
        moveCallback(0);
    }
}

// Moves and turns end without a report, since the callbacks are cleared rather than called.
void MoveableObjectNew::Reset() {
    useScaledTime = false;
    moving = false;
    rotating = false;
    checkWater = false;
    isInWater = false;
    enterWaterCallBack = nullptr;
    rotateCallback = nullptr;
    moveCallback = nullptr;
    stateCallBack = nullptr;
    offset = Engine::kZero;
    fly_offset = Engine::kZero;
}

float MoveableObjectNew::FrameTime() const {
    return useScaledTime ? Engine::Time::DeltaTime() : Engine::Time::UnscaledDeltaTime();
}

void MoveableObjectNew::OnUpdate() {
    if (!moving && !rotating) {
        return;
    }
    Engine::Transform& transform = GetTransform();
    const float frame = FrameTime();
    // Both flags are copied first because the callbacks below may change them. A turn that the
    // move callback starts while none was running therefore waits for the next frame.
    const bool wasMoving = moving;
    const bool wasRotating = rotating;
    Engine::Vector3 position = transform.Position();
    if (wasMoving) {
        Engine::Vector3 toTarget = moveTo - position;
        toTarget.y = 0.0f;
        const float step = frame * moveSpeed;
        // Arrives when the step would pass the target. With a step of 0.5, a distance of 0.4
        // arrives now, while exactly 0.5 lands on the target and arrives next frame through the
        // zero test. That test also keeps a zero vector out of Normalized.
        if (step * step > Engine::SqrMagnitude(toTarget) || toTarget == Engine::kZero) {
            position = {moveTo.x, position.y, moveTo.z};
            // Cleared before the callback, so that a MoveTo made inside it stays in force. The
            // transform still has the old position at that moment; the new one is written at the
            // end.
            moving = false;
            if (moveCallback) {
                moveCallback(1);
            }
        } else {
            position += Engine::Normalized(toTarget) * step;
        }
        if (!isWalkFree) {
            position.y = FixToGround(position).y;
        }
    }
    Engine::Quaternion rotation = transform.Rotation();
    if (wasRotating && MoverSteps::Turn(rotation, rotateTarget, frame * rotateSpeed)) {
        rotating = false;
        if (rotateCallback) {
            rotateCallback(1);
        }
    }
    // Tests the copies, since arriving has already cleared the live flags and the last step must
    // still be written.
    if (wasMoving && wasRotating) {
        transform.SetPositionAndRotation(position, rotation);
    } else if (wasMoving) {
        transform.SetPosition(position);
    } else {
        transform.SetRotation(rotation);
    }
}

}  // namespace Game
