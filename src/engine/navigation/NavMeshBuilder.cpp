/*
 * Turns triangles into a baked navigation mesh held in one byte buffer. The settings and the
 * source are checked first, since the Recast calls that follow index the arrays without checks of
 * their own. A Baker then takes the flattened input tile by tile, from voxels to layers that
 * gather in its list. The header comes last, because its limits depend on the number of layers,
 * but is written in front of them.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include <algorithm>
#include <cmath>

#include <recastnavigation/Recast.h>

#include "engine/base/Error.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshFormat.h"

namespace Engine {
namespace {

constexpr int kMaxLayersPerTile = 32;
constexpr float kMaxEdgeError = 1.3f;

// Frees a Recast object when the scope ends, also when Throw leaves BakeTile halfway. A copy would
// free it twice.
template <class T, void (*kFree)(T*)>
struct Owned {
    ~Owned() { kFree(value); }
    T* value;
};

void CheckSettings(const NavMeshBuildSettings& s) {
    const bool positive = s.cellSize > 0.0f && s.cellHeight > 0.0f && s.agentHeight > 0.0f && s.agentRadius >= 0.0f &&
                          s.agentClimb >= 0.0f;
    // A NaN among the five lengths fails its comparison, and an infinite one shows up in their
    // sum. Tiles stop at 255 cells because a layer's width and height are stored in one byte each.
    if (!positive || !std::isfinite(s.cellSize + s.cellHeight + s.agentHeight + s.agentRadius + s.agentClimb) ||
        s.agentSlope < 0.0f || s.agentSlope > 90.0f || s.tileSize < 8 || s.tileSize > 255 || s.maxObstacles < 1 ||
        s.maxObstacles > (1 << 16)) {
        Throw("Navigation settings are out of range");
    }
}

void CheckSource(const NavMeshSource& source) {
    if (source.triangles.size() % 3 != 0 || source.areas.size() * 3 != source.triangles.size()) {
        Throw("A navigation source needs one area for each three indexes");
    }
    const auto count = static_cast<int64_t>(source.vertices.size());
    for (const int32_t index : source.triangles) {
        if (index < 0 || index >= count) {
            Throw("Triangle index {} is out of range of {} vertices", index, count);
        }
    }
    // Areas 0 to 15 pass and are stored as 1 to 16, so each has its bit among the 16 polygon
    // flags.
    for (const int area : source.areas) {
        if (area < 0 || area >= NavMesh::kMaxAreas) {
            Throw("Navigation area {} is out of range", area);
        }
    }
    for (const Vector3& v : source.vertices) {
        if (!IsFinite(v)) {
            Throw("A navigation vertex is not finite");
        }
    }
}

// The state of one bake. It refers to the settings and the source, which must outlive it;
// `vertices`, `areas` and Configure come before the first BakeTile.
struct Baker {
    const NavMeshBuildSettings& settings;
    const NavMeshSource& source;
    rcContext context{false};
    rcConfig config{};
    std::vector<float> vertices;
    std::vector<unsigned char> areas;
    std::vector<Bytes> layers;
    PlainCompressor compressor;

    // Turns metres into whole cells. Height and radius round up and climb rounds down, so that
    // rounding favours the agent's clearance. With the defaults, height 2.0 / 0.1 gives 20 cells,
    // climb 0.4 / 0.1 gives 4, and radius 0.5 / 0.2 = 2.5 becomes 3.
    void Configure(const float* low, const float* high) {
        config.cs = settings.cellSize;
        config.ch = settings.cellHeight;
        config.walkableSlopeAngle = settings.agentSlope;
        config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / config.ch));
        config.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / config.ch));
        config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / config.cs));
        config.maxEdgeLen = static_cast<int>(12.0f / config.cs);
        config.maxSimplificationError = kMaxEdgeError;
        config.minRegionArea = 8 * 8;
        config.mergeRegionArea = 20 * 20;
        config.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
        config.tileSize = settings.tileSize;
        // The border lets a tile see the geometry around it, so that erosion at its rim agrees
        // with its neighbours. With a radius of 3 cells it is 6, and the grid is 64 + 2 * 6 = 76
        // cells wide.
        config.borderSize = config.walkableRadius + 3;
        config.width = config.tileSize + config.borderSize * 2;
        config.height = config.tileSize + config.borderSize * 2;
        config.detailSampleDist = config.cs * 6.0f;
        config.detailSampleMaxError = config.ch;
        rcVcopy(config.bmin, low);
        rcVcopy(config.bmax, high);
    }

    /// The layers of one tile, appended to `layers`.
    void BakeTile(int tx, int ty, const float* low, const float* high) {
        const float tileWidth = static_cast<float>(config.tileSize) * config.cs;
        rcConfig tile = config;
        // The second tile axis runs along z, as y is up. With the default cells a tile is 12.8 m
        // wide and its border 1.2 m, so tile 1 covers from 11.6 m to 26.8 m past `low`.
        tile.bmin[0] = low[0] + static_cast<float>(tx) * tileWidth - static_cast<float>(config.borderSize) * config.cs;
        tile.bmin[2] = low[2] + static_cast<float>(ty) * tileWidth - static_cast<float>(config.borderSize) * config.cs;
        tile.bmax[0] =
            low[0] + static_cast<float>(tx + 1) * tileWidth + static_cast<float>(config.borderSize) * config.cs;
        tile.bmax[2] =
            low[2] + static_cast<float>(ty + 1) * tileWidth + static_cast<float>(config.borderSize) * config.cs;
        tile.bmin[1] = low[1];
        tile.bmax[1] = high[1];

        Owned<rcHeightfield, rcFreeHeightField> solid{rcAllocHeightfield()};
        if (!solid.value || !rcCreateHeightfield(&context, *solid.value, tile.width, tile.height, tile.bmin, tile.bmax,
                                                 tile.cs, tile.ch)) {
            Throw("Out of memory baking navigation");
        }
        // Clearing steep triangles writes into the area list, so each tile works on a copy.
        std::vector<unsigned char> tileAreas = areas;
        const int triangleCount = static_cast<int>(source.triangles.size() / 3);
        rcClearUnwalkableTriangles(&context, tile.walkableSlopeAngle, vertices.data(),
                                   static_cast<int>(source.vertices.size()), source.triangles.data(), triangleCount,
                                   tileAreas.data());
        if (!rcRasterizeTriangles(&context, vertices.data(), static_cast<int>(source.vertices.size()),
                                  source.triangles.data(), tileAreas.data(), triangleCount, *solid.value,
                                  tile.walkableClimb)) {
            Throw("Could not rasterise the navigation geometry");
        }
        // The order matters: the first filter makes low steps walkable again, which would undo the
        // marks of the ledge filter if it ran later.
        rcFilterLowHangingWalkableObstacles(&context, tile.walkableClimb, *solid.value);
        rcFilterLedgeSpans(&context, tile.walkableHeight, tile.walkableClimb, *solid.value);
        rcFilterWalkableLowHeightSpans(&context, tile.walkableHeight, *solid.value);

        Owned<rcCompactHeightfield, rcFreeCompactHeightfield> compact{rcAllocCompactHeightfield()};
        if (!compact.value ||
            !rcBuildCompactHeightfield(&context, tile.walkableHeight, tile.walkableClimb, *solid.value,
                                       *compact.value) ||
            !rcErodeWalkableArea(&context, tile.walkableRadius, *compact.value)) {
            Throw("Could not build the navigation heightfield");
        }
        Owned<rcHeightfieldLayerSet, rcFreeHeightfieldLayerSet> set{rcAllocHeightfieldLayerSet()};
        // Splits floors that lie above each other into separate layers and drops the border, so a
        // layer is no wider than `tileSize`.
        if (!set.value ||
            !rcBuildHeightfieldLayers(&context, *compact.value, tile.borderSize, tile.walkableHeight, *set.value)) {
            Throw("Could not build the navigation layers");
        }
        for (int i = 0; i < std::min(set.value->nlayers, kMaxLayersPerTile); ++i) {
            const rcHeightfieldLayer& layer = set.value->layers[i];
            dtTileCacheLayerHeader header{};
            header.magic = DT_TILECACHE_MAGIC;
            header.version = DT_TILECACHE_VERSION;
            header.tx = tx;
            header.ty = ty;
            header.tlayer = i;
            dtVcopy(header.bmin, layer.bmin);
            dtVcopy(header.bmax, layer.bmax);
            header.width = static_cast<unsigned char>(layer.width);
            header.height = static_cast<unsigned char>(layer.height);
            header.minx = static_cast<unsigned char>(layer.minx);
            header.maxx = static_cast<unsigned char>(layer.maxx);
            header.miny = static_cast<unsigned char>(layer.miny);
            header.maxy = static_cast<unsigned char>(layer.maxy);
            header.hmin = static_cast<unsigned short>(layer.hmin);
            header.hmax = static_cast<unsigned short>(layer.hmax);
            unsigned char* data = nullptr;
            int size = 0;
            if (dtStatusFailed(dtBuildTileCacheLayer(&compressor, &header, layer.heights, layer.areas, layer.cons,
                                                     &data, &size))) {
                Throw("Could not store a navigation layer");
            }
            // The buffer comes from Detour's allocator and starts with the header; it is copied,
            // then given back with dtFree.
            layers.emplace_back(data, data + size);
            dtFree(data);
        }
    }
};

}  // namespace

Bytes NavMeshBuilder::Bake(const NavMeshBuildSettings& settings, const NavMeshSource& source) {
    CheckSettings(settings);
    CheckSource(source);
    Baker baker{settings, source};
    for (const Vector3& v : source.vertices) {
        baker.vertices.insert(baker.vertices.end(), {v.x, v.y, v.z});
    }
    baker.areas.reserve(source.areas.size());
    for (const int area : source.areas) {
        // The null area still fills voxels and so blocks, but carries no surface. Other areas
        // shift by one: 3 is stored as 4.
        baker.areas.push_back(area == NavMesh::GetAreaFromName("Not Walkable") ? RC_NULL_AREA : StoredArea(area));
    }

    float low[3] = {0, 0, 0};
    float high[3] = {0, 0, 0};
    // rcCalcBounds reads the first vertex without looking at the count, so an empty source keeps
    // the zero box.
    if (!source.vertices.empty()) {
        rcCalcBounds(baker.vertices.data(), static_cast<int>(source.vertices.size()), low, high);
    }
    baker.Configure(low, high);
    int gridWidth = 0;
    int gridHeight = 0;
    rcCalcGridSize(low, high, settings.cellSize, &gridWidth, &gridHeight);
    // Rounds up, so that a partly filled tile counts: 130 cells at 64 per tile give (130 + 63) /
    // 64 = 3. An empty grid still gives 1.
    const int tilesX = std::max(1, (gridWidth + settings.tileSize - 1) / settings.tileSize);
    const int tilesY = std::max(1, (gridHeight + settings.tileSize - 1) / settings.tileSize);
    if (static_cast<int64_t>(tilesX) * tilesY > (1 << 16)) {
        Throw("The navigation geometry needs {} x {} tiles; make the tiles larger", tilesX, tilesY);
    }
    if (!source.triangles.empty()) {
        for (int ty = 0; ty < tilesY; ++ty) {
            for (int tx = 0; tx < tilesX; ++tx) {
                baker.BakeTile(tx, ty, low, high);
            }
        }
    }

    NavMeshFileHeader header;
    const float tileWidth = static_cast<float>(settings.tileSize) * settings.cellSize;
    // This must be the `low` that BakeTile measured from, or the tile coordinates would point
    // elsewhere. The agent's sizes below stay in metres, unlike the cells in `config`.
    rcVcopy(header.cache.orig, low);
    header.cache.cs = settings.cellSize;
    header.cache.ch = settings.cellHeight;
    header.cache.width = settings.tileSize;
    header.cache.height = settings.tileSize;
    header.cache.walkableHeight = settings.agentHeight;
    header.cache.walkableRadius = settings.agentRadius;
    header.cache.walkableClimb = settings.agentClimb;
    header.cache.maxSimplificationError = kMaxEdgeError;
    header.cache.maxTiles = std::max(1, static_cast<int>(baker.layers.size()) * 2);
    header.cache.maxObstacles = settings.maxObstacles;
    rcVcopy(header.mesh.orig, low);
    header.mesh.tileWidth = tileWidth;
    header.mesh.tileHeight = tileWidth;
    // References hold the tile and polygon in 22 bits: 12 for polygons leaves room for 1024 tiles.
    header.mesh.maxTiles = header.cache.maxTiles;
    header.mesh.maxPolys = 1 << 12;
    // As maxTiles is twice the layer count, 512 layers pass and 513 throw.
    if (header.mesh.maxTiles > 1024) {
        Throw("The navigation geometry needs {} tile layers; make the tiles larger", baker.layers.size());
    }
    rcVcopy(header.boundsMin, low);
    rcVcopy(header.boundsMax, high);
    header.layerCount = static_cast<uint32_t>(baker.layers.size());

    // The header goes out as raw memory, and NavMeshData reads it back the same way, so a change
    // to the struct changes the stored format.
    Bytes out(sizeof(header));
    std::memcpy(out.data(), &header, sizeof(header));
    for (const Bytes& layer : baker.layers) {
        const auto size = static_cast<uint32_t>(layer.size());
        const size_t at = out.size();
        // `at` is an offset because resize may move the buffer. Layers follow without padding: one
        // of 101 bytes takes 105 with its size.
        out.resize(at + sizeof(size) + layer.size());
        std::memcpy(out.data() + at, &size, sizeof(size));
        std::memcpy(out.data() + at + sizeof(size), layer.data(), layer.size());
    }
    return out;
}

}  // namespace Engine
