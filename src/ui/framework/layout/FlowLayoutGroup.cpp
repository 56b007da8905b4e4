/*
 * Places children from left to right in rows and starts a new row when the next child would not
 * fit the width. SetLayout does the walk in two modes: a measuring one that reports the height,
 * and a placing one that hands each finished row to LayoutRow. Measuring has to come first,
 * because placing needs the stored total height to centre the rows vertically, and the widest row
 * it records feeds the width when a size fitter is at work. The rows are gathered in one shared
 * list, emptied after each row.
 */
#include "ui/framework/layout/FlowLayoutGroup.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/LayoutUtility.h"

namespace Corvane {
namespace {

// The anchors are taken as a 3 by 3 grid counted row by row: value 5 is column 2 and row 1, so
// right and middle.
int Column(Engine::TextAnchor anchor) {
    return static_cast<int>(anchor) % 3;
}

int Row(Engine::TextAnchor anchor) {
    return static_cast<int>(anchor) / 3;
}

}  // namespace

void FlowLayoutGroup::Describe(Engine::TypeBuilder<FlowLayoutGroup>& type) {
    type.Named("Corvane.FlowLayoutGroup").Base<Engine::LayoutGroup>();
    type.Stored<&FlowLayoutGroup::spacing>("spacing");
    type.Stored<&FlowLayoutGroup::rowAlignment>("rowAlignment");
    type.Stored<&FlowLayoutGroup::workingRowWidth>("workingRowWidth");
    type.Stored<&FlowLayoutGroup::minRowWidth>("minRowWidth");
    type.Stored<&FlowLayoutGroup::rowPadding>("rowPadding");
}

bool FlowLayoutGroup::IsCenterAlign() const {
    return Column(ChildAlignment()) == 1;
}

bool FlowLayoutGroup::IsRightAlign() const {
    return Column(ChildAlignment()) == 2;
}

bool FlowLayoutGroup::IsMiddleAlign() const {
    return Row(ChildAlignment()) == 1;
}

bool FlowLayoutGroup::IsLowerAlign() const {
    return Row(ChildAlignment()) == 2;
}

bool FlowLayoutGroup::FitsHorizontally() const {
    const auto fitter = GetGameObject().GetComponent<Engine::ContentSizeFitter>();
    return fitter && fitter->HorizontalFit() != Engine::ContentSizeFitter::FitMode::Unconstrained;
}

void FlowLayoutGroup::CalculateLayoutInputHorizontal() {
    Engine::LayoutGroup::CalculateLayoutInputHorizontal();
    const bool fits = FitsHorizontally();
    if (fits) {
        CalculateLayoutInputVertical();
    }
    float minWidth = 0.0f;
    for (const auto& child : RectChildren()) {
        minWidth = std::max(minWidth, Engine::LayoutUtility::GetMinWidth(*child));
    }
    minWidth += static_cast<float>(Padding().Horizontal());
    if (fits) {
        minWidth = std::max({minWidth, minRowWidth, maxRowWidth});
    }
    SetLayoutInputForAxis(minWidth, -1.0f, -1.0f, 0);
}

void FlowLayoutGroup::CalculateLayoutInputVertical() {
    layoutHeight = SetLayout(1, true);
}

void FlowLayoutGroup::UpdateLayoutVertical() {
    // The width may have changed since the last measuring, and with it the row breaks and
    // layoutHeight.
    CalculateLayoutInputVertical();
    SetLayout(1, false);
}

float FlowLayoutGroup::SetLayout(int axis, bool layoutInput) {
    const Engine::RectTransform& rect = Rect();
    const float groupHeight = rect.GetRect().height;
    // With a fitter the rectangle's width follows from the rows, so the breaks come from the fixed
    // workingRowWidth instead.
    const float workingWidth =
        FitsHorizontally() ? workingRowWidth : rect.GetRect().width - static_cast<float>(Padding().Horizontal());
    const bool lower = IsLowerAlign();
    float y = static_cast<float>(lower ? Padding().bottom : Padding().top);
    lastRowWidth = 0.0f;
    maxRowWidth = 0.0f;
    float rowWidth = 0.0f;
    float rowHeight = 0.0f;
    int rowIndex = 0;
    const auto rowOffset = [&] {
        if (lower) {
            // Lower rows are counted up from the bottom edge and turned into a distance from the
            // top: height 300, y 10 and a row of 40 give 250.
            return groupHeight - y - rowHeight;
        }
        if (IsMiddleAlign()) {
            return y + groupHeight / 2.0f - layoutHeight / 2.0f;
        }
        return y;
    };

    const auto& children = RectChildren();
    const size_t count = children.size();
    for (size_t i = 0; i < count; ++i) {
        const Engine::Ref<Engine::RectTransform>& child = children[lower ? count - 1 - i : i];
        const float width = std::min(Engine::LayoutUtility::GetPreferredWidth(*child), workingWidth);
        const float height = Engine::LayoutUtility::GetPreferredHeight(*child);
        // rowWidth already holds the gap after each earlier child of the row. With room for 200, a
        // gap of 10 and children of 90, the second reaches 190 and fits, while the third would
        // reach 290 and starts a new row. An over-wide child was cut to the room above, so an
        // empty row never wraps.
        if (rowWidth + width > workingWidth) {
            if (!layoutInput) {
                LayoutRow(rowWidth - spacing.x, rowHeight, workingWidth, static_cast<float>(Padding().left),
                          rowOffset(), axis, rowIndex);
                ++rowIndex;
            }
            rowList.clear();
            y += rowHeight + spacing.y;
            rowWidth = 0.0f;
            rowHeight = 0.0f;
        }
        rowWidth += width;
        rowList.push_back(child);
        rowHeight = std::max(rowHeight, height);
        if (i < count - 1) {
            rowWidth += spacing.x;
        }
        maxRowWidth = std::max(maxRowWidth, rowWidth);
    }
    if (!layoutInput) {
        // The last row keeps a spacing's worth of room at its end, as rows have always done here.
        const float limit = workingWidth - (rowList.size() > 1 ? spacing.x : 0.0f);
        rowWidth -= spacing.x;
        LayoutRow(rowWidth, rowHeight, limit, static_cast<float>(Padding().left), rowOffset(), axis, rowIndex);
    }
    rowList.clear();
    lastRowWidth = std::max(rowWidth, 0.0f);
    const float height = y + rowHeight + static_cast<float>(lower ? Padding().top : Padding().bottom);
    if (layoutInput && axis == 1) {
        SetLayoutInputForAxis(height, height, -1.0f, 1);
    }
    return height;
}

void FlowLayoutGroup::LayoutRow(float rowWidth, float rowHeight, float maxWidth, float xOffset, float yOffset, int axis,
                                int rowIndex) {
    float x = xOffset;
    // Rows beyond the list get no extra indent; with lower alignment, row 0 is the bottom one.
    if (rowIndex >= 0 && static_cast<size_t>(rowIndex) < rowPadding.size()) {
        x += rowPadding[static_cast<size_t>(rowIndex)];
    }
    const float groupWidth = Rect().GetRect().width;
    if (IsCenterAlign()) {
        x += (groupWidth - rowWidth) / 2.0f;
    } else if (IsRightAlign()) {
        x += groupWidth - rowWidth;
    }
    // Middle wins when both hold. A child of 40 in a row of 60 moves down 10 for middle, 20 for
    // bottom and 0 otherwise.
    const bool middle = IsMiddleAlign() || rowAlignment == RowAnchor::Middle;
    const bool bottom = IsLowerAlign() || rowAlignment == RowAnchor::Lower;
    const auto place = [&](Engine::RectTransform& child) {
        const float width = std::min(Engine::LayoutUtility::GetPreferredWidth(child), maxWidth);
        const float height = Engine::LayoutUtility::GetPreferredHeight(child);
        float top = yOffset;
        if (middle) {
            top += (rowHeight - height) / 2.0f;
        } else if (bottom) {
            top += rowHeight - height;
        }
        if (axis == 0) {
            SetChildAlongAxis(child, 0, x, width, 1.0f);
        } else {
            SetChildAlongAxis(child, 1, top, height, 1.0f);
        }
        x += width + spacing.x;
    };
    // With lower alignment the children were walked backwards, so the row is reversed: D, E were
    // collected as E, D, and reading from the end restores their order from left to right.
    if (IsLowerAlign()) {
        for (auto child = rowList.rbegin(); child != rowList.rend(); ++child) {
            place(**child);
        }
    } else {
        for (const auto& child : rowList) {
            place(*child);
        }
    }
}

}  // namespace Corvane
