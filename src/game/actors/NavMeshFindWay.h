#pragma once

#include <list>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/navigation/NavMesh.h"
#include "engine/object/Ref.h"
#include "engine/scene/Component.h"

namespace Engine {
class GameObject;
class NavMeshData;
}  // namespace Engine

namespace Game {

/// How scene geometry under a NavMeshBakeControl goes into the baked meshes.
enum class NavMeshAreaType { BlockGround = 0, BlockAll = 1 };

/// Marks scene geometry for the baking of navigation meshes; nothing reads it while the game runs.
class NavMeshBakeControl final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<NavMeshBakeControl>& type);

    NavMeshAreaType areaType = NavMeshAreaType::BlockGround;
};

/// The entry of added navigation data that removes it again.
struct NavMeshDataHandle {
    static void Describe(Engine::TypeBuilder<NavMeshDataHandle>& type);

    std::shared_ptr<Engine::NavMeshDataInstance> node;
};

/// The entry of an added navigation link.
struct NavLinkHandle {
    static void Describe(Engine::TypeBuilder<NavLinkHandle>& type);

    std::shared_ptr<Engine::NavMeshLinkInstance> node;
};

/// The entry of a wall put up at run time.
struct NavObstacleHandle {
    static void Describe(Engine::TypeBuilder<NavObstacleHandle>& type);

    std::shared_ptr<Engine::Ref<Engine::GameObject>> node;
};

/// Path and area questions on the navigation meshes of the walking levels. Each level's mesh is flat, at the height
/// of its level, and has its own areas, so the questions are asked in x and z. Also keeps the navigation data, links
/// and walls that the scripts add at run time.
class NavMeshFindWay {
public:
    static void Describe(Engine::TypeBuilder<NavMeshFindWay>& type);

    static constexpr float preciseSampleRadius = 0.25f;
    static constexpr float cellSampleRadius = 0.5f;
    static constexpr float raycastPrecision = 0.1f;
    /// The widest ring that the searches around a point look at.
    static constexpr int32_t kMaxAroundRange = 100;

    static bool PrecisePointCheck(float x, float z, int32_t level);
    static std::tuple<bool, float, float> GetWalkablePosByXZ(float x, float z, float range, int32_t level);

    static bool FindWay(float startX, float startZ, float endX, float endZ, int32_t level);
    static int32_t GetPathLenth();
    static std::tuple<float, float> GetPathPoint(int32_t index);

    static bool IsWayLine(float startX, float startZ, float endX, float endZ, int32_t level);
    static std::tuple<float, float> GetLineEndXY(float startX, float startZ, float endX, float endZ, int32_t level);
    static std::tuple<float, float> GetLineEndXY2(float startX, float startZ, float endX, float endZ, int32_t level);
    static std::tuple<float, float, float> GetTargetXY(float startX, float startZ, float endX, float endZ,
                                                       int32_t level);
    static std::tuple<float, float> GetRandomValidByRay(float startX, float startZ, float endX, float endZ,
                                                        int32_t level);
    static std::tuple<bool, float, float> GetRandomPosAround(float x, float z, int32_t min, int32_t max, int32_t level);
    static std::tuple<bool, float, float> GetWalkablePosAround(float x, float z, int32_t min, int32_t max,
                                                               int32_t level);
    static int32_t GetCellType(float x, float z);

    static std::shared_ptr<NavMeshDataHandle> AddNavMeshData(const Engine::Ref<Engine::NavMeshData>& data);
    static void RemoveNavMeshData(const std::shared_ptr<NavMeshDataHandle>& handle);
    static void RemoveAllNavMeshData();
    static std::shared_ptr<NavLinkHandle> AddNavMeshLink(const std::shared_ptr<Engine::NavMeshLinkData>& linkData);
    static void RemoveMeshLink(const std::shared_ptr<NavLinkHandle>& handle);
    static void RemoveAllMeshLink();
    static std::shared_ptr<NavObstacleHandle> SetBlockWall(const Engine::Vector3& start, const Engine::Vector3& end);
    static void RemoveBlockWall(const std::shared_ptr<NavObstacleHandle>& handle);
    static void RemoveAllBlockWall();
    static void ClearAll();

    /// How many data, links and walls are held.
    static std::tuple<size_t, size_t, size_t> Counts();

private:
    /// Whether the mesh of the level lies within half a cell of the point, and the point found there.
    static std::tuple<bool, Engine::Vector2> CellPointCheck(float x, float z, int32_t level);

    /// An edge point moved back by the ray precision toward the walkable side, onto the mesh where it can.
    static Engine::Vector3 FixPointAtEdge(const Engine::NavMeshHit& hit, int32_t level, Engine::Vector3 direction);
    static bool Sample(const Engine::Vector3& point, float radius, int32_t level, Engine::NavMeshHit& hit);
    static bool NavRay(const Engine::Vector3& from, const Engine::Vector3& to, int32_t level, Engine::NavMeshHit& hit);
};

}  // namespace Game
