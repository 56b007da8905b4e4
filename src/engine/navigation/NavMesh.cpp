/*
 * Turns baked tile layers into Detour meshes and answers nearest-point, path and ray queries on
 * them. NavigationWorld holds the meshes and, apart from them, the lists of links and obstacles;
 * one counter, lastId, numbers all three. A link is built into the tiles, so a change of links
 * rebuilds tiles, while an obstacle waits in each tile cache's queue until Flush carves it. Each
 * query goes through Nearest, which flushes first and so works on tiles that are up to date. The
 * static functions of NavMesh pass calls on to the world, and the instances they give out hold
 * nothing but an id.
 */
#include "engine/navigation/NavMesh.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <recastnavigation/DetourNavMeshQuery.h>

#include "engine/base/BuiltinFiles.h"
#include "engine/base/Json.h"
#include "engine/base/JsonCursor.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshFormat.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/object/TypeBuilder.h"

namespace Engine {
namespace {

// Also the length of an array on the stack in Ray. A route through more polygons is cut here, and
// Path reports it as partial.
constexpr int kMaxPathPolygons = 1024;
constexpr int kMaxCorners = 1024;
// The size of the query's node pool. It bounds how far one path search can spread; a search that
// runs out gives the best route found so far.
constexpr int kQueryNodes = 4096;
constexpr float kSnapReach = 1.0f;  ///< How far a path's ends may lie from the mesh, across and upward.

/// The area names, a service.
struct AreaNames {
    AreaNames() {
        const Json table = Json::Parse(BuiltinFiles::Read("settings/navigation-areas.json"));
        JsonCursor(table).ForEachMember([this](const std::string& name, const JsonCursor& area) {
            names.emplace_back(name, area.Integer(0, NavMesh::kMaxAreas - 1));
        });
    }

