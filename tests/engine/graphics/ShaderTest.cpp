/*
 * Draws a quad directly in clip space, without a camera, and reads pixels back to test shaders,
 * materials, meshes and blits. A test usually binds a small cleared target with Target(), draws
 * with DrawMeshNow() and compares ReadBack() with a colour worked out by hand. Some tests parse a
 * shader from a string, with a loader that serves the test's own source and takes includes from
 * the built-in files. The last test checks that bad mesh data throws.
 */
#include "GraphicsTest.h"
#include "engine/base/BuiltinFiles.h"
#include "engine/graphics/DrawSubmitter.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/Shader.h"

namespace Engine {
namespace {

using Testing::NearColor;

class ShaderTest : public Testing::GraphicsTest {
protected:
    /// A quad over the left half of clip space, wound clockwise as seen from the camera.
    static Ref<Mesh> LeftHalf() {
        auto mesh = Create<Mesh>();
        mesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {0, -1, 0}, {0, 1, 0}});
        mesh->SetUVs(0, {{0, 0}, {0, 1}, {1, 0}, {1, 1}});
        // Under the identity matrix used by the tests, these corners fill columns 0 to 3 of an 8
        // pixel target, or 0 and 1 of a 4 pixel one.
        mesh->SetTriangles({0, 1, 2, 2, 1, 3}, 0);
        return mesh;
    }

    static Ref<Material> Unlit(const Color& color) {
        auto material = Create<Material>(Shader::Find("Corvane/Unlit"));
        material->SetColor("_Color", color);
        return material;
    }

    const Color kBlue{0, 0, 1, 1};
    const Color kRed{1, 0, 0, 1};
};

TEST_F(ShaderTest, AnUnlitQuadCoversItsHalfOfTheTarget) {
    Target(8, 4, kBlue);
    Graphics::DrawMeshNow(*LeftHalf(), Matrix4x4(1.0f), Unlit(kRed).Get());
    const auto pixels = ReadBack();
    EXPECT_THAT(pixels->GetPixel(1, 1), NearColor(kRed));
    // Columns 3 and 4 are the two on either side of the quad's edge, so an error of one pixel
    // shows up here.
    EXPECT_THAT(pixels->GetPixel(3, 3), NearColor(kRed));
    EXPECT_THAT(pixels->GetPixel(4, 1), NearColor(kBlue));
    EXPECT_THAT(pixels->GetPixel(7, 3), NearColor(kBlue));
}

// Shaders that share their stages each keep their own colour: the grey of the UI's default, the unlit base of the
// lit shader, the after-image's fade and the blob shadow's darkening, each blended over the target's colour and
// alpha.
TEST_F(ShaderTest, ShadersBuiltOnSharedStagesKeepTheirOwnColours) {
    // One row of the table: what to set, what lies beneath, and the colour expected where the quad
    // covers it. An empty pass name stands for pass 0.
    struct Case {
        const char* shader;
        const char* pass;
        Color color;
        float alpha;  ///< The after-image's fade.
        Color background, drawn;
    };
    // Comes to 0.2392 + 0.2348 + 0.0228 = 0.4968.
    const float grey = 0.299f * 0.8f + 0.587f * 0.4f + 0.114f * 0.2f;
    // The ghost row blends at 0.5 over black: colours are halved and alpha is 0.5 * 0.5 + 0.5 =
    // 0.75. The blob row matches black blended at alpha 0.25 over white: 0.75 for the colour and
    // 0.25 * 0.25 + 0.75 = 0.8125 for alpha.
    for (const Case& test : {
             Case{"Wex/UIDefault", "", {0.8f, 0.4f, 0.2f, 1}, 1, kBlack, {0.8f, 0.4f, 0.2f, 1}},
             Case{"UI/Rect-Grey", "", {0.8f, 0.4f, 0.2f, 1}, 1, kBlack, {grey, grey, grey, 1}},
             Case{"Corvane/Unlit", "", {0.8f, 0.4f, 0.2f, 1}, 1, kBlack, {0.8f, 0.4f, 0.2f, 1}},
             Case{"Corvane/Lit", "BaseOnly", {0.8f, 0.4f, 0.2f, 1}, 1, kBlack, {0.8f, 0.4f, 0.2f, 1}},
             Case{"Corvane/Ghost", "", {0.8f, 0.4f, 0.2f, 1}, 0.5f, kBlack, {0.4f, 0.2f, 0.1f, 0.75f}},
             Case{"Corvane/BlobShadow", "", {1, 1, 1, 0.5f}, 1, kWhite, {0.75f, 0.75f, 0.75f, 0.8125f}},
         }) {
        SCOPED_TRACE(fmt::format("{} {}", test.shader, test.pass));
        const auto material = Create<Material>(Shader::Find(test.shader));
        // Makes sure that the material really uses the shader under test, so that a failed lookup
        // is not mistaken for a wrong colour.
        ASSERT_EQ(material->GetShader()->Name(), test.shader);
        material->SetColor("_Color", test.color);
        material->SetFloat("_Alpha", test.alpha);
        const int pass = *test.pass ? material->FindPass(test.pass) : 0;
        // FindPass() gives a negative index for an unknown name, which must not reach the draw.
        ASSERT_GE(pass, 0);
        Target(4, 4, test.background);
        Graphics::DrawMeshNow(*LeftHalf(), Matrix4x4(1.0f), material.Get(), pass);
        const auto pixels = ReadBack();
        EXPECT_THAT(pixels->GetPixel(1, 1), NearColor(test.drawn));
        // Column 3 is in the uncovered right half and must keep the background.
        EXPECT_THAT(pixels->GetPixel(3, 1), NearColor(test.background));
    }
}

