#pragma once

#include "engine/ui/scroller/Scroller.h"
#include "ui/widgets/lists/PagedScroll.h"

namespace Game {

/// Pages the recycling scroller on its object: a page jump tweens the scroller to the page's first cell and then
/// switches the page's toggle on.
class ListViewPageScroll final : public PagedScroll {
public:
    static void Describe(Engine::TypeBuilder<ListViewPageScroll>& type);

    /// Tweens to the page in 0.2 s; `JumpToPageEvent` is raised at once, the toggle switched when it arrives.
    void JumpToPage(int32_t page) override;
    /// Jumps at once and switches the toggle, leaving `currentPage` and the event alone.
    void JumpToPageImmidate(int32_t page);

private:
    void OnCreate() override;
    int Axis() override;

    Engine::Ref<Engine::Scroller> scroller;
};

}  // namespace Game
