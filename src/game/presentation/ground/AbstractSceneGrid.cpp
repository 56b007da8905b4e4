/*
 * Keeps a grid of cells with four corner heights each and shows it as meshes below a root node.
 * Cells lie row by row in one array, cell (r, c) at index c + r * column, with rows running along
 * x and columns along z. The display is cut into segments, each with a cell mesh and an outline
 * mesh, and vertex and colour arrays are kept per segment. Size changes rewrite the cell array
 * first and then rebuild the display through UpdateMesh, while changes of colour or of one cell's
 * height patch the arrays and upload them again.
 */
#include "game/presentation/ground/AbstractSceneGrid.h"

#include <fmt/format.h>

#include "engine/base/Error.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Shader.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Corvane {
namespace {

// Initialize looks for a child of this name before creating one, so changing it makes existing
// roots go unfound.
constexpr std::string_view kRootName = "SceneGridRoot";
constexpr float kRayTop = 10000.0f;
// From a start at 10000 the ray reaches down to a height of -90000.
constexpr float kRayLength = 100000.0f;
const Engine::Color32 kGrey{128, 128, 128, 255};

}  // namespace

Engine::Ref<Engine::GameObject> AbstractSceneGrid::GetGridRoot() const {
    return gridRoot ? Engine::Ref<Engine::GameObject>(&gridRoot->GetGameObject()) : nullptr;
}

// Zero and the maximum itself are accepted. The resizing methods call this before changing
// anything, so a refused size leaves the grid as it was.
void AbstractSceneGrid::CheckSize(int newRow, int newColumn) const {
    if (newRow < 0 || newColumn < 0 || newRow > MaxRow() || newColumn > MaxColumn()) {
        Engine::Throw("A scene grid of {} x {} cells is not possible; at most {} x {}", newRow, newColumn, MaxRow(),
                      MaxColumn());
    }
}

// For methods that index the segment arrays directly; GetCell answers the same case with null
// instead.
void AbstractSceneGrid::CheckCell(int r, int c) const {
    if (r < 0 || c < 0 || r >= row || c >= column) {
        Engine::Throw("The scene grid of {} x {} cells has no cell ({}, {})", row, column, r, c);
    }
}

void AbstractSceneGrid::Initialize() {
    // The test for an empty array is needed besides the count: a new grid with row and column 0
    // has 0 cells, which matches 0 * 0, yet it must get the default size.
    if (Cells().size() != static_cast<size_t>(row) * static_cast<size_t>(column) || Cells().empty()) {
        ResizeData(row == 0 ? kDefaultSize : row, column == 0 ? kDefaultSize : column);
    }
    if (!gridRoot) {
        if (const Engine::Ref<Engine::Transform> found = GetTransform().Find(kRootName)) {
            gridRoot = found;
        } else {
            gridRoot =
                &Engine::GameObject::Create(std::string(kRootName), Engine::Ref(&GetTransform()))->GetTransform();
        }
        gridRoot->GetGameObject().SetTag("EditorOnly");
    }
    // With no offset, turn or scale of its own, the root lets mesh vertices be given in the grid's
    // local coordinates.
    gridRoot->SetLocalPosition(Engine::Vector3(0.0f));
    gridRoot->SetLocalRotation(Engine::kNoRotation);
    gridRoot->SetLocalScale(Engine::Vector3(1.0f));
    // The root is set by now, so UpdateMesh builds the display instead of calling back into
    // Initialize.
    if (DisplayMissing()) {
        UpdateMesh();
    }
    SetGridVisible(editing);
}

// Compares only the lengths of the per-segment arrays with the segment count. A resize that leaves
// this count unchanged goes unnoticed here, which is why Resize calls UpdateMesh itself.
bool AbstractSceneGrid::DisplayMissing() const {
    const size_t count = static_cast<size_t>(SegmentCount());
    return cellMeshes.size() != count || outlineMeshes.size() != count || cellVertices.size() != count ||
           outlineVertices.size() != count || cellColors.size() != count;
}

void AbstractSceneGrid::SetGridVisible(bool visible) {
    if (gridRoot) {
        gridRoot->GetGameObject().SetActive(visible);
    }
}

void AbstractSceneGrid::BuildData(int newRow, int newColumn) {
    CheckSize(newRow, newColumn);
    row = newRow;
    column = newColumn;
    // Cells that are already there stay untouched, whatever their number; Initialize compares the
    // count with row * column and resizes if they differ.
    if (Cells().empty() && newRow > 0 && newColumn > 0) {
        CellArray cells(static_cast<size_t>(newRow) * static_cast<size_t>(newColumn));
        for (Cell& cell : cells) {
            cell = CreateCell();
        }
        SetCells(std::move(cells));
    }
}

