#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"
#include "game/actors/ActorQingGong.h"
#include "render/world/SrpSceneObj.h"

namespace Game {

class GridFindWay;
class MoveableObject;

/// A listener to a mover's visibility in the main camera, so that work for unseen actors can be skipped.
class MoveableObjCullingElement : public Engine::Component, public SrpEngine::ICulling {
public:
    static void Describe(Engine::TypeBuilder<MoveableObjCullingElement>& type);

    void InVisible() override;
    void OutVisible() override;

    const Engine::Ref<MoveableObject>& CullingRoot() const { return cullingRoot; }
    /// Leaves the old mover, counts as visible until told otherwise, and joins the new one.
    void SetCullingRoot(const Engine::Ref<MoveableObject>& root);

    bool IsVisible() const { return isVisible; }

protected:
    virtual void OnVisibleChanged(bool visible) = 0;
    void OnDestroy() override;

private:
    Engine::Ref<MoveableObject> cullingRoot;
    bool isVisible = true;
};

/// Walks an actor in straight lines over the ground and turns it, keeping it on the ground by downward rays, and
/// hands it to the jump physics for leaps and falls. Moves and turns report to their callbacks: move 0 stopped or
/// left the ground, 1 arrived, 2 blocked by a step up; turn 0 stopped, 1 facing the target. The actor has a box in
/// the scene-object culling and passes its visibility on to its listeners. Times are unscaled.
class MoveableObject final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<MoveableObject>& type);

    MoveableObject();
    ~MoveableObject() override;

    /// Back to the state of a pooled mover.
    void Clear();

    void SetCullingBounds(float x, float y, float z);
    void SetIsRaycastOptimize(bool optimize) { isRaycastOptimize = optimize; }

    /// The point on the ground below `point`, which keeps its own height where there is none.
    Engine::Vector3 FixToGround(const Engine::Vector3& point);
    void UpdatePosition(const Engine::Vector3& point);

    void SetRotateCallback(std::function<void(int32_t)> callback) { rotateCallback = std::move(callback); }
    void SetMoveCallback(std::function<void(int32_t)> callback) { moveCallback = std::move(callback); }
    void SetEnterWaterCallBack(std::function<void(bool)> callback);
    void SetStateChangeCallBack(std::function<void(QingGongState)> callback) { stateCallBack = std::move(callback); }

    void SetOffset(const Engine::Vector3& value);
    void SetFlyOffset(const Engine::Vector3& value);
    const Engine::Vector3& GetOffset() const { return offset; }

    /// Only on the ground.
    void SetPosition(const Engine::Vector3& point);
    void SetRotation(const Engine::Quaternion& rotation);
    void SetRotationOffset(const Engine::Vector3& degrees);
    void SetRotationX(float x);

    /// Only on the ground; a zero direction is ignored. `speed` is the interpolation rate per second.
    void RotateTo(const Engine::Vector3& point, float speed);
    void StopRotate();

    /// Only on the ground; replaces a move in progress without telling its callback.
    void MoveTo(const Engine::Vector3& point, float speed);
    void StopMove();

    /// The highest ground of the layer below the point, from 10,000 above; minus infinity for none. A point of
    /// (0, 0, 0) stands for the actor's own position.
    float Height(int32_t layer, const Engine::Vector3& point) { return HeightByMask(1 << (layer & 31), point); }
    float HeightByMask(int32_t mask, const Engine::Vector3& point);

    /// In jump-physics mode: the walkable or building ground, the one nearer the actor inside tunnels.
    float GetNearestHeight(const Engine::Vector3& point);
    bool IsTunnelArea(const Engine::Vector3& point) const;

    void Jump(ActorQingGongObject* settings);
    void SimpleJump(ActorQingGongObject* settings, const Engine::Vector3& target, bool autoJump);
    void JumpFormAir(float height, const Engine::Vector3& target, ActorQingGongObject* settings, float progress);
    void ForceLanding();
    void AdjustMoveMent(float fx, float fy);
    void SetQingGongTarget(const Engine::Vector3& point);
    void SetGravityMultiplier(float multiplier);
    void SetDrag(float drag);

    static void SetGridFindWay(std::shared_ptr<GridFindWay> grid) { ActorQingGong::SetGridFindWay(std::move(grid)); }
    static void SetLogicMap(int32_t originX, int32_t originY, int32_t cellWidth, int32_t cellHeight) {
        ActorQingGong::SetLogicMap(originX, originY, cellWidth, cellHeight);
    }

    bool EnableCulling() const { return enableCulling; }
    void SetEnableCulling(bool value);
    float JumpHorizonSpeed() const { return jumpHorizonSpeed; }
    void SetJumpHorizonSpeed(float value);
    float FlyHeight() const { return flyHeight; }
    void SetFlyHeight(float value) { flyHeight = value; }
    float MinFlyHeight() const { return min_fly_height; }
    void SetMinFlyHeight(float value) { min_fly_height = value; }
    float MaxFlyHeight() const { return max_fly_height; }
    void SetMaxFlyHeight(float value) { max_fly_height = value; }
    bool IsFly() const { return isFly; }
    void SetIsFly(bool value);
    bool CheckWater() const { return checkWater; }
    void SetCheckWater(bool value);
    float WaterHeight() const { return waterHeight; }
    void SetWaterHeight(float value);
    bool IsOnGround() const { return isOnGround; }
    void SetIsOnGround(bool value);
    bool IsInWater() const { return isInWater; }
    bool IsVisible() const { return isVisible; }

    /// The jump physics, made on first use.
    ActorQingGong& QingGong();

    /// For the listeners' CullingRoot.
    void AddCullingObj(MoveableObjCullingElement& element);
    void RemoveCullingObj(MoveableObjCullingElement& element, bool quiet = false);

    /// Shared by every mover; set by the scripts.
    struct Shared {
        float addHeight = 0.0f;         ///< Raises the walkable ground.
        float heightDifference = 1.0f;  ///< The largest step that walking takes.
        float DefaultHeight = 0.0f;     ///< The ground height of unseen actors, when not 0.
        std::array<Engine::RaycastHit, 8> hits;
    };
    static Shared& Settings();

    bool enableQingGong = false;
    bool checkBuilding = false;
    std::function<void(bool)> visibleChangeCallBack;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    void OnLateUpdate() override;

    Engine::Vector3 MoveStep(const Engine::Vector3& current, bool& stillMoving);
    Engine::Quaternion TurnStep(const Engine::Quaternion& current);
    void EnableQingGongPhysics();
    void QingGongStateChanged(QingGongState state);
    void OnVisibleChanged(bool visible);
    void TellListeners(bool visible);
    Engine::Vector3 Placed(const Engine::Vector3& ground) const { return ground + offset + fly_offset; }

    bool rotating = false;
    Engine::Quaternion rotateTarget{0.0f, 0.0f, 0.0f, 0.0f};
    float rotateSpeed = 0.0f;
    std::function<void(int32_t)> rotateCallback;
    bool moving = false;
    Engine::Vector3 moveTarget{0.0f};
    float moveSpeed = 0.0f;
    std::function<void(int32_t)> moveCallback;
    Engine::Vector3 offset{0.0f};
    bool checkWater = false;
    float waterHeight = 0.0f;
    bool isInWater = false;
    std::function<void(bool)> enterWaterCallBack;
    bool isFly = false;
    Engine::Vector3 fly_offset{0.0f};
    float flyHeight = 0.0f;
    float min_fly_height = 2.0f;
    float max_fly_height = 120.0f;
    float jumpHorizonSpeed = 5.0f;
    bool isSimpleJump = false;
    bool isOnGround = true;
    Engine::Ref<ActorQingGong> qingGong;
    std::function<void(QingGongState)> stateCallBack;
    int32_t lastCalcRaycastLayerMask = -1;
    Engine::Vector3 lastCalcRaycastPosition{0.0f};
    float lastCalcRaycastHeight = 0.0f;
    bool isRaycastOptimize = false;
    std::unique_ptr<SrpEngine::SrpSceneObj> srpSceneObj;
    std::vector<Engine::Ref<MoveableObjCullingElement>> cullings;  ///< In order of registration.
    bool isVisible = true;
    bool needSyncHeight = false;
    bool enableCulling = true;
};

}  // namespace Game
