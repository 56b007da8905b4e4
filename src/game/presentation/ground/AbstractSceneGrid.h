#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/graphics/Mesh.h"
#include "engine/scene/Component.h"

namespace Corvane {

/// One cell of an editable grid: the heights of its four corners. Kinds of grids add their own data.
class AbstractSceneCell {
public:
    virtual ~AbstractSceneCell() = default;

    float HeightLT() const { return heightLT; }
    void SetHeightLT(float value) { heightLT = value; }
    float HeightRT() const { return heightRT; }
    void SetHeightRT(float value) { heightRT = value; }
    float HeightLB() const { return heightLB; }
    void SetHeightLB(float value) { heightLB = value; }
    float HeightRB() const { return heightRB; }
    void SetHeightRB(float value) { heightRB = value; }

    float heightLT = 0.0f;  ///< At (row, column).
    float heightRT = 0.0f;  ///< At (row + 1, column).
    float heightLB = 0.0f;  ///< At (row, column + 1).
    float heightRB = 0.0f;  ///< At (row + 1, column + 1).
};

/// A rectangle of cells laid over a scene for editing per-cell data, shown as coloured quads that follow the corner
/// heights, with an outline, in meshes of at most 64 × 64 cells. A kind of grid decides the cell type and keeps the
/// cells; this base sizes, shifts and fits the grid to the ground, and builds and colours the display.
class AbstractSceneGrid : public Engine::Component {
public:
    using Cell = std::shared_ptr<AbstractSceneCell>;
    using CellArray = std::vector<Cell>;

    static constexpr int SegmentX = 64;
    static constexpr int SegmentY = 64;
    static constexpr int kDefaultSize = 32;

    virtual int MaxRow() const { return 1280; }
    virtual int MaxColumn() const { return 1280; }
    virtual const CellArray& Cells() const = 0;
    virtual void SetCells(CellArray cells) = 0;
    virtual Cell CreateCell() = 0;

    const Engine::Vector2& CellSize() const { return cellSize; }
    void SetCellSize(const Engine::Vector2& value) { cellSize = value; }
    int Row() const { return row; }
    int Column() const { return column; }
    int SegmentCount() const { return SegmentsX() * SegmentsY(); }

    Engine::Ref<Engine::GameObject> GetGridRoot() const;
    void Initialize();
    void SetGridVisible(bool visible);
    void UpdateMesh();
    /// Throw for a negative or too large size, changing nothing.
    void Resize(int newRow, int newColumn);
    void Resize(int offsetX, int offsetY, int offsetR, int offsetC);
    void FitToGround();
    float PickHeight(float x, float y) const;
    /// Null outside the grid.
    Cell GetCell(int r, int c) const;
    Engine::Vector3 GetCellPositionLT(int r, int c) const;
    Engine::Vector3 GetCellPositionRT(int r, int c) const;
    Engine::Vector3 GetCellPositionLB(int r, int c) const;
    Engine::Vector3 GetCellPositionRB(int r, int c) const;
    void FillGridColor(const std::function<Engine::Color32(const AbstractSceneCell&)>& fill);
    /// Throw for a cell outside the grid.
    void SetCellColor(int r, int c, const Engine::Color32& color);
    void UpdateCellHeight(int r, int c);

    const std::vector<Engine::Ref<Engine::Mesh>>& CellMeshes() const { return cellMeshes; }
    const std::vector<Engine::Ref<Engine::Mesh>>& OutlineMeshes() const { return outlineMeshes; }

    Engine::Vector2 cellSize{0.5f, 0.5f};
    float baseHeight = 0.0f;
    int32_t groundMask = 256;
    bool editing = true;

protected:
    static void DescribeGrid(auto& type) {
        type.template Stored<&AbstractSceneGrid::row>("row");
        type.template Stored<&AbstractSceneGrid::column>("column");
        type.template Stored<&AbstractSceneGrid::cellSize>("cellSize");
        type.template Stored<&AbstractSceneGrid::baseHeight>("baseHeight");
        type.template Stored<&AbstractSceneGrid::groundMask>("groundMask");
        type.template Stored<&AbstractSceneGrid::editing>("editing");
    }

    void BuildData(int newRow, int newColumn);
    void ResizeData(int newRow, int newColumn);
    void ResizeData(int offsetX, int offsetY, int offsetR, int offsetC);

    int row = 0;
    int column = 0;

private:
    int SegmentsX() const { return (row + SegmentX - 1) / SegmentX; }
    int SegmentsY() const { return (column + SegmentY - 1) / SegmentY; }
    /// The segment number of a cell and its place in that segment.
    std::pair<size_t, size_t> Locate(int r, int c) const;
    void CheckSize(int newRow, int newColumn) const;
    void CheckCell(int r, int c) const;
    bool DisplayMissing() const;
    void UpdateSubmeshCell(int segX, int segY, std::vector<Engine::Vector3>& verts,
                           std::vector<Engine::Color32>& colors, Engine::Ref<Engine::Mesh>& mesh);
    void UpdateSubmeshOutline(int segX, int segY, std::vector<Engine::Vector3>& verts, Engine::Ref<Engine::Mesh>& mesh);
    void FillSegmentColor(int segX, int segY, std::vector<Engine::Color32>& colors, Engine::Mesh& mesh,
                          const std::function<Engine::Color32(const AbstractSceneCell&)>& fill);
    void SegmentVertices(int segX, int segY, std::vector<Engine::Vector3>& verts) const;

    Engine::Ref<Engine::Transform> gridRoot;
    std::vector<Engine::Ref<Engine::Mesh>> cellMeshes;
    std::vector<Engine::Ref<Engine::Mesh>> outlineMeshes;
    std::vector<std::vector<Engine::Vector3>> cellVertices;
    std::vector<std::vector<Engine::Vector3>> outlineVertices;
    std::vector<std::vector<Engine::Color32>> cellColors;
};

}  // namespace Corvane
