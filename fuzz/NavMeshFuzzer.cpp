// Navigation data as a bundle may bring it. The first byte picks the input's kind: 0 for baked data as it is, 1 for
// triangles (nine floats and an area byte each) that are baked first and then given damaged at a place that the
// last bytes choose.
#include <cstring>

#include "FuzzRuntime.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/scene/GameObject.h"

namespace {

using namespace Engine;

// The results of the three queries are left unread: what counts is that each of them returns on
// whatever mesh is loaded.
void Query() {
    NavMeshPath path;
    NavMesh::CalculatePath({1, 0, 1}, {9, 0, 9}, NavMesh::kAllAreas, path);
    NavMeshHit hit;
    NavMesh::SamplePosition({5, 0, 5}, hit, 3.0f, NavMesh::kAllAreas);
    NavMesh::Raycast({1, 0, 1}, {9, 0, 2}, hit, NavMesh::kAllAreas);
}

// Queries the mesh once as loaded and once more with a carving obstacle and a link in place. The
// link, the wall and the data are then taken away again, since one run can call this twice and the
// second call should meet its own data alone.
void Use(const Bytes& bytes) {
    const auto data = Create<NavMeshData>();
    data->data = bytes;
    const NavMeshDataInstance instance = NavMesh::AddNavMeshData(data);
    Query();
    const auto wall = GameObject::Create("wall");
    wall->GetTransform().SetPosition({5, 0, 5});
    wall->AddComponent<NavMeshObstacle>([](NavMeshObstacle& o) { o.SetCarving(true); });
    const NavMeshLinkInstance link = NavMesh::AddLink({{1, 0, 1}, {9, 0, 9}});
    Query();
    NavMesh::RemoveLink(link);
    DestroyImmediate(wall);
    NavMesh::RemoveNavMeshData(instance);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::FuzzRuntime runtime;
    if (size < 1) {
        return 0;
    }
    const Bytes rest(data + 1, data + size);
    if (data[0] == 0) {
        Use(rest);
        return 0;
    }
    constexpr size_t kTriangle = 9 * sizeof(float) + 1;
    NavMeshSource source;
    // A triangle takes 37 bytes and a cut-off tail is dropped: 80 bytes hold triangles at 0 and
    // 37, and a third would need 111. At most 64 are read, which bounds the baking.
    for (size_t at = 0; at + kTriangle <= rest.size() && source.areas.size() < 64; at += kTriangle) {
        for (int corner = 0; corner < 3; ++corner) {
            float xyz[3];
            // Copied rather than cast, because the second triangle starts at byte 37, where no
            // float is aligned.
            std::memcpy(xyz, &rest[at + static_cast<size_t>(corner) * sizeof(xyz)], sizeof(xyz));
            const Vector3 v(xyz[0], xyz[1], xyz[2]);
            // The index is taken before the vertex is added, so it names the vertex that the next
            // line appends; no two corners share one.
            source.triangles.push_back(static_cast<int32_t>(source.vertices.size()));
            source.vertices.push_back(glm::clamp(v, Vector3(-50.0f), Vector3(50.0f)));
        }
        source.areas.push_back(rest[at + 9 * sizeof(float)] % 3);
    }
    Bytes baked;
    NavMeshBuildSettings settings;
    settings.cellSize = 0.5f;
    settings.cellHeight = 0.25f;
    settings.tileSize = 16;
    if (!Guarded([&] { baked = NavMeshBuilder::Bake(settings, source); })) {
        return 0;
    }
    Use(baked);
    if (!baked.empty() && rest.size() >= 2) {
        // The last two bytes, high byte first, choose the place: 1 and 2 give 258, which in 100
        // baked bytes is byte 58. The XOR with a nonzero value changes that byte whatever it held.
        baked[(size_t{rest[rest.size() - 2]} << 8 | rest.back()) % baked.size()] ^= 0x5a;
        Use(baked);
    }
    return 0;
}
