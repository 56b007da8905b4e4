/*
 * Places equally sized cells in a grid by plain arithmetic on their index, with no stored
 * positions. An index splits into a line along the scroll axis and a slot across it, and the same
 * split serves the content size, the visible range, the layout and the snapping. These methods are
 * the steps that ListView calls while it refreshes, so they read the content size it has set
 * before.
 */
#include "ui/framework/views/GridView.h"

#include <cmath>

#include "engine/base/Math.h"
#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/rect/RectTransform.h"

namespace Corvane {
namespace {

Engine::RectTransform* RectOf(Engine::GameObject& cell) {
    return dynamic_cast<Engine::RectTransform*>(&cell.GetTransform());
}

}  // namespace

void GridView::Describe(Engine::TypeBuilder<GridView>& type) {
    type.Named("Corvane.GridView").Base<ListView>();
    type.Stored<&GridView::scrollDirection>("scrollDirection").Scripted();
    type.Stored<&GridView::fillDirection>("fillDirection").Scripted();
    type.Stored<&GridView::spacing>("spacing").Scripted();
    type.Stored<&GridView::cellSize>("cellSize").Scripted();
    type.Stored<&GridView::arrangeCount>("arrangeCount").Scripted();
    type.Stored<&GridView::snapping>("snapping").Scripted();
    type.Stored<&GridView::snapSpeed>("snapSpeed").Scripted();
}

Engine::Vector2 GridView::CalculateContentSize(int32_t count) {
    const int32_t k = Arrange();
    // Rounds up, so a part-filled line counts in full: 7 cells at 3 a line make (7 + 2) / 3 = 3
    // lines. With cells of 100 and spacing of 10, that is 3 * 100 + 2 * 10 = 320 along the scroll
    // axis.
    const auto lines = static_cast<float>((count + k - 1) / k);
    const auto across = static_cast<float>(k);
    if (scrollDirection == ScrollDirectionEnum::Horizontal) {
        return {cellSize.x * lines + spacing.x * (lines - 1.0f), cellSize.y * across + spacing.y * (across - 1.0f)};
    }
    return {cellSize.x * across + spacing.x * (across - 1.0f), cellSize.y * lines + spacing.y * (lines - 1.0f)};
}

void GridView::CalculateCurrentActiveCellRange(Engine::Vector2 normalizedPosition, int32_t& startIndex,
                                               int32_t& endIndex) {
    const int axis = Axis();
    const float pitch = cellSize[axis] + spacing[axis];
    Engine::RectTransform* content = ScrollContent();
    Engine::RectTransform* view = ScrollView();
    // Without a pitch no cell can be told from another: nothing is in sight.
    if (!(pitch > 0.0f) || !std::isfinite(pitch) || !content || !view) {
        startIndex = endIndex = 0;
        return;
    }
    const float gap = spacing[axis];
    const float viewLength = view->GetRect().Size()[axis];
    const float room = content->GetRect().Size()[axis] - viewLength;
    const float n = normalizedPosition[axis];
    // A vertical normalized position is 1 at the top, so it is turned round to give the distance
    // scrolled from the first line.
    const float scrolled = axis == 0 ? n * room : (1.0f - n) * room;
    const int32_t k = Arrange();
    // Adding the gap drops a line as soon as its cells are out of view, although its trailing gap
    // is not. With cells of 100, gap 10, 3 a line and a view of 300 scrolled by 225, the start is
    // floor(235 / 110) * 3 = 6 and the end is (floor(520 / 110) + 1) * 3 = 15. The end is
    // exclusive and may pass the last cell; ActiveRange clamps it.
    startIndex = Engine::ToInt<int32_t>(std::floor((scrolled + gap) / pitch) * k);
    endIndex = Engine::ToInt<int32_t>((std::floor((scrolled + viewLength - gap / 2.0f) / pitch) + 1.0f) * k);
}

void GridView::LayoutCell(Engine::GameObject& cell, int32_t index) {
    Engine::RectTransform* rect = RectOf(cell);
    Engine::RectTransform* content = ScrollContent();
    if (!rect) {
        return;
    }
    const int32_t k = Arrange();
    const int32_t line = index / k;
    const int32_t slot = index % k;
    // Reverse fills a line from its far side: at 3 a line, slot 0 goes to place 2.
    const auto across = static_cast<float>(fillDirection == FillDirectionEnum::Reverse ? k - 1 - slot : slot);
    // Both anchors sit on the lower left corner of the parent, so positions count from there and
    // the size delta is the cell's full size.
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({0.0f, 0.0f});
    rect->SetSizeDelta(cellSize);
    const Engine::Vector2 step = cellSize + spacing;
    if (scrollDirection == ScrollDirectionEnum::Vertical) {
        const float height = content ? content->GetRect().height : 0.0f;
        rect->SetPivot({0.0f, 1.0f});
        rect->SetAnchoredPosition({step.x * across, height - step.y * static_cast<float>(line)});
    } else {
        rect->SetPivot({0.0f, 0.0f});
        rect->SetAnchoredPosition({step.x * static_cast<float>(line), step.y * across});
    }
}

// Gives distances from the first line and slot, not anchored positions. In a vertical grid they
// count downwards, and ListView::UpdateJumping turns them round for the scroll position.
Engine::Vector2 GridView::GetCellPositionAtIndex(int32_t index) {
    const int32_t k = Arrange();
    const auto line = static_cast<float>(index / k);
    const auto slot = static_cast<float>(index % k);
    const Engine::Vector2 step = cellSize + spacing;
    if (scrollDirection == ScrollDirectionEnum::Vertical) {
        return {step.x * slot, step.y * line};
    }
    return {step.x * line, step.y * slot};
}

void GridView::UpdateSnapping() {
    Engine::ScrollRect* scroll = ScrollRect();
    Engine::RectTransform* content = ScrollContent();
    Engine::RectTransform* view = ScrollView();
    const int axis = Axis();
    const float pitch = cellSize[axis] + spacing[axis];
    if (!snapping || !scroll || !content || !view || !(pitch > 0.0f)) {
        return;
    }
    const float room = content->GetRect().Size()[axis] - view->GetRect().Size()[axis];
    const float n = scroll->NormalizedPosition()[axis];
    // Picks the line nearest to the low edge of the view. With cells of 100, spacing 10, room 400
    // and n 0.3, it is floor((10 + 120 + 50) / 110) = 1.
    const float line = std::floor((spacing[axis] + n * room + cellSize[axis] / 2.0f) / pitch);
    const auto index = Engine::ToInt<int32_t>(std::nearbyint(line * static_cast<float>(Arrange())));
    // The content is centred by its anchors and pivot, so being scrolled by s means an anchored
    // position of room / 2 - s. In the example above the target is 200 - 110 = 90, and the content
    // stands at 80.
    const float target = room / 2.0f - GetCellPositionAtIndex(index)[axis];
    Engine::Vector2 position = content->AnchoredPosition();
    const float now = position[axis];
    // Covers a share of the remaining distance each frame and finishes exactly once close, as a
    // share alone would never arrive. The cap at 1 keeps a long frame from overshooting. At speed
    // 5, the closing distance is 0.15 units.
    position[axis] = std::abs(target - now) > snapSpeed * 0.03f
                         ? now + (target - now) * std::min(1.0f, Engine::Time::DeltaTime() * snapSpeed)
                         : target;
    if (position != content->AnchoredPosition()) {
        content->SetAnchoredPosition(position);
    }
}

}  // namespace Corvane
