/*
 * Moves an actor about a scene by walking, turning, jumping and flying, and tells listeners when
 * it goes in or out of view. MoveTo and RotateTo only store a goal; OnUpdate takes one step toward
 * it per frame, and ground queries by layer mask give the height of the new spot. The flag
 * isOnGround decides who moves the actor: these steps while it is true, the ActorQingGong
 * component while it is false, until that component's state callback reports the landing.
 * Visibility arrives from srpSceneObj and goes on to the registered elements.
 */
#include "game/actors/MoveableObject.h"

#include <algorithm>
#include <cmath>

#include "core/layers/GameLayers.h"
#include "core/logging/LogSystem.h"
#include "engine/base/Error.h"
#include "engine/base/Service.h"
#include "engine/base/Time.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/actors/GridFindWay.h"
#include "game/actors/LayerMasks.h"
#include "game/actors/MoverSteps.h"

namespace Game {
namespace {

// Minus infinity stands for no ground found. It loses std::max against any real height and is
// unchanged by adding a finite lift, so FixToGround can do its sums first and test the result once
// at the end.
constexpr float kNoGround = -Engine::kInfinity;

const Corvane::Logger& TheLogger() {
    return Corvane::LogSystem::GetLogger("MoveableObject");
}

// Turns a missing settings object into an error. The jump methods call it before they change any
// field, so a throw leaves the mover as it was.
ActorQingGongObject& Needed(ActorQingGongObject* settings) {
    if (!settings) {
        Engine::Throw("A jump needs its settings");
    }
    return *settings;
}

}  // namespace

void MoveableObjCullingElement::Describe(Engine::TypeBuilder<MoveableObjCullingElement>& type) {
    type.Named("MoveableObjCullingElement").Base<Engine::Component>();
    type.Property<&MoveableObjCullingElement::CullingRoot, &MoveableObjCullingElement::SetCullingRoot>("CullingRoot");
}

// The flag changes before the hook runs, so code reached from OnVisibleChanged reads the new
// state.
void MoveableObjCullingElement::InVisible() {
    isVisible = true;
    OnVisibleChanged(true);
}

void MoveableObjCullingElement::OutVisible() {
    isVisible = false;
    OnVisibleChanged(false);
}

// Leaves the old mover before joining the new one, so setting the same root again is not taken for
// a duplicate. AddCullingObj then reports the mover's present visibility at once; without a root
// the element counts as visible.
void MoveableObjCullingElement::SetCullingRoot(const Engine::Ref<MoveableObject>& root) {
    if (cullingRoot) {
        cullingRoot->RemoveCullingObj(*this);
    }
    isVisible = true;
    cullingRoot = root;
    if (cullingRoot) {
        cullingRoot->AddCullingObj(*this);
    }
}

void MoveableObjCullingElement::OnDestroy() {
    // A listener that goes leaves its mover, which may have forgotten it already.
    if (cullingRoot) {
        cullingRoot->RemoveCullingObj(*this, true);
    }
    cullingRoot = nullptr;
}

// One settings object serves all movers. The static properties in Describe write to it, so a new
// value takes effect for each mover the next time its height is worked out.
MoveableObject::Shared& MoveableObject::Settings() {
    return Engine::Service<Shared>();
}

// A method name given twice is an overload: the lambda takes loose floats and packs them, the
// other form takes the vector or quaternion itself. Both end in the same member function.
void MoveableObject::Describe(Engine::TypeBuilder<MoveableObject>& type) {
    using Engine::Vector3;
    type.Named("MoveableObject").Base<Engine::Component>();
    type.Method<&MoveableObject::Clear>("Clear");
    type.Method<&MoveableObject::SetCullingBounds>("SetCullingBounds");
    type.Method<&MoveableObject::SetIsRaycastOptimize>("SetIsRaycastOptimize");
    type.Method<&MoveableObject::FixToGround>("FixToGround");
    type.Method<&MoveableObject::SetRotateCallback>("SetRotateCallback");
    type.Method<&MoveableObject::SetMoveCallback>("SetMoveCallback");
    type.Method<&MoveableObject::SetOffset>("SetOffset");
    type.Method<&MoveableObject::SetFlyOffset>("SetFlyOffset");
    type.Method("SetPosition", [](MoveableObject& self, float x, float y, float z) { self.SetPosition({x, y, z}); });
    type.Method<&MoveableObject::SetPosition>("SetPosition");
    type.Method("SetRotation", [](MoveableObject& self, float x, float y, float z) {
        self.SetRotation(Engine::FromEuler({x, y, z}));
    });
    type.Method<&MoveableObject::SetRotation>("SetRotation");
    type.Method("SetRotationOffset", [](MoveableObject& self, float x, float y, float z) {
        self.SetRotationOffset({x, y, z});
    });
    type.Method<&MoveableObject::SetRotationOffset>("SetRotationOffset");
    type.Method<&MoveableObject::SetRotationX>("SetRotationX");
    type.Method("RotateTo", [](MoveableObject& self, float x, float y, float z, float speed) {
        self.RotateTo({x, y, z}, speed);
    });
    type.Method<&MoveableObject::RotateTo>("RotateTo");
    type.Method<&MoveableObject::StopRotate>("StopRotate");
    type.Method("MoveTo", [](MoveableObject& self, float x, float y, float z, float speed) {
        self.MoveTo({x, y, z}, speed);
    });
    type.Method<&MoveableObject::MoveTo>("MoveTo");
    type.Method<&MoveableObject::StopMove>("StopMove");
    type.Method<&MoveableObject::Height>("Height");
    type.Method<&MoveableObject::SetEnterWaterCallBack>("SetEnterWaterCallBack");
    type.Method<&MoveableObject::SetStateChangeCallBack>("SetStateChangeCallBack");
    type.Method<&MoveableObject::Jump>("Jump");
    type.Method<&MoveableObject::SimpleJump>("SimpleJump");
    type.Method<&MoveableObject::ForceLanding>("ForceLanding");
    type.Method<&MoveableObject::AdjustMoveMent>("AdjustMoveMent");
    type.Method<&MoveableObject::SetQingGongTarget>("SetQingGongTarget");
    type.Method<&MoveableObject::SetGravityMultiplier>("SetGravityMultiplier");
    type.Method<&MoveableObject::SetDrag>("SetDrag");
    type.Method<&MoveableObject::JumpFormAir>("JumpFormAir");
    type.Method<&MoveableObject::GetOffset>("GetOffset");
    type.Static<&MoveableObject::SetGridFindWay>("SetGridFindWay");
    type.Static<&MoveableObject::SetLogicMap>("SetLogicMap");
    type.Field<&MoveableObject::enableQingGong>("enableQingGong");
    type.Field<&MoveableObject::checkBuilding>("checkBuilding");
    type.Field<&MoveableObject::visibleChangeCallBack>("visibleChangeCallBack");
    type.StaticProperty(
        "addHeight", [] { return Settings().addHeight; }, [](float value) { Settings().addHeight = value; });
    type.StaticProperty(
        "heightDifference", [] { return Settings().heightDifference; },
        [](float value) { Settings().heightDifference = value; });
    type.StaticProperty(
        "DefaultHeight", [] { return Settings().DefaultHeight; },
        [](float value) { Settings().DefaultHeight = value; });
    type.Property<&MoveableObject::EnableCulling, &MoveableObject::SetEnableCulling>("EnableCulling");
    type.Property<&MoveableObject::JumpHorizonSpeed, &MoveableObject::SetJumpHorizonSpeed>("JumpHorizonSpeed");
    type.Property<&MoveableObject::FlyHeight, &MoveableObject::SetFlyHeight>("SetFlyHeight");
    type.Property<&MoveableObject::MinFlyHeight, &MoveableObject::SetMinFlyHeight>("MinFlyHeight");
    type.Property<&MoveableObject::MaxFlyHeight, &MoveableObject::SetMaxFlyHeight>("MaxFlyHeight");
    type.Property<&MoveableObject::IsFly, &MoveableObject::SetIsFly>("IsFly");
    type.Property<&MoveableObject::CheckWater, &MoveableObject::SetCheckWater>("CheckWater");
    type.Property<&MoveableObject::WaterHeight, &MoveableObject::SetWaterHeight>("WaterHeight");
    type.Property<&MoveableObject::IsOnGround>("IsOnGround");
    type.Property<&MoveableObject::IsInWater>("IsInWater");
}

MoveableObject::MoveableObject() = default;

MoveableObject::~MoveableObject() = default;

void MoveableObject::OnCreate() {
    srpSceneObj = std::make_unique<SrpEngine::SrpSceneObj>(GetTransform().Position(), Engine::kOne);
    // The reference is tested on each call, so a visibility report that comes after the mover is
    // gone does nothing.
    srpSceneObj->visibleChangedCallBack = [self = Engine::Ref<MoveableObject>(*this)](bool visible) {
        if (self) {
            self->OnVisibleChanged(visible);
        }
    };
}

void MoveableObject::OnEnable() {
    if (enableCulling) {
        srpSceneObj->Enable();
    }
}

// With culling off no more visibility reports are expected, so the mover and its listeners count
// as visible from here. Resetting enableCulling to true means that SetEnableCulling(false) lasts
// only until the next disable; OnEnable then registers again.
void MoveableObject::OnDisable() {
    srpSceneObj->Disable();
    isVisible = true;
    TellListeners(true);
    enableCulling = true;
}

void MoveableObject::OnDestroy() {
    srpSceneObj->Dispose();
}

// Returns the mover to a grounded, idle state and drops its callbacks without calling them. Tuning
// values such as waterHeight, jumpHorizonSpeed and min_fly_height are kept.
void MoveableObject::Clear() {
    isRaycastOptimize = false;
    lastCalcRaycastLayerMask = -1;
    lastCalcRaycastHeight = 0.0f;
    moving = false;
    rotating = false;
    enableQingGong = false;
    checkBuilding = false;
    isFly = false;
    checkWater = false;
    isSimpleJump = false;
    isInWater = false;
    isOnGround = true;
    offset = Engine::kZero;
    fly_offset = Engine::kZero;
    rotateCallback = nullptr;
    moveCallback = nullptr;
    enterWaterCallBack = nullptr;
    stateCallBack = nullptr;
    // The physics component goes at once, along with the speed, drag and gravity set on it;
    // QingGong() makes a new one when it is next needed.
    if (qingGong) {
        Engine::DestroyImmediate(qingGong);
    }
    qingGong = nullptr;
    isVisible = true;
    needSyncHeight = false;
    // The elements are not told and still refer to this mover, which is why RemoveCullingObj has a
    // quiet form for their OnDestroy.
    cullings.clear();
}

void MoveableObject::SetCullingBounds(float x, float y, float z) {
    if (srpSceneObj) {
        srpSceneObj->SetCullingBounds(GetTransform().Position(), {x, y, z});
    }
}

// Height of the highest ground under a point on the given layers, or kNoGround. A zero point means
// the actor's own position, so the exact world origin cannot be asked for. The cache holds a
// single answer and is read only with isRaycastOptimize; while mask and position stay the same,
// ground that moves is not noticed.
float MoveableObject::HeightByMask(int32_t mask, const Engine::Vector3& point) {
    const Engine::Vector3 at = point == Engine::kZero ? GetTransform().Position() : point;
    if (isRaycastOptimize && mask == lastCalcRaycastLayerMask && at == lastCalcRaycastPosition) {
        return lastCalcRaycastHeight;
    }
    const float highest = MoverSteps::HighestGround(at, mask);
    // A miss is not stored, so the cache keeps the last real height and the next query for this
    // spot searches again.
    if (highest == kNoGround) {
        return kNoGround;
    }
    lastCalcRaycastLayerMask = mask;
    lastCalcRaycastPosition = at;
    lastCalcRaycastHeight = highest;
    return highest;
}

// Without enableQingGong the answer is false, whatever the map says.
bool MoveableObject::IsTunnelArea(const Engine::Vector3& point) const {
    return enableQingGong && ActorQingGong::IsTunnelArea(point);
}

// Ground height for jumping actors, who may stand on buildings as well as on walkable ground. A
// missing walkable height falls back to the actor's own height and a missing building to the
// walkable one, so the result is never kNoGround while the actor's height is finite.
float MoveableObject::GetNearestHeight(const Engine::Vector3& point) {
    const float current = GetTransform().Position().y;
    float walkable = HeightByMask(LayerBit(GameLayers::Walkable()), point);
    if (walkable == kNoGround) {
        walkable = current;
    }
    float building = HeightByMask(LayerBit(GameLayers::SmallBuilding()) | LayerBit(GameLayers::BigBuilding()), point);
    if (building == kNoGround) {
        building = walkable;
    }
    // With the actor at 2, walkable ground at 0 and a building at 6, open ground gives 6. In a
    // tunnel the distances are 4 and 2, so the floor at 0 wins; a tie goes to the building.
    if (!IsTunnelArea(point == Engine::kZero ? GetTransform().Position() : point)) {
        return std::max(building, walkable);
    }
    // Inside a tunnel the floor is the ground nearer the actor, not the roof.
    return std::abs(building - current) <= std::abs(walkable - current) ? building : walkable;
}

// Returns the point with its height replaced by that of the ground or water there. If neither is
// found the point comes back unchanged, so the actor keeps the height the caller gave.
Engine::Vector3 MoveableObject::FixToGround(const Engine::Vector3& point) {
    const Shared& shared = Settings();
    // A hidden actor skips the ground queries and takes the shared height; a DefaultHeight of 0
    // switches this off. needSyncHeight makes OnVisibleChanged find the real ground later.
    if (!isVisible && shared.DefaultHeight != 0.0f) {
        needSyncHeight = true;
        return {point.x, shared.DefaultHeight, point.z};
    }
    const int32_t walkable = LayerBit(GameLayers::Walkable());
    float ground = 0.0f;
    if (enableQingGong) {
        ground = GetNearestHeight(point);
    } else if (checkBuilding) {
        ground =
            HeightByMask(walkable | LayerBit(GameLayers::SmallBuilding()) | LayerBit(GameLayers::BigBuilding()), point);
    } else {
        ground = HeightByMask(walkable, point) + shared.addHeight;
    }
    float height = ground;
    if (checkWater) {
        const float water = HeightByMask(LayerBit(GameLayers::Water()), point);
        // With waterHeight 1, no addHeight and ground at 2, water at 3.5 is 1.5 deep and the actor
        // floats at 3.5; water at 2.5 is only 0.5 deep and it stays on the bottom at 2.
        const bool inWater = water - ground - shared.addHeight > waterHeight;
        height = inWater ? water : ground - shared.addHeight;
        // Called only when the state flips, and before isInWater is updated: a callback must go by
        // its argument, as IsInWater still gives the old value.
        if (inWater != isInWater && enterWaterCallBack) {
            enterWaterCallBack(inWater);
        }
        isInWater = inWater;
    }
    // Covers the sums made with kNoGround. With neither water nor ground the depth is infinity
    // minus infinity, which is NaN and compares false, so height ends as minus infinity and is
    // caught here.
    if (height == kNoGround || std::isnan(height)) {
        return point;
    }
    return {point.x, height, point.z};
}

void MoveableObject::UpdatePosition(const Engine::Vector3& point) {
    GetTransform().SetPosition(Placed(FixToGround(point)));
}

// Ignored in the air, where the jump physics moves the actor, and for a point with an infinite or
// NaN coordinate.
void MoveableObject::SetPosition(const Engine::Vector3& point) {
    if (isOnGround && Engine::IsFinite(point)) {
        UpdatePosition(point);
    }
}

void MoveableObject::SetOffset(const Engine::Vector3& value) {
    offset = value;
    if (isOnGround) {
        UpdatePosition(GetTransform().Position());
    }
}

// Unlike SetOffset this places the actor even in the air, since flying updates the offset from
// OnLateUpdate.
void MoveableObject::SetFlyOffset(const Engine::Vector3& value) {
    fly_offset = value;
    UpdatePosition(GetTransform().Position());
}

void MoveableObject::SetRotation(const Engine::Quaternion& rotation) {
    GetTransform().SetRotation(rotation);
}

void MoveableObject::SetRotationOffset(const Engine::Vector3& degrees) {
    MoverSteps::AddEulerAngles(GetTransform(), degrees);
}

void MoveableObject::SetRotationX(float x) {
    MoverSteps::SetPitch(GetTransform(), x);
}

// Stores a goal for TurnStep. The height difference is dropped so that the actor turns level and
// does not tilt; a point straight above or below leaves no direction and is ignored.
void MoveableObject::RotateTo(const Engine::Vector3& point, float speed) {
    if (!isOnGround || !std::isfinite(speed)) {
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

// Reports 0 for a stopped turn, even when none was running; TurnStep reports 1 for a finished one.
void MoveableObject::StopRotate() {
    rotating = false;
    if (rotateCallback) {
        rotateCallback(0);
    }
}

// Replaces any walk under way without a callback. Refusing it in the air matters because
// moveTarget is shared: a simple jump steers by the same field.
void MoveableObject::MoveTo(const Engine::Vector3& point, float speed) {
    // A speed that is no number would send the actor nowhere.
    if (!isOnGround || !Engine::IsFinite(point) || !std::isfinite(speed)) {
        return;
    }
    moveTarget = point;
    moveSpeed = speed;
    moving = true;
}

// The move callback gets 0 for a stop, which is sent even when nothing was moving, 1 on arrival
// and 2 when the ground ahead is too high to step onto.
void MoveableObject::StopMove() {
    moving = false;
    if (moveCallback) {
        moveCallback(0);
    }
}

// A new callback hears the present state at once, so its owner need not wait for the next change.
void MoveableObject::SetEnterWaterCallBack(std::function<void(bool)> callback) {
    enterWaterCallBack = std::move(callback);
    if (enterWaterCallBack) {
        enterWaterCallBack(isInWater);
    }
}

void MoveableObject::SetCheckWater(bool value) {
    if (value != checkWater) {
        checkWater = value;
        UpdatePosition(GetTransform().Position());
    }
}

void MoveableObject::SetWaterHeight(float value) {
    if (value != waterHeight) {
        waterHeight = value;
        if (checkWater) {
            UpdatePosition(GetTransform().Position());
        }
    }
}

// The speed is kept here as well as in the physics, because each jump copies it again; a value set
// before enableQingGong is therefore not lost.
void MoveableObject::SetJumpHorizonSpeed(float value) {
    jumpHorizonSpeed = value;
    if (enableQingGong) {
        QingGong().forwardSpeed = value;
    }
}

// Leaving the ground ends walking and turning, so neither resumes on landing. Their callbacks get
// 0 while isOnGround is still true.
void MoveableObject::SetIsOnGround(bool value) {
    if (value == isOnGround) {
        return;
    }
    if (!value) {
        StopMove();
        StopRotate();
    }
    isOnGround = value;
}

// flyHeight is a world height, not a height above ground: with ground at 3 and min_fly_height 2 it
// starts at 5. Over no ground it becomes minus infinity, which OnLateUpdate ignores. Switching off
// puts the actor back on the ground at once.
void MoveableObject::SetIsFly(bool value) {
    isFly = value;
    if (value) {
        flyHeight = min_fly_height + HeightByMask(LayerBit(GameLayers::Walkable()), GetTransform().Position());
    } else {
        flyHeight = 0.0f;
        SetFlyOffset(Engine::kZero);
    }
}

void MoveableObject::SetEnableCulling(bool value) {
    if (value == enableCulling) {
        return;
    }
    enableCulling = value;
    // On an inactive object only the wish is stored; OnEnable acts on it.
    if (!IsActiveAndEnabled() || !srpSceneObj) {
        return;
    }
    if (value) {
        srpSceneObj->Enable();
        return;
    }
    srpSceneObj->Disable();
    isVisible = true;
    TellListeners(true);
}

// Creates the physics component on first use and leaves it disabled, so that it does not move a
// walking actor. Callers that must not create one test the qingGong field instead.
ActorQingGong& MoveableObject::QingGong() {
    if (!qingGong) {
        qingGong = GetGameObject().AddComponent<ActorQingGong>();
        qingGong->SetEnabled(false);
        qingGong->SetStateChangeCallBack([self = Engine::Ref<MoveableObject>(*this)](QingGongState state) {
            if (self) {
                self->QingGongStateChanged(state);
            }
        });
    }
    return *qingGong;
}

void MoveableObject::EnableQingGongPhysics() {
    QingGong().SetEnabled(true);
}

// Hands control over between walking and physics. On landing the flag is set and the component
// disabled before stateCallBack runs, so that callback may already call MoveTo or SetPosition.
void MoveableObject::QingGongStateChanged(QingGongState state) {
    if (state == QingGongState::OnGround) {
        isOnGround = true;
        QingGong().SetEnabled(false);
    } else {
        SetIsOnGround(false);
    }
    if (stateCallBack) {
        stateCallBack(state);
    }
}

// A jump that the caller steers through AdjustMoveMent. Clearing isSimpleJump keeps OnFixedUpdate
// from pulling it toward an old target.
void MoveableObject::Jump(ActorQingGongObject* settings) {
    if (!enableQingGong) {
        return;
    }
    ActorQingGongObject& shape = Needed(settings);
    isSimpleJump = false;
    EnableQingGongPhysics();
    ActorQingGong& physics = QingGong();
    physics.autoJump = false;
    physics.forwardSpeed = jumpHorizonSpeed;
    physics.AddJumpForce(shape, 0.0f);
}

// A jump that steers itself: OnFixedUpdate keeps pushing toward the target stored here.
void MoveableObject::SimpleJump(ActorQingGongObject* settings, const Engine::Vector3& target, bool autoJump) {
    if (!enableQingGong) {
        return;
    }
    ActorQingGongObject& shape = Needed(settings);
    moveTarget = target;
    isSimpleJump = true;
    EnableQingGongPhysics();
    ActorQingGong& physics = QingGong();
    physics.autoJump = autoJump;
    physics.forwardSpeed = jumpHorizonSpeed;
    physics.AddJumpForce(shape, 0.0f);
}

// Starts a simple jump part of the way through its course, at a given height. Progress is held
// within 0 to 1, and a height or target that is not finite leaves the actor untouched.
void MoveableObject::JumpFormAir(float height, const Engine::Vector3& target, ActorQingGongObject* settings,
                                 float progress) {
    if (!enableQingGong) {
        return;
    }
    ActorQingGongObject& shape = Needed(settings);
    Engine::Transform& transform = GetTransform();
    const Engine::Vector3 position = transform.Position();
    if (!std::isfinite(height) || !Engine::IsFinite(target)) {
        return;
    }
    transform.SetPosition({position.x, height, position.z});
    // The aim takes the actor's new height so that LookAt turns it without pitching: height 12 and
    // target (3, 0, 4) give (3, 12, 4).
    const Engine::Vector3 aim{target.x, height, target.z};
    transform.LookAt(aim);
    moveTarget = aim;
    isSimpleJump = true;
    EnableQingGongPhysics();
    ActorQingGong& physics = QingGong();
    physics.forwardSpeed = jumpHorizonSpeed;
    physics.AddJumpForce(shape, Engine::Clamp01(progress));
    SetIsOnGround(false);
}

void MoveableObject::ForceLanding() {
    // Reads the field rather than QingGong(), so an actor that has never jumped does not gain a
    // component here.
    if (enableQingGong && qingGong && qingGong->Enabled()) {
        qingGong->ForceLanding();
    }
}

void MoveableObject::AdjustMoveMent(float fx, float fy) {
    if (enableQingGong && !isOnGround && std::isfinite(fx) && std::isfinite(fy)) {
        QingGong().AdjustMoveMent(fx, fy);
    }
}

// OnFixedUpdate reads moveTarget anew each time, so a new point bends the flight in mid-air.
void MoveableObject::SetQingGongTarget(const Engine::Vector3& point) {
    if (enableQingGong && isSimpleJump) {
        moveTarget = point;
    }
}

// Dropped without enableQingGong, and not remembered here, so jumping must be enabled first; the
// same holds for SetDrag.
void MoveableObject::SetGravityMultiplier(float multiplier) {
    if (enableQingGong) {
        QingGong().m_GravityMultiplier = multiplier;
    }
}

void MoveableObject::SetDrag(float drag) {
    if (enableQingGong) {
        QingGong().SetDrag(drag);
    }
}

// Works out the next walking position without writing it; OnUpdate does that. Distance is measured
// level, so a target above or below counts as reached once the actor is over its spot. Unscaled
// time keeps the pace the same when game time is slowed.
Engine::Vector3 MoveableObject::MoveStep(const Engine::Vector3& current, bool& stillMoving) {
    Engine::Vector3 toTarget = moveTarget - current;
    toTarget.y = 0.0f;
    const float stride = Engine::Time::UnscaledDeltaTime() * moveSpeed;
    Engine::Vector3 point = current + Engine::Normalized(toTarget) * stride;
    // Compared by length: a remainder too short to normalise would otherwise never be covered.
    if (stride * stride >= Engine::SqrMagnitude(toTarget)) {
        // At speed 5 and 0.02 seconds the stride is 0.1; with 0.08 left, 0.01 exceeds 0.0064 and
        // the actor lands exactly on the target instead of passing it.
        point = moveTarget;
        // Cleared before the callback, so that a MoveTo made inside it is not undone by this line.
        moving = false;
        if (moveCallback) {
            moveCallback(1);
        }
    }
    if (!enableQingGong) {
        stillMoving = moving;
        return Placed(FixToGround(point));
    }
    const Shared& shared = Settings();
    const float ground = GetNearestHeight(point);
    // With heightDifference 1 and the actor at 5, ground at 3 makes it fall, ground at 7 stops it,
    // and ground from 4 to 6 is simply stepped onto.
    if (current.y - ground > shared.heightDifference) {
        // A drop: the jump physics lets the actor fall.
        SetIsOnGround(false);
        EnableQingGongPhysics();
        point.y = current.y;
    } else if (ground - current.y > shared.heightDifference) {
        // Too high a step: this frame's stride is given up and the walk ends with code 2. Even a
        // walk that has just reported arrival ends up here if its target lies on such ground.
        point = current;
        moving = false;
        if (moveCallback) {
            moveCallback(2);
        }
    } else {
        point.y = ground;
    }
    stillMoving = moving;
    return Placed(point);
}

Engine::Quaternion MoveableObject::TurnStep(const Engine::Quaternion& current) {
    Engine::Quaternion turned = current;
    // Turn changes the rotation in place; its result tells whether the goal is reached, which ends
    // the turn and reports 1.
    if (!MoverSteps::Turn(turned, rotateTarget, Engine::Time::UnscaledDeltaTime() * rotateSpeed)) {
        return turned;
    }
    rotating = false;
    if (rotateCallback) {
        rotateCallback(1);
    }
    return turned;
}

void MoveableObject::OnUpdate() {
    Engine::Transform& transform = GetTransform();
    // Done before the ground test, so the culling volume follows the actor through jumps too.
    srpSceneObj->UpdateCenter(transform.Position());
    if (!isOnGround) {
        return;
    }
    // Both flags are read before the steps, since a step clears its own flag when it finishes.
    // Testing the fields afterwards would lose the last move onto the target.
    const bool wasMoving = moving;
    const bool wasRotating = rotating;
    bool stillMoving = false;
    const Engine::Vector3 position = wasMoving ? MoveStep(transform.Position(), stillMoving) : Engine::kZero;
    const Engine::Quaternion rotation = wasRotating ? TurnStep(transform.Rotation()) : Engine::kNoRotation;
    if (wasMoving && wasRotating) {
        transform.SetPositionAndRotation(position, rotation);
    } else if (wasMoving) {
        transform.SetPosition(position);
    } else if (wasRotating) {
        transform.SetRotation(rotation);
    }
}

// Steers a simple jump by giving the physics a level direction of length one toward the target.
// Ordinary jumps get theirs from the caller.
void MoveableObject::OnFixedUpdate() {
    if (isOnGround || !isSimpleJump || !qingGong) {
        return;
    }
    Engine::Vector3 direction = moveTarget - GetTransform().Position();
    direction.y = 0.0f;
    direction = Engine::Normalized(direction);
    qingGong->AdjustMoveMent(direction.x, direction.z);
}

void MoveableObject::OnLateUpdate() {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // heights.
    if (!isFly || !(flyHeight > 0.0f)) {
        return;
    }
    const float ground = HeightByMask(LayerBit(GameLayers::Walkable()), GetTransform().Position());
    if (ground == kNoGround) {
        return;
    }
    // The flight height rises with the ground but does not sink with it. With min_fly_height 2 and
    // flyHeight 5, ground at 6 lifts it to 8 with an offset of 2; over ground at 4 it stays 8 and
    // the offset grows to 4.
    flyHeight = std::max(ground + min_fly_height, flyHeight);
    SetFlyOffset({0.0f, flyHeight - ground, 0.0f});
}

void MoveableObject::OnVisibleChanged(bool visible) {
    // Must be set before the height is synced, or FixToGround would still see a hidden actor and
    // return DefaultHeight again.
    isVisible = visible;
    if (visible && needSyncHeight) {
        UpdatePosition(GetTransform().Position());
        needSyncHeight = false;
    }
    TellListeners(visible);
    if (visibleChangeCallBack) {
        visibleChangeCallBack(visible);
    }
}

void MoveableObject::TellListeners(bool visible) {
    // A listener may leave or bring others while it is told.
    const std::vector<Engine::Ref<MoveableObjCullingElement>> listeners = cullings;
    for (const Engine::Ref<MoveableObjCullingElement>& listener : listeners) {
        if (!listener) {
            continue;
        }
        if (visible) {
            listener->InVisible();
        } else {
            listener->OutVisible();
        }
    }
}

// The newcomer is stored first and then told the present visibility, so it can remove itself from
// within that call. A second registration is logged and otherwise ignored.
void MoveableObject::AddCullingObj(MoveableObjCullingElement& element) {
    const Engine::Ref<MoveableObjCullingElement> listener(element);
    if (std::find(cullings.begin(), cullings.end(), listener) != cullings.end()) {
        TheLogger().LogError("[MoveableObject] AddCullingObj 重复插入");
        return;
    }
    cullings.push_back(listener);
    if (isVisible) {
        element.InVisible();
    } else {
        element.OutVisible();
    }
}

// An element that is not in the list is logged as an error unless quiet is set; the list stays as
// it is either way.
void MoveableObject::RemoveCullingObj(MoveableObjCullingElement& element, bool quiet) {
    const auto found = std::find(cullings.begin(), cullings.end(), Engine::Ref<MoveableObjCullingElement>(element));
    if (found == cullings.end()) {
        if (!quiet) {
            TheLogger().LogError("[MoveableObject] RemoveCullingObj 移除失败");
        }
        return;
    }
    cullings.erase(found);
}

}  // namespace Game
