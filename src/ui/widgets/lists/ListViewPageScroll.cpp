/*
 * Moves a recycling scroller page by page, turning a page number into the data index of its first
 * cell. Both jumps give the scroller a callback that switches the page's toggle, so the toggle
 * follows the scroller's arrival and not the request. The page count, cells per page and toggles
 * come from the paging base class.
 */
#include "ui/widgets/lists/ListViewPageScroll.h"

#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/controls/Toggle.h"

namespace Game {
namespace {

constexpr float kPageTweenSeconds = 0.2f;

}  // namespace

// The registered base is Component, not PagedScroll, so the inherited members are registered here
// one by one.
void ListViewPageScroll::Describe(Engine::TypeBuilder<ListViewPageScroll>& type) {
    type.Named("ListViewPageScroll").Base<Engine::Component>();
    type.Stored<&ListViewPageScroll::pageToggles>("pageToggles");
    type.Stored<&ListViewPageScroll::pageCellNumber>("pageCellNumber");
    type.Stored<&ListViewPageScroll::touchDelta>("touchDelta");
    type.Stored<&ListViewPageScroll::touchSpeed>("touchSpeed");
    type.Method("JumpToPage", [](ListViewPageScroll& self, int32_t page) { self.JumpToPage(page); });
    type.Method<&ListViewPageScroll::JumpToPageImmidate>("JumpToPageImmidate");
    type.Method("GetNowPage", [](const ListViewPageScroll& self) { return self.GetNowPage(); });
    type.Method("GetCurrentPage", [](ListViewPageScroll& self) { return self.GetCurrentPage(); });
    type.Method("SetPageCellNumBer", [](ListViewPageScroll& self, int32_t num) { self.SetPageCellNumBer(num); });
    type.Method("SetPageCount", [](ListViewPageScroll& self, int32_t count) { self.SetPageCount(count); });
    type.Method("OnBeginDrag",
                [](ListViewPageScroll& self, Engine::PointerEventData& data) { self.OnBeginDrag(data); });
    type.Method("OnEndDrag", [](ListViewPageScroll& self, Engine::PointerEventData& data) { self.OnEndDrag(data); });
    type.Event<&ListViewPageScroll::JumpToPageEvent>("JumpToPageEvent");
}

void ListViewPageScroll::OnCreate() {
    // Fetched before the base's OnCreate, so that Axis can already read it there.
    scroller = GetGameObject().GetComponent<Engine::Scroller>();
    PagedScroll::OnCreate();
}

// 0 is horizontal and 1 vertical; without a scroller the answer is 1.
int ListViewPageScroll::Axis() {
    return scroller && scroller->scrollDirection == Engine::Scroller::ScrollDirection::Horizontal ? 0 : 1;
}

// Pages count from 0, so with a pageCount of 3 only 0 to 2 are accepted, and with 0 none.
void ListViewPageScroll::JumpToPage(int32_t page) {
    if (!scroller || page < 0 || page >= pageCount) {
        return;
    }
    // Set before the tween starts, so currentPage already names the new page while the cells are
    // still moving.
    currentPage = page;
    const Engine::Ref<ListViewPageScroll> self(this);
    // With 4 cells to a page, page 2 starts at data index 8.
    scroller->JumpToDataIndex(
        page * pageCellNumber, 0.0f, 0.0f, false, Engine::Ease::Linear, kPageTweenSeconds,
        [self, page] {
            // The component may be gone by the time the tween ends.
            if (self) {
                self->SwitchToggleOnSilently(page);
            }
        },
        true);
    JumpToPageEvent.Raise();
}

void ListViewPageScroll::JumpToPageImmidate(int32_t page) {
    if (!scroller || page < 0 || page >= pageCount) {
        return;
    }
    const Engine::Ref<ListViewPageScroll> self(this);
    // A tween time of 0 replaces the animation; the toggle is still switched through the callback.
    scroller->JumpToDataIndex(
        page * pageCellNumber, 0.0f, 0.0f, false, Engine::Ease::Linear, 0.0f,
        [self, page] {
            if (self) {
                self->SwitchToggleOnSilently(page);
            }
        },
        true);
}

}  // namespace Game
