/*
 * Checks the helpers that pack numbers, colours and normals into few bits, together with the point
 * sampler, the array address helper and the sprite list of an atlas. The packing tests compare
 * against bit patterns worked out by hand or unpack what they packed. The sampler and atlas tests
 * also take the log lines they expect.
 */
#include "engine/object/ObjectStore.h"
#include "engine/ui/UiModule.h"
#include "render/core/util/Packing.h"
#include "render/core/util/PoissonDiskSampling.h"
#include "render/core/util/SpriteAtlasExtensions.h"
#include "render/core/util/WexUnsafeUtility.h"
#include "support/EngineTest.h"

namespace SrpEngine {
namespace {

class PackingTest : public Testing::EngineTest {};

TEST_F(PackingTest, IntegersAndFieldsPackAsTheShadersReadThem) {
    // The first component goes into the high half: (1 << 16) | 2.
    EXPECT_EQ(Packing::Pack1616To32({1, 2}), 0x00010002);
    EXPECT_EQ(Packing::UnPack32To1616(0x00010002), Engine::Vector2Int(1, 2));
    // The halves come back unsigned, so all bits set give 65535 twice and not -1.
    EXPECT_EQ(Packing::UnPack32To1616(-1), Engine::Vector2Int(65535, 65535));
    EXPECT_EQ(Packing::BitFieldExtract(0xAB, 4, 4), 0xAu);
    EXPECT_EQ(Packing::BitFieldExtract(0xAB, 0, 32), 0u);  // A 32-bit field has an empty mask.
    // 0.5 * 255 = 127.5 becomes 128, which then moves up by the offset of 8 bits.
    EXPECT_EQ(Packing::PackFloatToUInt(0.5f, 8, 8), 128u << 8);
    EXPECT_EQ(Packing::PackFloatToUInt(2.0f, 0, 8), 510u);  // Not masked.
    EXPECT_FLOAT_EQ(Packing::UnpackUIntToFloat(255u << 8, 8, 8), 1.0f);
    EXPECT_EQ(Packing::UnpackInt(0.5f, 4), 8);
}

TEST_F(PackingTest, ColoursAndNormalsRoundTrip) {
    const uint32_t packed = Packing().PackToR10G10B10A2({1, 0, 0.5f, 1});
    // Red 1 fills its ten bits with 1023, green is 0, blue 0.5 * 1023 = 511.5 becomes 512 at bit
    // 20, and alpha 1 is 3 in the top two bits.
    EXPECT_EQ(packed, 1023u | (512u << 20) | (3u << 30));
    const Engine::Vector4 unpacked = Packing::UnpackFromR10G10B10A2(packed);
    EXPECT_FLOAT_EQ(unpacked.x, 1.0f);
    EXPECT_FLOAT_EQ(unpacked.y, 0.0f);
    // Blue does not come back as 0.5, because 512 / 1023 is the nearest step.
    EXPECT_FLOAT_EQ(unpacked.z, 0.50048876f);
    EXPECT_FLOAT_EQ(unpacked.w, 1.0f);

    // The normal along z lies at the centre of the encoded square.
    EXPECT_EQ(Packing::PackNormalHemiOctEncode({0, 0, 1}), Engine::Vector2(0, 0));
    EXPECT_EQ(Packing::UnpackNormalHemiOctEncode({0, 0}), Engine::Vector3(0, 0, 1));
    const Engine::Vector3 tilted = glm::normalize(Engine::Vector3(0.3f, -0.5f, 0.8f));
    const Engine::Vector3 back = Packing::UnpackNormalHemiOctEncode(Packing::PackNormalHemiOctEncode(tilted));
    EXPECT_LT(glm::length(back - tilted), 1e-5f);
}

TEST_F(PackingTest, PoissonPointsKeepTheirDistanceInsideTheArea) {
    Game::PoissonDiskSamplingGeneric<Game::PoissonDiskSamplingPositionData> sampler(7);
    sampler.Sample();
    // The cell side is 1 / sqrt(2), so its diagonal equals the distance of 1. 10 / 0.7071 = 14.14
    // is rounded up to 15 cells.
    EXPECT_EQ(TakeLogs("gridSize 0.70710677 gridWidth 15 gridHeight 15"), 1);
    const auto& points = sampler.sampleList();
    // A 10 x 10 square holds at most about 115 discs of radius 0.5; a good sampler fills well over half of that.
    EXPECT_GT(points.size(), 60u);
    for (size_t i = 0; i < points.size(); ++i) {
        const Engine::Vector2 p = points[i]->position;
        EXPECT_TRUE(p.x >= 0 && p.x <= 10 && p.y >= 0 && p.y <= 10);
        for (size_t j = i + 1; j < points.size(); ++j) {
            EXPECT_GE(glm::length(p - points[j]->position), 1.0f);
        }
    }

    // A distance of 0 gives no usable cell size, and the call answers with a log line.
    sampler.minDist = 0.0f;
    sampler.Sample();
    EXPECT_EQ(TakeLogs("out of reach"), 1);
}

TEST_F(PackingTest, AnEmptyArrayHasNoAddress) {
    EXPECT_EQ(Game::WexUnsafeUtility::Ptr({}), nullptr);
    const std::vector<uint8_t> bytes{1, 2};
    EXPECT_EQ(Game::WexUnsafeUtility::Ptr(bytes), bytes.data());
}

TEST_F(PackingTest, AnAtlasWithAMissingSpriteGivesThePresentOnesAndNamesTheGap) {
    Engine::RegisterUiTypes(types);
    auto atlas = Engine::Create<Engine::SpriteAtlas>();
    atlas->SetName("icons");
    for (const char* name : {"sword", "shield", "bow"}) {
        atlas->sprites.push_back(Engine::Create<Engine::Sprite>());
        atlas->sprites.back()->SetName(name);
    }
    const auto whole = Game::SpriteAtlasExtensions::GetSprites(*atlas);
    EXPECT_EQ(whole, atlas->sprites);

    const auto sword = atlas->sprites[0];
    const auto bow = atlas->sprites[2];
    // The slot stays in the list and reads as null, which is the gap the log line names by its
    // index 1.
    Engine::DestroyImmediate(atlas->sprites[1]);
    EXPECT_EQ(Game::SpriteAtlasExtensions::GetSprites(*atlas), (std::vector<Engine::Ref<Engine::Sprite>>{sword, bow}));
    EXPECT_EQ(TakeLogs("图集icons index:1 为null"), 1);
    // The scratch list is emptied again: a second read gives the same, not more.
    EXPECT_EQ(Game::SpriteAtlasExtensions::GetSprites(*atlas).size(), 2u);
    EXPECT_EQ(TakeLogs("index:1"), 1);
    // The count still includes the gap, and a search by name gets past it to "bow".
    EXPECT_EQ(atlas->SpriteCount(), 3);
    EXPECT_EQ(atlas->GetSprite("bow"), bow);
}

}  // namespace
}  // namespace SrpEngine