TEST_F(ShaderTest, ValuesComeFromTheBlockThenTheMaterialThenTheGlobals) {
    const auto material = Create<Material>(Shader::Find("Corvane/Unlit"));
    const auto tint = Create<Texture2D>(1, 1, TextureFormat::RGBA32, false);
    tint->SetPixel(0, 0, {0, 1, 0, 1});
    // White is the default for this texture, so a green one shows in the result whether the global
    // was used.
    Shader::SetGlobalTexture("_MainTex", tint);
    Shader::SetGlobalColor("_Color", {1, 1, 0, 1});
    Target(4, 4);

    // Only the global texture and colour: yellow times green.
    Graphics::DrawMeshNow(*LeftHalf(), Matrix4x4(1.0f), material.Get());
    EXPECT_THAT(ReadBack()->GetPixel(0, 0), NearColor(Color{0, 1, 0, 1}));

    material->SetColor("_Color", {0.5f, 0.5f, 0.5f, 1});
    Graphics::DrawMeshNow(*LeftHalf(), Matrix4x4(1.0f), material.Get());
    // The material's grey hides the global yellow, while the texture still comes from the globals:
    // 0.5 times green. The target is not cleared between draws, so each result has to replace the
    // last.
    EXPECT_THAT(ReadBack()->GetPixel(0, 0), NearColor(Color{0, 0.5f, 0, 1}));

    // The block holds only the colour. Each property is looked up on its own, so the texture again
    // falls through to the globals.
    PropertySheet block;
    block.SetVector(PropertyId("_Color"), {0.25f, 0.25f, 0.25f, 1});
    Graphics::DrawMeshNow(*LeftHalf(), Matrix4x4(1.0f), material.Get(), 0, 0, &block);
    EXPECT_THAT(ReadBack()->GetPixel(0, 0), NearColor(Color{0, 0.25f, 0, 1}));
}

TEST_F(ShaderTest, RenderStateFollowsMaterialFloats) {
    const auto material = Unlit(kRed);
    Target(4, 4, kBlue);
    material->SetFloat("_Cull", 1);  // Front faces culled: the clockwise quad vanishes.
    Graphics::DrawMeshNow(*LeftHalf(), Matrix4x4(1.0f), material.Get());
    // Nothing was written, so the target is still plain blue for the blending below and needs no
    // clear.
    EXPECT_THAT(ReadBack()->GetPixel(0, 0), NearColor(kBlue));

    // Additive blending: red onto blue gives magenta.
    material->SetFloat("_Cull", 2);
    material->SetFloat("_DstBlend", 1);
    Graphics::DrawMeshNow(*LeftHalf(), Matrix4x4(1.0f), material.Get());
    // Red (1, 0, 0, 1) plus blue (0, 0, 1, 1) is (1, 0, 1, 2), and the target clamps alpha to 1.
    EXPECT_THAT(ReadBack()->GetPixel(0, 0), NearColor(Color{1, 0, 1, 1}));
}

