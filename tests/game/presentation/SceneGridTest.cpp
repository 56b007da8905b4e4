/*
 * Tests a ground grid through a small derived kind that stores the cells and numbers them as they
 * are made. The numbers let a test follow one cell through a resize, when its row and column
 * change. The grid builds a cell mesh and an outline mesh for each segment, and the tests read
 * vertices and colours straight from these. Rows run along x and columns along z, with cells half
 * a unit wide.
 */
#include "PresentationTest.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "game/presentation/ground/AbstractSceneGrid.h"

namespace Testing {
namespace {

using Corvane::AbstractSceneCell;
using Corvane::AbstractSceneGrid;
using Engine::Vector3;

/// A kind of grid whose cells count how they were made.
struct NumberedCell final : AbstractSceneCell {
    int number = 0;
};

class NumberedGrid final : public AbstractSceneGrid {
public:
    static void Describe(Engine::TypeBuilder<NumberedGrid>& type) {
        type.Named("NumberedGrid").Base<Engine::Component>();
        DescribeGrid(type);
    }

    const CellArray& Cells() const override { return cells; }
    void SetCells(CellArray value) override { cells = std::move(value); }
    Cell CreateCell() override {
        auto cell = std::make_shared<NumberedCell>();
        // Numbers are not given out twice, so the same number after a resize means that the cell
        // was kept and not made anew.
        cell->number = made++;
        return cell;
    }

    // A missing cell gives -1, which no cell can have. The cast holds because this grid makes its
    // cells in CreateCell.
    static int NumberOf(const Cell& cell) { return cell ? static_cast<const NumberedCell&>(*cell).number : -1; }

    CellArray cells;
    int made = 0;
};

class SceneGridTest : public PresentationTest {
protected:
    SceneGridTest() {
        Engine::RegisterPhysicsTypes(types);
        types.Add<NumberedGrid>();
        grid = Engine::GameObject::Create("grid")->AddComponent<NumberedGrid>();
    }