    std::vector<std::pair<std::string, int>> names;
};

// A polygon passes when its flags share a bit with the mask, of which the low 16 bits count. A
// mask of -1 becomes 0xffff and lets every flag through; a mask of 0 lets no polygon through.
dtQueryFilter FilterOf(int32_t areaMask) {
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(static_cast<uint32_t>(areaMask) & 0xffffu));
    filter.setExcludeFlags(0);
    return filter;
}

Vector3 ToVector(const float* v) {
    return {v[0], v[1], v[2]};
}

/// The sizes in a header come from a file: they must lie within what the builder makes before anything is
/// allocated by them.
bool Plausible(const NavMeshFileHeader& header) {
    const dtTileCacheParams& cache = header.cache;
    const dtNavMeshParams& mesh = header.mesh;
    const auto finite = [](std::initializer_list<float> values) {
        return std::ranges::all_of(values, [](float v) { return std::isfinite(v); });
    };
    // Infinity would pass the tests for greater than zero, and the origins have no other test, so
    // finiteness is asked of all the floats. A layer header stores width and height in one byte
    // each, hence 255. With 32-bit references, 1024 tiles take 10 bits and 4096 polygons 12, which
    // leaves 10 for the salt, the fewest that Detour accepts. The cast of maxTiles at the end
    // relies on the test before it that the number is at least 1.
    return finite({cache.orig[0], cache.orig[1], cache.orig[2], cache.cs, cache.ch, cache.walkableHeight,
                   cache.walkableRadius, cache.walkableClimb, cache.maxSimplificationError, mesh.orig[0], mesh.orig[1],
                   mesh.orig[2], mesh.tileWidth, mesh.tileHeight}) &&
           cache.cs > 0.0f && cache.ch > 0.0f && mesh.tileWidth > 0.0f && mesh.tileHeight > 0.0f && cache.width >= 8 &&
           cache.width <= 255 && cache.height >= 8 && cache.height <= 255 && cache.maxTiles >= 1 &&
           cache.maxTiles <= 1024 && cache.maxObstacles >= 1 && cache.maxObstacles <= (1 << 16) && mesh.maxTiles >= 1 &&
           mesh.maxTiles <= 1024 && mesh.maxPolys >= 1 && mesh.maxPolys <= (1 << 12) &&
           header.layerCount <= static_cast<uint32_t>(cache.maxTiles);
}

/// Gives the flags of each polygon from its area, and joins the links that start in the tile.
struct LinkingProcess final : dtTileCacheMeshProcess {
    // The tile cache calls this for each tile it builds, just before the tile's Detour data is
    // made. The polygon flags set here are the ones that FilterOf's mask is tested against.
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i) {
            polyFlags[i] = AreaFlags(polyAreas[i]);
        }
        // Every tile is handed all the links, and Detour keeps those that start inside it. The
        // pointers lead into the vectors, so they are taken anew for each tile: SetLinks may have
        // moved the storage since the last one.
        params->offMeshConVerts = verts.data();
        params->offMeshConRad = radii.data();
        params->offMeshConDir = directions.data();
        params->offMeshConAreas = areas.data();
        params->offMeshConFlags = flags.data();
        params->offMeshConUserID = ids.data();
        params->offMeshConCount = static_cast<int>(radii.size());
    }

    // Fills parallel arrays: entry i of each belongs to link i, but verts has six floats a link,
    // so two links give 12 floats and a count of 2. Tiles already built keep their old links until
    // they are built again.
    void SetLinks(const std::vector<std::pair<uint64_t, NavMeshLinkData>>& links) {
        verts.clear();
        radii.clear();
        directions.clear();
        areas.clear();
        flags.clear();
        ids.clear();
        for (const auto& [id, link] : links) {
            verts.insert(verts.end(), {link.startPosition.x, link.startPosition.y, link.startPosition.z,
                                       link.endPosition.x, link.endPosition.y, link.endPosition.z});
            // The radius is how far around an end Detour looks for a polygon to join. A width of 3
            // gives 1.5; a width of 0 or less gives 0.1, so that the link can still find ground.
            radii.push_back(std::max(link.width * 0.5f, 0.1f));
            directions.push_back(link.bidirectional ? DT_OFFMESH_CON_BIDIR : 0);
            // An area outside the range is moved to its nearest end: -1, which GetAreaFromName
            // gives for an unknown name, becomes area 0.
            const unsigned char stored = StoredArea(std::clamp(link.area, 0, NavMesh::kMaxAreas - 1));
            areas.push_back(stored);
            flags.push_back(AreaFlags(stored));
            ids.push_back(static_cast<unsigned int>(id));
        }
    }

    std::vector<float> verts;
    std::vector<float> radii;
    std::vector<unsigned char> directions;
    std::vector<unsigned char> areas;
    std::vector<unsigned short> flags;
    std::vector<unsigned int> ids;
};

}  // namespace

/// One baked mesh in use: its layers, the tile cache that carves them, the Detour mesh and a query on it.
struct NavigationWorld::Mesh {
    // The query works on the Detour mesh and goes before it. The free functions accept null, so a
    // mesh that AddData gave up halfway can be destroyed too. The members die after this body, so
    // the layers outlive the cache that reads them.
    ~Mesh() {
        dtFreeNavMeshQuery(query);
        dtFreeTileCache(cache);
        dtFreeNavMesh(navMesh);
    }

    uint64_t id = 0;
    NavMeshFileHeader header;
    std::vector<Bytes> layers;  ///< The tile cache reads them in place.
    // The cache keeps pointers to the compressor, the allocator and the process, so a Mesh must
    // stay at one address once the cache is initialised; the world holds it by unique_ptr.
    PlainCompressor compressor;
    dtTileCacheAlloc allocator;
    LinkingProcess process;
    dtTileCache* cache = nullptr;
    dtNavMesh* navMesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    // The world's obstacle id with this cache's own reference to it. Each cache gives out its own
    // references, and an obstacle that a cache refused has no entry here.
    std::vector<std::pair<uint64_t, dtObstacleRef>> obstacles;
};

NavigationWorld::NavigationWorld() = default;
NavigationWorld::~NavigationWorld() = default;