TEST_F(ShaderTest, KeywordsSelectVariantsOnDemand) {
    const auto material = Unlit(kRed);
    const auto seeThrough = Create<Texture2D>(1, 1, TextureFormat::RGBA32, false);
    seeThrough->SetPixel(0, 0, {1, 1, 1, 0.2f});
    material->SetTexture("_MainTex", seeThrough);
    Target(4, 4, kBlue);

    Graphics::DrawMeshNow(*LeftHalf(), Matrix4x4(1.0f), material.Get());
    // Without the keyword the low alpha has no effect on coverage: it is simply written to the
    // target.
    EXPECT_THAT(ReadBack()->GetPixel(0, 0), NearColor(Color{1, 0, 0, 0.2f}));

    // Cleared before each variant, so that blue afterwards means every fragment was discarded.
    Graphics::ClearRenderTarget(true, true, kBlue);
    material->EnableKeyword("_ALPHATEST_ON");
    Graphics::DrawMeshNow(*LeftHalf(), Matrix4x4(1.0f), material.Get());
    EXPECT_THAT(ReadBack()->GetPixel(0, 0), NearColor(kBlue));

    Graphics::ClearRenderTarget(true, true, kBlue);
    // Switched off on the material first, so that only the global keyword can cause the discard.
    material->DisableKeyword("_ALPHATEST_ON");
    Shader::EnableKeyword("_ALPHATEST_ON");  // A global keyword counts as well.
    Graphics::DrawMeshNow(*LeftHalf(), Matrix4x4(1.0f), material.Get());
    EXPECT_THAT(ReadBack()->GetPixel(0, 0), NearColor(kBlue));
}

TEST_F(ShaderTest, ABrokenShaderLogsItsFileAndLineOnceAndDrawsMagenta) {
    // The undefined name stands on the seventh line of this text, which is the line the log must
    // report even though an include comes before it.
    const std::string broken =
        "#include \"Core.glsl\"\n#ifdef VERTEX\nvoid main() { gl_Position = vec4(inPosition, 1.0); }\n"
        "#endif\n#ifdef FRAGMENT\nout vec4 color;\nvoid main() { color = undefinedThing; }\n#endif\n";
    const auto shader =
        Shader::Parse(R"({"name": "Test/Broken", "subShaders": [{"passes": [{"source": "Broken.glsl"}]}]})",
                      [&](std::string_view path) -> std::optional<std::string> {
                          // The loader answers for the test's own file and passes other paths,
                          // such as "Core.glsl", to the built-in ones.
                          if (path == "Broken.glsl") {
                              return broken;
                          }
                          return std::string(BuiltinFiles::Read(fmt::format("shaders/{}", path)));
                      });
    const auto material = Create<Material>(shader);
    Target(4, 4, kBlue);
    Graphics::DrawMeshNow(*LeftHalf(), Matrix4x4(1.0f), material.Get());
    // The second draw must not log the failure again; the count of one message below depends on
    // it.
    Graphics::DrawMeshNow(*LeftHalf(), Matrix4x4(1.0f), material.Get());

    EXPECT_THAT(ReadBack()->GetPixel(0, 0), NearColor(Color{1, 0, 1, 1}));
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_THAT(log.messages[0].text, testing::HasSubstr("Broken.glsl:7:"));
    EXPECT_THAT(log.messages[0].text, testing::HasSubstr("undefinedThing"));
    TakeLogs("does not compile");
}

TEST_F(ShaderTest, MissingShadersMaterialsAndTexturesDrawADefault) {
    Target(4, 4, kBlue);
    // No material at all draws the same magenta as a broken shader.
    Graphics::DrawMeshNow(*LeftHalf(), Matrix4x4(1.0f), nullptr);
    EXPECT_THAT(ReadBack()->GetPixel(0, 0), NearColor(Color{1, 0, 1, 1}));

    const auto material = Unlit(kRed);
    material->SetTexture("_MainTex", nullptr);  // The default is white.
    Graphics::ClearRenderTarget(true, true, kBlue);
    Graphics::DrawMeshNow(*LeftHalf(), Matrix4x4(1.0f), material.Get());
    // A white default leaves the material's red unchanged when multiplied.
    EXPECT_THAT(ReadBack()->GetPixel(0, 0), NearColor(kRed));
    // Find() itself gives an empty reference for an unknown name; the magenta stands in only when
    // something is drawn.
    EXPECT_FALSE(Shader::Find("No/Such/Shader"));
}

