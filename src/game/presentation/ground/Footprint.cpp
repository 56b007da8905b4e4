/*
 * Draws footprints on the ground as quads, batched by material. FootprintManager keeps a
 * FootprintMesh per material, making its object on the first print, and passes each print on to
 * it. The mesh writes the print into the next slot of a fixed ring and uploads its whole arrays.
 * Initialize has to run before AddFootprint, because it sizes the arrays and finds the mesh to
 * upload to.
 */
#include "game/presentation/ground/Footprint.h"

#include "core/logging/LogSystem.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scenes.h"

namespace Corvane {

void Footprint::Describe(Engine::TypeBuilder<Footprint>& type) {
    type.Named("Corvane.Footprint").Base<Engine::Asset>();
    type.Constructor<>();
    type.Stored<&Footprint::material>("material").ScriptedReadOnly();
    type.Stored<&Footprint::uv1>("uv1");
    type.Stored<&Footprint::uv2>("uv2");
    type.Stored<&Footprint::uv3>("uv3");
    type.Stored<&Footprint::uv4>("uv4");
    type.Stored<&Footprint::size>("size");
    type.Stored<&Footprint::duration>("duration");
    type.Stored<&Footprint::fadeout>("fadeout");
    type.Stored<&Footprint::groundOffset>("groundOffset");
    type.Property<&Footprint::material>("Material");
    type.Property<&Footprint::uv1>("UV1");
    type.Property<&Footprint::uv2>("UV2");
    type.Property<&Footprint::uv3>("UV3");
    type.Property<&Footprint::uv4>("UV4");
    type.Property<&Footprint::size>("Size");
    type.Property<&Footprint::duration>("Duration");
    type.Property<&Footprint::fadeout>("Fadeout");
    type.Property<&Footprint::groundOffset>("GroundOffset");
}

void FootprintMesh::Describe(Engine::TypeBuilder<FootprintMesh>& type) {
    type.Named("Corvane.FootprintMesh").Base<Engine::Component>();
}

// A count below 1 becomes 1, so the ring has at least one slot. Calling this again empties the
// arrays and restarts the ring but keeps the mesh, and a mesh already set on the filter is taken
// over instead of a new one.
void FootprintMesh::Initialize(int maxCount, const Engine::Ref<Engine::Material>& material) {
    maxFootprints = std::max(maxCount, 1);
    if (const auto renderer = GetGameObject().GetComponent<Engine::MeshRenderer>()) {
        renderer->SetSharedMaterial(material);
    }
    // Each print takes four vertices and six indices, so 64 prints need 256 and 384. Unused slots
    // keep six zero indices, whose triangles have no area and draw nothing even though the whole
    // array is uploaded.
    const auto corners = static_cast<size_t>(maxFootprints) * 4;
    vertices.assign(corners, Engine::Vector3(0.0f));
    normals.assign(corners, Engine::Vector3(0.0f));
    uvs.assign(corners, Engine::Vector2(0.0f));
    times.assign(corners, Engine::Vector2(0.0f));
    triangles.assign(static_cast<size_t>(maxFootprints) * 6, 0);
    footprintIndex = 0;
    if (!mesh) {
        const auto filter = GetGameObject().GetOrAddComponent<Engine::MeshFilter>();
        mesh = filter->SharedMesh();
        if (!mesh) {
            mesh = Engine::Create<Engine::Mesh>();
            filter->SetSharedMesh(mesh);
        }
        mesh->SetName("Footprints Mesh");
        mesh->MarkDynamic();
    }
}

// The directions are used at the length given, so they should be unit vectors for the size to
// hold. The default size of 0.15 by 0.5 puts the corners 0.075 to either side and 0.25 ahead and
// behind.
void FootprintMesh::AddFootprint(const Footprint& footprint, const Engine::Vector3& pos, const Engine::Vector3& fwd,
                                 const Engine::Vector3& rht) {
    const auto slot = static_cast<size_t>(footprintIndex);
    const auto first = slot * 4;
    const Engine::Vector3 along = fwd * (footprint.size.y * 0.5f);
    const Engine::Vector3 across = rht * (footprint.size.x * 0.5f);
    const Engine::Vector3 lift = Engine::kUp * footprint.groundOffset;
    vertices[first] = pos + along - across + lift;
    vertices[first + 1] = pos + along + across + lift;
    vertices[first + 2] = pos - along - across + lift;
    vertices[first + 3] = pos - along + across + lift;
    uvs[first] = footprint.uv1;
    uvs[first + 1] = footprint.uv2;
    uvs[first + 2] = footprint.uv3;
    uvs[first + 3] = footprint.uv4;
    // A print made at 10 s with duration 5 and fadeout 1 stores (15, 1). All four corners get the
    // same pair, so interpolation leaves it constant over the quad.
    const Engine::Vector2 life{Engine::Scenes::TimeSinceLevelLoad() + footprint.duration, footprint.fadeout};
    for (size_t corner = first; corner < first + 4; ++corner) {
        normals[corner] = Engine::kUp;
        times[corner] = life;
    }
    // Slot 2 starts at vertex 8 and index 12, giving triangles 8, 9, 10 and 10, 9, 11, which share
    // the diagonal from front right to back left.
    const int base = static_cast<int>(first);
    const size_t at = slot * 6;
    triangles[at] = base;
    triangles[at + 1] = base + 1;
    triangles[at + 2] = base + 2;
    triangles[at + 3] = base + 2;
    triangles[at + 4] = base + 1;
    triangles[at + 5] = base + 3;
    footprintIndex = footprintIndex + 1 >= maxFootprints ? 0 : footprintIndex + 1;
    mesh->SetVertices(vertices);
    mesh->SetNormals(normals);
    mesh->SetUVs(0, uvs);
    mesh->SetUVs(1, times);
    mesh->SetTriangles(triangles, 0);
    mesh->RecalculateBounds();
}

void FootprintManager::AddFootprint(const Engine::Ref<Footprint>& footprint, const Engine::Vector3& pos,
                                    const Engine::Vector3& fwd, const Engine::Vector3& rht) {
    if (!footprint) {
        return;
    }
    // The lookup adds a false entry for a new kind, so each kind is logged once, however often it
    // is printed.
    if (!footprint->material) {
        if (!warned[footprint]) {
            warned[footprint] = true;
            LogSystem::GetLogger("FootprintManager")
                .LogWarning("[FootprintManager] 脚印没有材质球 {0}", footprint->Name());
        }
        return;
    }
    // A reference into the map, so the mesh assigned below is stored there for the next print.
    Engine::Ref<FootprintMesh>& mesh = footprintMeshes[footprint->material];
    // The mesh object lives in the scene of the first print, so a later scene makes it again.
    if (!mesh) {
        const auto holder = Engine::GameObject::Create("Footprint: " + footprint->material->Name());
        // Filter and renderer come before Initialize, which only looks for a renderer and would
        // otherwise leave the material unset.
        holder->AddComponent<Engine::MeshFilter>();
        holder->AddComponent<Engine::MeshRenderer>();
        mesh = holder->AddComponent<FootprintMesh>();
        mesh->Initialize(kMaxFootprints, footprint->material);
    }
    mesh->AddFootprint(*footprint, pos, fwd, rht);
}

// Uses find, so asking about an unknown material adds no empty entry.
Engine::Ref<FootprintMesh> FootprintManager::MeshOf(const Engine::Ref<Engine::Material>& material) const {
    const auto found = footprintMeshes.find(material);
    return found == footprintMeshes.end() ? nullptr : found->second;
}

}  // namespace Corvane