// Reads a header, then layerCount layers, each led by its size in four bytes, and builds every
// tile at once. The mesh joins the world only at the end, so a refusal returns 0, frees what was
// made and leaves the other meshes in use.
uint64_t NavigationWorld::AddData(ByteView data) {
    auto mesh = std::make_unique<Mesh>();
    const auto refuse = [](std::string_view why) {
        Log::Error("Navigation data refused: {}", why);
        return uint64_t{0};
    };
    if (data.size() < sizeof(NavMeshFileHeader)) {
        return refuse("too short");
    }
    // Copied rather than cast, since the bytes may start at any address, while the header's fields
    // need alignment.
    std::memcpy(&mesh->header, data.data(), sizeof(NavMeshFileHeader));
    const NavMeshFileHeader& header = mesh->header;
    if (header.magic != kNavMeshMagic || header.version != kNavMeshVersion) {
        return refuse("not baked navigation data of this version");
    }
    if (!Plausible(header)) {
        return refuse("its sizes are out of range");
    }
    size_t at = sizeof(NavMeshFileHeader);
    for (uint32_t i = 0; i < header.layerCount; ++i) {
        uint32_t size = 0;
        // The offset never passes the end, so the subtraction cannot wrap. Comparing a size with
        // what remains also avoids a sum that could overflow: with 10 bytes left, a size of
        // 4294967295 is simply refused.
        if (data.size() - at < sizeof(size)) {
            return refuse("cut short");
        }
        std::memcpy(&size, data.data() + at, sizeof(size));
        at += sizeof(size);
        if (data.size() - at < size) {
            return refuse("cut short");
        }
        // Each layer is copied, so the mesh does not depend on the caller's bytes after this call.
        mesh->layers.emplace_back(data.begin() + static_cast<ptrdiff_t>(at),
                                  data.begin() + static_cast<ptrdiff_t>(at + size));
        at += size;
    }
    std::vector<std::pair<uint64_t, NavMeshLinkData>> allLinks;
    for (const Link& link : links) {
        allLinks.emplace_back(link.id, link.data);
    }
    // The links must be set before the first tile is built, because building a tile runs the
    // process that hands them over.
    mesh->process.SetLinks(allLinks);

    mesh->cache = dtAllocTileCache();
    mesh->navMesh = dtAllocNavMesh();
    mesh->query = dtAllocNavMeshQuery();
    // The allocations are tested first, as the calls after them go through these pointers. The
    // tile cache takes the allocator, compressor and process here and uses them for every later
    // build.
    if (!mesh->cache || !mesh->navMesh || !mesh->query ||
        dtStatusFailed(mesh->cache->init(&header.cache, &mesh->allocator, &mesh->compressor, &mesh->process)) ||
        dtStatusFailed(mesh->navMesh->init(&header.mesh)) ||
        dtStatusFailed(mesh->query->init(mesh->navMesh, kQueryNodes))) {
        return refuse("its sizes are out of range");
    }
    std::vector<std::pair<int, int>> places;
    for (Bytes& layer : mesh->layers) {
        dtCompressedTileRef ref = 0;
        // addTile reads the layer's header without asking whether the bytes suffice, so the length
        // is tested first. The flags of 0 leave the memory with the mesh; the cache does not free
        // it.
        if (layer.size() < sizeof(dtTileCacheLayerHeader) ||
            dtStatusFailed(mesh->cache->addTile(layer.data(), static_cast<int>(layer.size()), 0, &ref))) {
            return refuse("a layer is damaged");
        }
        const auto* tile = mesh->cache->getTileByRef(ref);
        places.emplace_back(tile->header->tx, tile->header->ty);
    }
    // Layers stacked above one another share a place, and one build call handles them all. Unique
    // drops only neighbours, hence the sort: (0,0), (1,0), (0,0) becomes (0,0), (1,0).
    std::ranges::sort(places);
    places.erase(std::unique(places.begin(), places.end()), places.end());
    for (const auto& [tx, ty] : places) {
        if (dtStatusFailed(mesh->cache->buildNavMeshTilesAt(tx, ty, mesh->navMesh))) {
            return refuse("a tile could not be built");
        }
    }
    mesh->id = ++lastId;
    for (const Obstacle& obstacle : obstacles) {
        dtObstacleRef ref = 0;
        Flush();
        const float center[3] = {obstacle.center.x, obstacle.center.y, obstacle.center.z};
        const float half[3] = {obstacle.halfExtents.x, obstacle.halfExtents.y, obstacle.halfExtents.z};
        if (dtStatusSucceed(mesh->cache->addBoxObstacle(center, half, obstacle.yaw, &ref))) {
            mesh->obstacles.emplace_back(obstacle.id, ref);
        }
    }
    meshes.push_back(std::move(mesh));
    return lastId;
}

