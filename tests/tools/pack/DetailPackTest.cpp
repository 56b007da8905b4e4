/*
 * Runs the real packer on a small terrain whose detail layer scatters a prefab by a density map.
 * Some tests load the packed terrain in this process and inspect the points, or read the packer's
 * refusal; the last has the client draw the grass and counts yellow pixels in its picture. The
 * fixture writes the common source files first, and a test may overwrite them before it calls the
 * packing method, which adds the terrain description and starts the program.
 */
#include <gtest/gtest.h>

#include "PackedTerrain.h"
#include "engine/content/AssetBundle.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/ImageCodec.h"
#include "render/core/RenderCoreModule.h"
#include "render/world/WorldModule.h"
#include "render/world/detail/TerrainDetailLayer.h"
#include "render/world/terrain/SRPTerrainData.h"
#include "support/EngineTest.h"
#include "support/Process.h"
#include "support/TempFolder.h"

namespace Testing {
namespace {

/// A terrain of 16 x 16 m whose one detail layer scatters a template from a density map.
class DetailPackTest : public EngineTest {
protected:
    // The types have to be known before a packed terrain is loaded, since its objects are made by
    // type. The pictures are the least that a terrain needs: flat ground, one colour and full
    // weight for the single splat.
    DetailPackTest() {
        Engine::RegisterGraphicsTypes(types);
        SrpEngine::RegisterRenderCoreTypes(types);
        SrpEngine::RegisterWorldTypes(types);
        // Parentheses matter in Bytes(4, 0): it is four zero bytes, one for each of the 2 x 2
        // pixels, where braces would give the two bytes 4 and 0.
        Png("assets/land/height.png", Engine::PixelImage{2, 2, 1, Engine::Bytes(4, 0)});
        Png("assets/land/ground.png", Engine::PixelImage{1, 1, 3, Engine::Bytes{90, 120, 60}});
        Png("assets/land/weights.png", Engine::PixelImage{1, 1, 4, Engine::Bytes{255, 0, 0, 0}});
        // Dense on the left half, bare on the right.
        Png("assets/land/grass-density.png", Engine::PixelImage{2, 1, 1, Engine::Bytes{255, 0}});
        folder.Write("source/assets/land/blade.prefab", std::string_view(R"({"name": "blade"})"));
    }

    void Png(const std::string& path, const Engine::PixelImage& image) const {
        folder.Write("source" / Engine::Path(path), Engine::AsText(Engine::ImageCodec::EncodePng(image)));
    }

    // `side` is both the width and the depth in metres, and `details` goes in unchanged as the
    // JSON value of "detailLayers". The result is returned unchecked, so that a test can expect a
    // refusal as well as a success.
    Process::Result Pack(std::string_view details, int side = 16) const {
        folder.Write("source/assets/land/hills.terrain.json",
                     std::string(R"({"size": [)") + std::to_string(side) + ", 10, " + std::to_string(side) +
                         std::string(R"(], "patchSize": 8, "heightmap": "height.png",
                                     "layer": "World/Ground", "splats": [{"albedo": "ground.png"}], "splatMaps": ["weights.png"],
                                     "detailLayers": )") +
                         std::string(details) + "}");
        return Process::Run({ProgramPath("corvane-pack"), folder / "source", folder / "package"});
    }

    Engine::Ref<SrpEngine::Terrain::SRPTerrainData> Load() { return LoadPackedHills(folder / "package", bundle); }

    // Members are destroyed in reverse order, so the bundle is let go before the folder with its
    // file is deleted.
    TempFolder folder;
    Engine::Ref<Engine::AssetBundle> bundle;
};

TEST_F(DetailPackTest, TerrainAssetCarriesTheScatteredPoints) {
    const Process::Result packed = Pack(R"([{"layerPath": "World/Ground", "objects": [
        {"prefab": "blade.prefab", "densityMap": "grass-density.png", "pointsPerSquareMetre": 4,
         "scale": [0.5, 1.5], "needNormal": true}]}])");
    ASSERT_EQ(packed.exitCode, 0) << packed.output;
    const auto data = Load();
    ASSERT_TRUE(data);
    ASSERT_EQ(data->detailLayers.size(), 1u);
    const SrpEngine::Terrain::TerrainDetailLayer& layer = *data->detailLayers[0];
    EXPECT_EQ(layer.layerPath, "World/Ground");
    // The description names no way of drawing, so this is the packer's default.
    EXPECT_EQ(layer.layerDrivenType, SrpEngine::Terrain::TerrainDrawDrivenType::GPUDriven);
    ASSERT_EQ(layer.detailObjs.size(), 1u);
    const SrpEngine::Terrain::TerrainDetailObj& grass = *layer.detailObjs[0];
    EXPECT_TRUE(grass.prefab);
    EXPECT_TRUE(grass.needNormal);
    // Half a metre apart over the dense 8 x 16 m: 16 x 32 points.
    ASSERT_EQ(grass.positions.size(), 512u);
    // Scales and flags run parallel to the positions, one entry for each point.
    EXPECT_EQ(grass.scales.size(), 512u);
    EXPECT_EQ(grass.flags.size(), 512u);
    for (const Engine::Vector3& point : grass.positions) {
        // The left texel covers x from 0 to 8 of the 16 m.
        EXPECT_LT(point.x, 8.0f);
    }
}

