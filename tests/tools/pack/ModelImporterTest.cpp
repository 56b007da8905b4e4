/*
 * Packs small glTF models written as text and checks what the packer says of them and what the
 * client finds in the bundle. The builders put vertex data into a base64 data URI, so a model
 * needs no second file. Where packing should succeed, a Lua start-up script packed along with the
 * model loads it, prints facts about its mesh or material and quits, and the test looks for those
 * lines in the client's output. Sources and script therefore have to be added before packing.
 * Models are written in glTF's frame, while printed values are in the engine's, where X is
 * mirrored.
 */
#include <cstring>

#include "engine/graphics/ImageCodec.h"
#include "support/PackageTest.h"

namespace Testing {
namespace {

using testing::HasSubstr;

// Encodes three bytes at a time into four digits. A last group of one or two bytes is filled up
// with zero bits and its missing digits become '=', so the length is a multiple of four: the 42
// bytes of Triangle give 56 digits without '=', while a single byte gives two digits and "==". No
// bytes give an empty text.
std::string Base64(const std::vector<uint8_t>& bytes) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t at = 0; at < bytes.size(); at += 3) {
        const size_t left = bytes.size() - at;
        // The second and third bytes are read only if they exist, since the last group may be
        // shorter; absent ones count as zero.
        const uint32_t chunk = (uint32_t{bytes[at]} << 16) | (left > 1 ? uint32_t{bytes[at + 1]} << 8 : 0u) |
                               (left > 2 ? uint32_t{bytes[at + 2]} : 0u);
        for (size_t digit = 0; digit < 4; ++digit) {
            // A group of `left` bytes fills left + 1 digits: with one byte, digits 0 and 1 are
            // real and 2 and 3 become '='. In a full group `digit` is at most 3, so none does.
            text += digit <= left ? kDigits[(chunk >> (18 - 6 * digit)) & 63] : '=';
        }
    }
    return text;
}

/// One triangle at x 0 to 1 in a child node moved 2 along +X, with a red material: all in glTF's own frame.
std::string Triangle(std::string_view extra = "") {
    // 36 bytes hold the nine floats and 6 hold the three 16-bit indices. The same sizes and the
    // offset 36 are written out again in the buffer views, and their sum as the buffer's
    // byteLength, so they have to change together.
    std::vector<uint8_t> buffer(36 + 6);
    const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const uint16_t indices[3] = {0, 1, 2};
    std::memcpy(buffer.data(), positions, 36);
    std::memcpy(buffer.data() + 36, indices, 6);
    // Doubled braces come out of fmt::format as single ones; the two plain pairs take the encoded
    // buffer and `extra`. `extra` lands behind the last member, so text given there has to begin
    // with a comma.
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

/// One mesh of `positions` drawn as `mode` without indices, with `normals`, texture coordinates `uv` and four bone
/// `weights` a vertex (all on bone 0) where given, in glTF's own frame. `primitive` and `root` go into the primitive
/// and the model as more members.
std::string Model(const std::vector<float>& positions, int mode, const std::vector<float>& normals = {},
                  std::string_view primitive = "", std::string_view root = "", const std::vector<float>& uv = {},
                  const std::vector<float>& weights = {}) {
    // As long as `weights`, so that without weights this is empty too and both streams are left
    // out together.
    const std::vector<float> joints(weights.size(), 0.0f);
    // The order here numbers the accessors, and absent streams take no number. Tests rely on it:
    // normals are accessor 1 behind the positions, and weights without normals or texture
    // coordinates are accessor 2, behind the joints. `values` is a reference, so the vectors have
    // to live until the loop ends.
    const struct {
        const char* name;
        const char* type;
        const std::vector<float>& values;
    } streams[] = {{"POSITION", "VEC3", positions},
                   {"NORMAL", "VEC3", normals},
                   {"TEXCOORD_0", "VEC2", uv},
                   {"JOINTS_0", "VEC4", joints},
                   {"WEIGHTS_0", "VEC4", weights}};
    std::vector<uint8_t> buffer;
    std::string attributes;
    std::string accessors;
    std::string views;
    size_t index = 0;
    for (const auto& [name, type, values] : streams) {
        if (values.empty()) {
            continue;
        }
        attributes += fmt::format(R"({}"{}": {})", attributes.empty() ? "" : ", ", name, index);
        // One index serves for both accessor and buffer view, as a stream gets one of each. The
        // count is taken from the positions whatever the stream, so the other vectors must hold as
        // many elements: nine position floats make 3 vertices and call for 9 normal, 6 texture
        // coordinate or 12 weight floats.
        accessors += fmt::format(R"({}{{"bufferView": {}, "componentType": 5126, "count": {}, "type": "{}"}})",
                                 accessors.empty() ? "" : ", ", index, positions.size() / 3, type);
        // The offset is the buffer's size before this stream is added, so the view has to be
        // written before the resize. With three vertices, positions start at 0 and normals at 36.
        views += fmt::format(R"({}{{"buffer": 0, "byteOffset": {}, "byteLength": {}}})", views.empty() ? "" : ", ",
                             buffer.size(), values.size() * 4);
        buffer.resize(buffer.size() + values.size() * 4);
        // The destination is worked out after the resize, which may move the buffer; counting back
        // from the new end finds the start of the added bytes.
        std::memcpy(buffer.data() + buffer.size() - values.size() * 4, values.data(), values.size() * 4);
        ++index;
    }
    // `primitive` follows the mode and `root` the buffers, so each has to begin with a comma when
    // it is not empty.
    return fmt::format(R"({{
        "asset": {{"version": "2.0"}},
        "scenes": [{{"nodes": [0]}}],
        "nodes": [{{"name": "body", "mesh": 0}}],
        "meshes": [{{"primitives": [{{"attributes": {{{}}}, "mode": {}{}}}]}}],
        "accessors": [{}],
        "bufferViews": [{}],
        "buffers": [{{"byteLength": {}, "uri": "data:application/octet-stream;base64,{}"}}]{}
    }})",
                       attributes, mode, primitive, accessors, views, buffer.size(), Base64(buffer), root);
}

