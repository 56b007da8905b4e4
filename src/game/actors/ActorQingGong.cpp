/*
 * Moves an actor through leaps and falls by writing a rigidbody's velocity in the physics steps,
 * and decides when it has landed. Enabling creates the body; AddJumpForce then copies the leap's
 * curves and sets its start time. OnFixedUpdate checks for a stuck body, a finished fall and near
 * ground, then applies gravity, steering and border stops and reports a change of phase. Landing
 * is announced through one callback and leaves the body and the phase as they are. The cell map is
 * shared by all actors; without it no place counts as free or as a border.
 */
#include "game/actors/ActorQingGong.h"

#include <algorithm>
#include <cmath>

#include "core/layers/GameLayers.h"
#include "engine/base/Service.h"
#include "engine/base/Time.h"
#include "engine/object/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/actors/GridFindWay.h"
#include "game/actors/LayerMasks.h"

namespace Game {
namespace {

// With no curve running, time spent below this vertical speed adds up over the whole leap; faster
// steps in between do not clear it.
constexpr float kStuckSpeed = 0.5f;
constexpr float kStuckTime = 1.0f;
constexpr float kLostFallTime = 3.0f;
constexpr float kLostProbeDepth = 2.0f;
constexpr float kLostProbeLength = 1000.0f;
constexpr float kProbeLift = 0.1f;
constexpr float kFarProbe = 3.0f;
constexpr float kForceLandSpeed = -10.0f;
constexpr float kForceLandGravity = 4.0f;
constexpr float kBorderScanStep = 0.5f;

// Water counts as ground, so an actor falling over water is not taken for lost.
int32_t GroundMask() {
    return LayerBit(GameLayers::Walkable()) | LayerBit(GameLayers::Water());
}

// Keys are taken to be in time order, so the last one ends the curve; a curve without keys ends at
// 0.
float LastKeyTime(const Engine::Curve& curve) {
    return curve.Keys().empty() ? 0.0f : curve.Keys().back().time;
}

}  // namespace

void ActorQingGongObject::Describe(Engine::TypeBuilder<ActorQingGongObject>& type) {
    type.Named("ActorQingGongObject").Base<Engine::SettingsAsset>();
    type.Constructor<>();
    type.Stored<&ActorQingGongObject::verticalCurve>("verticalCurve");
    type.Stored<&ActorQingGongObject::horizonCurve>("horizonCurve");
    type.Stored<&ActorQingGongObject::enableVerticalCurve>("enableVerticalCurve");
    type.Stored<&ActorQingGongObject::enableHorizonCurve>("enableHorizonCurve");
    type.Stored<&ActorQingGongObject::time>("time");
    type.Property<&ActorQingGongObject::VerticalCurve>("VerticalCurve");
    type.Property<&ActorQingGongObject::HorizonCurve>("HorizonCurve");
    type.Property<&ActorQingGongObject::EnableVerticalCurve>("EnableVerticalCurve");
    type.Property<&ActorQingGongObject::EnableHorizonCurve>("EnableHorizonCurve");
    type.Property<&ActorQingGongObject::Time>("Time");
}

// The length is worked out once and kept in the asset, so later changes to the curves or their
// switches do not alter it. Enabled curves that end at 0.8 and 1.2 s give 1.2.
float ActorQingGongObject::Time() {
    if (time != 0.0f) {
        return time;
    }
    const float horizon = enableHorizonCurve ? LastKeyTime(horizonCurve) : 0.0f;
    const float vertical = enableVerticalCurve ? LastKeyTime(verticalCurve) : 0.0f;
    time = std::max(horizon, vertical);
    return time;
}

// A cell is returned only when gridFindWay is set; the look-ups below rely on that and use the map
// without a check of their own.
std::optional<std::pair<int32_t, int32_t>> QingGongMap::Cell(const Engine::Vector3& position) const {
    const auto logic = ActorQingGong::WorldToLogic(position.x, position.z);
    if (!logic || !gridFindWay) {
        return std::nullopt;
    }
    return std::pair{Engine::ToInt(logic->x), Engine::ToInt(logic->y)};
}

void ActorQingGong::Describe(Engine::TypeBuilder<ActorQingGong>& type) {
    type.Named("ActorQingGong").Base<Engine::Component>();
}

// Placement and grid arrive in separate calls; until both have been made, Cell finds nothing.
void ActorQingGong::SetLogicMap(int32_t originX, int32_t originY, int32_t cellWidth, int32_t cellHeight) {
    QingGongMap& map = Engine::Service<QingGongMap>();
    map.origin_x = originX;
    map.origin_y = originY;
    map.width = cellWidth;
    map.height = cellHeight;
}

void ActorQingGong::SetGridFindWay(std::shared_ptr<GridFindWay> grid) {
    Engine::Service<QingGongMap>().gridFindWay = std::move(grid);
}

std::optional<Engine::Vector2> ActorQingGong::WorldToLogic(float x, float z) {
    const QingGongMap& map = Engine::Service<QingGongMap>();
    // A cell size of 0 would make every look-up a division by zero.
    if (map.width == 0 || map.height == 0) {
        return std::nullopt;
    }
    // With an origin of 100 and a cell width of 2, x = 107 gives 3.5, which Cell turns into column
    // 3. World z becomes the second coordinate.
    return Engine::Vector2((x - static_cast<float>(map.origin_x)) / static_cast<float>(map.width),
                           (z - static_cast<float>(map.origin_y)) / static_cast<float>(map.height));
}

bool ActorQingGong::IsValidArea(const Engine::Vector3& position) {
    const QingGongMap& map = Engine::Service<QingGongMap>();
    const auto cell = map.Cell(position);
    return cell && !map.gridFindWay->IsBlock(cell->first, cell->second, false);
}

bool ActorQingGong::IsBorder(const Engine::Vector3& position) {
    const QingGongMap& map = Engine::Service<QingGongMap>();
    const auto cell = map.Cell(position);
    return cell && map.gridFindWay->IsBorder(cell->first, cell->second);
}

bool ActorQingGong::IsTunnelArea(const Engine::Vector3& position) {
    const QingGongMap& map = Engine::Service<QingGongMap>();
    const auto cell = map.Cell(position);
    return cell && map.gridFindWay->IsTunnelArea(cell->first, cell->second);
}

void ActorQingGong::OnCreate() {
    // An actor lost before it ever stood on a free cell goes back to where it was made.
    lastValidPos = GetTransform().Position();
}

// Clears what the last use left, so autoJump and the steering must be set after enabling.
// lastValidPos is kept as the way back for a lost actor.
void ActorQingGong::OnEnable() {
    inputDir = Engine::kZero;
    curState = QingGongState::None;
    stuckTimer = 0.0f;
    isForceLand = false;
    autoJump = false;
    downTimer = 0.0f;
    lastFallingSpeed = 0.0f;
    readyToGround = false;
    GetBody();
}

void ActorQingGong::OnDisable() {
    if (m_Rigidbody) {
        Engine::DestroyImmediate(m_Rigidbody);
    }
    // The cleared reference makes GetBody build a new body when one is next needed.
    m_Rigidbody = nullptr;
}

Engine::Rigidbody& ActorQingGong::GetBody() {
    if (m_Rigidbody) {
        return *m_Rigidbody;
    }
    m_Rigidbody = GetGameObject().AddComponent<Engine::Rigidbody>();
    // Turn writes the heading itself; without the freeze a collision could spin the actor.
    m_Rigidbody->SetConstraints(Engine::RigidbodyConstraints::FreezeRotation);
    // OnFixedUpdate adds gravity by hand, so that it can be scaled, and left out while a vertical
    // curve runs.
    m_Rigidbody->SetUseGravity(false);
    m_Rigidbody->SetDrag(drag);
    // Without friction the body slides along walls instead of sticking to them.
    if (const Engine::Ref<Engine::Collider> collider = GetGameObject().GetComponentInChildren<Engine::Collider>()) {
        const Engine::Ref<Engine::PhysicsMaterial> slippery = Engine::Create<Engine::PhysicsMaterial>();
        slippery->staticFriction = 0.0f;
        slippery->dynamicFriction = 0.0f;
        slippery->bounciness = 0.0f;
        // Multiply carries the zeros through: 0 times a wall's friction of 0.6 stays 0, where an
        // average would give 0.3.
        slippery->frictionCombine = Engine::PhysicsMaterialCombine::Multiply;
        slippery->bounceCombine = Engine::PhysicsMaterialCombine::Multiply;
        collider->SetMaterial(slippery);
    }
    return *m_Rigidbody;
}

void ActorQingGong::SetDrag(float value) {
    // Kept as well, so that a body created later starts with this drag.
    drag = value;
    if (m_Rigidbody) {
        m_Rigidbody->SetDrag(value);
    }
}

void ActorQingGong::AddJumpForce(ActorQingGongObject& settings, float progress) {
    // The curves are copied because Sample drops them at their end, while the asset must stay
    // whole for the next leap.
    verticalCurve.reset();
    if (settings.enableVerticalCurve) {
        verticalCurve = settings.verticalCurve;
    }
    horizonCurve.reset();
    if (settings.enableHorizonCurve) {
        // Steering given before a leap with a forward curve is dropped, so the leap starts
        // straight ahead.
        inputDir = Engine::kZero;
        horizonCurve = settings.horizonCurve;
    }
    stuckTimer = 0.0f;
    lastFallingSpeed = 0.0f;
    readyToGround = false;
    // The start is set back to skip the part already done: for a 2 s leap at progress 0.25 it lies
    // 0.5 s in the past, so the curves begin at 0.5.
    timer = Engine::Time::Now() - settings.Time() * progress;
    curState = QingGongState::None;
    const Engine::Vector3 position = GetTransform().Position();
    // A blocked cell does not replace the kept place, or a lost actor could be put back into it.
    if (IsValidArea(position)) {
        lastValidPos = position;
    }
}

void ActorQingGong::ForceLanding() {
    if (isForceLand) {
        return;
    }
    // Stays set until the next OnEnable, which shuts off steering and the forward move for the
    // rest of the way down.
    isForceLand = true;
    verticalCurve.reset();
    horizonCurve.reset();
    Engine::Rigidbody& body = GetBody();
    // Sideways speed goes at once. A rise of 5 becomes -10, while a fall of -15 is already faster
    // and stays.
    body.SetVelocity({0.0f, std::min(body.Velocity().y, kForceLandSpeed), 0.0f});
}

void ActorQingGong::AdjustMoveMent(float fx, float fy) {
    if (isForceLand) {
        return;
    }
    inputDir = {fx, 0.0f, fy};
    if (Engine::SqrMagnitude(inputDir) > 1.0f) {
        inputDir = Engine::Normalized(inputDir);
    }
}

void ActorQingGong::Report(QingGongState state) {
    if (stateCallBack) {
        stateCallBack(state);
    }
}

void ActorQingGong::OnFixedUpdate() {
    const float step = Engine::Time::FixedDeltaTime();
    Engine::Rigidbody& body = GetBody();
    Engine::Vector3 velocity = body.Velocity();

    if (!verticalCurve && !horizonCurve && std::abs(velocity.y) < kStuckSpeed) {
        stuckTimer += step;
        if (stuckTimer >= kStuckTime) {
            Land();
            return;
        }
    }
    // The velocity was read from the body before anything is written, so this sees what the last
    // physics step made of the old one.
    if (curState == QingGongState::Down && CheckFalling(step, velocity)) {
        return;
    }
    CheckGroundStatus();
    // Leaving here also keeps gravity off a standing body.
    if (m_IsGrounded && !verticalCurve && !horizonCurve) {
        return;
    }
    if (!verticalCurve) {
        const float gravityScale = m_GravityMultiplier * (isForceLand ? kForceLandGravity : 1.0f);
        body.AddForce(Engine::Physics::Gravity() * gravityScale, Engine::ForceMode::Force);
    }
    if (!isForceLand) {
        Turn(step);
        UpdateForward(step, velocity);
    }
    if (verticalCurve) {
        // When the curve has just ended this is its last value, and gravity takes over from that
        // speed in the next step.
        velocity.y = Sample(verticalCurve, Engine::Time::Now() - timer);
    }
    body.SetVelocity(velocity);

    // A vertical speed of exactly 0 keeps the current phase, so the top of a curve is not reported
    // as a change.
    const QingGongState state = velocity.y > 0.0f   ? QingGongState::Up
                                : velocity.y < 0.0f ? QingGongState::Down
                                                    : curState;
    if (state != curState) {
        curState = state;
        if (state == QingGongState::Down) {
            downTimer = 0.0f;
        }
        Report(state);
    }
}

// Compares each step's vertical speed with the last one: -6, -8, -8 goes on falling, but -3 after
// that is greater than -8 and lands.
bool ActorQingGong::CheckFalling(float step, const Engine::Vector3& velocity) {
    // A fall that slows has met the ground.
    if (velocity.y > lastFallingSpeed) {
        Land();
        return true;
    }
    lastFallingSpeed = velocity.y;
    Engine::RaycastHit hit;
    // The ray covers 2 to 1002 units below the actor.
    const Engine::Vector3 below = GetTransform().Position() + Engine::kDown * kLostProbeDepth;
    if (!Engine::Physics::Raycast(below, Engine::kDown, hit, kLostProbeLength, GroundMask())) {
        // Ground seen in between does not clear downTimer; it starts over when a new fall begins.
        // With steps of 0.02 s the limit is about 150 steps without ground.
        downTimer += step;
        if (downTimer > kLostFallTime) {
            GetTransform().SetPosition(lastValidPos);
            Land();
            return true;
        }
    }
    return false;
}

// Announces the approach to the ground, and clears m_IsGrounded when none is in reach. A hit
// leaves the flag as it was, because setting it is Land's part.
void ActorQingGong::CheckGroundStatus() {
    const float length = readyToGround ? m_GroundCheckDistance : kFarProbe;
    Engine::RaycastHit hit;
    // The start lies 0.1 above the actor, so a surface level with its origin is still hit. That
    // leaves 2.9 units of reach below it before the announcement and 0.2 after.
    const Engine::Vector3 from = GetTransform().Position() + Engine::kUp * kProbeLift;
    if (curState != QingGongState::Up && Engine::Physics::Raycast(from, Engine::kDown, hit, length, GroundMask())) {
        // While a vertical curve runs the announcement is held back, or the ground just left would
        // set it off.
        if (!readyToGround && !verticalCurve) {
            readyToGround = true;
            Report(QingGongState::ReadyToGround);
        }
        return;
    }
    m_IsGrounded = false;
}

void ActorQingGong::Turn(float step) {
    // Steering shorter than 0.1 (0.01 squared) leaves the heading alone.
    if (Engine::SqrMagnitude(inputDir) <= 0.01f) {
        return;
    }
    Engine::Transform& transform = GetTransform();
    const Engine::Vector3 local = transform.InverseTransformDirection(inputDir);
    // The turn is proportional to the angle still missing. With steps of 0.02 s and a turnSpeed of
    // 1000, a target 90 degrees to the right (1.571 rad) turns the actor by 31.4 degrees, and the
    // next step by less.
    const float degrees = step * turnSpeed * std::atan2(local.x, local.z);
    transform.SetRotation(Engine::AngleAxis(degrees, Engine::kUp) * transform.Rotation());
}

void ActorQingGong::UpdateForward(float step, Engine::Vector3& velocity) {
    const Engine::Transform& transform = GetTransform();
    const Engine::Vector3 forward = transform.Forward();
    const Engine::Vector3 position = transform.Position();
    if (curState == QingGongState::Down) {
        velocity.x = forward.x * forwardSpeed;
        velocity.z = forward.z * forwardSpeed;
    }
    const Engine::Vector3 motion = velocity * step;
    const float reach = glm::length(motion);
    const Engine::Vector3 direction = Engine::Normalized(motion);
    // Samples the way of this step from the actor's own place on: 1.2 units are probed at 0, 0.5
    // and 1.0.
    for (float along = 0.0f; along <= reach; along += kBorderScanStep) {
        if (!IsBorder(position + direction * along)) {
            continue;
        }
        if (autoJump) {
            break;
        }
        // Returns before the forward curve is read, which would put the speed back.
        velocity.x = 0.0f;
        velocity.z = 0.0f;
        return;
    }
    if (horizonCurve && curState != QingGongState::Down) {
        const float speed = Sample(horizonCurve, Engine::Time::Now() - timer);
        velocity.x = forward.x * speed;
        velocity.z = forward.z * speed;
    }
    // An auto jump passes borders but ends where the step would leave the free cells. Once
    // autoJump is cleared, borders stop the actor again.
    if (autoJump && IsValidArea(position) && !IsValidArea(position + motion)) {
        StopForwardMove(velocity);
        autoJump = false;
    }
}

void ActorQingGong::StopForwardMove(Engine::Vector3& velocity) {
    horizonCurve.reset();
    // Without this the next falling step would set the sideways speed again.
    forwardSpeed = 0.0f;
    velocity.x = 0.0f;
    velocity.z = 0.0f;
}

// The curve must be set when this is called. One without keys gives a single value and is dropped.
float ActorQingGong::Sample(std::optional<Engine::Curve>& curve, float elapsed) {
    const float end = LastKeyTime(*curve);
    if (elapsed >= end) {
        const float value = curve->Evaluate(end);
        curve.reset();
        return value;
    }
    return curve->Evaluate(elapsed);
}

// ReadyToGround goes out at most once per leap and ahead of OnGround. OnGround is repeated for as
// long as the steps keep landing the actor.
void ActorQingGong::Land() {
    m_IsGrounded = true;
    if (!stateCallBack) {
        return;
    }
    if (!readyToGround) {
        readyToGround = true;
        Report(QingGongState::ReadyToGround);
    }
    Report(QingGongState::OnGround);
}

}  // namespace Game
