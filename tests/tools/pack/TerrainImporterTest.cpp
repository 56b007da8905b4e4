/*
 * Writes small height, splat and weight images with a terrain description, packs them with
 * corvane-pack and checks the result. The 16-bit height images are assembled byte by byte, from
 * checksum to chunk to file, while the 8-bit ones go through the engine's encoder. The fixture
 * supplies the shared images; each test adds its own hills.terrain.json before it packs, then
 * loads the asset, looks for the error text, or has the packaged client draw a picture. Height
 * images are given top row first and 8-bit ones bottom row first.
 */
#include <array>
#include <cmath>

#include "PackedTerrain.h"
#include "engine/content/AssetBundle.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/ImageCodec.h"
#include "render/core/RenderCoreModule.h"
#include "render/world/WorldModule.h"
#include "render/world/terrain/SRPTerrainData.h"
#include "support/EngineTest.h"
#include "support/Process.h"
#include "support/TempFolder.h"

namespace Testing {
namespace {

using testing::HasSubstr;

// Bit-by-bit CRC-32 in the reflected form PNG uses, starting from all ones and inverted at the
// end. For the four letters IEND it gives 0xAE426082.
uint32_t Crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            // 0u - (crc & 1u) is all ones when the lowest bit is set and zero otherwise, so the
            // polynomial is applied without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// Most significant byte first, as PNG and the zlib checksum need: 33 becomes 00 00 00 21.
void Put32(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

// The length counts the data alone, while the checksum covers type and data. The type has to be
// four characters. Empty data, as for IEND, still makes a chunk of 12 bytes.
void Chunk(std::string& png, const std::string& type, const std::string& data) {
    Put32(png, static_cast<uint32_t>(data.size()));
    const std::string body = type + data;
    png += body;
    Put32(png, Crc32(body));
}

/// A 16-bit grey PNG written by hand (stored deflate blocks, no gamma chunk); rows top first, as the file has them.
std::string Png16(int width, int height, const std::vector<uint16_t>& topFirst) {
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < width; ++x) {
            const uint16_t value = topFirst[static_cast<size_t>(x + y * width)];
            raw.push_back(static_cast<char>(value >> 8));
            raw.push_back(static_cast<char>(value & 0xFF));
        }
    }
    std::string zlib = "\x78\x01";
    zlib.push_back(1);  // the last block, stored
    // A stored block keeps its length in 16 bits, so the raw rows may take at most 65535 bytes. A
    // 3 x 3 image needs 3 * (1 + 6) = 21 and a 33 x 33 one 33 * 67 = 2211.
    const auto length = static_cast<uint16_t>(raw.size());
    // The length and then its complement, both low byte first, unlike the numbers around them: 21
    // gives 15 00 EA FF.
    zlib.push_back(static_cast<char>(length & 0xFF));
    zlib.push_back(static_cast<char>(length >> 8));
    zlib.push_back(static_cast<char>(~length & 0xFF));
    zlib.push_back(static_cast<char>((~length >> 8) & 0xFF));
    zlib += raw;
    // Adler-32 over the uncompressed rows, which closes the zlib stream.
    uint32_t a = 1;
    uint32_t b = 0;
    for (const unsigned char byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    Put32(zlib, (b << 16) | a);
    std::string header;
    Put32(header, static_cast<uint32_t>(width));
    Put32(header, static_cast<uint32_t>(height));
    // The explicit length keeps the zero bytes; from the literal alone the string would end after
    // its first byte.
    header += std::string("\x10\x00\x00\x00\x00", 5);  // 16 bits, grey
    std::string png = "\x89PNG\r\n\x1a\n";
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", zlib);
    Chunk(png, "IEND", "");
    return png;
}

std::string Rgba(int width, int height, const std::vector<uint8_t>& bottomFirst) {
    return std::string(Engine::AsText(Engine::ImageCodec::EncodePng({width, height, 4, bottomFirst})));
}

class TerrainImporterTest : public EngineTest {
protected:
    TerrainImporterTest() {
        Engine::RegisterGraphicsTypes(types);
        SrpEngine::RegisterRenderCoreTypes(types);
        SrpEngine::RegisterWorldTypes(types);
        // 3 x 3 heights, top row (z = 2) first in the file.
        AddSource("assets/land/height.png", Png16(3, 3, {0, 0, 0, 0, 65535, 0, 13107, 26214, 39321}));
        AddSource("assets/land/grass.png", Rgba(1, 1, {0, 255, 0, 255}));
        AddSource("assets/land/rock.png", Rgba(1, 1, {128, 128, 128, 255}));
        AddSource("assets/land/sand.png", Rgba(1, 1, {255, 255, 0, 255}));
        // Two texels: grass over sand, then rock alone.
        AddSource("assets/land/weights.png", Rgba(2, 1, {100, 0, 200, 0, 0, 50, 0, 0}));
    }

