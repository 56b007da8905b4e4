#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/object/Ref.h"

namespace Engine {

class NavMeshData;
template <class T>
class TypeBuilder;

/// The result of a nearest-point query or of a ray on the mesh.
struct NavMeshHit {
    static void Describe(TypeBuilder<NavMeshHit>& type);

    Vector3 position = kZero;
    Vector3 normal = kZero;  ///< Of the edge that stopped a ray, in the plane.
    float distance = 0.0f;
    int mask = 0;  ///< The area bit of the polygon.
    bool hit = false;
};

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

/// A path as its corners: the points where it turns, from the start to the end.
struct NavMeshPath {
    static void Describe(TypeBuilder<NavMeshPath>& type);

    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    std::vector<Vector3> corners;
};

/// A connection between two points that the mesh does not join, such as a jump; both ends must lie on the mesh.
struct NavMeshLinkData {
    static void Describe(TypeBuilder<NavMeshLinkData>& type);

    Vector3 startPosition = kZero;
    Vector3 endPosition = kZero;
    float width = 0.0f;  ///< Metres across; 0 joins the nearest points.
    bool bidirectional = true;
    int area = 0;
};

/// What adding data or a link gives back; removing it twice, or one of another kind, does nothing.
struct NavMeshDataInstance {
    static void Describe(TypeBuilder<NavMeshDataInstance>& type);

    bool Valid() const;

    uint64_t id = 0;
};

struct NavMeshLinkInstance {
    static void Describe(TypeBuilder<NavMeshLinkInstance>& type);

    bool Valid() const;

    uint64_t id = 0;
};

/// Queries on the navigation meshes that have been added, and the run-time content of the world. An area mask has
/// bit i for area i; areas are named in settings/navigation-areas.json.
class NavMesh {
public:
    static void Describe(TypeBuilder<NavMesh>& type);

    static constexpr int kMaxAreas = 16;
    static constexpr int32_t kAllAreas = -1;

    /// -1 for an unknown name.
    static int GetAreaFromName(std::string_view name);

    /// The nearest point of the mesh within `maxDistance` of `source`.
    static bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int32_t areaMask);

    /// A path from the mesh point nearest `source` to the one nearest `target`; false when either is far from the
    /// mesh or no polygon leads toward the target. A path that cannot reach the target ends as near as it gets, and
    /// is partial.
    static bool CalculatePath(const Vector3& source, const Vector3& target, int32_t areaMask, NavMeshPath& path);

    /// Walks the mesh in a straight line toward `target`; true when an edge stops it first, with the point and the
    /// edge's normal in `hit`. From a point off the mesh it stops at once.
    static bool Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit, int32_t areaMask);

    static NavMeshDataInstance AddNavMeshData(const Ref<NavMeshData>& data);
    static void RemoveNavMeshData(const NavMeshDataInstance& instance);

    static NavMeshLinkInstance AddLink(const NavMeshLinkData& link);
    static void RemoveLink(const NavMeshLinkInstance& instance);
};

}  // namespace Engine