// Keeps the cells whose row and column exist in both sizes and creates the rest. From 2 x 3 to 3 x
// 4, cell (1, 2) moves from index 2 + 1 * 3 = 5 to 2 + 1 * 4 = 6, while row 2 and column 3 are
// new.
void AbstractSceneGrid::ResizeData(int newRow, int newColumn) {
    CheckSize(newRow, newColumn);
    const CellArray& old = Cells();
    CellArray cells(static_cast<size_t>(newRow) * static_cast<size_t>(newColumn));
    for (int r = 0; r < newRow; ++r) {
        for (int c = 0; c < newColumn; ++c) {
            // Uses the old column count, so row and column may change only after the loop.
            const size_t was = static_cast<size_t>(c) + static_cast<size_t>(r) * static_cast<size_t>(column);
            Cell& cell = cells[static_cast<size_t>(c) + static_cast<size_t>(r) * static_cast<size_t>(newColumn)];
            // The array may be shorter than row * column or hold null entries; such places get a
            // new cell.
            cell = r < row && c < column && was < old.size() && old[was] ? old[was] : CreateCell();
        }
    }
    SetCells(std::move(cells));
    row = newRow;
    column = newColumn;
}

// offsetX and offsetY add rows and columns before the first, offsetR and offsetC after the last;
// negative values remove them. With 4 rows, offsetX 1 and offsetR 2 there are 7 rows, and old row
// 0 becomes row 1.
void AbstractSceneGrid::ResizeData(int offsetX, int offsetY, int offsetR, int offsetC) {
    const int newRow = row + offsetX + offsetR;
    const int newColumn = column + offsetY + offsetC;
    CheckSize(newRow, newColumn);
    // Only a change at the front shifts the cell indices and so needs the origin moved; growing at
    // the end leaves it in place.
    if (offsetX != 0 || offsetY != 0) {
        // The cells that stay keep their place in the world; so does everything else below the grid.
        std::vector<Engine::Ref<Engine::Transform>> children;
        // Collected before any is detached, because SetParent changes the child list being walked.
        // The grid root is left out, as it has to move with the grid.
        for (int index = 0; index < GetTransform().ChildCount(); ++index) {
            Engine::Transform& child = GetTransform().GetChild(index);
            if (&child != gridRoot.Get()) {
                children.emplace_back(&child);
            }
        }
        for (const auto& child : children) {
            child->SetParent(nullptr, true);
        }
        // One row added in front moves the origin back by one cell size in x, so old row 0, now
        // row 1, lies where it was.
        GetTransform().SetPosition(
            GetTransform().Position() -
            Engine::Vector3(cellSize.x * static_cast<float>(offsetX), 0.0f, cellSize.y * static_cast<float>(offsetY)));
        for (const auto& child : children) {
            child->SetParent(Engine::Ref(&GetTransform()), true);
        }
    }
    const CellArray& old = Cells();
    CellArray cells(static_cast<size_t>(newRow) * static_cast<size_t>(newColumn));
    for (int i = 0; i < newRow; ++i) {
        for (int j = 0; j < newColumn; ++j) {
            const int oldRow = i - offsetX;
            const int oldColumn = j - offsetY;
            // For a negative old row or column the casts give a huge number, which does no harm,
            // as the index is used only if kept is true.
            const size_t was =
                static_cast<size_t>(oldColumn) + static_cast<size_t>(oldRow) * static_cast<size_t>(column);
            const bool kept = oldRow >= 0 && oldRow < row && oldColumn >= 0 && oldColumn < column && was < old.size();
            Cell& cell = cells[static_cast<size_t>(j) + static_cast<size_t>(i) * static_cast<size_t>(newColumn)];
            cell = kept && old[was] ? old[was] : CreateCell();
        }
    }
    SetCells(std::move(cells));
    row = newRow;
    column = newColumn;
}

void AbstractSceneGrid::Resize(int newRow, int newColumn) {
    if (!Cells().empty()) {
        ResizeData(newRow, newColumn);
    } else {
        // With no cells to carry over, BuildData fills the grid from nothing.
        BuildData(newRow, newColumn);
    }
    UpdateMesh();
}

void AbstractSceneGrid::Resize(int offsetX, int offsetY, int offsetR, int offsetC) {
    ResizeData(offsetX, offsetY, offsetR, offsetC);
    UpdateMesh();
}