/// `model` with `transform` among the members of its one node.
std::string Moved(std::string model, std::string_view transform) {
    // Has to match the text that Model writes, character for character. If it did not, find would
    // give npos and replace would throw std::out_of_range, which fails the test instead of packing
    // an unmoved model.
    const std::string_view node = R"("name": "body", "mesh": 0)";
    return model.replace(model.find(node), node.size(), fmt::format("{}, {}", node, transform));
}

/// Prints each triangle's facing, "+Z" or "-Z", and the model's normals and material.
constexpr const char* kShowMeshScript = R"(
    local root = Engine.Application.streamingAssetsPath .. "/AssetBundle/"
    local manifest = Engine.AssetBundle.LoadFromFile(root .. "AssetBundle"):LoadAsset("AssetBundleManifest")
    local bundle = Engine.AssetBundle.LoadFromFile(root .. "art-" .. manifest:GetAssetBundleHash("art"):ToString())
    for _, name in ipairs(MODELS) do
        local body = Engine.Object.Instantiate(bundle:LoadAsset("assets/art/" .. name .. ".prefab")).transform:Find("body")
        local mesh = body.gameObject:GetComponent(Engine.MeshFilter).sharedMesh
        local v, t, faces = mesh.vertices, mesh.triangles, {}
        for corner = 1, #t, 3 do
            local a, b, c = v[t[corner] + 1], v[t[corner + 1] + 1], v[t[corner + 2] + 1]
            faces[#faces + 1] = Engine.Vector3.Cross(b - a, c - a).z > 0 and "+Z" or "-Z"
        end
        local normals = {}
        for _, normal in ipairs(mesh.normals) do
            -- Adding zero turns -0 into 0.
            normals[#normals + 1] = string.format("%.2f,%.2f,%.2f", normal.x + 0, normal.y + 0, normal.z + 0)
        end
        local material = body.gameObject:GetComponent(Engine.MeshRenderer).sharedMaterial
        print(name, table.concat(faces, " "), table.concat(normals, " "), material and material.shader.name or "none")
    end
    Engine.Application.Quit(0)
)";

class ModelImporterTest : public PackageTest {
protected:
    // `models` is the inside of a Lua list, quotes included: `"strip", "fan"` becomes `MODELS =
    // {"strip", "fan"}` on the line before the script that reads it. The script is passed as an
    // argument and not as the format, so its own braces stay as they are. Each name has to be that
    // of a model under assets/art with a node "body", as Model writes it.
    void ShowMeshes(std::string_view models) const {
        AddSource("lua/lib/startup.lua", fmt::format("MODELS = {{{}}}\n{}", models, kShowMeshScript));
    }
};

// The expected line follows from Triangle: the child's 2 and the second vertex's 1 along +X turn
// into -2.0 and -1.0, and a roughness of 0.25 gives a smoothness of 0.75. Mirroring alone would
// flip the face: corners (0, 0), (-1, 0), (0, 1) in the old order give a cross product with z =
// -1, so +Z also shows that the corner order was turned round. Lua lists start at 1 and triangle
// indices at 0, hence the + 1 in the script.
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

// The three models are alike but for their names, so a template that lost its mesh would show as a
// line without its count of 3. The script asks for the templates by bare file name, with the
// capital of "Raft" kept, and not by the whole path.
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
    // Lua's print puts tabs between values and a newline after them, so one text checks the three
    // lines and their order.
    EXPECT_THAT(run.output, HasSubstr("Raft\t3\nship\t3\ntug\t3"));
}