// Destroys the mesh with its tiles and obstacle references. The world's own lists of links and
// obstacles stay as they are. An unknown id gives false.
bool NavigationWorld::RemoveData(uint64_t id) {
    return std::erase_if(meshes, [id](const auto& mesh) { return mesh->id == id; }) > 0;
}

bool NavigationWorld::HasData(uint64_t id) const {
    return std::ranges::any_of(meshes, [id](const auto& mesh) { return mesh->id == id; });
}

uint64_t NavigationWorld::AddLink(const NavMeshLinkData& link) {
    // A NaN or infinite end would reach the tile arithmetic and Detour's link data. Such a link is
    // turned down with 0 before it takes a number.
    if (!IsFinite(link.startPosition) || !IsFinite(link.endPosition) || !std::isfinite(link.width)) {
        return 0;
    }
    links.push_back({++lastId, link});
    // Comes after the change of the list, because RebuildAround hands the meshes the list as it
    // then stands.
    RebuildAround(link);
    return lastId;
}

bool NavigationWorld::RemoveLink(uint64_t id) {
    const auto found = std::ranges::find(links, id, &Link::id);
    if (found == links.end()) {
        return false;
    }
    // Copied before the erase, which ends the life of the element; the rebuild still needs both
    // ends of the link.
    const NavMeshLinkData link = found->data;
    links.erase(found);
    RebuildAround(link);
    return true;
}

bool NavigationWorld::HasLink(uint64_t id) const {
    return std::ranges::find(links, id, &Link::id) != links.end();
}

// Gives each mesh the whole list of links and builds again the tiles under both ends of the
// changed one. It serves adding and removing alike: what matters is whether the link is in the
// list by now.
void NavigationWorld::RebuildAround(const NavMeshLinkData& link) {
    std::vector<std::pair<uint64_t, NavMeshLinkData>> allLinks;
    for (const Link& each : links) {
        allLinks.emplace_back(each.id, each.data);
    }
    Flush();
    for (const auto& mesh : meshes) {
        mesh->process.SetLinks(allLinks);
        for (const Vector3& end : {link.startPosition, link.endPosition}) {
            const float tileWidth = mesh->header.mesh.tileWidth;
            // An end far off the mesh, or a mesh of tiny tiles, lies beyond every tile that the integers count.
            const int tx = FloorToInt((end.x - mesh->header.mesh.orig[0]) / tileWidth);
            // Rounds down, not toward zero: with an origin of -10 and tiles 16 wide, 25 lies in
            // tile 2 (35 / 16 = 2.19) and -12 in tile -1, where cutting off the fraction would
            // give tile 0. A place without layers builds nothing.
            const int ty = FloorToInt((end.z - mesh->header.mesh.orig[2]) / tileWidth);
            mesh->cache->buildNavMeshTilesAt(tx, ty, mesh->navMesh);
        }
    }
}

uint64_t NavigationWorld::AddObstacle(const Vector3& center, const Vector3& halfExtents, float yaw) {
    // A negative half extent describes the same box, so -2 is kept as 2. The number is taken
    // before the test below, so a refused obstacle uses one up.
    const Obstacle obstacle{++lastId, center, glm::abs(halfExtents), yaw};
    if (!IsFinite(center) || !IsFinite(halfExtents) || !std::isfinite(yaw)) {
        return 0;
    }
    obstacles.push_back(obstacle);
    const float c[3] = {center.x, center.y, center.z};
    const float half[3] = {obstacle.halfExtents.x, obstacle.halfExtents.y, obstacle.halfExtents.z};
    for (const auto& mesh : meshes) {
        dtObstacleRef ref = 0;
        dtStatus status = mesh->cache->addBoxObstacle(c, half, yaw, &ref);
        // This detail tells a full queue of changes from a cache that has reached its
        // maxObstacles; the latter comes with another detail and goes to the warning.
        if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
            // The queue of changes is full: carve what waits, then try again.
            Flush();
            status = mesh->cache->addBoxObstacle(c, half, yaw, &ref);
        }
        if (dtStatusSucceed(status)) {
            mesh->obstacles.emplace_back(obstacle.id, ref);
        } else {
            Log::Warning("A navigation mesh has room for no more obstacles");
        }
    }
    // The obstacle stays in the world's list and has its id even when no mesh took it, so the
    // caller removes it in the same way.
    return obstacle.id;
}

