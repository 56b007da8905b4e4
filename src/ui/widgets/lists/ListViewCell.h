#pragma once

#include <functional>

#include "engine/ui/scroller/Scroller.h"

namespace Game {

/// A cell of a script-driven scroller list that can fill itself again for the data index it was last given.
class ListViewCell : public Engine::ScrollerCellView {
public:
    static void Describe(Engine::TypeBuilder<ListViewCell>& type);

    using RefreshCell = std::function<void()>;

    /// Calls `refreshCell`, when it is set.
    void RefreshCellView() override;

    RefreshCell refreshCell;  ///< Set by the delegate that last filled the cell.

protected:
    // The fill holds a ref to the cell itself; it goes with the cell.
    void OnDestroy() override { refreshCell = nullptr; }
};

}  // namespace Game
