#include <limits>

#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/scene/Transform.h"
#include "render/core/RenderCoreModule.h"
#include "render/world/WorldModule.h"
#include "render/world/scene/SRPSceneOcclusionCulling.h"
#include "support/EngineTest.h"

namespace Testing {
namespace {

using Engine::Ref;
using Engine::Vector3;
using SrpEngine::PVS::PVSData;
using SrpEngine::PVS::PVSInfo;
using SrpEngine::PVS::SRPSceneOcclusionCulling;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

/// A grid of 10-unit columns from (0, 0, 0). Column (0, 0) holds a cell from height 0 to 5 (set 0, planar high) and
/// above it one from 4 to 12 (set 1); column (1, 0) holds one on set 1; column (2, 0) one pointing at a missing set.
/// Set 0 hides object 1; set 1 hides objects 0 and 2 and marks 3 with a 2.
class PVSTest : public EngineTest {
protected:
    PVSTest() {
        Engine::RegisterGraphicsTypes(types);
        SrpEngine::RegisterRenderCoreTypes(types);
        SrpEngine::RegisterWorldTypes(types);
        data = Engine::Create<PVSData>();
        data->SetName("courtyard");
        data->cellSize = {10, 10, 10};
        data->cells = {{{0, 0, 0}, {10, 5, 10}, 0, true},
                       {{0, 4, 0}, {10, 8, 10}, 1, false},
                       {{10, 0, 0}, {10, 5, 10}, 1, false},
                       {{20, 0, 0}, {10, 5, 10}, 9, false}};
        data->infos = {PVSInfo({1, 0, 1}), PVSInfo({0, 1, 0, 2})};
        auto cameraObject = Engine::GameObject::Create("camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<Engine::Camera>();
        culling = Engine::GameObject::Create("pvs")->AddComponent<SRPSceneOcclusionCulling>();
        culling->SetData(data);
    }

    void StandAt(const Vector3& position) {
        camera->GetTransform().SetPosition(position);
        culling->UpdateCell();
    }

    static bool Visible(int32_t index) { return SRPSceneOcclusionCulling::IsOcclusionVisible(index); }

    Ref<PVSData> data;
    Ref<Engine::Camera> camera;
    Ref<SRPSceneOcclusionCulling> culling;
};

TEST_F(PVSTest, CellsAreFoundByColumnAndHeightTheFirstListedWinning) {
    const std::vector<std::pair<Vector3, int32_t>> cases{
        {{5, 0, 5}, 0},     {{5, 5, 5}, 0},  // the top of a span is inside; where spans overlap the first wins
        {{5, 5.01f, 5}, 1}, {{5, 12, 5}, 1},    {{5, 12.01f, 5}, -1}, {{5, -0.01f, 5}, -1},
        {{15, 2, 9.9f}, 2}, {{35, 2, 5}, -1},   {{-0.01f, 2, 5}, -1}, {{5, 2, -3}, -1},
        {{kNaN, 2, 5}, -1}, {{5, 2, kInf}, -1}, {{3e38f, 2, 5}, -1},
    };
    for (const auto& [position, cell] : cases) {
        EXPECT_EQ(data->GetCellIndex(position), cell) << position.x << " " << position.y << " " << position.z;
    }
    EXPECT_EQ(data->PosX2Index(-1), -1);
    EXPECT_EQ(data->PosZ2Index(25), 2);

    // A corner below the origin files the cell under column -1, where nothing is found.
    data->cells[2].point.x = -10;
    data->MarkDirty();
    EXPECT_EQ(data->GetCellIndex({15, 2, 5}), -1);
    EXPECT_EQ(data->GetCellIndex({-5, 2, 5}), -1);

    // Without a positive step no position has a cell.
    data->cellSize.x = 0;
    EXPECT_EQ(data->GetCellIndex({5, 2, 5}), -1);
}

TEST_F(PVSTest, BrokenCellsAreLoggedAndLeftOutAlone) {
    data->cells[0].point.y = kNaN;
    data->cells[2].extents.y = kInf;
    EXPECT_EQ(data->GetCellIndex({5, 6, 5}), 1);
    EXPECT_EQ(TakeLogs("[PVSData] courtyard: cell 0 has no finite corner or height"), 1);
    EXPECT_EQ(TakeLogs("[PVSData] courtyard: cell 2 has no finite corner or height"), 1);
    EXPECT_EQ(data->GetCellIndex({5, 2, 5}), -1);
    EXPECT_EQ(data->GetCellIndex({15, 2, 5}), -1);

    data->cellSize.z = kNaN;
    data->MarkDirty();
    EXPECT_EQ(data->GetCellIndex({5, 6, 5}), -1);
    EXPECT_EQ(TakeLogs("[PVSData] courtyard: the grid has no finite origin or cell size"), 1);
    TakeLogs("has no finite corner");
}

TEST_F(PVSTest, TheCameraCellsSetAnswersTheQueriesAndOnlyAnotherSetSwitchesIt) {
    // No cell yet: everything is visible, planar reflections high.
    EXPECT_TRUE(Visible(1));
    StandAt({5, 2, 5});
    EXPECT_EQ(culling->LastInfoIndex(), 0);
    EXPECT_FALSE(Visible(1));
    EXPECT_TRUE(Visible(0));
    EXPECT_TRUE(SRPSceneOcclusionCulling::IsPlanarHighQuality());
    StandAt({5, 8, 5});
    EXPECT_FALSE(Visible(0));
    EXPECT_TRUE(Visible(1));
    EXPECT_TRUE(Visible(3));  // a byte of 2
    EXPECT_TRUE(Visible(4));  // beyond the set
    EXPECT_TRUE(Visible(-1));
    EXPECT_FALSE(SRPSceneOcclusionCulling::IsPlanarHighQuality());

    // Another cell on the same set changes nothing but the planar flag.
    const Engine::Bytes* set = culling->CurVisibleObjs();
    StandAt({15, 2, 5});
    EXPECT_EQ(culling->CurVisibleObjs(), set);

    // A cell whose set is missing, and a place without a cell, leave everything visible.
    StandAt({25, 2, 5});
    EXPECT_EQ(culling->LastInfoIndex(), 9);
    EXPECT_TRUE(Visible(0));
    EXPECT_TRUE(SRPSceneOcclusionCulling::IsPlanarHighQuality());
    StandAt({5, 8, 5});
    StandAt({5, 80, 5});
    EXPECT_EQ(culling->LastInfoIndex(), -1);
    EXPECT_TRUE(Visible(0));

    // Without a main camera there is no cell either.
    StandAt({5, 8, 5});
    camera->GetGameObject().SetActive(false);
    culling->UpdateCell();
    EXPECT_TRUE(Visible(0));
}

TEST_F(PVSTest, SwitchedOffTheQueriesAnswerVisibleWhileTheCellIsStillTracked) {
    StandAt({5, 8, 5});
    SRPSceneOcclusionCulling::SetEnable(false);
    EXPECT_TRUE(Visible(0));
    EXPECT_TRUE(SRPSceneOcclusionCulling::IsPlanarHighQuality());
    StandAt({5, 2, 5});
    EXPECT_EQ(culling->LastInfoIndex(), 0);
    SRPSceneOcclusionCulling::SetEnable(true);
    EXPECT_FALSE(Visible(1));
}

TEST_F(PVSTest, NewDataStartsAfreshAndNoDataIsNoCell) {
    StandAt({5, 2, 5});
    const auto other = Engine::Create<PVSData>();
    other->cellSize = {10, 10, 10};
    other->cells = {{{0, 0, 0}, {10, 5, 10}, 0, false}};
    other->infos = {PVSInfo({0, 0})};
    culling->SetData(other);
    culling->UpdateCell();
    EXPECT_FALSE(Visible(0));  // the same set index, but the new asset's set

    culling->SetData(nullptr);
    culling->UpdateCell();
    EXPECT_EQ(culling->LastInfoIndex(), -1);
    EXPECT_TRUE(Visible(0));
}

TEST_F(PVSTest, OneInstanceAtATimeAndDisablingAnyClearsIt) {
    EXPECT_EQ(SRPSceneOcclusionCulling::Instance(), culling.Get());
    const auto second = Engine::GameObject::Create("pvs 2")->AddComponent<SRPSceneOcclusionCulling>();
    EXPECT_EQ(TakeLogs("[SRPSceneOcclusionCulling]当前场景存在多个实例"), 1);
    EXPECT_EQ(SRPSceneOcclusionCulling::Instance(), second.Get());
    culling->SetEnabled(false);
    EXPECT_EQ(SRPSceneOcclusionCulling::Instance(), nullptr);
    culling->SetEnabled(true);
    EXPECT_EQ(TakeLogs("[SRPSceneOcclusionCulling]当前场景存在多个实例"), 0);
}

TEST_F(PVSTest, ScriptsQueryAndSwitchThePVSAndReplaceItsData) {
    Lua().SetGlobal("pvs", Ref<Engine::Object>(culling));
    StandAt({5, 2, 5});
    EXPECT_EQ(RunLua(R"(
        local P = SrpEngine.PVS.SRPSceneOcclusionCulling
        local answers = {P.IsOcclusionVisible(1), P.IsOcclusionVisible(0), P.IsOcclusionVisible(0 / 0),
                         P.IsOcclusionVisible(2^31), P.IsOcclusionVisible(-2^31), P.IsPlanarHighQuality()}
        P.SetEnable(false)
        answers[#answers + 1] = P.IsOcclusionVisible(1)
        P.SetEnable(true)
        pvs.data = nil
        answers[#answers + 1] = pvs.data == nil
        for i, v in ipairs(answers) do answers[i] = tostring(v) end
        return table.concat(answers, " "))"),
              "false true true true true true true true");
    culling->UpdateCell();
    EXPECT_TRUE(Visible(1));
    EXPECT_NE(LuaError("SrpEngine.PVS.SRPSceneOcclusionCulling.IsOcclusionVisible('x')"), "");
    EXPECT_NE(LuaError("pvs.data = 3"), "");
    EXPECT_TRUE(log.messages.empty());
}

}  // namespace
}  // namespace Testing
