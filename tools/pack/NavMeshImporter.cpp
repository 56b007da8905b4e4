/*
 * Turns a JSON description of walkable meshes into one baked navigation mesh blob and the small
 * document that holds it. ImportNavMesh reads the settings over their defaults, lets ReadMesh
 * append mesh after mesh to one shared source, and bakes that source once at the end. The source's
 * vertices, triangles and areas therefore grow together, and the meshes keep the order in which
 * the description lists them.
 */
#include "pack/NavMeshImporter.h"

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuilder.h"

namespace Pack {

using namespace Engine;

namespace {

NavMeshBuildSettings ReadSettings(const JsonCursor& json) {
    NavMeshBuildSettings settings;
    // A setting that is left out keeps the default it has in NavMeshBuildSettings.
    const auto read = [&](std::string_view name, float& value) {
        if (const auto found = json.Find(name)) {
            value = found->Float();
        }
    };
    read("agentRadius", settings.agentRadius);
    read("agentHeight", settings.agentHeight);
    read("agentClimb", settings.agentClimb);
    read("agentSlope", settings.agentSlope);
    read("cellSize", settings.cellSize);
    read("cellHeight", settings.cellHeight);
    if (const auto found = json.Find("tileSize")) {
        settings.tileSize = static_cast<int>(found->Integer(8, 255));
    }
    if (const auto found = json.Find("maxObstacles")) {
        settings.maxObstacles = static_cast<int>(found->Integer(1, 1 << 16));
    }
    return settings;
}

void ReadMesh(const JsonCursor& json, NavMeshSource& source) {
    const JsonCursor areaName = json["area"];
    const int area = NavMesh::GetAreaFromName(areaName.Text());
    if (area < 0) {
        areaName.Fail("there is no navigation area \"{}\"", areaName.Text());
    }
    // Taken before this mesh adds its vertices, because its indexes count from its own first
    // vertex. After a mesh of 4 vertices, index 2 of the next one becomes 6.
    const auto base = static_cast<int64_t>(source.vertices.size());
    const JsonCursor vertices = json["vertices"];
    vertices.ForEachElement([&](const JsonCursor& vertex) {
        Vector3 point;
        vertex.Floats({&point.x, 3});
        source.vertices.push_back(point);
    });
    const JsonCursor triangles = json["triangles"];
    if (triangles.Size() % 3 != 0) {
        triangles.Fail("{} indexes make no whole number of triangles", triangles.Size());
    }
    const auto count = static_cast<int64_t>(vertices.Size());
    triangles.ForEachElement([&](const JsonCursor& index) {
        source.triangles.push_back(static_cast<int32_t>(base + index.Integer(0, count - 1)));
    });
    // One area for a triangle, not for an index: 6 indexes add two entries. This keeps the areas
    // in step with the triangles of the meshes before and after.
    source.areas.insert(source.areas.end(), triangles.Size() / 3, area);
}

}  // namespace

void ImportNavMesh(AssetImport& import) {
    const Json description = Json::Parse(AsText(import.ReadSource()));
    const JsonCursor json(description);
    const NavMeshBuildSettings settings =
        json.Find("settings") ? ReadSettings(json["settings"]) : NavMeshBuildSettings();
    NavMeshSource source;
    json["meshes"].ForEachElement([&](const JsonCursor& mesh) { ReadMesh(mesh, source); });

    const Bytes baked = NavMeshBuilder::Bake(settings, source);
    import.SetExtension(".asset");
    Json document = Json::Object();
    document["type"] = Json(std::string("Engine.AI.NavMeshData"));
    document["data"] = import.AddBlob(baked);
    import.SetMainAsset(document);
}

}  // namespace Pack