// A strip needs every second triangle turned: corners 1, 2, 3 taken as they come give a cross
// product with z = -1, against +1 for 0, 1, 2, so two of them have to be swapped. In the fan, 0,
// 1, 2 and 0, 2, 3 agree as they are. Modes 5 and 6 are glTF's numbers for strips and fans.
TEST_F(ModelImporterTest, StripsAndFansBecomeTrianglesFacingAsTheirFirstDoes) {
    // A unit square in the XY plane, counter-clockwise seen from +Z, as a strip and as a fan.
    AddSource("assets/art/strip.gltf", Model({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, 5));
    AddSource("assets/art/fan.gltf", Model({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, 6));
    ShowMeshes(R"("strip", "fan")");

    const Process::Result run = PackAndRun({"--frames", "5"});

    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The tab behind the faces ends the column, so a third triangle would break the match too.
    EXPECT_THAT(run.output, HasSubstr("strip\t+Z +Z\t"));
    EXPECT_THAT(run.output, HasSubstr("fan\t+Z +Z\t"));
}

// The second face's edges from its first corner are (0, 1, 1) and (-1, 1, 0), whose cross product
// is (-1, -1, 1). Scaled to unit length and with X mirrored, that prints as 0.58,-0.58,0.58. The
// two shared corners are written twice in the model, so six vertices and six normals come out.
TEST_F(ModelImporterTest, APrimitiveWithoutNormalsOrMaterialGetsFlatNormalsAndTheDefaultMaterial) {
    // Two triangles sharing an edge at an angle, with no normals to share: each corner takes its own face's, the
    // second's (-1, -1, 1) / sqrt 3 in glTF's frame.
    AddSource("assets/art/roof.gltf", Model({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 1, 1, 1, 0, 1, 0}, 4));
    ShowMeshes(R"("roof")");

    const Process::Result run = PackAndRun({"--frames", "5"});

    EXPECT_EQ(run.exitCode, 0) << run.output;
    // glTF's +X is our -X, for normals too.
    EXPECT_THAT(run.output, HasSubstr("roof\t+Z +Z\t0.00,0.00,1.00 0.00,0.00,1.00 0.00,0.00,1.00 "
                                      "0.58,-0.58,0.58 0.58,-0.58,0.58 0.58,-0.58,0.58\tCorvane/Lit"));
}

// The normals have lengths 2, 1 and 0, so the warning counts two of the three. It is only a
// warning: the packer still has to end with 0 and write a package that the client can load.
TEST_F(ModelImporterTest, NormalsNotOfUnitLengthAreMadeSoWithAWarning) {
    AddSource("assets/art/bent.gltf", Model({0, 0, 0, 1, 0, 0, 0, 1, 0}, 4, {0, 0, 2, 0, 0, 1, 0, 0, 0}));
    ShowMeshes(R"("bent")");

    // Packing and running are separate steps here, since the warning is in the packer's output and
    // the normals are in the client's. The client reads the package, so the order matters.
    const Process::Result packed = Pack();
    const Process::Result run = Process::Run(ClientCommand({"--frames", "5"}));

    EXPECT_EQ(packed.exitCode, 0) << packed.output;
    EXPECT_THAT(packed.output, HasSubstr("warning: assets/art/bent.gltf: mesh 0 primitive 0 had 2 normals not of unit "
                                         "length; they were made so"));
    // The one of no length takes its face's.
    EXPECT_THAT(run.output, HasSubstr("bent\t+Z\t0.00,0.00,1.00 0.00,0.00,1.00 0.00,0.00,1.00\t"));
}

// In glTF the bitangent is cross(normal, tangent) times w, which makes w = 1 for this triangle in
// glTF's frame. Mirrored, the tangent is (-1, 0, 0), and cross((0, 0, 1), (-1, 0, 0)) is (0, -1,
// 0), so w has to be -1 to keep the bitangent on +Y.
TEST_F(ModelImporterTest, ANormalMapWithoutTangentsHasThemMadeAlongItsTextureWithAWarning) {
    // A triangle with U along +X and V along +Y, its texture a normal map.
    const std::string png =
        Base64(Engine::ImageCodec::EncodePng(Engine::PixelImage{1, 1, 3, Engine::Bytes{128, 128, 255}}));
    AddSource("assets/art/bumpy.gltf",
              Model({0, 0, 0, 1, 0, 0, 0, 1, 0}, 4, {0, 0, 1, 0, 0, 1, 0, 0, 1}, R"(, "material": 0)",
                    fmt::format(R"(, "materials": [{{"normalTexture": {{"index": 0}}}}], "textures": [{{"source": 0}}],
                                   "images": [{{"uri": "data:image/png;base64,{}"}}])",
                                png),
                    {0, 0, 1, 0, 0, 1}));
    // The script adds 0 to each component because a negative zero would print as -0.00 and miss
    // the expected text.
    AddSource("lua/lib/startup.lua", R"(
        local root = Engine.Application.streamingAssetsPath .. "/AssetBundle/"
        local manifest = Engine.AssetBundle.LoadFromFile(root .. "AssetBundle"):LoadAsset("AssetBundleManifest")
        local bundle = Engine.AssetBundle.LoadFromFile(root .. "art-" .. manifest:GetAssetBundleHash("art"):ToString())
        local body = Engine.Object.Instantiate(bundle:LoadAsset("assets/art/bumpy.prefab")).transform:Find("body")
        for _, tangent in ipairs(body.gameObject:GetComponent(Engine.MeshFilter).sharedMesh.tangents) do
            print(string.format("tangent %.2f,%.2f,%.2f,%.2f", tangent.x + 0, tangent.y + 0, tangent.z + 0, tangent.w + 0))
        end
        Engine.Application.Quit(0)
    )");

    const Process::Result packed = Pack();
    const Process::Result run = Process::Run(ClientCommand({"--frames", "5"}));

    EXPECT_THAT(packed.output, HasSubstr("warning: assets/art/bumpy.gltf: mesh 0 primitive 0 had no tangents for its "
                                         "normal map; they were made"));
    // glTF's +X is our -X, and the bitangent's sign turns with it.
    EXPECT_THAT(run.output, HasSubstr("tangent -1.00,0.00,0.00,-1.00\ntangent -1.00,0.00,0.00,-1.00\n"
                                      "tangent -1.00,0.00,0.00,-1.00\n"));
}

TEST_F(ModelImporterTest, BrokenModelsAreRefusedAtPackTime) {
    // Infinity and NaN can be put into vertex data because that is binary; the node's 1e39 is a
    // valid JSON number but beyond the largest float, about 3.4e38. The element in a complaint is
    // the value's index divided by the components per vertex: infinity at index 7 of the positions
    // is in element 7 / 3 = 2, and the NaN at index 4 of the weights is in element 4 / 4 = 1.
    const struct {
        const char* name;
        std::string source;
        const char* complaint;
    } kCases[] = {
        {"garbage.gltf", "{not json", "not a glTF 2.0 model"},
        {"escape.gltf",
         R"({"asset": {"version": "2.0"}, "buffers": [{"byteLength": 4, "uri": "../../../../etc/passwd"}]})",
         "outside the model's folder"},
        {"peek.gltf",
         Model({0, 0, 0, 1, 0, 0, 0, 1, 0}, 4, {}, "", R"(, "images": [{"uri": "../../../../etc/hostname"}])"),
         "outside the model's folder"},
        {"unpacked.gltf", R"({"asset": {"version": "2.0"}, "buffers": [{"byteLength": 4, "uri": "mesh.bin"}]})",
         "assets/art/mesh.bin\" that the model names is missing"},
        {"dots.gltf", Model({0, 0, 0, 1, 0, 0, 0, 1, 0}, 0), "mesh 0 primitive 0 is made of points (mode 0)"},
        {"strokes.gltf", Model({0, 0, 0, 1, 0, 0}, 3), "mesh 0 primitive 0 is made of lines (mode 3)"},
        {"far.gltf", Model({0, 0, 0, 1, 0, 0, 0, INFINITY, 0}, 4),
         "mesh 0 primitive 0 POSITION: accessor 0 holds inf in element 2, which is no finite number"},
        {"unlit.gltf", Model({0, 0, 0, 1, 0, 0, 0, 1, 0}, 4, {0, 0, 1, NAN, 0, 1, 0, 0, 1}),
         "mesh 0 primitive 0 NORMAL: accessor 1 holds nan in element 1"},
        {"limp.gltf", Model({0, 0, 0, 1, 0, 0, 0, 1, 0}, 4, {}, "", "", {}, {1, 0, 0, 0, NAN, 0, 0, 0, 1, 0, 0, 0}),
         "mesh 0 primitive 0 WEIGHTS_0: accessor 2 holds nan in element 1"},
        {"distant.gltf", Moved(Model({0, 0, 0, 1, 0, 0, 0, 1, 0}, 4), R"("translation": [1e39, 0, 0])"),
         "assets/art/distant.gltf: node 0 (\"body\") translation[0] is 1e+39, which is no finite float"},
        {"squeezed.gltf",
         Model({0, 0, 0, 1, 0, 0, 0, 1, 0}, 4, {}, "", R"(, "extensionsRequired": ["KHR_draco_mesh_compression"])"),
         "needs the extension KHR_draco_mesh_compression, which the packer does not read"},
        {"typo.gltf",
         Model({0, 0, 0, 1, 0, 0, 0, 1, 0}, 4, {}, R"(, "material": 0)", R"(, "materials": [{"doubleSided": "yes"}])"),
         "materials[0].doubleSided must be true or false"},
        {"dangling.gltf", Model({0, 0, 0, 1, 0, 0, 0, 1, 0}, 4, {}, R"(, "material": 2)"),
         "meshes[0].primitives[0].material names materials[2], but the model has no materials"},
        {"empty.gltf", R"({"asset": {"version": "2.0"}, "scenes": [{}]})", "nothing to draw"},
    };
    // The checks in this loop are EXPECTs, which do not end the test, so a failing row still
    // reaches the removal and the rows after it run.
    for (const auto& [name, source, complaint] : kCases) {
        TempFolder clean;
        folder.Write(Engine::Path("source/assets/art") / name, source);
        const Process::Result packed = Pack();
        EXPECT_NE(packed.exitCode, 0) << name;
        EXPECT_THAT(packed.output, HasSubstr(complaint)) << name;
        // A broken model left in the source folder could make the next row's packing fail for this
        // row's reason.
        std::filesystem::remove(folder / "source/assets/art" / name);
    }
}

}  // namespace
}  // namespace Testing
