#include "ui/widgets/lists/ListViewCell.h"

#include "engine/object/TypeBuilder.h"

namespace Game {

void ListViewCell::Describe(Engine::TypeBuilder<ListViewCell>& type) {
    type.Named("ListViewCell").Base<Engine::ScrollerCellView>();
    type.Field<&ListViewCell::refreshCell>("refreshCell");
    type.Method<&ListViewCell::RefreshCellView>("RefreshCellView");
}

void ListViewCell::RefreshCellView() {
    // A copy: the fill may hand the cell a new one.
    if (const RefreshCell refresh = refreshCell) {
        refresh();
    }
}

}  // namespace Game
