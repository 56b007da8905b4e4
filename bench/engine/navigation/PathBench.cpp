/*
 * Compares path queries through the engine's NavMesh with the same queries made directly on
 * Detour. A Town is built once, on first use, and holds the baked bytes and 100 pairs of end
 * points that both sides share. The engine side registers the bytes as nav mesh data; the baseline
 * unpacks them by hand into a tile cache, a mesh and a query. Setup stays outside the timed loops,
 * and each pass runs all 100 paths.
 */
#include <cstring>
#include <vector>

#include <recastnavigation/DetourNavMeshQuery.h>

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshFormat.h"
#include "engine/navigation/NavigationModule.h"
#include "engine/object/TypeRegistry.h"
#include "engine/scene/Runtime.h"
#include "support/Goal.h"

namespace {

constexpr float kSide = 120.0f;
constexpr int kPathCount = 100;

/// A square floor with rows of low slabs to walk around, and the ends of the paths.
struct Town {
    Town() {
        // Needed only while baking. It ends with the constructor, and Ours asks for the town
        // before making its own runtime, so the two do not overlap.
        Engine::Runtime runtime({.frameStep = 0.02});
        const auto quad = [&](float x0, float z0, float x1, float z1, float y, int area) {
            // Taken before the four corners are added, so the indices refer to this quad's own
            // vertices. The second quad starts at 4 and gets triangles 4, 6, 5 and 4, 7, 6, both
            // facing up. Areas are per triangle, hence two entries.
            const auto base = static_cast<int32_t>(source.vertices.size());
            source.vertices.insert(source.vertices.end(), {{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}});
            source.triangles.insert(source.triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
            source.areas.insert(source.areas.end(), {area, area});
        };
        quad(0, 0, kSide, kSide, 0, 0);
        // Nine rows, z = 10 to 106, of five slabs, x = 4 to 92. The width varies by row: at z = 34
        // it is 14 + 4 = 18, which leaves gaps of 4 between slabs.
        for (float z = 10; z < kSide - 5; z += 12) {
            for (float x = 4; x < kSide - 10; x += 22) {
                quad(x, z, x + 14 + (static_cast<int>(z) % 5), z + 3, 1.0f, 1);
            }
        }
        baked = Engine::NavMeshBuilder::Bake({}, source);
        for (int i = 0; i < kPathCount; ++i) {
            // Folds any seed into 2 to 118, two units inside the floor's edges. For i = 10 the
            // first x is 377, which leaves 29 after division by 116 and gives 31.
            const auto at = [](float seed) { return 2.0f + std::fmod(seed, kSide - 4.0f); };
            ends.push_back({{at(i * 37.7f), 0, at(i * 11.3f)}, {at(i * 53.1f + 7), 0, at(i * 29.9f + 3)}});
        }
    }

    Engine::NavMeshSource source;
    Engine::Bytes baked;
    std::vector<std::pair<Engine::Vector3, Engine::Vector3>> ends;
};

const Town& TheTown() {
    static const Town town;
    return town;
}

void Ours(benchmark::State& state) {
    const Town& town = TheTown();
    Engine::Runtime runtime({.frameStep = 0.02});
    Engine::RegisterNavigationTypes(Engine::Service<Engine::TypeRegistry>());
    const auto data = Engine::Create<Engine::NavMeshData>();
    data->data = town.baked;
    Engine::NavMesh::AddNavMeshData(data);
    Engine::NavMeshPath path;
    size_t corners = 0;
    for (auto _ : state) {
        for (const auto& [from, to] : town.ends) {
            Engine::NavMesh::CalculatePath(from, to, Engine::NavMesh::kAllAreas, path);
            corners += path.corners.size();
        }
    }
    benchmark::DoNotOptimize(corners);
}

/// The same queries straight on Detour: the ends snapped, the polygons searched, the corners pulled.
void Baseline(benchmark::State& state) {
    const Town& town = TheTown();
    Engine::NavMeshFileHeader header;
    std::memcpy(&header, town.baked.data(), sizeof(header));
    std::vector<std::vector<unsigned char>> layers;
    // After the header, each layer is a 32-bit size followed by that many bytes. The sizes are
    // copied out with memcpy because they may not be aligned.
    size_t at = sizeof(header);
    for (uint32_t i = 0; i < header.layerCount; ++i) {
        uint32_t size = 0;
        std::memcpy(&size, town.baked.data() + at, sizeof(size));
        at += sizeof(size);
        layers.emplace_back(town.baked.begin() + static_cast<ptrdiff_t>(at),
                            town.baked.begin() + static_cast<ptrdiff_t>(at + size));
        at += size;
    }
    // Called by the tile cache as it builds each tile. A polygon whose flags stayed zero would be
    // refused by the query filter, so they are derived from its area here.
    struct Flags final : dtTileCacheMeshProcess {
        void process(dtNavMeshCreateParams* params, unsigned char* areas, unsigned short* flags) override {
            for (int i = 0; i < params->polyCount; ++i) {
                flags[i] = Engine::AreaFlags(areas[i]);
            }
        }
    } flags;
    Engine::PlainCompressor compressor;
    dtTileCacheAlloc allocator;
    dtTileCache* cache = dtAllocTileCache();
    dtNavMesh* mesh = dtAllocNavMesh();
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    cache->init(&header.cache, &allocator, &compressor, &flags);
    mesh->init(&header.mesh);
    for (auto& layer : layers) {
        // With flags of 0 the cache does not take over the bytes, so layers has to live until the
        // cache is freed.
        cache->addTile(layer.data(), static_cast<int>(layer.size()), 0, nullptr);
    }
    // Adding a tile only stores its compressed layer; this turns it into polygons. Grid positions
    // without a tile add nothing.
    for (int ty = 0; ty < 64; ++ty) {
        for (int tx = 0; tx < 64; ++tx) {
            cache->buildNavMeshTilesAt(tx, ty, mesh);
        }
    }
    query->init(mesh, 4096);
    dtQueryFilter filter;
    // Half sizes: an end is snapped to a polygon within one unit on each axis.
    const float extents[3] = {1, 1, 1};
    std::vector<dtPolyRef> polygons(1024);
    // Three floats per corner, for the limit of 1,024 corners passed to findStraightPath.
    std::vector<float> straight(1024 * 3);
    size_t corners = 0;
    for (auto _ : state) {
        for (const auto& [from, to] : town.ends) {
            dtPolyRef start = 0;
            dtPolyRef end = 0;
            float a[3];
            float b[3];
            query->findNearestPoly(&from.x, extents, &filter, &start, a);
            query->findNearestPoly(&to.x, extents, &filter, &end, b);
            int count = 0;
            query->findPath(start, end, a, b, &filter, polygons.data(), &count, 1024);
            int cornerCount = 0;
            query->findStraightPath(a, b, polygons.data(), count, straight.data(), nullptr, nullptr, &cornerCount,
                                    1024);
            corners += static_cast<size_t>(cornerCount);
        }
    }
    benchmark::DoNotOptimize(corners);
    // The query goes before the mesh it points to. The cache is freed while its allocator,
    // compressor and flags are still in scope.
    dtFreeNavMeshQuery(query);
    dtFreeTileCache(cache);
    dtFreeNavMesh(mesh);
}

const Bench::Goal kNavigationPaths("100 navigation paths with their corners", &Ours, &Baseline, 1.3);

}  // namespace
