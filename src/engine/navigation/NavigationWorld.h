#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Bytes.h"
#include "engine/navigation/NavMesh.h"

namespace Engine {

/// The navigation meshes in use, their links and carving boxes: a service behind NavMesh. Carving takes effect at
/// the next query.
class NavigationWorld {
public:
    NavigationWorld();
    ~NavigationWorld();

    /// 0 for data that is not a baked mesh, with an error logged.
    uint64_t AddData(ByteView data);
    bool RemoveData(uint64_t id);
    bool HasData(uint64_t id) const;

    uint64_t AddLink(const NavMeshLinkData& link);
    bool RemoveLink(uint64_t id);
    bool HasLink(uint64_t id) const;

    /// A box turned by `yaw` radians about the vertical axis, cut out of every mesh it overlaps.
    uint64_t AddObstacle(const Vector3& center, const Vector3& halfExtents, float yaw);
    void RemoveObstacle(uint64_t id);

    /// Runs `task` before the next query, where it may read transforms.
    void Defer(std::function<void()> task) { deferred.push_back(std::move(task)); }

    bool Sample(const Vector3& source, float maxDistance, int32_t areaMask, NavMeshHit& hit);
    bool Path(const Vector3& source, const Vector3& target, int32_t areaMask, NavMeshPath& path);
    bool Ray(const Vector3& source, const Vector3& target, int32_t areaMask, NavMeshHit& hit);

private:
    struct Mesh;
    struct Obstacle {
        uint64_t id;
        Vector3 center;
        Vector3 halfExtents;
        float yaw;
    };
    struct Link {
        uint64_t id;
        NavMeshLinkData data;
    };

    /// Finishes the carving that is waiting, in every mesh.
    void Flush();

    /// Rebuilds the tiles that hold a link's ends.
    void RebuildAround(const NavMeshLinkData& link);

    /// The mesh nearest `point`, with its nearest polygon; null when none lies within `reach`.
    Mesh* Nearest(const Vector3& point, float reach, int32_t areaMask, uint64_t& polygon, Vector3& nearest);

    std::vector<std::unique_ptr<Mesh>> meshes;
    std::vector<uint32_t> scratchPolygons;
    std::vector<float> scratchCorners;
    std::vector<Link> links;
    std::vector<Obstacle> obstacles;
    std::vector<std::function<void()>> deferred;
    uint64_t lastId = 0;
};

}  // namespace Engine
