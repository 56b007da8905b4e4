#include <cstring>

#include "support/PackageTest.h"

namespace Testing {
namespace {

using testing::HasSubstr;

std::string Base64(const std::vector<uint8_t>& bytes) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t at = 0; at < bytes.size(); at += 3) {
        const size_t left = bytes.size() - at;
        const uint32_t chunk = (uint32_t{bytes[at]} << 16) | (left > 1 ? uint32_t{bytes[at + 1]} << 8 : 0u) |
                               (left > 2 ? uint32_t{bytes[at + 2]} : 0u);
        for (size_t digit = 0; digit < 4; ++digit) {
            text += digit <= left ? kDigits[(chunk >> (18 - 6 * digit)) & 63] : '=';
        }
    }
    return text;
}

/// One triangle at x 0 to 1 in a child node moved 2 along +X, with a red material: all in glTF's own frame.
std::string Triangle(std::string_view extra = "") {
    std::vector<uint8_t> buffer(36 + 6);
    const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const uint16_t indices[3] = {0, 1, 2};
    std::memcpy(buffer.data(), positions, 36);
    std::memcpy(buffer.data() + 36, indices, 6);
    return fmt::format(R"({{
        "asset": {{"version": "2.0"}},
        "scene": 0,
        "scenes": [{{"nodes": [0]}}],
        "nodes": [{{"name": "body", "children": [1]}}, {{"name": "fin", "mesh": 0, "translation": [2, 0, 0]}}],
        "meshes": [{{"primitives": [{{"attributes": {{"POSITION": 0}}, "indices": 1, "material": 0}}]}}],
        "materials": [{{"pbrMetallicRoughness": {{"baseColorFactor": [1, 0, 0, 1], "roughnessFactor": 0.25}}}}],
        "accessors": [
            {{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "max": [1, 1, 0], "min": [0, 0, 0]}},
            {{"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}}],
        "bufferViews": [{{"buffer": 0, "byteOffset": 0, "byteLength": 36}}, {{"buffer": 0, "byteOffset": 36, "byteLength": 6}}],
        "buffers": [{{"byteLength": 42, "uri": "data:application/octet-stream;base64,{}"}}]{}
    }})",
                       Base64(buffer), extra);
}

class ModelImporterTest : public PackageTest {};

TEST_F(ModelImporterTest, AModelBecomesATemplateWithItsMeshesAndMaterialsMirroredIntoOurFrame) {
    AddSource("assets/art/ship.gltf", Triangle());
    AddSource("lua/lib/startup.lua", R"(
        local root = Engine.Application.streamingAssetsPath .. "/AssetBundle/"
        local manifest = Engine.AssetBundle.LoadFromFile(root .. "AssetBundle"):LoadAsset("AssetBundleManifest")
        local bundle = Engine.AssetBundle.LoadFromFile(root .. "art-" .. manifest:GetAssetBundleHash("art"):ToString())
        local ship = Engine.Object.Instantiate(bundle:LoadAsset("assets/art/ship.prefab"))
        local fin = ship.transform:Find("body/fin")
        local mesh = fin.gameObject:GetComponent(Engine.MeshFilter).sharedMesh
        local material = fin.gameObject:GetComponent(Engine.MeshRenderer).sharedMaterial
        local far = mesh.vertices[2]
        print(string.format("fin %.1f %d %.1f %.2f %s %.2f", fin.position.x, mesh.vertexCount, far.x,
                            material.color.r, material.shader.name, material:GetFloat("_Smoothness")))
        -- Our front faces are clockwise: Cross(b - a, c - a) points out of them, as RecalculateNormals has it.
        local v, t = mesh.vertices, mesh.triangles
        local a, b, c = v[t[1] + 1], v[t[2] + 1], v[t[3] + 1]
        print("faces", Engine.Vector3.Cross(b - a, c - a).z > 0 and "+Z" or "-Z")
        Engine.Application.Quit(0)
    )");

    const Process::Result run = PackAndRun({"--frames", "5"});

    EXPECT_EQ(run.exitCode, 0) << run.output;
    // glTF's +X is our -X.
    EXPECT_THAT(run.output, HasSubstr("fin -2.0 3 -1.0 1.00 Corvane/Lit 0.75"));
    // The triangle is counter-clockwise seen from glTF's +Z, so it faces +Z there and here.
    EXPECT_THAT(run.output, HasSubstr("faces\t+Z"));
}

TEST_F(ModelImporterTest, ModelsThatShareABundleEachFindTheirOwnMeshes) {
    // The models' parts lie under their source names and the templates under others, so they sort apart.
    AddSource("assets/art/Raft.gltf", Triangle());
    AddSource("assets/art/ship.gltf", Triangle());
    AddSource("assets/art/tug.gltf", Triangle());
    AddSource("lua/lib/startup.lua", R"(
        local root = Engine.Application.streamingAssetsPath .. "/AssetBundle/"
        local manifest = Engine.AssetBundle.LoadFromFile(root .. "AssetBundle"):LoadAsset("AssetBundleManifest")
        local bundle = Engine.AssetBundle.LoadFromFile(root .. "art-" .. manifest:GetAssetBundleHash("art"):ToString())
        for _, name in ipairs({"Raft", "ship", "tug"}) do
            local model = Engine.Object.Instantiate(bundle:LoadAsset(name .. ".prefab"))
            local fin = model.transform:Find("body/fin")
            print(name, fin.gameObject:GetComponent(Engine.MeshFilter).sharedMesh.vertexCount)
        end
        Engine.Application.Quit(0)
    )");

    const Process::Result run = PackAndRun({"--frames", "5"});

    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("Raft\t3\nship\t3\ntug\t3"));
}

TEST_F(ModelImporterTest, BrokenModelsAreRefusedAtPackTime) {
    const struct {
        const char* name;
        std::string source;
        const char* complaint;
    } kCases[] = {
        {"garbage.gltf", "{not json", "not a glTF 2.0 model"},
        {"escape.gltf",
         R"({"asset": {"version": "2.0"}, "buffers": [{"byteLength": 4, "uri": "../../../../etc/passwd"}]})",
         "outside the model's folder"},
    };
    for (const auto& [name, source, complaint] : kCases) {
        TempFolder clean;
        folder.Write(Engine::Path("source/assets/art") / name, source);
        const Process::Result packed = Pack();
        EXPECT_NE(packed.exitCode, 0) << name;
        EXPECT_THAT(packed.output, HasSubstr(complaint)) << name;
        std::filesystem::remove(folder / "source/assets/art" / name);
    }
}

}  // namespace
}  // namespace Testing