AbstractSceneGrid::Cell AbstractSceneGrid::GetCell(int r, int c) const {
    if (r < 0 || c < 0 || r >= row || c >= column) {
        return nullptr;
    }
    const size_t index = static_cast<size_t>(c) + static_cast<size_t>(r) * static_cast<size_t>(column);
    // The second test covers a cell array that is shorter than row * column.
    return index < Cells().size() ? Cells()[index] : nullptr;
}

// Corner positions are in the grid's local space. With a cell size of 2 by 3, cell (1, 2) has its
// LT corner at x 2, z 6 and its RB corner at x 4, z 9. A cell that does not exist borrows the
// height of cell (0, 0), or 0 if that is absent too, so this and the three methods below accept
// indices outside the grid.
Engine::Vector3 AbstractSceneGrid::GetCellPositionLT(int r, int c) const {
    const Cell cell = GetCell(r, c) ? GetCell(r, c) : GetCell(0, 0);
    return {cellSize.x * static_cast<float>(r), cell ? cell->heightLT : 0.0f, cellSize.y * static_cast<float>(c)};
}

Engine::Vector3 AbstractSceneGrid::GetCellPositionRT(int r, int c) const {
    const Cell cell = GetCell(r, c) ? GetCell(r, c) : GetCell(0, 0);
    return {cellSize.x * static_cast<float>(r + 1), cell ? cell->heightRT : 0.0f, cellSize.y * static_cast<float>(c)};
}

Engine::Vector3 AbstractSceneGrid::GetCellPositionLB(int r, int c) const {
    const Cell cell = GetCell(r, c) ? GetCell(r, c) : GetCell(0, 0);
    return {cellSize.x * static_cast<float>(r), cell ? cell->heightLB : 0.0f, cellSize.y * static_cast<float>(c + 1)};
}

Engine::Vector3 AbstractSceneGrid::GetCellPositionRB(int r, int c) const {
    const Cell cell = GetCell(r, c) ? GetCell(r, c) : GetCell(0, 0);
    return {cellSize.x * static_cast<float>(r + 1), cell ? cell->heightRB : 0.0f,
            cellSize.y * static_cast<float>(c + 1)};
}

// Takes world x and z (the parameter y is z) and returns a world height.
float AbstractSceneGrid::PickHeight(float x, float y) const {
    const std::vector<Engine::RaycastHit> hits =
        Engine::Physics::RaycastAll({x, kRayTop, y}, -Engine::kUp, kRayLength, groundMask);
    float highest = -Engine::kInfinity;
    for (const Engine::RaycastHit& hit : hits) {
        const Engine::Transform* hitTransform = hit.GetTransform();
        if (hitTransform && hitTransform->Parent() == &GetTransform()) {
            continue;
        }
        highest = std::max(highest, hit.point.y);
    }
    // Still at minus infinity means that no hit counted, so the base height stands in.
    return highest == -Engine::kInfinity ? baseHeight : highest;
}

// Samples the ground at the four corners of each cell. Neighbours ask for the same point where
// they touch, such as RT of (r, c) and LT of (r + 1, c), so their edges meet. Only the grid's
// position enters the sampling points, not its rotation or scale.
void AbstractSceneGrid::FitToGround() {
    if (Cells().empty()) {
        return;
    }
    const Engine::Vector3 origin = GetTransform().Position();
    const auto height = [&](int r, int c) {
        return PickHeight(origin.x + cellSize.x * static_cast<float>(r),
                          origin.z + cellSize.y * static_cast<float>(c)) -
               origin.y;
    };
    for (int r = 0; r < row; ++r) {
        for (int c = 0; c < column; ++c) {
            if (const Cell cell = GetCell(r, c)) {
                cell->heightLT = height(r, c);
                cell->heightRT = height(r + 1, c);
                cell->heightLB = height(r, c + 1);
                cell->heightRB = height(r + 1, c + 1);
            }
        }
    }
    UpdateMesh();
}

// Gives the segment of a cell and the cell's place in it; its vertices start at 4 * k. With
// segments of 10 by 10 cells and 25 columns, so three segments across, cell (12, 23) is in segment
// 2 + 1 * 3 = 5. That segment is only 5 columns wide, so k is 3 + 2 * 5 = 13 and the vertices are
// 52 to 55. The cell must lie inside the grid.
std::pair<size_t, size_t> AbstractSceneGrid::Locate(int r, int c) const {
    const int segX = r / SegmentX;
    const int segY = c / SegmentY;
    const int width = std::min(SegmentY, column - segY * SegmentY);
    const auto segment = static_cast<size_t>(segY + segX * SegmentsY());
    const auto k = static_cast<size_t>((c - segY * SegmentY) + (r - segX * SegmentX) * width);
    return {segment, k};
}

