#pragma once

#include <vector>

#include "ui/framework/views/GridView.h"

namespace Corvane {

/// Cells of their own sizes in one row or column.
class LinearView final : public ListView {
public:
    static void Describe(Engine::TypeBuilder<LinearView>& type);

    ScrollDirectionEnum scrollDirection = ScrollDirectionEnum::Horizontal;
    float spacing = 0.0f;
    bool snapping = false;  ///< Kept in templates; a linear view does not snap.

private:
    Engine::Vector2 CalculateContentSize(int32_t count) override;
    void CalculateCurrentActiveCellRange(Engine::Vector2 normalizedPosition, int32_t& startIndex,
                                         int32_t& endIndex) override;
    void LayoutCell(Engine::GameObject& cell, int32_t index) override;
    Engine::Vector2 GetCellPositionAtIndex(int32_t index) override;

    int Axis() const { return scrollDirection == ScrollDirectionEnum::Vertical ? 1 : 0; }
    /// The first index whose offset is at or beyond `position`, or the cell count.
    int32_t FirstAtOrAfter(float position) const;

    std::vector<float> cellSizeArray;
    std::vector<float> cellOffsetArray;
};

}  // namespace Corvane
