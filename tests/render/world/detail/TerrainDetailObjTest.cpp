/*
 * Checks how a detail object turns its point lists into tiles, world positions and a renderer, and
 * how layers manage such objects. Spawn takes an origin, an area and the terrain data and picks
 * the renderer: the GPU one with compute shaders, otherwise CPU instancing or scene objects by
 * point count. It leaves an object that already has a renderer alone, so tests call DelSpawn
 * before they spawn one anew. Faults show up as log lines, which TakeLogs counts and takes away,
 * so a later count starts afresh.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "render/core/quality/SystemInfos.h"
#include "render/world/detail/DetailScene.h"
#include "render/world/detail/TerrainDetailLayer.h"
#include "render/world/detail/TerrainDetailRendererCPU.h"
#include "render/world/detail/TerrainDetailRendererGPU.h"
#include "render/world/terrain/Terrains.h"

namespace Testing {
namespace {

using Engine::Vector3;
using Engine::Vector4;
using SrpEngine::Terrain::DetailTiles;
using SrpEngine::Terrain::TerrainDetailLayer;
using SrpEngine::Terrain::TerrainDetailObj;
using SrpEngine::Terrain::TerrainDrawDrivenType;

// Adds point sets whose rotations and flags reveal where each point went after a regrouping.
class TerrainDetailObjTest : public DetailScene {
protected:
    /// A detail object with the given points, all turned by their index and scaled 1.
    static TerrainDetailObj Points(const std::vector<Vector3>& points) {
        TerrainDetailObj detail;
        detail.positions = points;
        for (size_t point = 0; point < points.size(); ++point) {
            detail.rotaionsOffsetY.push_back(static_cast<float>(point));
            detail.scales.push_back(1.0f);
            // The flag is the point's original index, so after a reordering the flag list reads as
            // the permutation.
            detail.flags.push_back(static_cast<uint32_t>(point));
        }
        return detail;
    }
};

TEST_F(TerrainDetailObjTest, TilesGroupThePointsInTheOrderTheyAppear) {
    // x = -0.5 lies in column 0 (floor -1, truncated toward zero), x = -4.5 in column -1.
    TerrainDetailObj detail = Points({{5, 1, 1}, {-0.5f, 2, 1}, {-4.5f, 3, 1}, {6, 4, 2}, {1, 5, 1}});
    // The origin is added to the local points: point 3 at (6, 4, 2) becomes (106, 14, 202).
    detail.Spawn({100, 10, 200}, {100, 200, 16, 16}, false, terrainData.Get());
    DetailTiles tiles;
    // This reorders the object's own lists as well as filling tiles, so the checks below see the
    // grouped order and no longer the order of creation.
    ASSERT_TRUE(detail.GetOwnTiles(4, tiles));
    // Tiles in order of creation: column 1 (points 0 and 3), column 0 (1 and 4), column -1 (2).
    EXPECT_EQ(*tiles.bornIndices, (std::vector<int32_t>{0, 2, 4}));
    // Places 0 and 1 belong to the first tile, 2 and 3 to the second, 4 to the third, which is why
    // the tiles are born at 0, 2 and 4.
    EXPECT_EQ(detail.OwnTileIndexList(), (std::vector<int32_t>{0, 0, 1, 1, 2}));
    EXPECT_EQ(detail.flags, (std::vector<uint32_t>{0, 3, 1, 4, 2})) << "every list follows its points";
    EXPECT_EQ(detail.rotaionsOffsetY[1], 3.0f);
    EXPECT_EQ(detail.PositionsWS()[1], Vector3(106, 14, 202));
    ASSERT_EQ(tiles.tilesPositions->size(), 3u);
    // Centre x, the height of the tile's last point, centre z, and its count.
    EXPECT_EQ((*tiles.tilesPositions)[0], Vector4(106, 14, 202, 2));
    EXPECT_EQ((*tiles.tilesPositions)[2], Vector4(100 - 4 + 2, 13, 202, 1));
    EXPECT_EQ(*tiles.counters, (std::vector<int32_t>{0, 0, 0}));
    // An index before or after the five points gives -1 instead of a read outside the list.
    EXPECT_EQ(detail.GetOwnTileIndex(-1), -1);
    EXPECT_EQ(detail.GetOwnTileIndex(5), -1);
    EXPECT_EQ(detail.GetOwnTileIndex(4), 2);

    // A tile size of 0 cannot divide the area, so the call returns false and logs.
    EXPECT_FALSE(detail.GetOwnTiles(0, tiles));
    EXPECT_EQ(TakeLogs("tileSize must be positive"), 1);
}

TEST_F(TerrainDetailObjTest, TileRowsAreSpacedByTheAreaWidth) {
    // Rows of an 8 m wide area hold two tiles of 4: (0, 1) and (1, 0) are different tiles.
    TerrainDetailObj detail = Points({{1, 0, 5}, {5, 0, 1}, {2, 0, 6}});
    detail.Spawn({0, 0, 0}, {0, 0, 8, 8}, false, terrainData.Get());
    DetailTiles tiles;
    ASSERT_TRUE(detail.GetOwnTiles(4, tiles));
    // A width of 8 gives a row stride of 2: (5, 1) is tile 1 + 0 x 2 = 1, while the points at z =
    // 5 and z = 6 in column 0 are tile 0 + 1 x 2 = 2. With a stride of 1 the three points would
    // fall into one tile.
    EXPECT_EQ(*tiles.bornIndices, (std::vector<int32_t>{0, 2}));
}

TEST_F(TerrainDetailObjTest, RendererFollowsThePointCount) {
    TerrainDetailObj none = Points({});
    none.prefab = bladeTemplate;
    none.Spawn({0, 0, 0}, {0, 0, 8, 8}, false, terrainData.Get());
    EXPECT_NE(dynamic_cast<SrpEngine::Terrain::TerrainDetailRendererGPU*>(none.Renderer()), nullptr)
        << "with compute shaders every object is drawn on the GPU, even one without points";
    const SrpEngine::Terrain::Terrains& terrains = SrpEngine::Terrain::Terrains::Instance();
    // Spawning registers one draw pass for the object. It has to vanish with the renderer, which
    // is checked after the assignment below.
    EXPECT_EQ(terrains.DrawPasses().size(), 1u);
    const Engine::Rect area{0, 0, 8, 8};
    none.Spawn({1, 1, 1}, {0, 0, 4, 4}, false, terrainData.Get());
    EXPECT_EQ(none.SpwanOrignalPosWS(), Vector3(0, 0, 0)) << "an object with a renderer is left as it is";
    const TerrainDetailObj other = Points({{1, 0, 1}});
    // The renderer was built for the old points, so assignment has to release it together with its
    // draw pass.
    none = other;
    EXPECT_EQ(none.Renderer(), nullptr) << "taking another's points drops the renderer";
    EXPECT_TRUE(terrains.DrawPasses().empty());
    EXPECT_EQ(none.PositionsOS().size(), 1u);

    TerrainDetailObj uneven = Points({{1, 0, 1}, {2, 0, 2}});
    // Positions, rotations, scales and flags share one index, so a missing scale leaves point 1
    // incomplete and the object must not get a renderer.
    uneven.scales.pop_back();
    uneven.Spawn({0, 0, 0}, area, false, terrainData.Get());
    EXPECT_EQ(uneven.Renderer(), nullptr) << "a per-point list shorter than the points";
    EXPECT_EQ(TakeLogs("点数据不完整"), 1);
}

TEST_F(TerrainDetailObjTest, ShortPerPointListsAreToldOnceUntilMended) {
    const Engine::Rect area{0, 0, 8, 8};
    TerrainDetailObj detail = Points({{1, 0, 1}, {2, 0, 2}});
    detail.prefab = bladeTemplate;
    detail.Spawn({0, 0, 0}, area, false, terrainData.Get());
    ASSERT_NE(detail.Renderer(), nullptr);

    // Shortened under a live renderer, which tries again to gather at every frame.
    detail.flags.pop_back();
    // Asks for a new gather, which is where the short flag list comes to light.
    detail.SetDrity();
    for (int frame = 0; frame < 3; ++frame) {
        detail.Renderer()->Prepare(context);
    }
    detail.DelSpawn();
    detail.Spawn({0, 0, 0}, area, false, terrainData.Get());
    EXPECT_EQ(detail.Renderer(), nullptr);
    // Four attempts, three frames and one spawn, leave a single line.
    EXPECT_EQ(TakeLogs("点数据不完整"), 1);

    detail.flags.push_back(0);
    // A spawn with complete lists also forgets the fault already told, which lets the next one be
    // logged.
    detail.Spawn({0, 0, 0}, area, false, terrainData.Get());
    ASSERT_NE(detail.Renderer(), nullptr);
    detail.DelSpawn();
    detail.scales.clear();
    detail.Spawn({0, 0, 0}, area, false, terrainData.Get());
    EXPECT_EQ(TakeLogs("点数据不完整"), 1) << "a new fault after a mend is told again";
}

TEST_F(TerrainDetailObjTest, WithoutComputeSmallSetsBecomeSceneObjects) {
    SrpEngine::SystemInfos::SetIsSimulator(true);  // The simulator reports no compute shaders.
    std::vector<Vector3> points;
    for (int point = 0; point < 32; ++point) {
        // Eight points to a row: point 31 stands at (7, 0, 3).
        points.emplace_back(static_cast<float>(point % 8), 0.0f, static_cast<float>(point / 8));
    }
    TerrainDetailObj instanced = Points(points);
    instanced.Spawn({0, 0, 0}, {0, 0, 8, 8}, false, terrainData.Get());
    EXPECT_NE(dynamic_cast<SrpEngine::Terrain::TerrainDetailRendererCPU*>(instanced.Renderer()), nullptr);
    // The border lies between 32 and 31 points: 32 are drawn instanced, 31 become scene objects,
    // one for each point.
    points.pop_back();
    TerrainDetailObj single = Points(points);
    single.prefab = bladeTemplate;
    single.Spawn({0, 0, 0}, {0, 0, 8, 8}, false, terrainData.Get());
    auto* objects = dynamic_cast<SrpEngine::Terrain::TerrainDetailMeshRendererCPU*>(single.Renderer());
    ASSERT_NE(objects, nullptr);
    objects->Draw(context);
    EXPECT_EQ(objects->DetailGameObjects().size(), 31u);
    // On this path an object without points gets no renderer, unlike on the GPU path.
    TerrainDetailObj empty = Points({});
    empty.Spawn({0, 0, 0}, {0, 0, 8, 8}, false, terrainData.Get());
    EXPECT_EQ(empty.Renderer(), nullptr);
}

TEST_F(TerrainDetailObjTest, GroundNormalStandsUpWhereNoGroundIsFound) {
    TerrainDetailObj detail = Points({{1, 0, 1}});
    // Missing ground is reported as minus infinity. The difference of two such heights is NaN, so
    // GetNormal needs straight up as its fallback.
    EXPECT_EQ(TerrainDetailObj::GetHeightRayCast(3, 3), -INFINITY);
    const Vector3 normal = detail.GetNormal({3, 0, 3});
    EXPECT_EQ(normal, Vector3(0, 1, 0));
    EXPECT_TRUE(std::isfinite(normal.x));
}

TEST_F(TerrainDetailObjTest, LayersSpawnTheirObjectsAndDeleteByTemplate) {
    auto ground = Engine::GameObject::Create("ground");
    ground->AddComponent<Engine::MeshFilter>()->SetSharedMesh(blade);
    ground->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(material);
    TerrainDetailLayer layer(TerrainDrawDrivenType::CPUDriven);
    layer.SetLayerObject(ground);
    EXPECT_EQ(layer.layerPath, "ground");
    layer.AddDetailObject(bladeTemplate, *terrainData);
    layer.AddDetailObject(bladeTemplate, *terrainData);
    EXPECT_EQ(layer.detailObjs.size(), 1u) << "one object per template";
    // AddDetailObject does not take a second object of the same template, so the duplicate is
    // pushed in by hand to give the deletion two matches.
    layer.detailObjs.push_back(std::make_shared<TerrainDetailObj>(*layer.detailObjs[0]));
    layer.SpawnTerrainLayerDetails(*terrainData);
    EXPECT_TRUE(layer.IsSpawning());
    layer.DeleteDetailObject(bladeTemplate);
    EXPECT_TRUE(layer.detailObjs.empty()) << "both objects of the template go";

    TerrainDetailLayer lost(TerrainDrawDrivenType::GPUDriven);
    lost.layerPath = "nowhere";
    Vector3 origin;
    Engine::Rect rect;
    // Nothing is found under this path, so the rectangle keeps a width of 0 and the path is named
    // in the log.
    lost.GetSpawnRect(origin, rect);
    EXPECT_EQ(rect.width, 0.0f);
    EXPECT_EQ(TakeLogs("找不到nowhere"), 1);
    TerrainDetailLayer bare(TerrainDrawDrivenType::GPUDriven);
    // This object exists but lacks the mesh and renderer that the ground above has. It is reported
    // by the same message as an object that is not found.
    bare.SetLayerObject(Engine::GameObject::Create("bare"));
    bare.GetSpawnRect(origin, rect);
    EXPECT_EQ(TakeLogs("找不到bare"), 1) << "a terrain layer without its terrain";
}

}  // namespace
}  // namespace Testing

namespace Testing {
namespace {

// The Id sets the rhythm: a renderer with Id 3 passes over calls 1 and 2 and checks at call 3.
// Renderers with different Ids therefore do not all check distances at the same call.
TEST_F(TerrainDetailObjTest, SceneObjectRendererNumberNChecksDistancesEveryNthPrepare) {
    TerrainDetailObj detail = Points({{0, 0, 0}, {500, 0, 0}});
    detail.prefab = bladeTemplate;
    detail.Spawn({0, 0, 0}, {0, 0, 8, 8}, false, terrainData.Get());
    SrpEngine::Terrain::TerrainDetailMeshRendererCPU first(detail, terrainData.Get());
    SrpEngine::Terrain::TerrainDetailMeshRendererCPU second(detail, terrainData.Get());
    SrpEngine::Terrain::TerrainDetailMeshRendererCPU third(detail, terrainData.Get());
    // Ids follow the order of construction, so no other renderer of this kind may be built between
    // these three.
    ASSERT_EQ(third.Id(), first.Id() + 2);
    // Draws once first, so that the two scene objects and their masks are there to compare.
    third.Draw(context);
    ASSERT_EQ(third.DetailGameObjects().size(), 2u);
    // Reads the masks afresh at each use: first the object at the origin, then the one 500 m away.
    const auto masks = [&] {
        return std::pair(third.DetailGameObjects()[0]->RenderingLayerMask(),
                         third.DetailGameObjects()[1]->RenderingLayerMask());
    };
    const auto before = masks();
    for (int call = 1; call < third.Id(); ++call) {
        third.Prepare(context);
        EXPECT_EQ(masks(), before) << "call " << call;
    }
    third.Prepare(context);
    EXPECT_EQ(masks(), std::pair(1u, 0u)) << "near stays drawn, beyond the cull distance none draws it";
}

}  // namespace
}  // namespace Testing

namespace Testing {
namespace {

TEST_F(TerrainDetailObjTest, PointsOverATerrainStandOnItsGroundAndLeanWithIt) {
    // A slope rising 1 m for every metre along x, over 16 x 16 m.
    terrainData->terrainSize = {16, 16, 16};
    // 17 samples a side bound 16 cells of 1 m each.
    std::vector<float> heights(17 * 17);
    for (int z = 0; z < 17; ++z) {
        for (int x = 0; x < 17; ++x) {
            // Heights are fractions of the terrain height: at x = 4 the sample is 4 / 16, which
            // times 16 m gives 4 m. The row is z, so the slope does not vary along z.
            heights[static_cast<size_t>(x + z * 17)] = static_cast<float>(x) / 16.0f;
        }
    }
    terrainData->heightmap.SetData(heights, 17);
    TerrainDetailObj detail = Points({{4.5f, 0, 4.5f}, {10.5f, 0, 2.5f}});
    detail.prefab = bladeTemplate;
    detail.needNormal = true;
    // With true as fourth argument the points take their height from the heightmap plus the
    // origin's 5, and not from their own y of 0.
    detail.Spawn({100, 5, 200}, {100, 200, 16, 16}, true, terrainData.Get());
    SrpEngine::Terrain::TerrainDetailRendererCPU renderer(detail, terrainData.Get());
    BeginFrame();
    renderer.Prepare(context);
    ASSERT_TRUE(renderer.IsPrepared());
    const std::vector<Vector3>& world = detail.PositionsWS();
    // x = 4.5 lies halfway between two samples, so the height has to be interpolated: taking the
    // nearest sample would miss by 0.5, ten times the tolerance.
    EXPECT_NEAR(world[0].y, 5.0f + 4.5f, 0.05f) << "on the ground, above the terrain's origin";
    EXPECT_NEAR(world[1].y, 5.0f + 10.5f, 0.05f);
    // The blade's up axis follows the ground normal, which the neighbouring samples give: tilted away from the rise.
    const Vector3 up = glm::normalize(Vector3(renderer.ObjToWorldMatrixs()[0][1]));
    // The exact normal of a 45 degree slope is (-0.71, 0.71, 0). The bounds are looser and ask
    // only for a clear lean toward negative x.
    EXPECT_LT(up.x, -0.3f);
    EXPECT_LT(up.y, 0.9f);
}

}  // namespace
}  // namespace Testing
