/*
 * Moves a list view page by page, turning a page number into the index of its first cell. Each
 * accepted jump records currentPage, moves the list and raises JumpToPageEvent last, so listeners
 * see the new page. The jumps differ in how they move the list and in whether they switch, skip or
 * require the page's toggle.
 */
#include "ui/widgets/lists/ListViewPageScroll2.h"

#include "core/logging/LogSystem.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Toggle.h"

namespace Game {

// The registered base is Component, not PagedScroll, so the inherited members are registered here
// one by one.
void ListViewPageScroll2::Describe(Engine::TypeBuilder<ListViewPageScroll2>& type) {
    type.Named("ListViewPageScroll2").Base<Engine::Component>();
    type.Stored<&ListViewPageScroll2::pageToggles>("pageToggles");
    type.Stored<&ListViewPageScroll2::pageCellNumber>("pageCellNumber");
    type.Stored<&ListViewPageScroll2::touchDelta>("touchDelta");
    type.Stored<&ListViewPageScroll2::touchSpeed>("touchSpeed");
    type.Stored<&ListViewPageScroll2::withoutToggle>("withoutToggle");
    type.Method("JumpToPage", [](ListViewPageScroll2& self, int32_t page) { self.JumpToPage(page); });
    type.Method<&ListViewPageScroll2::JumpToPageImmidate>("JumpToPageImmidate");
    type.Method<&ListViewPageScroll2::JumpToPageImmidateWithoutToggle>("JumpToPageImmidateWithoutToggle");
    type.Method("GetNowPage", [](const ListViewPageScroll2& self) { return self.GetNowPage(); });
    type.Method("GetCurrentPage", [](ListViewPageScroll2& self) { return self.GetCurrentPage(); });
    type.Method("SetPageCellNumBer", [](ListViewPageScroll2& self, int32_t num) { self.SetPageCellNumBer(num); });
    type.Method("SetPageCount", [](ListViewPageScroll2& self, int32_t count) { self.SetPageCount(count); });
    type.Method("OnBeginDrag",
                [](ListViewPageScroll2& self, Engine::PointerEventData& data) { self.OnBeginDrag(data); });
    type.Method("OnEndDrag", [](ListViewPageScroll2& self, Engine::PointerEventData& data) { self.OnEndDrag(data); });
    type.Event<&ListViewPageScroll2::JumpToPageEvent>("JumpToPageEvent");
}

void ListViewPageScroll2::OnCreate() {
    listView = GetGameObject().GetComponent<Corvane::ListView>();
    PagedScroll::OnCreate();
}

// 0 is horizontal and 1 vertical; without a scroll rect the answer is 1.
int ListViewPageScroll2::Axis() {
    return Scroll() && Scroll()->horizontal ? 0 : 1;
}

void ListViewPageScroll2::JumpToPage(int32_t page) {
    if (!listView || page < 0 || page >= pageCount) {
        return;
    }
    currentPage = page;
    // With 3 cells to a page, page 2 starts at index 6.
    listView->JumpToIndex(page * pageCellNumber, 0.0f, 1.0f);
    // The toggle is switched right after the jump is requested, with no callback to wait for the
    // list. The withoutToggle flag is read only here; the two immediate jumps ignore it.
    if (!withoutToggle) {
        SwitchToggleOnSilently(page);
    }
    JumpToPageEvent.Raise();
}

void ListViewPageScroll2::JumpToPageImmidate(int32_t page) {
    if (!listView || page >= pageCount) {
        return;
    }
    // Checked before anything changes, so a page without a toggle leaves the list, currentPage and
    // listeners untouched. Pages without toggles need JumpToPageImmidateWithoutToggle.
    if (!HasToggle(page)) {
        Corvane::LogSystem::GetLogger("ListViewPageScroll2")
            .LogError("[ListViewPageScroll2] JumpToPageImmidate出Bug了!!!");
        return;
    }
    currentPage = page;
    listView->JumpToIndex(page * pageCellNumber, 0.0f, -1.0f);
    SwitchToggleOnSilently(page);
    JumpToPageEvent.Raise();
}

// The same jump for lists with no toggles: none is required and none is switched, so toggles that
// do exist keep their state. The page must lie from 0 to pageCount - 1, or the call does nothing.
void ListViewPageScroll2::JumpToPageImmidateWithoutToggle(int32_t page) {
    if (!listView || page < 0 || page >= pageCount) {
        return;
    }
    currentPage = page;
    listView->JumpToIndex(page * pageCellNumber, 0.0f, -1.0f);
    JumpToPageEvent.Raise();
}

}  // namespace Game