// Forgets the obstacle in the world and asks each mesh that holds it to close the hole. The ground
// opens again at the next Flush, not here. An unknown id changes nothing.
void NavigationWorld::RemoveObstacle(uint64_t id) {
    std::erase_if(obstacles, [id](const Obstacle& obstacle) { return obstacle.id == id; });
    for (const auto& mesh : meshes) {
        const auto found = std::ranges::find(mesh->obstacles, id, &std::pair<uint64_t, dtObstacleRef>::first);
        if (found == mesh->obstacles.end()) {
            continue;
        }
        // Removals wait in the same bounded queue as additions, so this request can be turned away
        // too. It is then repeated after a Flush; the pair is erased next, and without it nobody
        // could ask again.
        if (dtStatusDetail(mesh->cache->removeObstacle(found->second), DT_BUFFER_TOO_SMALL)) {
            Flush();
            mesh->cache->removeObstacle(found->second);
        }
        mesh->obstacles.erase(found);
    }
}

// Brings the meshes up to date: first the deferred tasks, then the changes that wait in each tile
// cache. Tiles may be built again here, so a polygon reference found earlier may no longer hold
// afterwards.
void NavigationWorld::Flush() {
    while (!deferred.empty()) {
        // The list is swapped out before it runs, so a task may defer another without disturbing
        // this loop; the outer loop picks the new one up.
        for (const auto& task : std::exchange(deferred, {})) {
            task();
        }
    }
    for (const auto& mesh : meshes) {
        bool done = false;
        // Each update handles a bounded number of tiles; the number of tiles bounds the rounds.
        for (int round = 0; round <= mesh->header.cache.maxTiles + 1 && !done; ++round) {
            // Detour sets done once neither requests nor tiles are left. A mesh with maxTiles of 4
            // gets at most 6 rounds. A failure ends the work on this mesh for now, and the others
            // still get their turn.
            if (dtStatusFailed(mesh->cache->update(0.0f, mesh->navMesh, &done))) {
                break;
            }
        }
    }
}

// Finds the closest allowed point over all meshes. The polygon reference means something only in
// the mesh returned with it, and both outputs are left untouched when the result is null. The
// reach is half the side of a box, not a radius, so a point in a corner may lie up to 1.73 times
// as far away.
NavigationWorld::Mesh* NavigationWorld::Nearest(const Vector3& point, float reach, int32_t areaMask, uint64_t& polygon,
                                                Vector3& nearest) {
    Flush();
    const dtQueryFilter filter = FilterOf(areaMask);
    const float center[3] = {point.x, point.y, point.z};
    const float extents[3] = {reach, reach, reach};
    Mesh* best = nullptr;
    float bestDistance = kInfinity;
    for (const auto& mesh : meshes) {
        dtPolyRef ref = 0;
        float found[3];
        // A search that finds nothing in the box still succeeds, with a reference of 0, so both
        // must be tested.
        if (dtStatusFailed(mesh->query->findNearestPoly(center, extents, &filter, &ref, found)) || ref == 0) {
            continue;
        }
        const float distance = glm::distance(point, ToVector(found));
        // Strictly less, so of two meshes at the same distance the one added first wins.
        if (distance < bestDistance) {
            best = mesh.get();
            bestDistance = distance;
            polygon = ref;
            nearest = ToVector(found);
        }
    }
    return best;
}

