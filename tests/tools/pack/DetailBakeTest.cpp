/*
 * Calls the detail baking directly, without the packer program. The first tests scatter points
 * from density maps held in memory and check their number, places and ranges, and that the seed
 * alone decides the outcome. The last one bakes layer descriptions against files in a temporary
 * folder and expects an exception for each bad one.
 */
#include <gtest/gtest.h>

#include "engine/base/Error.h"
#include "engine/base/Files.h"
#include "pack/DetailBake.h"
#include "support/TempFolder.h"

namespace Testing {
namespace {

using Engine::PixelImage;
using Pack::ScatterDetailPoints;
using Pack::ScatterOptions;

/// Two texels side by side: full density on the left half, none on the right.
PixelImage HalfMap() {
    return PixelImage{2, 1, 1, Engine::Bytes{255, 0}};
}

TEST(DetailBakeTest, DensityMapDecidesWherePointsStand) {
    ScatterOptions options;
    // Four points per square metre put the candidates 1 / sqrt(4) = 0.5 m apart.
    options.pointsPerSquareMetre = 4.0f;
    options.scale = {0.5f, 2.0f};
    options.rotation = {90.0f, 180.0f};
    const Pack::ScatteredPoints points = ScatterDetailPoints(HalfMap(), {20.0f, 10.0f}, options);
    // Half a metre apart: 20 columns over the dense half and 20 rows, every candidate kept.
    ASSERT_EQ(points.positions.size(), 400u);
    ASSERT_EQ(points.rotations.size(), 400u);
    for (size_t point = 0; point < points.positions.size(); ++point) {
        const Engine::Vector3& p = points.positions[point];
        // Density is 0 from x = 10 on, the middle of the 20 m, so no point may stand there.
        EXPECT_LT(p.x, 10.0f);
        EXPECT_GE(p.z, 0.0f);
        EXPECT_LT(p.z, 10.0f);
        EXPECT_GE(points.scales[point], 0.5f);
        EXPECT_LE(points.scales[point], 2.0f);
        EXPECT_GE(points.rotations[point], 90.0f);
        EXPECT_LE(points.rotations[point], 180.0f);
    }
}

TEST(DetailBakeTest, SameSeedSamePointsOtherSeedOthers) {
    // A density of 128 / 255 keeps each candidate with a chance of about 0.502, so some 452 of 900
    // are expected. The limits below leave roughly 70 on either side for chance.
    const PixelImage grey{1, 1, 1, Engine::Bytes{128}};
    ScatterOptions options;
    const auto first = ScatterDetailPoints(grey, {30.0f, 30.0f}, options);
    const auto again = ScatterDetailPoints(grey, {30.0f, 30.0f}, options);
    options.seed = 2;
    const auto other = ScatterDetailPoints(grey, {30.0f, 30.0f}, options);
    EXPECT_EQ(first.positions, again.positions);
    EXPECT_NE(first.positions, other.positions);
    // About half of the 900 candidates.
    EXPECT_GT(first.positions.size(), 380u);
    EXPECT_LT(first.positions.size(), 520u);
}

TEST(DetailBakeTest, BadDescriptionsAreRefused) {
    TempFolder folder;
    Engine::Files::Write(folder / "grass.png", Engine::ImageCodec::EncodePng(HalfMap()));
    Engine::Files::Write(folder / "terrain.json", std::string_view("{}"));
    Engine::BundleWriter bundle("terrain");
    Pack::AssetImport import(folder / "terrain.json", "assets/terrain.json", bundle);
    // `layers` is a named local so that the parsed text outlives the cursor that reads it.
    const auto bake = [&](std::string_view text) {
        const Engine::Json layers = Engine::Json::Parse(text);
        return Pack::BakeDetailLayers(import, Engine::JsonCursor(layers), {20.0f, 10.0f});
    };
    // The picture is named relative to the terrain file's own folder. No file stands for the
    // prefab "grass", and the bake does not need one.
    const Engine::Json baked =
        bake(R"([{"layerPath": "Terrain", "objects": [{"prefab": "grass", "densityMap": "grass.png"}]}])");
    EXPECT_EQ(baked.Dump().find("\"layerDrivenType\":2") != std::string::npos, true) << baked.Dump();
    EXPECT_THROW(bake(R"([{"layerPath": "T", "objects": [{"prefab": "g", "densityMap": "none.png"}]}])"),
                 Engine::Error);
    EXPECT_THROW(bake(R"([{"layerPath": "T", "objects": [{"prefab": "g", "densityMap": "grass.png",
                                                           "pointsPerSquareMetre": 0}]}])"),
                 Engine::Error);
    // With no objects in the layer, the zero width is the one thing left to refuse.
    EXPECT_THROW(bake(R"([{"layerPath": "T", "size": [0, 5], "objects": []}])"), Engine::Error);
}

}  // namespace
}  // namespace Testing
