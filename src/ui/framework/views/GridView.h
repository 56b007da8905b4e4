#pragma once

#include <algorithm>

#include "ui/framework/views/ListView.h"

namespace Corvane {

enum class ScrollDirectionEnum : int32_t { Horizontal = 0, Vertical = 1 };
enum class FillDirectionEnum : int32_t { Forward = 0, Reverse = 1 };

/// Cells of one size in lines of `arrangeCount`, scrolling along one axis, optionally snapping to cell edges.
class GridView final : public ListView {
public:
    static void Describe(Engine::TypeBuilder<GridView>& type);

    ScrollDirectionEnum scrollDirection = ScrollDirectionEnum::Horizontal;
    FillDirectionEnum fillDirection = FillDirectionEnum::Forward;
    Engine::Vector2 spacing{0.0f, 0.0f};
    Engine::Vector2 cellSize{0.0f, 0.0f};
    int32_t arrangeCount = 1;  ///< Cells a line; below 1 counts as 1.
    bool snapping = false;
    float snapSpeed = 5.0f;

private:
    Engine::Vector2 CalculateContentSize(int32_t count) override;
    void CalculateCurrentActiveCellRange(Engine::Vector2 normalizedPosition, int32_t& startIndex,
                                         int32_t& endIndex) override;
    void LayoutCell(Engine::GameObject& cell, int32_t index) override;
    Engine::Vector2 GetCellPositionAtIndex(int32_t index) override;
    void UpdateSnapping() override;

    int32_t Arrange() const { return std::max(arrangeCount, 1); }
    int Axis() const { return scrollDirection == ScrollDirectionEnum::Vertical ? 1 : 0; }
};

}  // namespace Corvane
