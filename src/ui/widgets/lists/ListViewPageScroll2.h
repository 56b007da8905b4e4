#pragma once

#include "ui/framework/views/ListView.h"
#include "ui/widgets/lists/PagedScroll.h"

namespace Game {

/// Pages the framework list view on its object, with or without page toggles.
class ListViewPageScroll2 final : public PagedScroll {
public:
    static void Describe(Engine::TypeBuilder<ListViewPageScroll2>& type);

    /// Scrolls to the page over several frames, switches its toggle unless `withoutToggle`, raises the event.
    void JumpToPage(int32_t page) override;
    /// At once, for a page that has a toggle; logs an error for one that has none.
    void JumpToPageImmidate(int32_t page);
    /// At once, leaving the toggles alone.
    void JumpToPageImmidateWithoutToggle(int32_t page);

    bool withoutToggle = false;

private:
    void OnCreate() override;
    int Axis() override;

    Engine::Ref<Corvane::ListView> listView;
};

}  // namespace Game