TEST_F(ShaderTest, BlitCopiesThroughMainTexAndLeavesTheDestinationBound) {
    const auto source = Target(4, 4, kRed);
    const auto destination = Create<RenderTexture>(4, 4, 0);
    Graphics::Blit(source, destination);
    // ReadBack() reads the active target, so the next check sees the copy only because the
    // destination stays bound.
    EXPECT_EQ(RenderTexture::Active(), destination);
    EXPECT_THAT(ReadBack()->GetPixel(2, 2), NearColor(kRed));
    // The source was "_MainTex" for the copy only: later materials without their own see no leftover.
    EXPECT_FALSE(Shader::GetGlobalTexture("_MainTex"));
}

TEST_F(ShaderTest, ABlitWithPassMinusOneDrawsEveryPassInOrder) {
    // The first pass keeps the source's red, the second adds green over it.
    const std::string source =
        "#include \"FullscreenPass.glsl\"\nuniform sampler2D _MainTex;\n#ifdef FRAGMENT\nvoid main() {\n"
        "#ifdef SECOND\nfragColor = vec4(0.0, 1.0, 0.0, 0.0);\n#else\n"
        "fragColor = vec4(texture(_MainTex, uv).r, 0.0, 0.0, 1.0);\n#endif\n}\n#endif\n";
    const auto shader = Shader::Parse(
        R"({"name": "Test/TwoPasses", "subShaders": [{"passes": [
            {"source": "TwoPasses.glsl", "state": {"cull": 0, "zTest": 8}},
            {"source": "TwoPasses.glsl", "defines": ["SECOND"],
             "state": {"cull": 0, "zTest": 8, "blend": [1, 1, 1, 1]}}]}]})",
        [&](std::string_view path) -> std::optional<std::string> {
            if (path == "TwoPasses.glsl") {
                return source;
            }
            return std::string(BuiltinFiles::Read(fmt::format("shaders/{}", path)));
        });
    const auto material = Create<Material>(shader);
    const auto white = Target(4, 4, Color{1, 1, 1, 1});
    const auto destination = Create<RenderTexture>(4, 4, 0);
    Graphics::Blit(white, destination, material.Get(), -1);
    // (1, 0, 0, 1) from the first pass plus (0, 1, 0, 0) from the second is yellow. Either pass
    // alone, or the reverse order, would give another colour.
    EXPECT_THAT(ReadBack()->GetPixel(2, 2), NearColor(Color{1, 1, 0, 1}));
    // Pass 0 alone does not blend, so it replaces the yellow with red.
    Graphics::Blit(white, destination, material.Get(), 0);
    EXPECT_THAT(ReadBack()->GetPixel(2, 2), NearColor(kRed));
}