// Writes four vertices per cell in the order LT, RT, RB, LB, row by row. Triangles, lines,
// colours, Locate and UpdateCellHeight rely on this order. Neighbouring cells share no vertices,
// so each can have its own colour and heights.
void AbstractSceneGrid::SegmentVertices(int segX, int segY, std::vector<Engine::Vector3>& verts) const {
    verts.clear();
    const int rowEnd = std::min(segX * SegmentX + SegmentX, row);
    const int columnEnd = std::min(segY * SegmentY + SegmentY, column);
    for (int r = segX * SegmentX; r < rowEnd; ++r) {
        for (int c = segY * SegmentY; c < columnEnd; ++c) {
            verts.push_back(GetCellPositionLT(r, c));
            verts.push_back(GetCellPositionRT(r, c));
            verts.push_back(GetCellPositionRB(r, c));
            verts.push_back(GetCellPositionLB(r, c));
        }
    }
}

// Rebuilds the whole display from the cell data. Colours start again as grey, so a painted grid
// needs FillGridColor afterwards.
void AbstractSceneGrid::UpdateMesh() {
    if (!gridRoot) {
        Initialize();
        return;
    }
    while (gridRoot->ChildCount() > 0) {
        // The loop ends only because the child is gone at once; a delayed destruction would leave
        // the child count unchanged.
        Engine::DestroyImmediate(Engine::Ref<Engine::Object>(&gridRoot->GetChild(0).GetGameObject()));
    }
    // The meshes are objects of their own, created apart from the nodes that showed them, so they
    // are destroyed separately before the references are overwritten.
    for (auto* meshes : {&cellMeshes, &outlineMeshes}) {
        for (const auto& mesh : *meshes) {
            if (mesh) {
                Engine::Destroy(mesh);
            }
        }
    }
    const auto count = static_cast<size_t>(SegmentCount());
    cellMeshes.assign(count, nullptr);
    outlineMeshes.assign(count, nullptr);
    cellVertices.assign(count, {});
    outlineVertices.assign(count, {});
    cellColors.assign(count, {});
    for (int segX = 0; segX < SegmentsX(); ++segX) {
        for (int segY = 0; segY < SegmentsY(); ++segY) {
            const auto segment = static_cast<size_t>(segY + segX * SegmentsY());
            UpdateSubmeshCell(segX, segY, cellVertices[segment], cellColors[segment], cellMeshes[segment]);
            UpdateSubmeshOutline(segX, segY, outlineVertices[segment], outlineMeshes[segment]);
        }
    }
}

void AbstractSceneGrid::UpdateSubmeshCell(int segX, int segY, std::vector<Engine::Vector3>& verts,
                                          std::vector<Engine::Color32>& colors, Engine::Ref<Engine::Mesh>& mesh) {
    const std::string name = fmt::format("GridCell: {}-{}", segX, segY);
    const auto object = Engine::GameObject::Create(name, gridRoot);
    object->SetTag("EditorOnly");
    SegmentVertices(segX, segY, verts);
    // One colour per vertex, so the two arrays must keep the same length.
    colors.assign(verts.size(), kGrey);
    std::vector<int> triangles;
    triangles.reserve(verts.size() / 4 * 6);
    for (int k = 0; k < static_cast<int>(verts.size() / 4); ++k) {
        // Two triangles per cell with the same winding, so both face the same side. For k = 1 the
        // indices are 6, 5, 4 and 4, 7, 6.
        triangles.insert(triangles.end(), {4 * k + 2, 4 * k + 1, 4 * k, 4 * k, 4 * k + 3, 4 * k + 2});
    }
    mesh = Engine::Create<Engine::Mesh>();
    mesh->SetName(name);
    mesh->SetVertices(verts);
    mesh->SetColors32(colors);
    mesh->SetTriangles(triangles, 0);
    mesh->RecalculateBounds();
    object->AddComponent<Engine::MeshFilter>()->SetSharedMesh(mesh);
    object->AddComponent<Engine::MeshCollider>()->SetSharedMesh(mesh);
    object->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(
        Engine::Create<Engine::Material>(Engine::Shader::Find("Corvane/Editor/GridCell")));
}

