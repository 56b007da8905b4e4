#pragma once

#include <vector>

#include "engine/ui/layout/LayoutGroup.h"

namespace Corvane {

/// Places its children left to right in rows that wrap at a working width, as words of a text: each row padded and
/// aligned by the child alignment, and children of different heights placed inside their row by `rowAlignment`.
class FlowLayoutGroup final : public Engine::LayoutGroup {
public:
    static void Describe(Engine::TypeBuilder<FlowLayoutGroup>& type);

    enum class RowAnchor : int32_t { Upper = 0, Middle = 1, Lower = 2 };

    /// The gap between children of a row (x) and between rows (y).
    const Engine::Vector2& Spacing() const { return spacing; }
    float WorkingRowWidth() const { return workingRowWidth; }
    /// The width of the last row of the last layout pass.
    float LastRowWidth() const { return lastRowWidth; }
    void SetLastRowWidth(float value) { lastRowWidth = value; }

    bool IsCenterAlign() const;
    bool IsRightAlign() const;
    bool IsMiddleAlign() const;
    bool IsLowerAlign() const;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetLayout(0, false); }
    void SetLayoutVertical() override { SetLayout(1, false); }

    /// One pass along an axis (0 across, 1 down); an input pass only measures. Gives the height the rows take.
    float SetLayout(int axis, bool layoutInput);
    void UpdateLayoutHorizontal() { SetLayout(0, false); }
    void UpdateLayoutVertical();

private:
    /// Whether a content-size fitter on the object sizes it across, so that `workingRowWidth` sets the rows.
    bool FitsHorizontally() const;
    void LayoutRow(float rowWidth, float rowHeight, float maxWidth, float xOffset, float yOffset, int axis,
                   int rowIndex);

    Engine::Vector2 spacing{0.0f, 0.0f};
    RowAnchor rowAlignment = RowAnchor::Upper;
    float workingRowWidth = 0.0f;  ///< Used working for ContentSizeFitter with horizontalFit.
    float minRowWidth = 0.0f;
    std::vector<float> rowPadding;  ///< Extra left offset of each row from the first.

    float layoutHeight = 0.0f;
    float maxRowWidth = 0.0f;
    float lastRowWidth = 0.0f;
    std::vector<Engine::Ref<Engine::RectTransform>> rowList;
};

}  // namespace Corvane
