/*
 * Answers questions in x and z by sampling the mesh or casting rays at the height of a level. The
 * point checks rest on Sample and the line checks on NavRay, and both keep non-finite numbers away
 * from the mesh. One NavState serves all callers: FindWay fills its path, GetPathLenth copies the
 * corners out of it and GetPathPoint reads that copy, so they have to run in that order. Data,
 * links and walls added at run time go into lists in the same state, and the handle given back
 * shares the list's entry, which is how a later removal finds it.
 */
#include "game/actors/NavMeshFindWay.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/collections/ArrayExtensions.h"
#include "core/logging/LogSystem.h"
#include "engine/base/Error.h"
#include "engine/base/Random.h"
#include "engine/base/Service.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/object/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/actors/MoveableObjectNew.h"

namespace Game {
namespace {

// The full height of a wall's box. The box is centred on its object, so it reaches 5 above and 5
// below the height of level 0.
constexpr float kWallHeight = 10.0f;
// With the length below, the ray of GetCellType runs from y = 10000 down to y = -10000.
constexpr float kRayTop = 10000.0f;
constexpr float kRayLength = 20000.0f;

/// The shared path and what the scripts added, in order of addition.
struct NavState {
    // Belongs to the last search that got as far as calculating, whoever asked for it.
    Engine::NavMeshPath path;
    // A snapshot of the path's corners, so a new FindWay does not change what GetPathPoint returns
    // until GetPathLenth is called again.
    std::vector<Engine::Vector3> corners;
    std::list<std::shared_ptr<Engine::NavMeshDataInstance>> navMeshDataList;
    std::list<std::shared_ptr<Engine::NavMeshLinkInstance>> linkInstanceList;
    // Two layers with two jobs: the shared pointer is the identity that a handle is matched by,
    // and the Ref inside tells whether the wall object still exists.
    std::list<std::shared_ptr<Engine::Ref<Engine::GameObject>>> obstacleList;
    // Scratch for GetRandomPosAround, kept here so that repeated searches reuse the memory. It
    // holds the offsets within one ring, and the vector below holds the ring radii.
    std::vector<int32_t> work;
    std::vector<int32_t> radii;
};

NavState& State() {
    return Engine::Service<NavState>();
}

const Corvane::Logger& TheLogger() {
    return Corvane::LogSystem::GetLogger("NavMeshFindWay");
}

// Gives a flat point its y. Both ends of a line go through here with the same level, so the rays
// between them stay horizontal.
Engine::Vector3 AtLevel(float x, float z, int32_t level) {
    return {x, MoveableObjectNew::GetNavHeightByLevel(level), z};
}

/// Logs and refuses a search range that is negative, crossed, or wider than the searches look.
bool CheckRange(const char* name, int32_t min, int32_t max) {
    // Equal bounds pass and mean a single ring. The upper limit also keeps the scratch buffers of
    // the random search to at most 101 entries and its size arithmetic far from overflow.
    if (min < 0 || max < 0) {
        TheLogger().LogError("[NavMeshFindWay] {0} has a range less than 0!", name);
        return false;
    }
    if (min > max) {
        TheLogger().LogError("[NavMeshFindWay] {0} has a larger minDelta than maxDelta!", name);
        return false;
    }
    if (max > NavMeshFindWay::kMaxAroundRange) {
        TheLogger().LogError("[NavMeshFindWay] {0} looks at most {1} away, not {2}", name,
                             NavMeshFindWay::kMaxAroundRange, max);
        return false;
    }
    return true;
}

// Removes the entry by pointer identity, not by value. A null entry or one already taken out
// throws, so callers may use the handle after this returns without testing it again.
template <class Entry>
void Take(std::list<std::shared_ptr<Entry>>& list, const std::shared_ptr<Entry>& entry) {
    const auto found = std::find(list.begin(), list.end(), entry);
    if (!entry || found == list.end()) {
        Engine::Throw("The entry does not belong to the list: it was removed already");
    }
    list.erase(found);
}

}  // namespace

void NavMeshBakeControl::Describe(Engine::TypeBuilder<NavMeshBakeControl>& type) {
    type.Named("NavMeshBakeControl").Base<Engine::Component>();
    type.Stored<&NavMeshBakeControl::areaType>("areaType");
}

// Only the type name is registered, so the description does not expose the node. The same holds
// for the two handles below.
void NavMeshDataHandle::Describe(Engine::TypeBuilder<NavMeshDataHandle>& type) {
    type.Named("NavMeshDataHandle");
}

void NavLinkHandle::Describe(Engine::TypeBuilder<NavLinkHandle>& type) {
    type.Named("NavLinkHandle");
}

void NavObstacleHandle::Describe(Engine::TypeBuilder<NavObstacleHandle>& type) {
    type.Named("NavObstacleHandle");
}

// The strings are the names under which these functions are described, spelling included, so
// GetPathLenth must keep its form for callers that use the name. PrecisePointCheck and Counts are
// left out and can be reached from C++ only.
void NavMeshFindWay::Describe(Engine::TypeBuilder<NavMeshFindWay>& type) {
    type.Named("NavMeshFindWay");
    type.Static<&NavMeshFindWay::GetWalkablePosByXZ>("GetWalkablePosByXZ");
    type.Static<&NavMeshFindWay::FindWay>("FindWay");
    type.Static<&NavMeshFindWay::GetPathLenth>("GetPathLenth");
    type.Static<&NavMeshFindWay::GetPathPoint>("GetPathPoint");
    type.Static<&NavMeshFindWay::IsWayLine>("IsWayLine");
    type.Static<&NavMeshFindWay::GetLineEndXY>("GetLineEndXY");
    type.Static<&NavMeshFindWay::GetLineEndXY2>("GetLineEndXY2");
    type.Static<&NavMeshFindWay::GetTargetXY>("GetTargetXY");
    type.Static<&NavMeshFindWay::GetRandomValidByRay>("GetRandomValidByRay");
    type.Static<&NavMeshFindWay::GetRandomPosAround>("GetRandomPosAround");
    type.Static<&NavMeshFindWay::GetWalkablePosAround>("GetWalkablePosAround");
    type.Static<&NavMeshFindWay::GetCellType>("GetCellType");
    type.Static<&NavMeshFindWay::AddNavMeshData>("AddNavMeshData");
    type.Static<&NavMeshFindWay::RemoveNavMeshData>("RemoveNavMeshData");
    type.Static<&NavMeshFindWay::RemoveAllNavMeshData>("RemoveAllNavMeshData");
    type.Static<&NavMeshFindWay::AddNavMeshLink>("AddNavMeshLink");
    type.Static<&NavMeshFindWay::RemoveMeshLink>("RemoveMeshLink");
    type.Static<&NavMeshFindWay::RemoveAllMeshLink>("RemoveAllMeshLink");
    type.Static<&NavMeshFindWay::SetBlockWall>("SetBlockWall");
    type.Static<&NavMeshFindWay::RemoveBlockWall>("RemoveBlockWall");
    type.Static<&NavMeshFindWay::RemoveAllBlockWall>("RemoveAllBlockWall");
    type.Static<&NavMeshFindWay::ClearAll>("ClearAll");
}

// The finite checks come first and short-circuit, so a bad number gives false and leaves `hit` as
// the caller passed it.
bool NavMeshFindWay::Sample(const Engine::Vector3& point, float radius, int32_t level, Engine::NavMeshHit& hit) {
    return Engine::IsFinite(point) && std::isfinite(radius) &&
           Engine::NavMesh::SamplePosition(point, hit, radius, MoveableObjectNew::GetNavByWalkableLevel(level));
}

bool NavMeshFindWay::NavRay(const Engine::Vector3& from, const Engine::Vector3& to, int32_t level,
                            Engine::NavMeshHit& hit) {
    // True means the ray was stopped. A non-finite end therefore counts as blocked right at
    // `from`, so no caller mistakes it for a free line.
    if (!Engine::IsFinite(from) || !Engine::IsFinite(to)) {
        hit = {};
        hit.position = from;
        return true;
    }
    return Engine::NavMesh::Raycast(from, to, hit, MoveableObjectNew::GetNavByWalkableLevel(level));
}

bool NavMeshFindWay::PrecisePointCheck(float x, float z, int32_t level) {
    Engine::NavMeshHit hit;
    return Sample(AtLevel(x, z, level), preciseSampleRadius, level, hit);
}

std::tuple<bool, float, float> NavMeshFindWay::GetWalkablePosByXZ(float x, float z, float range, int32_t level) {
    Engine::NavMeshHit hit;
    // On failure the input comes back unchanged, so the flag is the only sign that the point is
    // not on the mesh.
    if (!Sample(AtLevel(x, z, level), range, level, hit)) {
        return {false, x, z};
    }
    return {true, hit.position.x, hit.position.z};
}

std::tuple<bool, Engine::Vector2> NavMeshFindWay::CellPointCheck(float x, float z, int32_t level) {
    const auto [found, posX, posZ] = GetWalkablePosByXZ(x, z, cellSampleRadius, level);
    // The Vector2 carries z in its y, which FindWay has to undo when it builds the end point.
    return {found, Engine::Vector2(posX, posZ)};
}

// The two ends are treated differently. The start must have mesh within 0.25 and is used as given,
// while the end may be up to 0.5 away and is replaced by the mesh point found. An early false
// leaves the shared path untouched, so the corners of an older search can still be read and the
// result has to be checked first.
bool NavMeshFindWay::FindWay(float startX, float startZ, float endX, float endZ, int32_t level) {
    const auto [onMesh, pos] = CellPointCheck(endX, endZ, level);
    if (!PrecisePointCheck(startX, startZ, level) || !onMesh) {
        return false;
    }
    return Engine::NavMesh::CalculatePath(AtLevel(startX, startZ, level), AtLevel(pos.x, pos.y, level),
                                          MoveableObjectNew::GetNavByWalkableLevel(level), State().path);
}

int32_t NavMeshFindWay::GetPathLenth() {
    NavState& state = State();
    // Taking the copy here is what makes the corners readable. Without this call GetPathPoint
    // would still see those of an earlier path.
    state.corners = state.path.corners;
    return static_cast<int32_t>(state.corners.size());
}

std::tuple<float, float> NavMeshFindWay::GetPathPoint(int32_t index) {
    const std::vector<Engine::Vector3>& corners = State().corners;
    // The index is checked against the copied corners, so it has to fit the count that
    // GetPathLenth returned last.
    const Engine::Vector3& corner = corners[Engine::CheckedIndex(index, corners.size())];
    return {corner.x, corner.z};
}

// True needs both ends within 0.25 of the mesh and nothing stopping the ray between them. It
// ignores detours, so a target that FindWay can reach around a corner still gives false.
bool NavMeshFindWay::IsWayLine(float startX, float startZ, float endX, float endZ, int32_t level) {
    if (!PrecisePointCheck(startX, startZ, level) || !PrecisePointCheck(endX, endZ, level)) {
        return false;
    }
    Engine::NavMeshHit hit;
    return !NavRay(AtLevel(startX, startZ, level), AtLevel(endX, endZ, level), level, hit);
}

// The step goes against `direction`, so callers pass start to end even when the ray was cast the
// other way, and the point moves toward the start. With a hit at x = 6 and a direction along +x,
// the result is x = 5.9, or the mesh point found within 0.1 of it.
Engine::Vector3 NavMeshFindWay::FixPointAtEdge(const Engine::NavMeshHit& hit, int32_t level,
                                               Engine::Vector3 direction) {
    direction.y = 0.0f;
    const Engine::Vector3 back = hit.position - Engine::Normalized(direction) * raycastPrecision;
    Engine::NavMeshHit onMesh;
    // If no mesh is found that near, the stepped-back point is returned as it is, so the result is
    // not guaranteed to lie on the mesh.
    return Sample(back, raycastPrecision, level, onMesh) ? onMesh.position : back;
}

// How far a straight walk from the start gets. A start off the mesh goes nowhere, a free line
// reaches the end exactly, and a blocked one stops 0.1 before the edge.
std::tuple<float, float> NavMeshFindWay::GetLineEndXY(float startX, float startZ, float endX, float endZ,
                                                      int32_t level) {
    if (!PrecisePointCheck(startX, startZ, level)) {
        return {startX, startZ};
    }
    const Engine::Vector3 start = AtLevel(startX, startZ, level);
    const Engine::Vector3 end = AtLevel(endX, endZ, level);
    Engine::NavMeshHit hit;
    if (!NavRay(start, end, level, hit)) {
        return {endX, endZ};
    }
    const Engine::Vector3 fixed = FixPointAtEdge(hit, level, end - start);
    return {fixed.x, fixed.z};
}

// Works from the end, unlike GetLineEndXY. An end on the mesh is accepted at once, even if
// something lies between it and the start.
std::tuple<float, float> NavMeshFindWay::GetLineEndXY2(float startX, float startZ, float endX, float endZ,
                                                       int32_t level) {
    if (PrecisePointCheck(endX, endZ, level)) {
        return {endX, endZ};
    }
    const Engine::Vector3 start = AtLevel(startX, startZ, level);
    const Engine::Vector3 end = AtLevel(endX, endZ, level);
    Engine::NavMeshHit hit;
    // Casting from the end back to the start looks for the edge nearest the wanted end. When
    // nothing stops the ray there is no edge to use, and the start is the answer.
    if (!NavRay(end, start, level, hit)) {
        return {startX, startZ};
    }
    const Engine::Vector3 fixed = FixPointAtEdge(hit, level, end - start);
    return {fixed.x, fixed.z};
}

std::tuple<float, float, float> NavMeshFindWay::GetTargetXY(float startX, float startZ, float endX, float endZ,
                                                            int32_t level) {
    const auto [x, z] = GetLineEndXY2(startX, startZ, endX, endZ, level);
    // The third value is the distance between the wanted end and the point given. It is 0 when the
    // end was accepted as it stood.
    return {x, z, glm::distance(Engine::Vector2(endX, endZ), Engine::Vector2(x, z))};
}

// Picks a random point on the part of the line that can be walked. Ends off the mesh are first
// replaced by edge points, then the line between them is cut at the first obstacle. From x = 0 to
// 10 with an edge at 6, the end becomes 5.9, and a random value of 0.5 gives 2.95.
std::tuple<float, float> NavMeshFindWay::GetRandomValidByRay(float startX, float startZ, float endX, float endZ,
                                                             int32_t level) {
    Engine::Vector3 start = AtLevel(startX, startZ, level);
    Engine::Vector3 end = AtLevel(endX, endZ, level);
    // Taken before either end is moved, so all three edge corrections below use the direction of
    // the original line.
    const Engine::Vector3 direction = end - start;
    Engine::NavMeshHit hit;
    if (!PrecisePointCheck(startX, startZ, level)) {
        if (!NavRay(start, end, level, hit)) {
            return {startX, startZ};
        }
        start = FixPointAtEdge(hit, level, direction);
    }
    // Both ends may coincide by now, and then there is no line left to cast along.
    if (start != end && !PrecisePointCheck(endX, endZ, level)) {
        if (!NavRay(end, start, level, hit)) {
            return {startX, startZ};
        }
        end = FixPointAtEdge(hit, level, direction);
    }
    // Valid ends do not prove a clear line, so the stretch between them is tested as well.
    if (NavRay(start, end, level, hit)) {
        const Engine::Vector3 fixed = FixPointAtEdge(hit, level, direction);
        end.x = fixed.x;
        end.z = fixed.z;
    }
    const Engine::Vector3 point = start + (end - start) * Engine::Random::Shared().Value();
    return {point.x, point.z};
}

// Tries the rings from `min` to `max` in random order, and the offsets of each ring in random
// order too, until one lands within 0.5 of the mesh. No candidate is tried at random twice over:
// each radius and offset comes up once, so a false result means that the whole range was searched.
std::tuple<bool, float, float> NavMeshFindWay::GetRandomPosAround(float x, float z, int32_t min, int32_t max,
                                                                  int32_t level) {
    if (!CheckRange("GetRandomPosAround", min, max)) {
        return {false, x, z};
    }
    NavState& state = State();
    state.radii.resize(static_cast<size_t>(max - min + 1));
    std::iota(state.radii.begin(), state.radii.end(), min);
    Corvane::ArrayExtensions::Shuffle(std::span<int32_t>(state.radii));
    // Sized once for the widest ring, so the spans taken below stay inside it whatever order the
    // radii come in.
    state.work.resize(static_cast<size_t>(max) + 1);
    Engine::Random& random = Engine::Random::Shared();
    for (const int32_t r : state.radii) {
        // Only the entries of this radius: those beyond it were left by a wider one and lie outside the ring.
        const std::span<int32_t> ring(state.work.data(), static_cast<size_t>(r) + 1);
        std::iota(ring.begin(), ring.end(), 0);
        Corvane::ArrayExtensions::Shuffle(ring);
        for (const int32_t v : ring) {
            // The two tosses only choose which quadrant is tried first. The loop below goes
            // through all four sign pairs anyway.
            const auto a = static_cast<float>(random.Range(0, 100) < 50 ? -v : v);
            const auto b = static_cast<float>(random.Range(0, 100) < 50 ? v - r : r - v);
            // A ring is a diamond, where the x and z offsets add up to r. For r = 3 and v = 1 the
            // candidates are 1 to either side in x and 2 to either side in z.
            for (const auto& [dx, dz] : {std::pair{a, b}, std::pair{-a, b}, std::pair{-a, -b}, std::pair{a, -b}}) {
                const auto [found, px, pz] = GetWalkablePosByXZ(x + dx, z + dz, cellSampleRadius, level);
                if (found) {
                    return {true, px, pz};
                }
            }
        }
    }
    return {false, x, z};
}

// The ordered counterpart of GetRandomPosAround: rings grow from `min`, so the first hit is on the
// smallest ring that has one, measured as x offset plus z offset. The point returned is the mesh
// point near the candidate, so it may lie up to 0.5 off the ring.
std::tuple<bool, float, float> NavMeshFindWay::GetWalkablePosAround(float x, float z, int32_t min, int32_t max,
                                                                    int32_t level) {
    if (!CheckRange("GetWalkablePosAround", min, max)) {
        return {false, x, z};
    }
    for (int32_t r = min; r <= max; ++r) {
        for (int32_t i = 0; i <= r; ++i) {
            const auto a = static_cast<float>(i);
            const auto b = static_cast<float>(r - i);
            for (const auto& [dx, dz] : {std::pair{a, b}, std::pair{-a, b}, std::pair{-a, -b}, std::pair{a, -b}}) {
                const auto [found, px, pz] = GetWalkablePosByXZ(x + dx, z + dz, cellSampleRadius, level);
                if (found) {
                    return {true, px, pz};
                }
            }
        }
    }
    return {false, x, z};
}

int32_t NavMeshFindWay::GetCellType(float x, float z) {
    Engine::RaycastHit hit;
    // Uses the physics colliders, not the navigation mesh. Non-finite input and a ray that meets
    // nothing both give 0.
    if (!std::isfinite(x) || !std::isfinite(z) ||
        !Engine::Physics::Raycast({x, kRayTop, z}, Engine::kDown, hit, kRayLength,
                                  MoveableObjectNew::GetMaskByWalkableLevel(-1))) {
        return 0;
    }
    return MoveableObjectNew::GetCellTypeByCollider(hit.collider.Get());
}

std::shared_ptr<NavMeshDataHandle> NavMeshFindWay::AddNavMeshData(const Engine::Ref<Engine::NavMeshData>& data) {
    auto entry = std::make_shared<Engine::NavMeshDataInstance>(Engine::NavMesh::AddNavMeshData(data));
    // The list takes its copy before the handle takes the entry by move. In the other order the
    // list would hold a null.
    State().navMeshDataList.push_back(entry);
    return std::make_shared<NavMeshDataHandle>(NavMeshDataHandle{std::move(entry)});
}

void NavMeshFindWay::RemoveNavMeshData(const std::shared_ptr<NavMeshDataHandle>& handle) {
    // Throws for a null or spent handle, so the dereference below is only reached with a live one.
    Take(State().navMeshDataList, handle ? handle->node : nullptr);
    if (handle->node->Valid()) {
        Engine::NavMesh::RemoveNavMeshData(*handle->node);
    }
}

void NavMeshFindWay::RemoveAllNavMeshData() {
    for (const auto& instance : State().navMeshDataList) {
        if (instance->Valid()) {
            Engine::NavMesh::RemoveNavMeshData(*instance);
        }
    }
    // Handles still held outside keep their nodes but no longer match any entry, so passing one to
    // RemoveNavMeshData afterwards throws.
    State().navMeshDataList.clear();
}

std::shared_ptr<NavLinkHandle> NavMeshFindWay::AddNavMeshLink(
    const std::shared_ptr<Engine::NavMeshLinkData>& linkData) {
    if (!linkData) {
        Engine::Throw("A link needs its data");
    }
    // Works on a copy, so the caller's data keeps its own heights while the link is laid at the
    // height of level 0.
    Engine::NavMeshLinkData link = *linkData;
    const float ground = MoveableObjectNew::GetNavHeightByLevel(0);
    link.startPosition.y = ground;
    link.endPosition.y = ground;
    auto entry = std::make_shared<Engine::NavMeshLinkInstance>(Engine::NavMesh::AddLink(link));
    State().linkInstanceList.push_back(entry);
    return std::make_shared<NavLinkHandle>(NavLinkHandle{std::move(entry)});
}

// More lenient than the removal of data and walls: a null handle or a link already removed is
// ignored instead of throwing.
void NavMeshFindWay::RemoveMeshLink(const std::shared_ptr<NavLinkHandle>& handle) {
    auto& list = State().linkInstanceList;
    const auto found = handle ? std::find(list.begin(), list.end(), handle->node) : list.end();
    if (found == list.end()) {
        return;
    }
    list.erase(found);
    if (handle->node->Valid()) {
        Engine::NavMesh::RemoveLink(*handle->node);
    }
}

void NavMeshFindWay::RemoveAllMeshLink() {
    for (const auto& instance : State().linkInstanceList) {
        if (instance->Valid()) {
            Engine::NavMesh::RemoveLink(*instance);
        }
    }
    State().linkInstanceList.clear();
}

std::shared_ptr<NavObstacleHandle> NavMeshFindWay::SetBlockWall(const Engine::Vector3& start,
                                                                const Engine::Vector3& end) {
    // Checked before the object is created, so a refused wall leaves nothing behind in the scene.
    if (!Engine::IsFinite(start) || !Engine::IsFinite(end)) {
        Engine::Throw("A wall needs finite ends");
    }
    const Engine::Ref<Engine::GameObject> wall = Engine::GameObject::Create("Dynamic_NavObstacle");
    // The ends are opposite corners of a box along the axes, and their y is ignored. Ends (0, 0)
    // and (4, 2) in x and z give a centre of (2, 1) and a size of 4 by 2, so a slanted pair blocks
    // the whole rectangle between them.
    wall->GetTransform().SetPosition(
        {(start.x + end.x) * 0.5f, MoveableObjectNew::GetNavHeightByLevel(0), (start.z + end.z) * 0.5f});
    const Engine::Ref<Engine::NavMeshObstacle> obstacle = wall->AddComponent<Engine::NavMeshObstacle>();
    obstacle->SetCenter(Engine::kZero);
    obstacle->SetSize({std::abs(end.x - start.x), kWallHeight, std::abs(end.z - start.z)});
    // Carving cuts the box out of the mesh, so that paths and rays take the wall into account.
    obstacle->SetCarving(true);
    auto entry = std::make_shared<Engine::Ref<Engine::GameObject>>(wall);
    State().obstacleList.push_back(entry);
    return std::make_shared<NavObstacleHandle>(NavObstacleHandle{std::move(entry)});
}

void NavMeshFindWay::RemoveBlockWall(const std::shared_ptr<NavObstacleHandle>& handle) {
    Take(State().obstacleList, handle ? handle->node : nullptr);
    // The object may have been destroyed elsewhere. Its entry still leaves the list, and only the
    // destroying is skipped.
    if (*handle->node) {
        Engine::Destroy(*handle->node);
    }
}

void NavMeshFindWay::RemoveAllBlockWall() {
    for (const auto& wall : State().obstacleList) {
        if (*wall) {
            Engine::Destroy(*wall);
        }
    }
    State().obstacleList.clear();
}

// Empties the three lists but leaves the last path and its corners readable.
void NavMeshFindWay::ClearAll() {
    RemoveAllBlockWall();
    RemoveAllMeshLink();
    RemoveAllNavMeshData();
}

std::tuple<size_t, size_t, size_t> NavMeshFindWay::Counts() {
    const NavState& state = State();
    return {state.navMeshDataList.size(), state.linkInstanceList.size(), state.obstacleList.size()};
}

}  // namespace Game
