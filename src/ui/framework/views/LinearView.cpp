/*
 * Lays out cells of differing sizes one after another, from a table of offsets built when the
 * content size is calculated. The visible range, the layout and the cell positions all read that
 * table, so the size calculation has to run first and again whenever sizes change. Offsets count
 * from the left or, in a column, from the bottom.
 */
#include "ui/framework/views/LinearView.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/rect/RectTransform.h"

namespace Corvane {

void LinearView::Describe(Engine::TypeBuilder<LinearView>& type) {
    type.Named("Corvane.LinearView").Base<ListView>();
    type.Stored<&LinearView::scrollDirection>("scrollDirection").Scripted();
    type.Stored<&LinearView::spacing>("spacing").Scripted();
    type.Stored<&LinearView::snapping>("snapping").Scripted();
}

Engine::Vector2 LinearView::CalculateContentSize(int32_t count) {
    if (count <= 0) {
        return {0.0f, 0.0f};
    }
    const int axis = Axis();
    const auto cells = static_cast<size_t>(count);
    // The two arrays grow together and never shrink, so they can hold stale entries beyond the
    // current count.
    if (cellSizeArray.size() < cells) {
        cellSizeArray.resize(cells);
        cellOffsetArray.resize(cells);
    }
    // Without a size callback every cell is empty, and that is told once rather than once a cell.
    const bool sized = static_cast<bool>(GetCellSizeDel);
    if (!sized) {
        // Called only for the error that CellSize logs when the callback is missing.
        CellSize(0);
    }
    float sum = 0.0f;
    float across = 0.0f;
    for (size_t i = 0; i < cells; ++i) {
        const Engine::Vector2 size = sized ? CellSize(static_cast<int32_t>(i)) : Engine::Vector2(0.0f, 0.0f);
        cellSizeArray[i] = size[axis];
        // Each offset is the sum of all sizes and spacings before it: sizes 100, 50 and 80 with
        // spacing 10 give 0, 110 and 170.
        cellOffsetArray[i] = sum;
        sum += size[axis] + spacing;
        across = std::max(across, size[1 - axis]);
    }
    return axis == 0 ? Engine::Vector2(sum, across) : Engine::Vector2(across, sum);
}

int32_t LinearView::FirstAtOrAfter(float position) const {
    // Limits the search to the current cells, leaving out stale entries of a longer list.
    const auto count = std::min(static_cast<size_t>(std::max(CellCount(), 0)), cellOffsetArray.size());
    const auto end = cellOffsetArray.begin() + static_cast<std::ptrdiff_t>(count);
    // The binary search needs offsets in ascending order, which holds as long as no size plus
    // spacing is negative.
    return static_cast<int32_t>(std::lower_bound(cellOffsetArray.begin(), end, position) - cellOffsetArray.begin());
}

void LinearView::CalculateCurrentActiveCellRange(Engine::Vector2 normalizedPosition, int32_t& startIndex,
                                                 int32_t& endIndex) {
    Engine::RectTransform* content = ScrollContent();
    Engine::RectTransform* view = ScrollView();
    if (!content || !view) {
        startIndex = endIndex = 0;
        return;
    }
    const int axis = Axis();
    const float viewLength = view->GetRect().Size()[axis];
    const float room = content->GetRect().Size()[axis] - viewLength;
    const float position = normalizedPosition[axis] * room;
    startIndex = FirstAtOrAfter(position);
    endIndex = FirstAtOrAfter(position + viewLength);
    // The cell before the first offset in view may still reach into it. With offsets 0, 110 and
    // 170, a position of 120 and a view of 100, the search gives 2 and 3; stepping back makes the
    // range 1 to 3, end excluded.
    if (startIndex > 0) {
        --startIndex;
    }
}

void LinearView::LayoutCell(Engine::GameObject& cell, int32_t index) {
    auto* rect = dynamic_cast<Engine::RectTransform*>(&cell.GetTransform());
    const auto at = static_cast<size_t>(index);
    // A negative index becomes a huge unsigned value and is turned away by the same test.
    if (!rect || at >= cellOffsetArray.size()) {
        return;
    }
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({0.0f, 0.0f});
    rect->SetPivot({0.0f, 0.0f});
    // Only the length along the scroll axis is replaced; the cell keeps its own size across it.
    Engine::Vector2 size = rect->SizeDelta();
    if (Axis() == 0) {
        rect->SetAnchoredPosition({cellOffsetArray[at], 0.0f});
        size.x = cellSizeArray[at];
    } else {
        rect->SetAnchoredPosition({0.0f, cellOffsetArray[at]});
        size.y = cellSizeArray[at];
    }
    rect->SetSizeDelta(size);
}

Engine::Vector2 LinearView::GetCellPositionAtIndex(int32_t index) {
    const auto at = static_cast<size_t>(std::max(index, 0));
    // An index without an offset yields the start of the list.
    const float offset = at < cellOffsetArray.size() ? cellOffsetArray[at] : 0.0f;
    return Axis() == 0 ? Engine::Vector2(offset, 0.0f) : Engine::Vector2(0.0f, offset);
}

}  // namespace Corvane