TEST_F(DetailPackTest, RefusesAMissingDensityMapAndNamesTheFile) {
    const Process::Result packed = Pack(R"([{"layerPath": "World/Ground", "objects": [
        {"prefab": "blade.prefab", "densityMap": "missing.png"}]}])");
    EXPECT_NE(packed.exitCode, 0);
    EXPECT_NE(packed.output.find("missing.png"), std::string::npos) << packed.output;
}

}  // namespace
}  // namespace Testing

namespace Testing {
namespace {

/// A blade 0.3 wide and 1.2 tall with its mesh and a yellow detail material, written in place.
constexpr const char* kBladePrefab = R"({"name": "blade", "components": [
    {"type": "Engine.MeshFilter", "mesh": {"type": "Engine.Mesh",
        "vertices": [-0.15, 0, 0, 0.15, 0, 0, 0.15, 1.2, 0, -0.15, 1.2, 0],
        "normals": [0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1],
        "uv0": [0, 0, 1, 0, 1, 1, 0, 1], "indices": [0, 2, 1, 0, 3, 2],
        "bounds": {"center": [0, 0.6, 0], "extents": [0.15, 0.6, 0.05]}}},
    {"type": "Engine.MeshRenderer", "materials": [{"type": "Engine.Material", "shader": "Corvane/TerrainDetail",
        "properties": {"_Color": [1, 0.9, 0.1, 1]}}]}]})";

TEST_F(DetailPackTest, TheClientDrawsTheBakedGrassOverItsTerrain) {
    // Replaces the bare template from the constructor, which has nothing to draw.
    folder.Write("source/assets/land/blade.prefab", std::string_view(kBladePrefab));
    // An even grey has no excess of red or green over blue, so the ground's own colour does not
    // add to the yellow count below.
    Png("assets/land/ground.png", Engine::PixelImage{1, 1, 3, Engine::Bytes{90, 90, 90}});
    Png("assets/land/full.png", Engine::PixelImage{1, 1, 1, Engine::Bytes{255}});
    folder.Write("source/assets/land/ground.prefab",
                 std::string_view(R"({"name": "Ground", "components": [{"type": "SrpEngine.Terrain.SRPTerrain",
                                     "terrainData": "assets/land/hills.terrain.asset"}]})"));
    folder.Write("source/lua/lib/startup.lua", HillsViewScript({48, 6, -2}, {48, 0, 30}));
    const Process::Result packed = Pack(R"([{"layerPath": "Ground", "objects": [
        {"prefab": "blade.prefab", "densityMap": "full.png", "pointsPerSquareMetre": 2, "rotation": [-40, 40]}]}])",
                                        96);
    ASSERT_EQ(packed.exitCode, 0) << packed.output;
    const std::optional<Engine::PixelImage> shot =
        ShootPackedClient(folder.Root(), 6, "CORVANE_DETAIL_SHOTS", "grass.png");
    ASSERT_TRUE(shot);
    const Engine::PixelImage& picture = *shot;
    int yellow = 0;
    // Four bytes a pixel, of which the first three are compared.
    for (size_t pixel = 0; pixel < picture.pixels.size() / 4; ++pixel) {
        const uint8_t* rgb = &picture.pixels[pixel * 4];
        // Red and green must each exceed blue by more than 60. The blade's colour (1, 0.9, 0.1) is
        // about (255, 230, 26) at full light and passes with room for shading; a grey (90, 90, 90)
        // gives 0 and fails.
        yellow += rgb[0] > rgb[2] + 60 && rgb[1] > rgb[2] + 60 ? 1 : 0;
    }
    // More than a twentieth of the picture, 5 %, has to be yellow.
    EXPECT_GT(yellow, static_cast<int>(picture.pixels.size() / 4 / 20)) << "blades cover the ground in front";
}

}  // namespace
}  // namespace Testing
