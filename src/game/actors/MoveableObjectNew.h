#pragma once

#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <tuple>

#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"
#include "game/actors/ActorQingGong.h"

namespace Game {

/// The kind of ground of a collider, numbered as the cells of the logic cell map.
enum class GroundType {
    Block = 0,
    Walkable = 1,
    Safety = 2,
    ObstacleWay = 3,
    Water = 4,
    Road = 5,
    WaterRipple = 6,
    Tunnel = 7,
    Border = 8,
    HighArea = 9,
    PvPSave = 10,
};

/// Marks a ground collider with its kind of ground; one without it is Walkable.
class NavColliderType final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<NavColliderType>& type);

    GroundType cellType = GroundType::Walkable;
};

/// The navigation areas by name, looked up once: "Not Walkable", "Walkable", "Building", "Road", "Water".
class NavMeshLayer {
public:
    static void Describe(Engine::TypeBuilder<NavMeshLayer>& type);

    static int32_t notwalkable();
    static int32_t walkable();
    static int32_t building();
    static int32_t road();
    static int32_t water();
};

/// Walking levels: 0 the ground floor, 1 the building level, -1 either, -2 the ground floor first and else either.
/// Each level has its physics layers, navigation areas and the height at which its navigation mesh lies.
class WalkingLevels {
public:
    static constexpr std::array<float, 2> kNavHeight{-10.0f, 0.0f};

    /// Physics layer masks and navigation area masks, for the ground floor, the building level and any level.
    std::array<int32_t, 3> _levelToLayer{};
    std::array<int32_t, 3> _levelToNav{};

    /// Built on first use.
    static const WalkingLevels& Get();

    WalkingLevels() { CreateMaskArray(); }

private:
    void CreateMaskArray();
};

/// The simpler actor mover: straight walks and turns like MoveableObject, with the ground chosen by walking level,
/// the game's scaled time on request, walking free of the ground, and water told by the ground marker below. It has
/// no jump physics, culling record or air mode; its jump members do nothing.
class MoveableObjectNew final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<MoveableObjectNew>& type);

    MoveableObjectNew();

    void Reset();
    void SetGroundLevel(int32_t level) { _groundLevel = level; }
    int32_t WalkableLayer() const { return _groundLevel; }

    Engine::Vector3 FixToGround(const Engine::Vector3& point);
    void SetEnterWaterCallBack(std::function<void(bool)> callback);
    void SetRotateCallback(std::function<void(int32_t)> callback) { rotateCallback = std::move(callback); }
    void SetMoveCallback(std::function<void(int32_t)> callback) { moveCallback = std::move(callback); }
    void SetStateChangeCallBack(std::function<void(QingGongState)> callback) { stateCallBack = std::move(callback); }

    void SetOffset(const Engine::Vector3& value);
    void SetFlyOffset(const Engine::Vector3& value);
    const Engine::Vector3& GetOffset() const { return offset; }
    float GetOffsetY() const { return offset.y; }

    void SetPosition(const Engine::Vector3& point);
    void SetRotation(const Engine::Quaternion& rotation);
    void SetRotationOffset(const Engine::Vector3& degrees);
    void SetRotationX(float x);
    void RotateTo(const Engine::Vector3& point, float speed);
    void StopRotate();
    void MoveTo(const Engine::Vector3& point, float speed);
    void SetSpeed(float speed) {
        if (std::isfinite(speed)) {
            moveSpeed = speed;
        }
    }
    void StopMove();
    bool GetIsRotating() const { return rotating; }

    float Height(int32_t layer, const Engine::Vector3& point) { return HeightByMask(1 << (layer & 31), point); }
    float HeightByMask(int32_t mask, const Engine::Vector3& point);

    /// The highest ground-floor and building heights below (x, z), minus infinity where there is none.
    static std::tuple<float, float> GetHeightByLevel(float x, float z);
    static int32_t GetWalkableLevel(float x, float z);
    static float GetWalkableHeight(float x, float z, int32_t level);
    static float GetHeightByLayerMask(float x, float z, int32_t mask);
    static int32_t GetNavByWalkableLevel(int32_t level);
    static float GetNavHeightByLevel(int32_t level);
    static int32_t GetMaskByWalkableLevel(int32_t level);
    /// The ground type of the collider: its NavColliderType's, else Walkable.
    static int32_t GetCellTypeByCollider(const Engine::Collider* collider);

    /// The kind of ground under the actor, cast again only once it has moved.
    int32_t GridType();

    bool CheckWater() const { return checkWater; }
    void SetCheckWater(bool value);
    float WaterHeight() const { return waterHeight; }
    void SetWaterHeight(float value);
    bool IsInWater() const { return isInWater; }

    bool isWalkFree = false;     ///< Moves keep the height instead of following the ground.
    bool useScaledTime = false;  ///< Moves and turns run on the game's time.

private:
    void OnUpdate() override;

    float FrameTime() const;
    void Replace();

    int32_t _groundLevel = 0;
    bool checkWater = false;
    float waterHeight = 0.0f;
    bool isInWater = false;
    std::function<void(bool)> enterWaterCallBack;
    Engine::Vector3 fly_offset{0.0f};
    Engine::Vector3 offset{0.0f};
    std::function<void(int32_t)> moveCallback;
    std::function<void(int32_t)> rotateCallback;
    float moveSpeed = 0.0f;
    Engine::Vector3 moveTo{0.0f};
    bool moving = false;
    bool rotating = false;
    float rotateSpeed = 0.0f;
    Engine::Quaternion rotateTarget{0.0f, 0.0f, 0.0f, 0.0f};
    std::function<void(QingGongState)> stateCallBack;
    int32_t _gridType = 0;
    std::optional<Engine::Vector2> _lastGridTypePos;
};

}  // namespace Game
