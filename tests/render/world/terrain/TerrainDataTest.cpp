/*
 * Checks the terrain asset and what is built from it: height lookups, splat descriptions, patch
 * meshes, the LOD table, layers with their renderers, and colliders. One fixture registers the
 * types and creates a fresh asset, and tests fill its heightmap through a helper when the ground
 * matters. The layer tests follow a renderer's life, since a layer can outlive its renderer, and
 * the shared Terrains instance shows which draw passes and terrains are registered at each point.
 * The component test depends on frames being stepped, because a newly assigned asset is picked up
 * during a frame.
 */
#include <gtest/gtest.h>

#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "render/core/RenderCoreModule.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/TerrainSetting.h"
#include "render/world/WorldModule.h"
#include "render/world/terrain/SRPTerrain.h"
#include "render/world/terrain/SRPTerrainData.h"
#include "render/world/terrain/TerrainLayerRenderer.h"
#include "render/world/terrain/TerrainUtility.h"
#include "render/world/terrain/Terrains.h"
#include "support/EngineTest.h"

namespace SrpEngine::Testing {
namespace {

using Terrain::SRPTerrainData;
using Terrain::TerrainHeightmap;

class TerrainDataTest : public ::Testing::EngineTest {
protected:
    TerrainDataTest() {
        Engine::RegisterPhysicsTypes(types);
        RegisterRenderCoreTypes(types);
        RegisterWorldTypes(types);
        // Created after the registrations above, so that the asset's type is known by then.
        data = Engine::Create<SRPTerrainData>();
    }

    /// A heightmap of `resolution` samples a side whose sample (x, z) is `value(x, z)`.
    template <class Value>
    void SetHeights(int resolution, Value value) {
        std::vector<float> heights(static_cast<size_t>(resolution * resolution));
        for (int z = 0; z < resolution; ++z) {
            for (int x = 0; x < resolution; ++x) {
                // Rows run along x, so moving one step in z skips a whole row of samples.
                heights[static_cast<size_t>(x + z * resolution)] = value(x, z);
            }
        }
        data->heightmap.SetData(heights, resolution);
    }