bool NavigationWorld::Sample(const Vector3& source, float maxDistance, int32_t areaMask, NavMeshHit& hit) {
    hit = {};
    uint64_t polygon = 0;
    Vector3 nearest;
    Mesh* mesh = std::isfinite(maxDistance) && maxDistance >= 0.0f && IsFinite(source)
                     ? Nearest(source, maxDistance, areaMask, polygon, nearest)
                     : nullptr;
    // Cuts the search box down to a sphere: with a maxDistance of 1, a point 0.9 away along both x
    // and z is inside the box but 1.27 away, and counts as a miss.
    if (!mesh || glm::distance(source, nearest) > maxDistance) {
        hit.position = {kInfinity, kInfinity, kInfinity};
        hit.distance = kInfinity;
        return false;
    }
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    mesh->navMesh->getTileAndPolyByRef(static_cast<dtPolyRef>(polygon), &tile, &poly);
    hit.position = nearest;
    hit.distance = glm::distance(source, nearest);
    // The same flags that an area mask is tested against. The pointer stays null if the reference
    // cannot be resolved, and the mask is then 0.
    hit.mask = poly ? AreaFlags(poly->getArea()) : 0;
    hit.hit = true;
    return true;
}

// Snaps both ends to the mesh, finds the chain of polygons between them and pulls it straight into
// corners. True covers a partial path as well, so a caller that needs to arrive must look at the
// status. Every early return leaves the path invalid and without corners.
bool NavigationWorld::Path(const Vector3& source, const Vector3& target, int32_t areaMask, NavMeshPath& path) {
    path.corners.clear();
    path.status = NavMeshPathStatus::PathInvalid;
    if (!IsFinite(source) || !IsFinite(target)) {
        return false;
    }
    uint64_t startPolygon = 0;
    Vector3 start;
    Mesh* mesh = Nearest(source, kSnapReach, areaMask, startPolygon, start);
    if (!mesh) {
        return false;
    }
    const dtQueryFilter filter = FilterOf(areaMask);
    const float targetPoint[3] = {target.x, target.y, target.z};
    const float extents[3] = {kSnapReach, kSnapReach, kSnapReach};
    dtPolyRef endPolygon = 0;
    float end[3];
    // The target is looked for only on the mesh chosen for the source, so a path never crosses
    // from one mesh to another.
    if (dtStatusFailed(mesh->query->findNearestPoly(targetPoint, extents, &filter, &endPolygon, end)) ||
        endPolygon == 0) {
        return false;
    }
    const float from[3] = {start.x, start.y, start.z};
    // The buffers belong to the world and keep their size between calls, which saves an allocation
    // for each path. Two paths must therefore not be computed at the same time.
    std::vector<dtPolyRef>& polygons = scratchPolygons;
    polygons.resize(kMaxPathPolygons);
    int count = 0;
    const dtStatus status = mesh->query->findPath(static_cast<dtPolyRef>(startPolygon), endPolygon, from, end, &filter,
                                                  polygons.data(), &count, kMaxPathPolygons);
    if (dtStatusFailed(status) || count == 0) {
        return false;
    }
    // When the target cannot be reached, Detour succeeds with a route to the polygon nearest to
    // it, so the last polygon shows whether the path arrives.
    const bool partial =
        polygons[static_cast<size_t>(count - 1)] != endPolygon || dtStatusDetail(status, DT_PARTIAL_RESULT);
    float goal[3] = {end[0], end[1], end[2]};
    // The corners must end on ground that the route reaches, so the goal moves to the point of the
    // last polygon closest to the target.
    if (polygons[static_cast<size_t>(count - 1)] != endPolygon) {
        mesh->query->closestPointOnPoly(polygons[static_cast<size_t>(count - 1)], end, goal, nullptr);
    }
    std::vector<float>& corners = scratchCorners;
    corners.resize(kMaxCorners * 3);
    int cornerCount = 0;
    if (dtStatusFailed(mesh->query->findStraightPath(from, goal, polygons.data(), count, corners.data(), nullptr,
                                                     nullptr, &cornerCount, kMaxCorners))) {
        return false;
    }
    for (int i = 0; i < cornerCount; ++i) {
        // Corners lie in threes of floats: corner 2 starts at index 6.
        path.corners.push_back(ToVector(&corners[static_cast<size_t>(i) * 3]));
    }
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

// Walks the mesh from source toward target and returns true when something blocks the way. Where
// there is no ground near the source, or the input is not finite, the way counts as blocked at the
// source, so a caller never takes a failure for a free line.
bool NavigationWorld::Ray(const Vector3& source, const Vector3& target, int32_t areaMask, NavMeshHit& hit) {
    hit = {};
    uint64_t polygon = 0;
    Vector3 start;
    Mesh* mesh = IsFinite(source) && IsFinite(target) ? Nearest(source, kSnapReach, areaMask, polygon, start) : nullptr;
    if (!mesh) {
        hit.position = source;
        hit.hit = true;
        return true;
    }
    const dtQueryFilter filter = FilterOf(areaMask);
    const float from[3] = {start.x, start.y, start.z};
    const float to[3] = {target.x, target.y, target.z};
    float fraction = 0.0f;
    float normal[3] = {0, 0, 0};
    dtPolyRef visited[kMaxPathPolygons];
    int visitedCount = 0;
    if (dtStatusFailed(mesh->query->raycast(static_cast<dtPolyRef>(polygon), from, to, &filter, &fraction, normal,
                                            visited, &visitedCount, kMaxPathPolygons))) {
        hit.position = source;
        hit.hit = true;
        return true;
    }
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (visitedCount > 0) {
        // The last polygon visited is where the ray ended, so the mask tells the area at the wall
        // or at the target.
        mesh->navMesh->getTileAndPolyByRef(visited[visitedCount - 1], &tile, &poly);
    }
    hit.mask = poly ? AreaFlags(poly->getArea()) : 0;
    // Detour's mark for a ray that met no wall; it must not be used as a fraction.
    if (fraction == FLT_MAX) {
        hit.position = target;
        hit.distance = glm::distance(start, target);
        return false;
    }
    // From (0,0,0) to (10,0,0), a fraction of 0.25 stops at (2.5,0,0). The height follows the
    // straight line and not the surface. Distances count from the snapped start, not from the
    // source.
    hit.position = start + (target - start) * fraction;
    hit.normal = ToVector(normal);
    hit.distance = glm::distance(start, hit.position);
    hit.hit = true;
    return true;
}

void NavMeshHit::Describe(TypeBuilder<NavMeshHit>& type) {
    type.Named("Engine.NavMeshHit");
    type.Constructor<>();
    type.Property<&NavMeshHit::position>("position");
    type.Property<&NavMeshHit::normal>("normal");
    type.Property<&NavMeshHit::distance>("distance");
    type.Property<&NavMeshHit::mask>("mask");
    type.Property<&NavMeshHit::hit>("hit");
}

void NavMeshPath::Describe(TypeBuilder<NavMeshPath>& type) {
    type.Named("Engine.AI.NavMeshPath");
    type.Constructor<>();
    type.Property<&NavMeshPath::status>("status");
    type.Property<&NavMeshPath::corners>("corners");
    // Resets the status along with the corners, so an emptied path does not still claim to be
    // complete.
    type.Method("ClearCorners", [](NavMeshPath& path) {
        path.corners.clear();
        path.status = NavMeshPathStatus::PathInvalid;
    });
}

void NavMeshLinkData::Describe(TypeBuilder<NavMeshLinkData>& type) {
    type.Named("Engine.NavMeshLinkData");
    type.Constructor<>();
    type.Stored<&NavMeshLinkData::startPosition>("startPosition").Scripted();
    type.Stored<&NavMeshLinkData::endPosition>("endPosition").Scripted();
    type.Stored<&NavMeshLinkData::width>("width").Scripted();
    type.Stored<&NavMeshLinkData::bidirectional>("bidirectional").Scripted();
    type.Stored<&NavMeshLinkData::area>("area").Scripted();
}

// Asks the world each time instead of keeping a flag, so all copies of an instance turn invalid
// together when the data is removed. Without a world the answer is false.
bool NavMeshDataInstance::Valid() const {
    const auto* world = ExistingService<NavigationWorld>();
    return world && world->HasData(id);
}

void NavMeshDataInstance::Describe(TypeBuilder<NavMeshDataInstance>& type) {
    type.Named("Engine.NavMeshDataInstance");
    type.Property<&NavMeshDataInstance::Valid>("valid");
    // The instance keeps its id; a second Remove finds no such data and does nothing.
    type.Method("Remove", [](NavMeshDataInstance& instance) { NavMesh::RemoveNavMeshData(instance); });
}

bool NavMeshLinkInstance::Valid() const {
    const auto* world = ExistingService<NavigationWorld>();
    return world && world->HasLink(id);
}

void NavMeshLinkInstance::Describe(TypeBuilder<NavMeshLinkInstance>& type) {
    type.Named("Engine.NavMeshLinkInstance");
    type.Property<&NavMeshLinkInstance::Valid>("valid");
    type.Method("Remove", [](NavMeshLinkInstance& instance) { NavMesh::RemoveLink(instance); });
}

void NavMesh::Describe(TypeBuilder<NavMesh>& type) {
    type.Named("Engine.AI.NavMesh");
    type.Static<&NavMesh::GetAreaFromName>("GetAreaFromName");
    // The hit is an out parameter in C++; here it comes back as a second result beside the bool.
    type.Static("SamplePosition", [](const Vector3& source, float maxDistance, int32_t areaMask) {
        NavMeshHit hit;
        const bool found = SamplePosition(source, hit, maxDistance, areaMask);
        return std::make_tuple(found, hit);
    });
    type.Static("CalculatePath",
                [](const Vector3& source, const Vector3& target, int32_t areaMask, std::shared_ptr<NavMeshPath> path) {
                    // A caller may pass no path and gets a new one as the second result; a path
                    // that is passed is filled in place and returned.
                    if (!path) {
                        path = std::make_shared<NavMeshPath>();
                    }
                    return std::make_tuple(CalculatePath(source, target, areaMask, *path), path);
                });
    type.Static("Raycast", [](const Vector3& source, const Vector3& target, int32_t areaMask) {
        NavMeshHit hit;
        const bool blocked = Raycast(source, target, hit, areaMask);
        return std::make_tuple(blocked, hit);
    });
    type.Static<&NavMesh::AddNavMeshData>("AddNavMeshData");
    type.Static<&NavMesh::RemoveNavMeshData>("RemoveNavMeshData");
    type.Static<&NavMesh::AddLink>("AddLink");
    type.Static<&NavMesh::RemoveLink>("RemoveLink");
    type.StaticProperty("AllAreas", [] { return kAllAreas; });
}

// Gives the number of an area, not a mask; -1 means that the name is not in the table and must be
// caught before the number is turned into a bit.
int NavMesh::GetAreaFromName(std::string_view name) {
    for (const auto& [known, area] : Service<AreaNames>().names) {
        if (known == name) {
            return area;
        }
    }
    return -1;
}

bool NavMesh::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int32_t areaMask) {
    return Service<NavigationWorld>().Sample(source, maxDistance, areaMask, hit);
}