    Engine::Ref<NumberedGrid> grid;
};

TEST_F(SceneGridTest, AFreshGridHasThirtyTwoSquareCellsInOneSegment) {
    grid->Initialize();
    EXPECT_EQ(grid->Row(), 32);
    EXPECT_EQ(grid->Column(), 32);
    EXPECT_EQ(grid->SegmentCount(), 1);
    ASSERT_TRUE(grid->GetGridRoot());
    EXPECT_EQ(grid->GetGridRoot()->Name(), "SceneGridRoot");
    const auto& mesh = grid->CellMeshes().front();
    EXPECT_EQ(mesh->VertexCount(), 32 * 32 * 4);
    // Each cell has four vertices, so vertex 5 is the second corner of cell (0, 1): half a unit
    // along x and half a unit along z.
    EXPECT_EQ(mesh->Vertices()[5], Vector3(0.5f, 0, 0.5f));
    EXPECT_EQ(grid->OutlineMeshes().front()->GetSubMesh(0).topology, Engine::MeshTopology::Lines);
}

TEST_F(SceneGridTest, ALargeGridIsCutIntoSegmentsOfSixtyFourCells) {
    grid->Initialize();
    grid->Resize(130, 70);
    // 130 rows need three segments and 70 columns two, which makes six.
    EXPECT_EQ(grid->SegmentCount(), 6);
    // Segment (2, 1) is number 1 + 2 × 2 and holds rows 128-129 and columns 64-69.
    const auto& last = grid->CellMeshes()[5];
    EXPECT_EQ(last->VertexCount(), 2 * 6 * 4);
    EXPECT_EQ(last->Vertices()[0], Vector3(64.0f, 0, 32.0f));
    // Six cell meshes and six outline meshes, each on a child of its own.
    EXPECT_EQ(grid->GetGridRoot()->GetTransform().ChildCount(), 12);
    // Sizes below zero or too large are refused before anything changes, so the row count stays at
    // 130.
    EXPECT_THROW(grid->Resize(-1, 5), Engine::Error);
    EXPECT_THROW(grid->Resize(5, 100000), Engine::Error);
    EXPECT_EQ(grid->Row(), 130);
}

TEST_F(SceneGridTest, GrowingOnTheFirstSideMovesTheGridSoThatCellsKeepTheirPlace) {
    grid->Resize(10, 10);
    const int first = NumberedGrid::NumberOf(grid->GetCell(0, 0));
    // The first number adds a row in front and the last adds two columns at the far end. Only the
    // row in front moves the grid, by one cell width to x = -0.5, and the old cell (0, 0) becomes
    // (1, 0).
    grid->Resize(1, 0, 0, 2);
    EXPECT_EQ(grid->Row(), 11);
    EXPECT_EQ(grid->Column(), 12);
    EXPECT_EQ(grid->GetTransform().Position(), Vector3(-0.5f, 0, 0));
    EXPECT_EQ(NumberedGrid::NumberOf(grid->GetCell(1, 0)), first);
    grid->Resize(-1, 0, 0, -2);
    EXPECT_EQ(grid->Row(), 10);
    EXPECT_EQ(NumberedGrid::NumberOf(grid->GetCell(0, 0)), first);
    EXPECT_FALSE(grid->GetCell(10, 0));
    // Taking 20 rows from 10 would leave a negative count.
    EXPECT_THROW(grid->Resize(-20, 0, 0, 0), Engine::Error);
}

TEST_F(SceneGridTest, FitsTheCornersToTheGroundAndEditsOneCellsVertices) {
    const auto hill = Engine::GameObject::Create("hill");
    hill->SetLayer(8);
    hill->AddComponent<Engine::MeshCollider>()->SetMesh({{0, 0, 0}, {10, 10, 0}, {10, 10, 10}, {0, 0, 10}},
                                                        {0, 2, 1, 0, 3, 2});
    grid->baseHeight = -1.0f;
    grid->Resize(4, 4);
    grid->FitToGround();
    // The slope rises one metre a metre along x; cell (1, 0) runs from x 0.5 to 1.
    EXPECT_NEAR(grid->GetCell(1, 0)->heightLT, 0.5f, 1e-4f);
    EXPECT_NEAR(grid->GetCell(1, 0)->heightRT, 1.0f, 1e-4f);
    // Nothing lies below this point, so the base height set above is returned.
    EXPECT_EQ(grid->PickHeight(-5.0f, -5.0f), -1.0f);

    grid->GetCell(0, 0)->heightLT = 7.0f;
    // Changing the height in the cell does not touch the meshes; this call writes it to both the
    // cell mesh and the outline.
    grid->UpdateCellHeight(0, 0);
    EXPECT_EQ(grid->CellMeshes().front()->Vertices()[0].y, 7.0f);
    EXPECT_EQ(grid->OutlineMeshes().front()->Vertices()[0].y, 7.0f);
    // Indices outside the grid do not throw here: the height returned is the 7 of cell (0, 0).
    EXPECT_EQ(grid->GetCellPositionLT(-3, 9).y, 7.0f);

    grid->SetCellColor(0, 1, {255, 0, 0, 255});
    EXPECT_EQ(grid->CellMeshes().front()->Colors32()[4].r, 255);
    // Cell (0, 0) was raised to 7 and turns green. Cell (0, 1) lies at the foot of the slope and
    // turns blue, which also replaces the red set before.
    grid->FillGridColor([](const AbstractSceneCell& cell) {
        return cell.heightLT > 1.0f ? Engine::Color32{0, 255, 0, 255} : Engine::Color32{0, 0, 255, 255};
    });
    EXPECT_EQ(grid->CellMeshes().front()->Colors32()[0].g, 255);
    EXPECT_EQ(grid->CellMeshes().front()->Colors32()[4].b, 255);
    EXPECT_THROW(grid->SetCellColor(4, 0, {}), Engine::Error);
}

}  // namespace
}  // namespace Testing