    void AddSource(const Engine::Path& path, std::string_view contents) const {
        folder.Write("source" / path, contents);
    }

    Process::Result Pack() const {
        return Process::Run({ProgramPath("corvane-pack"), folder / "source", folder / "package"});
    }

    // bundle is a member, so it lives as long as the test that reads the data.
    Engine::Ref<SrpEngine::Terrain::SRPTerrainData> Load() { return LoadPackedHills(folder / "package", bundle); }

    TempFolder folder;
    Engine::Ref<Engine::AssetBundle> bundle;
};

TEST_F(TerrainImporterTest, BakesHeightsSplatsAndPatchBoundsIntoATerrainAsset) {
    // 8 m in patches of 4 m makes 2 x 2 patches, and 3 samples along 8 m stand 4 m apart.
    AddSource("assets/land/hills.terrain.json", R"({
        "size": [8, 100, 8], "patchSize": 4, "heightmap": "height.png", "layer": "World/Ground",
        "splats": [{"albedo": "grass.png", "tiling": [20, 20]}, {"albedo": "rock.png"}, {"albedo": "sand.png"}],
        "splatMaps": ["weights.png"], "bakePatchBounds": true})");
    const Process::Result packed = Pack();
    ASSERT_EQ(packed.exitCode, 0) << packed.output;
    const auto data = Load();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->terrainSize, Engine::Vector3(8, 100, 8));
    EXPECT_EQ(data->patchSize, Engine::Vector2Int(4, 4));
    ASSERT_EQ(data->heightmap.heightmapResolution, 3);
    const std::vector<float>& heights = data->heightmap.GetHeights();
    // 13107 / 65535 = 0.2: heights are stored as fractions of the terrain's height, not in metres.
    EXPECT_FLOAT_EQ(heights[0], 0.2f);  // the bottom row of the file is z = 0
    EXPECT_FLOAT_EQ(heights[2], 0.6f);
    EXPECT_FLOAT_EQ(heights[4], 1.0f);
    // 2.7 / 4 = 0.675 is nearest to sample 1 on both axes, the peak of 1.0 * 100 m. A blend of the
    // surrounding samples would come out lower.
    EXPECT_FLOAT_EQ(data->GetHeight(2.7f, 2.7f, false), 100.0f);

    ASSERT_EQ(data->terrainSplats.splatItemList.size(), 3u);
    EXPECT_TRUE(data->terrainSplats.splatItemList[1].splatTexture);
    EXPECT_EQ(data->terrainSplats.splatItemList[0].splatUV, Engine::Vector4(20, 20, 0, 0));
    ASSERT_EQ(data->terrainLayers.size(), 1u);
    const auto& layer = *data->terrainLayers[0];
    EXPECT_EQ(layer.layerPath, "World/Ground");
    EXPECT_EQ(layer.drawDrivenType, SrpEngine::Terrain::TerrainDrawDrivenType::GPUDriven);
    ASSERT_TRUE(layer.splatIdTexture && layer.splatControlTexture);
    const auto ids = layer.splatIdTexture->GetPixels32();
    const auto weights = layer.splatControlTexture->GetPixels32();
    // Sand (200) outweighs grass (100); the weights keep their ratio and sum to one.
    EXPECT_EQ(ids[0].r, 2);
    EXPECT_EQ(ids[0].g, 0);
    // The ids are positions in the splat list, strongest first, and the weights are scaled to 255:
    // 200 / 300 gives 170 and 100 / 300 gives 85.
    EXPECT_EQ(weights[0].r, 170);
    EXPECT_EQ(weights[0].g, 85);
    // Rock stands alone with a weight of 50, which is scaled up to the full 255.
    EXPECT_EQ(ids[1].r, 1);
    EXPECT_EQ(weights[1].r, 255);
    EXPECT_EQ(weights[1].g, 0);

    ASSERT_EQ(data->patchBakeInfos.size(), 4u);
    // Neighbouring patches share their edge samples, so the peak in the middle belongs to patch 0
    // and patch 3 alike. Patch 0 has 0.2, 0.4, 0 and 1, hence 0 to 100 m.
    EXPECT_FLOAT_EQ(data->patchBakeInfos[0].heightOS.x, 0.0f);
    EXPECT_FLOAT_EQ(data->patchBakeInfos[0].heightOS.y, 100.0f);
    EXPECT_FLOAT_EQ(data->patchBakeInfos[3].heightOS.x, 0.0f);
    EXPECT_FLOAT_EQ(data->patchBakeInfos[3].heightOS.y, 100.0f);
}

TEST_F(TerrainImporterTest, RefusesANonSquareHeightmapAndNamesTheFile) {
    AddSource("assets/land/tall.png", Png16(2, 3, {0, 0, 0, 0, 0, 0}));
    AddSource("assets/land/hills.terrain.json", R"({
        "size": [8, 100, 8], "patchSize": 4, "heightmap": "tall.png", "layer": "Ground",
        "splats": [{"albedo": "grass.png"}], "splatMaps": ["weights.png"]})");
    const Process::Result packed = Pack();
    EXPECT_NE(packed.exitCode, 0);
    EXPECT_THAT(packed.output, HasSubstr("hills.terrain.json"));
    EXPECT_THAT(packed.output, HasSubstr("2x3"));
}