bool NavMesh::CalculatePath(const Vector3& source, const Vector3& target, int32_t areaMask, NavMeshPath& path) {
    return Service<NavigationWorld>().Path(source, target, areaMask, path);
}

bool NavMesh::Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit, int32_t areaMask) {
    return Service<NavigationWorld>().Ray(source, target, areaMask, hit);
}

// Null data gives a default instance, and data that the world refuses gives one with the id 0.
NavMeshDataInstance NavMesh::AddNavMeshData(const Ref<NavMeshData>& data) {
    if (!data) {
        return {};
    }
    return {Service<NavigationWorld>().AddData(data->data)};
}

void NavMesh::RemoveNavMeshData(const NavMeshDataInstance& instance) {
    // Removing asks only for a world that exists already: without one there is nothing to remove,
    // and none needs to be made for it.
    if (auto* world = ExistingService<NavigationWorld>()) {
        world->RemoveData(instance.id);
    }
}

NavMeshLinkInstance NavMesh::AddLink(const NavMeshLinkData& link) {
    return {Service<NavigationWorld>().AddLink(link)};
}

void NavMesh::RemoveLink(const NavMeshLinkInstance& instance) {
    if (auto* world = ExistingService<NavigationWorld>()) {
        world->RemoveLink(instance.id);
    }
}

}  // namespace Engine