void AbstractSceneGrid::UpdateSubmeshOutline(int segX, int segY, std::vector<Engine::Vector3>& verts,
                                             Engine::Ref<Engine::Mesh>& mesh) {
    const std::string name = fmt::format("GridOutline: {}-{}", segX, segY);
    const auto object = Engine::GameObject::Create(name, gridRoot);
    object->SetTag("EditorOnly");
    // The outline has its own copy of the vertices, which is why a height change has to write both
    // arrays.
    SegmentVertices(segX, segY, verts);
    std::vector<int> lines;
    lines.reserve(verts.size() * 2);
    for (int k = 0; k < static_cast<int>(verts.size() / 4); ++k) {
        // Index pairs for the four edges, eight per cell: for k = 1 they are 4-5, 5-6, 6-7 and
        // 7-4.
        lines.insert(lines.end(), {4 * k, 4 * k + 1, 4 * k + 1, 4 * k + 2, 4 * k + 2, 4 * k + 3, 4 * k + 3, 4 * k});
    }
    mesh = Engine::Create<Engine::Mesh>();
    mesh->SetName(name);
    mesh->SetVertices(verts);
    mesh->SetIndices(lines, Engine::MeshTopology::Lines, 0);
    mesh->RecalculateBounds();
    object->AddComponent<Engine::MeshFilter>()->SetSharedMesh(mesh);
    object->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(
        Engine::Create<Engine::Material>(Engine::Shader::Find("Corvane/Editor/GridOutline")));
}

// Walks the cells in the same order as SegmentVertices, so a running vertex counter is enough to
// find the corners of each. Cells that are null turn grey without a call to fill.
void AbstractSceneGrid::FillSegmentColor(int segX, int segY, std::vector<Engine::Color32>& colors, Engine::Mesh& mesh,
                                         const std::function<Engine::Color32(const AbstractSceneCell&)>& fill) {
    const int rowEnd = std::min(segX * SegmentX + SegmentX, row);
    const int columnEnd = std::min(segY * SegmentY + SegmentY, column);
    size_t vertex = 0;
    for (int r = segX * SegmentX; r < rowEnd; ++r) {
        for (int c = segY * SegmentY; c < columnEnd; ++c) {
            const Cell cell = GetCell(r, c);
            const Engine::Color32 color = cell ? fill(*cell) : kGrey;
            // The size test keeps the writes inside the array if it was built for fewer cells than
            // the segment has now.
            for (int corner = 0; corner < 4 && vertex < colors.size(); ++corner) {
                colors[vertex++] = color;
            }
        }
    }
    mesh.SetColors32(colors);
}

void AbstractSceneGrid::FillGridColor(const std::function<Engine::Color32(const AbstractSceneCell&)>& fill) {
    // Makes sure that arrays and meshes exist for all segments before they are indexed below.
    if (DisplayMissing()) {
        UpdateMesh();
    }
    for (int segX = 0; segX < SegmentsX(); ++segX) {
        for (int segY = 0; segY < SegmentsY(); ++segY) {
            const auto segment = static_cast<size_t>(segY + segX * SegmentsY());
            FillSegmentColor(segX, segY, cellColors[segment], *cellMeshes[segment], fill);
        }
    }
}

// Uploads the colours of the whole segment for one cell; to recolour many cells, FillGridColor
// uploads once per segment.
void AbstractSceneGrid::SetCellColor(int r, int c, const Engine::Color32& color) {
    CheckCell(r, c);
    if (DisplayMissing()) {
        UpdateMesh();
    }
    const auto [segment, k] = Locate(r, c);
    std::vector<Engine::Color32>& colors = cellColors[segment];
    for (size_t corner = 0; corner < 4; ++corner) {
        colors[4 * k + corner] = color;
    }
    cellMeshes[segment]->SetColors32(colors);
}

// Brings the display in line with heights already written to the cell, so change the cell first.
// Corners of neighbouring cells at the same point are separate vertices and stay as they are.
void AbstractSceneGrid::UpdateCellHeight(int r, int c) {
    CheckCell(r, c);
    if (DisplayMissing()) {
        UpdateMesh();
    }
    const auto [segment, k] = Locate(r, c);
    const Cell cell = GetCell(r, c);
    // Same corner order as in SegmentVertices, with RB before LB; swapping them would twist the
    // cell.
    const float heights[4] = {cell->heightLT, cell->heightRT, cell->heightRB, cell->heightLB};
    for (auto* arrays : {&cellVertices, &outlineVertices}) {
        std::vector<Engine::Vector3>& verts = (*arrays)[segment];
        for (size_t corner = 0; corner < 4; ++corner) {
            verts[4 * k + corner].y = heights[corner];
        }
    }
    cellMeshes[segment]->SetVertices(cellVertices[segment]);
    outlineMeshes[segment]->SetVertices(outlineVertices[segment]);
}

}  // namespace Corvane