TEST_F(ShaderTest, AChannelOfFourComponentsReachesTheShaderWholeAndEditsInPlace) {
    // The fragment stage shows z, w and x as red, green and blue, so the two components beyond a
    // plain UV are visible in the pixel.
    const std::string source =
        "#include \"Core.glsl\"\n#ifdef VERTEX\nlayout(location = 7) in vec4 inUV3;\nout vec4 carried;\n"
        "void main() { gl_Position = vec4(inPosition, 1.0); carried = inUV3; }\n#endif\n"
        "#ifdef FRAGMENT\nin vec4 carried;\nout vec4 color;\nvoid main() { color = vec4(carried.zw, carried.x, 1.0); "
        "}\n"
        "#endif\n";
    const auto shader = Shader::Parse(
        R"({"name": "Test/Wide", "subShaders": [{"passes": [{"source": "Wide.glsl", "state": {"cull": 0}}]}]})",
        [&](std::string_view path) -> std::optional<std::string> {
            if (path == "Wide.glsl") {
                return source;
            }
            return std::string(BuiltinFiles::Read(fmt::format("shaders/{}", path)));
        });
    const auto material = Create<Material>(shader);
    const auto mesh = LeftHalf();
    mesh->MarkDynamic();
    mesh->SetUVs(3, std::vector<Vector4>(4, Vector4(0.25f, 0.5f, 1.0f, 0.75f)));
    // The two-component view of a wide channel gives x and y.
    EXPECT_EQ(mesh->GetUVs(3)[0], Vector2(0.25f, 0.5f));
    EXPECT_EQ(mesh->GetWideUVs(3).size(), 4u);
    Target(4, 4, kBlue);
    Graphics::DrawMeshNow(*mesh, Matrix4x4(1.0f), material.Get());
    // (0.25, 0.5, 1, 0.75) comes out as z = 1, w = 0.75, x = 0.25.
    EXPECT_THAT(ReadBack()->GetPixel(0, 0), NearColor(Color{1.0f, 0.75f, 0.25f, 1}));

    const VertexSpans run = mesh->EditVertices(0, 4);
    ASSERT_EQ(run.wideUvs[3].size(), 4u);
    // Writes straight into the mesh's own data. No setter follows, so the next draw has to pick up
    // the change by itself: (0.5, 0, 0, 1) shows as (0, 1, 0.5).
    for (Vector4& uv : run.wideUvs[3]) {
        uv = {0.5f, 0.0f, 0.0f, 1.0f};
    }
    Graphics::DrawMeshNow(*mesh, Matrix4x4(1.0f), material.Get());
    EXPECT_THAT(ReadBack()->GetPixel(0, 0), NearColor(Color{0.0f, 1.0f, 0.5f, 1}));

    // Back to two components: the shader sees the default z and w.
    mesh->SetUVs(3, std::vector<Vector2>(4, Vector2(0.25f, 0.5f)));
    // Setting two-component UVs drops the wide data, so a channel is held in one form at a time.
    EXPECT_TRUE(mesh->GetWideUVs(3).empty());
    Graphics::DrawMeshNow(*mesh, Matrix4x4(1.0f), material.Get());
    // The missing components read as z = 0 and w = 1, which gives red 0, green 1 and x = 0.25 as
    // blue.
    EXPECT_THAT(ReadBack()->GetPixel(0, 0), NearColor(Color{0.0f, 1.0f, 0.25f, 1}));
}

TEST_F(ShaderTest, SubMeshesDrawTheirOwnIndicesIn16Or32Bits) {
    for (const IndexFormat format : {IndexFormat::UInt16, IndexFormat::UInt32}) {
        auto mesh = Create<Mesh>();
        mesh->SetIndexFormat(format);
        mesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {0, -1, 0}, {0, 1, 0}, {1, -1, 0}, {1, 1, 0}});
        // Two sub-meshes must exist before the second can be given its triangles.
        mesh->SetSubMeshCount(2);
        mesh->SetTriangles({0, 1, 2, 2, 1, 3}, 0);
        // The base vertex 2 is added to each index, so 0 to 3 address vertices 2 to 5.
        mesh->SetTriangles({0, 1, 2, 2, 1, 3}, 1, true, 2);  // The right half, through a base vertex.
        Target(8, 4, kBlue);
        Graphics::DrawMeshNow(*mesh, Matrix4x4(1.0f), Unlit(kRed).Get(), 0, 1);
        const auto pixels = ReadBack();
        // Only sub-mesh 1 is drawn, so the left half, which belongs to sub-mesh 0, stays blue.
        EXPECT_THAT(pixels->GetPixel(1, 1), NearColor(kBlue));
        EXPECT_THAT(pixels->GetPixel(6, 1), NearColor(kRed));
    }
}

TEST_F(ShaderTest, BadMeshDataIsRefused) {
    auto mesh = Create<Mesh>();
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // Three vertices allow indices 0 to 2. The next two lines offer an incomplete triangle and one
    // normal for three vertices.
    EXPECT_THROW(mesh->SetTriangles({0, 1, 3}, 0), Error);
    EXPECT_THROW(mesh->SetTriangles({0, 1}, 0), Error);
    EXPECT_THROW(mesh->SetNormals({{0, 0, 1}}), Error);
    // 16-bit indices reach at most 65536 vertices, so 70000 need the wider format set first.
    EXPECT_THROW(mesh->SetVertices(std::vector<Vector3>(70000)), Error);
    mesh->SetIndexFormat(IndexFormat::UInt32);
    EXPECT_NO_THROW(mesh->SetVertices(std::vector<Vector3>(70000)));
    // Going back is refused while the mesh holds more vertices than 16 bits can address.
    EXPECT_THROW(mesh->SetIndexFormat(IndexFormat::UInt16), Error);
}

}  // namespace
}  // namespace Engine