    Engine::Ref<SRPTerrainData> data;
};

TEST_F(TerrainDataTest, AFreshAssetHasTheDocumentedDefaultsAndOneBakeInfo) {
    EXPECT_EQ(data->terrainSize, Engine::Vector3(1000, 600, 1000));
    EXPECT_EQ(data->patchSize, Engine::Vector2Int(32, 32));
    EXPECT_EQ(data->heightmap.heightmapResolution, 1025);
    EXPECT_EQ(data->drawDrivenType, Terrain::TerrainDrawDrivenType::GPUDriven);
    EXPECT_EQ(data->lightmapIndex, -1);
    EXPECT_EQ(data->causticsArray.size(), 2u);
    ASSERT_EQ(data->patchBakeInfos.size(), 1u);
    EXPECT_EQ(data->patchBakeInfos[0].keywordFlag, 0u);
    // 1000 / 32 is 31.25, and the part of a patch left over at the edge isn't counted.
    EXPECT_EQ(data->PatchCount(), 31 * 31);
}

TEST_F(TerrainDataTest, ThePlainHeightReadsTheSampleUnderThePointClampedToTheGrid) {
    data->terrainSize = {100, 10, 100};
    SetHeights(101, [](int x, int z) { return static_cast<float>(x) * 0.001f + static_cast<float>(z) * 0.1f; });
    // The scale is resolution / size: 101 / 100 x 50 = 50.5, truncated to 50.
    EXPECT_FLOAT_EQ(data->GetHeight(50, 20, false), (0.050f + 2.0f) * 10.0f);
    // 100 x 1.01 = 101 lies one past the last sample, so it is clamped to 100. Negative
    // coordinates are clamped to sample 0 in the same way.
    EXPECT_FLOAT_EQ(data->GetHeight(100, 0, false), 0.100f * 10.0f);
    EXPECT_FLOAT_EQ(data->GetHeight(-7, -3, false), 0.0f);
}

TEST_F(TerrainDataTest, TheHigherSampleInterpolatesOverTheUnitCell) {
    // Size and resolution are both 64, so the scale is 1 and world coordinates are sample
    // coordinates. A height of 1 leaves the sample values unscaled.
    data->terrainSize = {64, 1, 64};
    // One sample a unit: h(10, 20) = 1, h(11, 20) = 3, h(10, 21) = 5.
    SetHeights(
        64, [](int x, int z) { return 1.0f + 2.0f * static_cast<float>(x - 10) + 4.0f * static_cast<float>(z - 20); });
    // The samples lie on one plane, so the result can be computed by hand: 1 + 2 x 0.25 + 4 x 0.5
    // = 3.5.
    EXPECT_FLOAT_EQ(data->GetHeight(10.25f, 20.5f, true), 3.5f);
    // On a whole coordinate the corners span no plane: the edge of the cell is followed instead of dividing by 0.
    EXPECT_FLOAT_EQ(data->GetHeight(10.0f, 20.5f, true), 3.0f);
    EXPECT_FLOAT_EQ(data->GetHeight(10.5f, 20.0f, true), 2.0f);
    EXPECT_FLOAT_EQ(data->GetHeight(10.0f, 20.0f, true), 1.0f);
}

TEST_F(TerrainDataTest, TheHeightmapRepairsItsSamplesAndRoundsUVLookupsToEven) {
    TerrainHeightmap heightmap;
    // A negative resolution and a sample count that fits no square are both invalid. The first
    // read replaces them with the default grid of zeroes, so a lookup never indexes the broken
    // array.
    heightmap.heightmapResolution = -5;
    heightmap.heights = {1.0f, 2.0f};
    EXPECT_FLOAT_EQ(heightmap.GetHeightInPixels(3, 3), 0.0f);
    EXPECT_EQ(heightmap.heightmapResolution, 1025);
    EXPECT_EQ(heightmap.heights.size(), 1025u * 1025u);

    std::vector<float> samples(1025 * 1025, 0.0f);
    // Only the middle sample is raised, so a lookup that lands on a neighbour returns 0. The
    // coordinate 0.5 x 1025 = 512.5 is a tie, which goes to the even 512; rounding it up would
    // read 513 and miss.
    samples[512 + 512 * 1025] = 0.5f;
    heightmap.SetHeights(samples, 1025);
    EXPECT_FLOAT_EQ(heightmap.GetHeightInUV(0.5f, 0.5f), 0.5f);

    heightmap.SetHeights({0, 1, 2, 3, 4, 5, 6, 7, 8}, 3);
    EXPECT_EQ(heightmap.GetHeightsForEngineTerrain(), (std::vector<float>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // Column 2 of row 1 is element 2 + 1 x 3 = 5, and the samples hold their own indices.
    EXPECT_FLOAT_EQ(heightmap.GetHeightInPixels(2, 1), 5.0f);
}

TEST_F(TerrainDataTest, ThePlaneFormulaGivesTheHeightOfThePlaneThroughThreePoints) {
    // The three points are the cell's origin, its neighbour along z and its neighbour along x.
    // They rise by 4 and by 2 from a base of 1, which are the factors in the expected sum.
    const float height = TerrainHeightmap::SampleHeightByFormula({0, 1, 0}, {0, 5, 1}, {1, 3, 0}, 0.25f, 0.5f);
    EXPECT_FLOAT_EQ(height, 1.0f + 2.0f * 0.25f + 4.0f * 0.5f);
}

TEST_F(TerrainDataTest, SplatsAreDescribedWithTheIndexOfTheirMapsAmongThoseThatHaveOne) {
    const auto texture = [] { return Engine::Create<Engine::Texture2D>(4, 4, Engine::TextureFormat::RGBA32, false); };
    Terrain::TerrainSplats splats;
    splats.splatItemList.resize(3);
    splats.splatItemList[0].normalMap = texture();  // A: normal, no mask
    splats.splatItemList[1].maskMap = texture();    // B: mask, no normal
    splats.splatItemList[1].normalScale = 3.0f;
    splats.splatItemList[2].normalMap = texture();  // C: both
    splats.splatItemList[2].maskMap = texture();
    const auto items = splats.GetSplatStructBufferItemList();
    ASSERT_EQ(items.size(), 3u);
    // An index counts just the splats that own such a map, so C's normal map is number 1, not 2. B
    // has no normal map and still reports 0, the same as A, so the index means something only
    // together with its flag.
    EXPECT_EQ((std::vector<int>{items[0].normalMapIndex, items[1].normalMapIndex, items[2].normalMapIndex}),
              (std::vector<int>{0, 0, 1}));
    EXPECT_EQ((std::vector<int>{items[0].maskMapIndex, items[1].maskMapIndex, items[2].maskMapIndex}),
              (std::vector<int>{0, 0, 1}));
    EXPECT_EQ((std::vector<bool>{items[0].hasNormalMap, items[1].hasNormalMap, items[2].hasNormalMap}),
              (std::vector<bool>{true, false, true}));
    EXPECT_EQ((std::vector<bool>{items[0].hasMaskMap, items[1].hasMaskMap, items[2].hasMaskMap}),
              (std::vector<bool>{false, true, true}));
    // B was given a scale of 3, but without a normal map the scale is reported as 0.
    EXPECT_EQ(items[1].normalScale, 0.0f);

    // The info array has a fixed 48 entries, three vectors for each of 16 splats. Splat 19 lies
    // beyond that, and its values must not push the array past its size.
    splats.splatItemList.resize(20);
    splats.splatItemList[19].splatUV = {7, 7, 7, 7};
    const auto& infos = splats.GetSplatInfos();
    ASSERT_EQ(infos.size(), 48u);
    // Entry 3 x i is the first vector of splat i, and entry 3 x i + 2 is its third. Slot 15 is the
    // last one that fits.
    EXPECT_EQ(infos[2 * 3], Engine::Vector4(1, 1, 1, 1));
    EXPECT_EQ(infos[15 * 3 + 2], Engine::Vector4(1, 1, 0, 0));
}

TEST_F(TerrainDataTest, ASplatWithoutAlbedoIsAnErrorAndBuildsNoArray) {
    Terrain::TerrainSplats splats;
    splats.splatItemList.resize(2);
    // The second splat is left without a texture. One gap is enough to fail the whole array,
    // because a shorter array would shift the indices of the splats behind it.
    splats.splatItemList[0].splatTexture = Engine::Create<Engine::Texture2D>(4, 4);
    EXPECT_FALSE(splats.CreateSplatTexture2DArray());
    EXPECT_FALSE(splats.SplatTextureArray());
    EXPECT_EQ(TakeLogs("没有贴图"), 1);
}

TEST_F(TerrainDataTest, APatchMeshMarksItsEdgeVerticesInTheChannelOfTheirEdge) {
    const auto mesh = Terrain::TerrainMeshUtility::BuildPatchMesh(8, 2);
    ASSERT_EQ(mesh->VertexCount(), 9);
    // Two cells a side give 3 x 3 vertices. Each channel belongs to one edge and holds the
    // vertex's position along it, counted from 1 so that 0 can mean "not on this edge". Vertices 0
    // to 2 count up in g, 6 to 8 in r, 0, 3 and 6 in b, and 2, 5 and 8 in a. A corner lies on two
    // edges and so fills two channels, while the middle vertex 4 has none.
    const std::vector<Engine::Color32> expected = {{0, 1, 1, 0}, {0, 2, 0, 0}, {0, 3, 0, 1}, {0, 0, 2, 0}, {0, 0, 0, 0},
                                                   {0, 0, 0, 2}, {1, 0, 3, 0}, {2, 0, 0, 0}, {3, 0, 0, 3}};
    const auto& colors = mesh->Colors32();
    ASSERT_EQ(colors.size(), expected.size());
    for (size_t v = 0; v < expected.size(); ++v) {
        EXPECT_EQ(std::tie(colors[v].r, colors[v].g, colors[v].b, colors[v].a),
                  std::tie(expected[v].r, expected[v].g, expected[v].b, expected[v].a))
            << "vertex " << v;
    }
    const std::vector<int> triangles = mesh->Triangles();
    // The first cell is split along its diagonal from vertex 0 to vertex 4, and the order of the
    // indices sets which side the triangles face.
    EXPECT_EQ(std::vector<int>(triangles.begin(), triangles.begin() + 6), (std::vector<int>{0, 4, 1, 0, 3, 4}));
    EXPECT_EQ(mesh->Vertices()[8], Engine::Vector3(8, 0, 8));
}

TEST_F(TerrainDataTest, CachedPatchMeshesAreSharedAndAnUncachedOneReplacesThem) {
    const auto first = Terrain::TerrainMeshUtility::GetPatchMesh(32, 8, true);
    EXPECT_EQ(Terrain::TerrainMeshUtility::GetPatchMesh(32, 8, true), first);
    // Asking without the cache builds a new mesh and also changes what later cached requests
    // return. A holder of the first mesh keeps it alive through its own reference.
    const auto fresh = Terrain::TerrainMeshUtility::GetPatchMesh(32, 8, false);
    EXPECT_NE(fresh, first);
    EXPECT_NE(Terrain::TerrainMeshUtility::GetPatchMesh(32, 8, true), first);
    // A size of 0 and a negative resolution still give four vertices, a single cell, instead of an
    // empty mesh.
    EXPECT_EQ(Terrain::TerrainMeshUtility::BuildPatchMesh(0, -3)->VertexCount(), 4);
    EXPECT_EQ(first->GetSubMesh(0).indexCount, 6 * 8 * 8);
}

/// The LOD table that a renderer builds from the settings, for a patch size.
struct LodCase {
    // The x side also appears in the names of the meshes.
    Engine::Vector2Int patchSize;
    bool useMeshLod;
    std::vector<PatchMeshLod> rows;
    std::vector<int> resolutions;  ///< Of the meshes, as vertices per side - 1.
    // Expected rows as level, distance, height and 0. The last one listed stands for all remaining
    // slots of the six.
    std::vector<Engine::Vector4> settings;
    // Text that must be logged exactly once, or null if the renderer must log nothing.
    const char* message;
};

// The parameter comes in through the interface class because the fixture already has the test
// base; TestWithParam would bring in a second one.
class PatchLodTableTest : public TerrainDataTest, public ::testing::WithParamInterface<LodCase> {};

TEST_P(PatchLodTableTest, AcceptsRisingRowsAndFallsBackOnBadOnes) {
    const LodCase& c = GetParam();
    data->patchSize = c.patchSize;
    auto setting = Engine::Create<TerrainSetting>();
    setting->patch.useMeshLod = c.useMeshLod;
    setting->patch.patchMeshLods = c.rows;
    PipelineContext context(nullptr);
    context.terrainSetting = setting.Get();
    Terrain::TerrainLayer layer;
    Terrain::TerrainLayerRenderer renderer(layer, *data);
    renderer.UpdateMeshLod(context);
    ASSERT_EQ(renderer.patchLodMeshs.size(), c.resolutions.size());
    EXPECT_EQ(renderer.meshLodCount, static_cast<int>(c.resolutions.size()));
    for (size_t i = 0; i < c.resolutions.size(); ++i) {
        // A cell is two triangles, so a mesh of n cells a side has 6 x n x n indices.
        EXPECT_EQ(renderer.patchLodMeshs[i]->GetSubMesh(0).indexCount, 6 * c.resolutions[i] * c.resolutions[i]);
        EXPECT_EQ(renderer.patchLodMeshs[i]->Name(), fmt::format("PatchMesh_{}_{}", c.patchSize.x, c.resolutions[i]));
    }
    // The settings always have six slots, so the unused ones are checked as well. In the first
    // case four rows are listed, and slots 4 and 5 must repeat the zero row.
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(renderer.meshLodSettings[i], i < c.settings.size() ? c.settings[i] : c.settings.back()) << i;
    }
    EXPECT_EQ(TakeLogs(c.message ? c.message : "[TerrainLayerRender]"), c.message ? 1 : 0);
}

// This is 2 to the power of 31, which a float holds exactly, so the rows can be compared for
// equality.
constexpr float kUnlimited = 2147483648.0f;
const Engine::Vector4 kFallbackRow{0, 0, kUnlimited, 0};

// Levels 0, 1 and 2 halve a 32-cell mesh to 32, 16 and 8. Level 6 would leave 32 / 64 of a cell,
// so that row is dropped while the valid one before it stays. A bad order or a negative level
// instead discards the whole table for the fallback row. Equal levels and equal distances count as
// bad order too. With mesh LOD off the rows are ignored without a message.
INSTANTIATE_TEST_SUITE_P(
    Rows, PatchLodTableTest,
    ::testing::Values(
        LodCase{{32, 32},
                true,
                {{0, 0, 1000}, {1, 50, 500}, {2, 100, 0}},
                {32, 16, 8},
                {{0, 0, 1000, 0}, {1, 50, 500, 0}, {2, 100, 0, 0}, {0, 0, 0, 0}},
                nullptr},
        LodCase{{32, 32}, true, {{0, 0, 1000}, {6, 50, 500}}, {32}, {{0, 0, 1000, 0}, {0, 0, 0, 0}}, "超过"},
        LodCase{{32, 32}, true, {{0, 0, 1000}, {0, 50, 500}}, {32}, {kFallbackRow}, "level必须从小到大"},
        LodCase{{32, 32}, true, {{0, 0, 1000}, {1, 0, 500}}, {32}, {kFallbackRow}, "cameraDistance必须从小到大"},
        LodCase{{32, 32}, true, {{0, 0, 500}, {1, 50, 600}}, {32}, {kFallbackRow}, "height必须从大到小"},
        LodCase{{32, 32}, true, {{-1, 0, 500}}, {32}, {kFallbackRow}, "等级设置无效"},
        LodCase{{32, 32}, false, {{0, 0, 1000}, {1, 50, 500}}, {32}, {kFallbackRow}, nullptr},
        LodCase{{100, 48}, false, {}, {32}, {kFallbackRow}, nullptr}));

TEST_F(TerrainDataTest, ThePathOfAnObjectNamesItsParentsFromTheRoot) {
    const auto root = Engine::GameObject::Create("World");
    const auto child = Engine::GameObject::Create("Ground", Engine::Ref<Engine::Transform>(&root->GetTransform()));
    EXPECT_EQ(Terrain::TerrainUtility::GetGameObjectPath(root.Get(), "/"), "World");
    EXPECT_EQ(Terrain::TerrainUtility::GetGameObjectPath(child.Get(), "/"), "World/Ground");
    // A null object is allowed and gives an empty path.
    EXPECT_EQ(Terrain::TerrainUtility::GetGameObjectPath(nullptr, "/"), "");
}

TEST_F(TerrainDataTest, AddingTheSameLayerTwiceKeepsOneLayerAndOneRenderer) {
    const auto object = Engine::GameObject::Create("Ground");
    data->AddTerrainLayer(object, Terrain::TerrainDrawDrivenType::CPUDriven);
    data->AddTerrainLayer(object, Terrain::TerrainDrawDrivenType::CPUDriven);
    ASSERT_EQ(data->terrainLayers.size(), 1u);
    EXPECT_NE(data->terrainLayers[0]->Renderer(), nullptr);
    // Checked on the module as well, since a second registered pass would draw the same ground
    // twice.
    EXPECT_EQ(Terrain::Terrains::Instance().DrawPasses().size(), 1u);
    EXPECT_EQ(data->GetTerrainLayer(object.Get()), data->terrainLayers[0].get());
}

TEST_F(TerrainDataTest, DrawingNothingKeepsTheLayersWithoutRenderersUntilDrawnAgain) {
    const auto object = Engine::GameObject::Create("Ground");
    // Set before the switch, which then creates a terrain layer and a detail layer on the asset.
    data->terrainObject = object;
    data->SetTerrainDrawDriven(Terrain::TerrainDrawDrivenType::CPUDriven);
    ASSERT_EQ(data->terrainLayers.size(), 1u);
    ASSERT_EQ(data->detailLayers.size(), 1u);
    data->SetTerrainDrawDriven(Terrain::TerrainDrawDrivenType::None);
    ASSERT_EQ(data->terrainLayers.size(), 1u);
    EXPECT_EQ(data->terrainLayers[0]->drawDrivenType, Terrain::TerrainDrawDrivenType::None);
    EXPECT_EQ(data->terrainLayers[0]->Renderer(), nullptr);
    // Dropping the renderer also has to take its pass out of the module, or the module would go on
    // calling it.
    EXPECT_TRUE(Terrain::Terrains::Instance().DrawPasses().empty());
    data->SetTerrainDrawDriven(Terrain::TerrainDrawDrivenType::CPUDriven);
    EXPECT_NE(data->terrainLayers[0]->Renderer(), nullptr);
    EXPECT_EQ(data->drawDrivenType, Terrain::TerrainDrawDrivenType::CPUDriven);
}

TEST_F(TerrainDataTest, TheComponentMakesItsAssetsRenderersWhileEnabledAndSwapsThemWithTheAsset) {
    const auto object = Engine::GameObject::Create("Ground");
    auto layer = std::make_shared<Terrain::TerrainLayer>();
    layer->drawDrivenType = Terrain::TerrainDrawDrivenType::CPUDriven;
    layer->SetLayerObject(object);
    // Pushed into the list directly instead of through AddTerrainLayer, so the layer has no
    // renderer until the component makes one.
    data->terrainLayers.push_back(layer);
    const auto terrain = object->AddComponent<Terrain::SRPTerrain>();
    terrain->terrainData = data;
    runtime.StepFrame();
    EXPECT_NE(layer->Renderer(), nullptr);
    EXPECT_EQ(data->terrainObject, object);
    EXPECT_EQ(Terrain::Terrains::Instance().TerrainList().size(), 1u);

    // Disabling and enabling act at once, with no frame stepped in between, unlike the change of
    // asset further down.
    terrain->SetEnabled(false);
    EXPECT_EQ(layer->Renderer(), nullptr);
    EXPECT_TRUE(Terrain::Terrains::Instance().TerrainList().empty());
    terrain->SetEnabled(true);
    EXPECT_NE(layer->Renderer(), nullptr);

    auto other = Engine::Create<SRPTerrainData>();
    terrain->terrainData = other;
    // The swap is noticed during the frame. The old asset's layer must lose its renderer then,
    // although this test still holds both the asset and the layer.
    runtime.StepFrame();
    EXPECT_EQ(layer->Renderer(), nullptr);
    EXPECT_EQ(terrain->ActiveTerrainData(), other);
}

TEST_F(TerrainDataTest, AGpuLayerCollidesOnItsHeightsAndACpuLayerOnItsMesh) {
    data->terrainSize = {64, 16, 64};
    data->patchSize = {8, 8};
    // A step at x = 32: the far half has samples of 0.5, which times the height of 16 gives ground
    // at 8. The rays at x = 48 and x = 10 hit either side of it, so a collider with wrong scale or
    // swapped axes would fail.
    SetHeights(65, [](int x, int /*z*/) { return x >= 32 ? 0.5f : 0.0f; });
    const auto object = Engine::GameObject::Create("Ground");
    data->AddTerrainLayer(object, Terrain::TerrainDrawDrivenType::GPUDriven);
    const auto field = object->GetComponent<Engine::HeightFieldCollider>();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->Width(), 65);
    Engine::RaycastHit hit;
    ASSERT_TRUE(Engine::Physics::Raycast({48, 50, 20}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 8.0f, 1e-3f);
    ASSERT_TRUE(Engine::Physics::Raycast({10, 50, 20}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);

    // The same object changes its mode, so the height field must be gone afterwards. Otherwise it
    // would collide along with the mesh collider that replaces it.
    data->AddTerrainLayer(object, Terrain::TerrainDrawDrivenType::CPUDriven);
    data->terrainLayers[0]->Renderer()->TryUpdateTerrainCollider(Engine::Create<Engine::Mesh>());
    EXPECT_FALSE(object->GetComponent<Engine::HeightFieldCollider>());
    EXPECT_TRUE(object->GetComponent<Engine::MeshCollider>());
}

}  // namespace
}  // namespace SrpEngine::Testing
