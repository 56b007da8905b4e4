#include <filesystem>

#include <gtest/gtest.h>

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
    DetailPackTest() {
        Engine::RegisterGraphicsTypes(types);
        SrpEngine::RegisterRenderCoreTypes(types);
        SrpEngine::RegisterWorldTypes(types);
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

    Process::Result Pack(std::string_view details) const {
        folder.Write("source/assets/land/hills.terrain.json",
                     std::string(R"({"size": [16, 10, 16], "patchSize": 8, "heightmap": "height.png",
                                     "layer": "World/Ground", "splats": [{"albedo": "ground.png"}], "splatMaps": ["weights.png"],
                                     "detailLayers": )") +
                         std::string(details) + "}");
        return Process::Run({ProgramPath("corvane-pack"), folder / "source", folder / "package"});
    }

    Engine::Ref<SrpEngine::Terrain::SRPTerrainData> Load() {
        for (const auto& entry : std::filesystem::directory_iterator(folder / "package/AssetBundle")) {
            if (entry.path().filename().string().starts_with("land-")) {
                bundle = Engine::AssetBundle::LoadFromFile(entry.path());
                return bundle->LoadAsset<SrpEngine::Terrain::SRPTerrainData>("assets/land/hills.terrain.asset");
            }
        }
        return nullptr;
    }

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
    EXPECT_EQ(layer.layerDrivenType, SrpEngine::Terrain::TerrainDrawDrivenType::GPUDriven);
    ASSERT_EQ(layer.detailObjs.size(), 1u);
    const SrpEngine::Terrain::TerrainDetailObj& grass = *layer.detailObjs[0];
    EXPECT_TRUE(grass.prefab);
    EXPECT_TRUE(grass.needNormal);
    // Half a metre apart over the dense 8 x 16 m: 16 x 32 points.
    ASSERT_EQ(grass.positions.size(), 512u);
    EXPECT_EQ(grass.scales.size(), 512u);
    EXPECT_EQ(grass.flags.size(), 512u);
    for (const Engine::Vector3& point : grass.positions) {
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
