#pragma once

#include <cstdint>
#include <functional>

#include "engine/ui/scroller/Scroller.h"

namespace Game {

/// A scroller delegate made by the scripts, whose three answers are script functions. Errors the functions raise
/// reach the scroller's caller.
class ListViewDelegate final : public Engine::ScrollerDelegate {
public:
    static void Describe(Engine::TypeBuilder<ListViewDelegate>& type);

    using NumberOfCellsDelegate = std::function<int32_t()>;
    using CellViewSizeDelegate = std::function<int32_t(int32_t dataIndex)>;
    using CellViewDelegate = std::function<Engine::Ref<Engine::ScrollerCellView>(Engine::Ref<Engine::Scroller> scroller,
                                                                                 int32_t dataIndex, int32_t cellIndex)>;

    /// Without the function: an error, and no cells.
    int32_t GetNumberOfCells(Engine::Scroller& scroller) override;
    /// Without the function: an error, and size 0.
    float GetCellViewSize(Engine::Scroller& scroller, int32_t dataIndex) override;
    /// Without the function: an error, and the cell is skipped.
    Engine::Ref<Engine::ScrollerCellView> GetCellView(Engine::Scroller& scroller, int32_t dataIndex,
                                                      int32_t cellIndex) override;

    NumberOfCellsDelegate numberOfCellsDel;
    CellViewSizeDelegate cellViewSizeDel;
    CellViewDelegate cellViewDel;
};

}  // namespace Game
