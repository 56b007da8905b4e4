#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/base/Curve.h"
#include "engine/object/Asset.h"
#include "engine/scene/Component.h"

namespace Engine {
class Rigidbody;
}

namespace Game {

class GridFindWay;

/// The phases of a leap or fall that the scripts are told. The jump physics holds only None, Up and Down;
/// ReadyToGround and OnGround are announcements.
enum class QingGongState { None = 0, Up = 1, Down = 2, ReadyToGround = 3, OnGround = 4 };

/// The shape of a leap: vertical and forward speed over time, each used when enabled.
class ActorQingGongObject final : public Engine::SettingsAsset {
public:
    static void Describe(Engine::TypeBuilder<ActorQingGongObject>& type);

    const Engine::Curve& VerticalCurve() const { return verticalCurve; }
    const Engine::Curve& HorizonCurve() const { return horizonCurve; }
    bool EnableVerticalCurve() const { return enableVerticalCurve; }
    bool EnableHorizonCurve() const { return enableHorizonCurve; }

    /// Seconds: the later of the enabled curves' last keys, or 0; kept once it is not 0.
    float Time();

    Engine::Curve verticalCurve;
    Engine::Curve horizonCurve;
    bool enableVerticalCurve = false;
    bool enableHorizonCurve = false;
    float time = 0.0f;
};

/// The scene's cell map as the jump physics sees it: where the cells lie in the world, shared by every actor.
struct QingGongMap {
    /// The map and its placement: a cell spans `width` by `height` world units from (origin_x, origin_y) in x and z.
    std::shared_ptr<GridFindWay> gridFindWay;
    int32_t origin_x = 0;
    int32_t origin_y = 0;
    int32_t width = 0;
    int32_t height = 0;

    /// The cell under a world point; none without a map or with a cell size of 0.
    std::optional<std::pair<int32_t, int32_t>> Cell(const Engine::Vector3& position) const;
};

/// Carries an actor through the air in leaps and falls, as a physics body, and lands it. The ground mover enables it,
/// starts the jumps and steers; it reports its phases to the mover. Works in the physics steps.
class ActorQingGong final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<ActorQingGong>& type);

    static void SetLogicMap(int32_t originX, int32_t originY, int32_t cellWidth, int32_t cellHeight);
    static void SetGridFindWay(std::shared_ptr<GridFindWay> grid);

    /// The point in cells of the map, not yet truncated; none without a map or with a cell size of 0.
    static std::optional<Engine::Vector2> WorldToLogic(float x, float z);

    /// Whether the cell under the point is a free, a border or a tunnel cell; false without a map.
    static bool IsValidArea(const Engine::Vector3& position);
    static bool IsBorder(const Engine::Vector3& position);
    static bool IsTunnelArea(const Engine::Vector3& position);

    /// Starts a leap with the settings' curves, `progress` (0 to 1) of the way through them.
    void AddJumpForce(ActorQingGongObject& settings, float progress);

    /// Brings the actor down fast; once per enabling.
    void ForceLanding();

    /// Steering in world x and z; longer than 1 is cut to 1.
    void AdjustMoveMent(float fx, float fy);

    float Drag() const { return drag; }
    void SetDrag(float value);

    void SetStateChangeCallBack(std::function<void(QingGongState)> callback) { stateCallBack = std::move(callback); }
    void Clear() { stateCallBack = nullptr; }

    QingGongState CurrentState() const { return curState; }
    const Engine::Ref<Engine::Rigidbody>& Body() const { return m_Rigidbody; }

    float forwardSpeed = 0.0f;  ///< Metres per second while falling.
    float m_GravityMultiplier = 1.0f;
    float turnSpeed = 1000.0f;  ///< Degrees per second per radian of heading error.
    bool autoJump = false;      ///< Borders do not stop the leap; leaving the free cells does.

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFixedUpdate() override;

    Engine::Rigidbody& GetBody();
    void Report(QingGongState state);

    /// True when the actor landed, which ends the step.
    bool CheckFalling(float step, const Engine::Vector3& velocity);
    void CheckGroundStatus();
    void Turn(float step);
    void UpdateForward(float step, Engine::Vector3& velocity);
    void StopForwardMove(Engine::Vector3& velocity);
    /// The curve's value at the running time; drops the curve once its last key is reached.
    static float Sample(std::optional<Engine::Curve>& curve, float elapsed);
    void Land();

    Engine::Ref<Engine::Rigidbody> m_Rigidbody;
    std::function<void(QingGongState)> stateCallBack;
    float drag = 0.0f;
    bool m_IsGrounded = true;
    float m_GroundCheckDistance = 0.3f;
    QingGongState curState = QingGongState::None;
    Engine::Vector3 inputDir{0.0f};
    std::optional<Engine::Curve> verticalCurve;
    std::optional<Engine::Curve> horizonCurve;
    float stuckTimer = 0.0f;
    float timer = 0.0f;
    bool isForceLand = false;
    Engine::Vector3 lastValidPos{0.0f};
    float downTimer = 0.0f;
    float lastFallingSpeed = 0.0f;
    bool readyToGround = false;
};

}  // namespace Game