TEST_F(TerrainImporterTest, RefusesAPatchLargerThanTheTerrain) {
    // The terrain is 8 m wide, so not even one patch of 16 m fits; the message has to name the
    // field.
    AddSource("assets/land/hills.terrain.json", R"({
        "size": [8, 100, 8], "patchSize": 16, "heightmap": "height.png", "layer": "Ground",
        "splats": [{"albedo": "grass.png"}], "splatMaps": ["weights.png"]})");
    const Process::Result packed = Pack();
    EXPECT_NE(packed.exitCode, 0);
    EXPECT_THAT(packed.output, HasSubstr("patchSize"));
}

}  // namespace
}  // namespace Testing

namespace Testing {
namespace {

/// 33 x 33 heights of a round hill in the middle, as a 16-bit PNG.
std::string HillPng() {
    // The hill is symmetric, so row order does not matter here. The centre at (16, 16) is 65535,
    // and ten samples away exp(-2.5) leaves about 5379. The exponent is at most zero, so the cast
    // cannot overflow.
    std::vector<uint16_t> samples(33 * 33);
    for (int z = 0; z < 33; ++z) {
        for (int x = 0; x < 33; ++x) {
            const float dx = static_cast<float>(x) - 16.0f;
            const float dz = static_cast<float>(z) - 16.0f;
            samples[static_cast<size_t>(x + z * 33)] =
                static_cast<uint16_t>(65535.0f * std::exp(-(dx * dx + dz * dz) / 40.0f));
        }
    }
    return Png16(33, 33, samples);
}

TEST_F(TerrainImporterTest, TheClientDrawsABakedTerrainFromItsBundle) {
    AddSource("assets/land/hill.png", HillPng());
    // Grass everywhere, sand on the middle of the map.
    std::vector<uint8_t> weights;
    // Each texel covers 64 / 8 = 8 m, so texels 3 and 4 put the sand between 24 m and 40 m on both
    // axes, around the hill top at 32 m. Channels follow the splat list: red is grass, blue is
    // sand.
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool middle = x >= 3 && x <= 4 && y >= 3 && y <= 4;
            weights.insert(weights.end(),
                           {static_cast<uint8_t>(middle ? 0 : 255), 0, static_cast<uint8_t>(middle ? 255 : 0), 0});
        }
    }
    AddSource("assets/land/blend.png", Rgba(8, 8, weights));
    AddSource("assets/land/hills.terrain.json", R"({
        "size": [64, 12, 64], "patchSize": 8, "heightmap": "hill.png", "layer": "Ground",
        "splats": [{"albedo": "grass.png"}, {"albedo": "rock.png"}, {"albedo": "sand.png"}],
        "splatMaps": ["blend.png"], "bakePatchBounds": true})");
    // The prefab names the terrain by its baked path, ending in .asset, and not by the source
    // file.
    AddSource("assets/land/ground.prefab", R"({"name": "Ground",
        "components": [{"type": "SrpEngine.Terrain.SRPTerrain", "terrainData": "assets/land/hills.terrain.asset"}]})");
    AddSource("lua/lib/startup.lua", HillsViewScript({32, 40, -12}, {32, 0, 34}));
    const Process::Result packed = Pack();
    ASSERT_EQ(packed.exitCode, 0) << packed.output;
    const std::optional<Engine::PixelImage> shot =
        ShootPackedClient(folder.Root(), 5, "CORVANE_TERRAIN_SHOTS", "client.png");
    ASSERT_TRUE(shot);
    const Engine::PixelImage& picture = *shot;
    // Reads a pixel by fractions of the picture, with v counted from the bottom row. Both have to
    // stay below 1, since 1 would step past the row or the picture.
    const auto at = [&](float u, float v) {
        const size_t pixel = static_cast<size_t>(static_cast<int>(v * picture.height) * picture.width +
                                                 static_cast<int>(u * picture.width));
        return std::array<int, 3>{picture.pixels[pixel * 4], picture.pixels[pixel * 4 + 1],
                                  picture.pixels[pixel * 4 + 2]};
    };
    const auto hill = at(0.5f, 0.5f);
    const auto near = at(0.5f, 0.05f);
    // Sand is red and green together, grass green alone. Red against blue finds the sand here, and
    // green against red rules it out in front.
    EXPECT_GT(hill[0], hill[2] + 40) << "the sand on the hill top";
    EXPECT_GT(hill[1], hill[2] + 40);
    EXPECT_GT(near[1], near[0] + 40) << "the grass in front";
}

}  // namespace
}  // namespace Testing
