/*
 * Checks lists that create cells only for the visible stretch of a scroll view, and the paging
 * widgets built on them. A delegate answers how many cells there are, how large each is and how it
 * is filled; Scroller or PageView asks it on a reload and again as the view moves. The paging
 * components turn a page number into a cell index, scroll there and keep a group of toggles in
 * step. The delegate functions have to be set before the reload that is to use them, and scrolling
 * that is not immediate needs frames stepped before positions are checked.
 */
#include "core/content/ContentModule.h"
#include "engine/device/Screen.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/graphic/Graphic.h"
#include "engine/ui/scroller/Scroller.h"
#include "support/EngineTest.h"
#include "ui/framework/FrameworkModule.h"
#include "ui/framework/views/PageView.h"
#include "ui/widgets/WidgetsModule.h"
#include "ui/widgets/lists/ListViewPageScroll.h"
#include "ui/widgets/lists/ListViewPageScroll2.h"
#include "ui/widgets/lists/ListViewSimpleDelegate.h"
#include "ui/widgets/lists/PageViewSimpleDelegate.h"

namespace Game {
namespace {

using Engine::GameObject;
using Engine::Ref;
using Engine::Vector2;

/// A 200 x 100 scroll view named "view" in the middle of a 1000 x 800 screen, and a cell template 30 high.
class ScrolledListsTest : public Testing::EngineTest {
protected:
    // Types come first, since the objects below are built from them. The screen size is fixed so
    // that pointer positions and sizes in pixels mean the same on any machine.
    ScrolledListsTest() {
        Engine::RegisterTweenTypes(types);
        Engine::RegisterUiTypes(types);
        Corvane::RegisterCoreContentTypes(types);
        Corvane::RegisterUiFrameworkTypes(types);
        RegisterUiWidgetsTypes(types);
        Engine::Screen::SetResolution(1000, 800, false);
        canvas = GameObject::Create("canvas")->AddComponent<Engine::Canvas>();
        canvas->GetGameObject().AddComponent<Engine::GraphicRaycaster>();
        GameObject::Create("events")->AddComponent<Engine::EventSystem>();
        view = GameObject::Create("view", &canvas->GetTransform());
        view->AddComponent<Engine::Graphic>()->GetRectTransform().SetSizeDelta({200, 100});
        scroll = view->AddComponent<Engine::ScrollRect>();
        // Without inertia the content does not coast on, which would disturb the positions checked
        // after a number of frames.
        scroll->inertia = false;
        content = GameObject::Create("content", &view->GetTransform())->AddComponent<Engine::RectTransform>();
        scroll->content = content;

        const auto cellObject = GameObject::Create("cell");
        cellObject->AddComponent<Engine::RectTransform>()->SetSizeDelta({200, 30});
        cellTemplate = cellObject->AddComponent<ListViewCell>();
        // Inactive, the template is not shown as a cell itself; a test that looks it up by name
        // has to activate it first.
        cellObject->SetActive(false);
    }

    // The direction is set in the initializer, so the scroller has it from the start instead of
    // being switched later.
    Ref<Engine::Scroller> AddScroller(Engine::Scroller::ScrollDirection direction) {
        return view->AddComponent<Engine::Scroller>(
            [&](Engine::Scroller& added) { added.scrollDirection = direction; });
    }

    Ref<ListViewSimpleDelegate> AddSimpleDelegate() {
        return view->AddComponent<ListViewSimpleDelegate>(
            [&](ListViewSimpleDelegate& added) { added.SetCellPrefab(cellTemplate); });
    }

    /// Four toggles in a group, the first on.
    std::vector<Ref<Engine::Toggle>> Toggles() {
        const auto groupObject = GameObject::Create("toggles", &canvas->GetTransform());
        groupObject->AddComponent<Engine::RectTransform>();
        const auto group = groupObject->AddComponent<Engine::ToggleGroup>();
        std::vector<Ref<Engine::Toggle>> toggles;
        for (int i = 0; i < 4; ++i) {
            const auto object = GameObject::Create("page" + std::to_string(i), &groupObject->GetTransform());
            object->AddComponent<Engine::RectTransform>();
            const auto toggle = object->AddComponent<Engine::Toggle>();
            // The state is set before the toggle joins the group, so the group starts with exactly
            // one toggle on.
            toggle->SetIsOn(i == 0);
            toggle->SetGroup(group);
            toggles.push_back(toggle);
        }
        return toggles;
    }

    // Callers dereference the temporary within one call; the data lives until that call has
    // returned.
    std::shared_ptr<Engine::PointerEventData> Pointer(Vector2 position) {
        auto data = std::make_shared<Engine::PointerEventData>();
        data->position = position;
        return data;
    }

    Ref<Engine::Canvas> canvas;
    Ref<GameObject> view;
    Ref<Engine::ScrollRect> scroll;
    Ref<Engine::RectTransform> content;
    Ref<ListViewCell> cellTemplate;
};

// Before NumberOfCellsDel is set the list counts as empty, hence the leading 0. Cell 7 starts at 7
// * 30 = 210, and the view of 100 then shows 210 to 310, which touches cells 7 to 10. Refreshing
// runs CellRefreshDel again for just those four and so replaces the stale name.
TEST_F(ScrolledListsTest, ASimpleDelegateFillsEachCellFromScriptsAndRefillsItsIndex) {
    AddScroller(Engine::Scroller::ScrollDirection::Vertical);
    AddSimpleDelegate();
    Lua();
    EXPECT_EQ(RunLua(R"(
        local list = Engine.GameObject.Find("canvas/view")
        local delegate = list:GetComponent(ListViewSimpleDelegate)
        local scroller = list:GetComponent(Engine.Scroller)
        scroller:ReloadData()
        local empty = scroller.NumberOfCells
        fills = {}
        delegate.NumberOfCellsDel = function() return 1000 end
        delegate.CellRefreshDel = function(cell, dataIndex, cellIndex)
            cell.gameObject.name = "line " .. dataIndex
            fills[#fills + 1] = dataIndex .. "/" .. cellIndex
        end
        scroller:ReloadData()
        scroller:JumpToDataIndex(7)
        local cell = scroller:GetCellViewAtDataIndex(7)
        cell.gameObject.name = "stale"
        fills = {}
        scroller:RefreshActiveCellViews()
        return empty .. " " .. scroller.ScrollPosition .. " " .. cell.gameObject.name .. " " .. table.concat(fills, ",")
    )"),
              "0 210 line 7 7/7,8/8,9/9,10/10");
}

// An error in a script function costs only that one answer. Cell 2 falls back to the template's 30
// and cell 1 stays in the list unfilled, while the cells after them are handled as usual.
TEST_F(ScrolledListsTest, AFailingSizeOrFillIsLoggedAndTheListGoesOn) {
    const auto scroller = AddScroller(Engine::Scroller::ScrollDirection::Vertical);
    AddSimpleDelegate();
    Lua();
    RunLua(R"(
        local delegate = Engine.GameObject.Find("canvas/view"):GetComponent(ListViewSimpleDelegate)
        delegate.NumberOfCellsDel = function() return 20 end
        delegate.CellSizeDel = function(dataIndex)
            if dataIndex == 2 then error("no size for two") end
            return 40
        end
        delegate.CellRefreshDel = function(cell, dataIndex)
            if dataIndex == 1 then error("cannot fill one") end
        end
        Engine.GameObject.Find("canvas/view"):GetComponent(Engine.Scroller):ReloadData()
    )");
    EXPECT_EQ(TakeLogs("no size for two"), 1);
    EXPECT_EQ(TakeLogs("cannot fill one"), 1);
    // The failed size is the template's height.
    EXPECT_FLOAT_EQ(scroller->GetCellOffset(3), 40 + 40 + 30);
    // One past the last shown cell: cells 0 to 2 cover 0 to 110, which fills the view of 100.
    EXPECT_EQ(scroller->EndDataIndex(), 3);
    EXPECT_TRUE(scroller->GetCellViewAtDataIndex(1));
}

// ListViewDelegate leaves creating the views to scripts as well. Sizes of 50 + dataIndex put cell
// 2 at 50 + 51 = 101, and cells 0 to 3 reach 206, enough for the width of 200, so the end index is
// 4.
TEST_F(ScrolledListsTest, AScriptDelegateAnswersForTheScrollerAndUnsetFunctionsAreErrors) {
    AddScroller(Engine::Scroller::ScrollDirection::Horizontal);
    // Found by name below.
    cellTemplate->GetGameObject().SetActive(true);
    Lua();
    EXPECT_EQ(RunLua(R"(
        local scroller = Engine.GameObject.Find("canvas/view"):GetComponent(Engine.Scroller)
        local template = Engine.GameObject.Find("cell"):GetComponent(ListViewCell)
        local delegate = ListViewDelegate.New()
        scroller.Delegate = delegate
        scroller:ReloadData()
        local unset = scroller.NumberOfCells
        delegate.numberOfCellsDel = function() return 6 end
        delegate.cellViewSizeDel = function(dataIndex) return 50 + dataIndex end
        scroller:ReloadData()
        local noViews = scroller:GetCellViewAtDataIndex(0)
        delegate.cellViewDel = function(s, dataIndex, cellIndex)
            assert(s == scroller)
            return s:GetCellView(template)
        end
        scroller:ReloadData()
        return unset .. " " .. tostring(noViews) .. " " .. scroller:GetCellOffset(2) .. " " .. scroller.EndDataIndex
    )"),
              "0 nil 101 4");
    EXPECT_EQ(TakeLogs("numberOfCellsDel is not set"), 1);
    // One message for each of the four cells that should have been shown; without a view the
    // reload still finishes and the lookup gives nil.
    EXPECT_EQ(TakeLogs("cellViewDel is not set"), 4);
}

// A page is five cells of 50, so page n starts at n * 250. The content is 1000 wide and the view
// 200, so scrolling ends at 800 and even page 3, at 750, can be reached exactly.
class PageScrollTest : public ScrolledListsTest {
protected:
    PageScrollTest() {
        scroller = AddScroller(Engine::Scroller::ScrollDirection::Horizontal);
        toggles = Toggles();
        pages = view->AddComponent<ListViewPageScroll>([&](ListViewPageScroll& added) { added.pageToggles = toggles; });
        const auto delegate = AddSimpleDelegate();
        // Twenty cells of 50 across a view of 200: four pages of five.
        delegate->NumberOfCellsDel = [] { return 20; };
        delegate->CellSizeDel = [](int32_t) { return 50; };
        // Counted from before the first reload, so an event raised by the setup itself would show
        // up in the tests.
        pages->JumpToPageEvent.Add([this] { ++jumps; });
        scroller->ReloadData();
        runtime.StepFrame();
    }

    Ref<Engine::Scroller> scroller;
    std::vector<Ref<Engine::Toggle>> toggles;
    Ref<ListViewPageScroll> pages;
    int jumps = 0;
};

TEST_F(PageScrollTest, AJumpTweensToThePageAndSwitchesItsToggleWithoutASecondJump) {
    pages->JumpToPage(2);
    EXPECT_EQ(jumps, 1);
    EXPECT_EQ(pages->GetNowPage(), 2);
    // The current page changes at once, but the toggle waits for the tween to arrive. Switching it
    // then must not count as a player's choice, or it would start another jump.
    EXPECT_FALSE(toggles[2]->IsOn());
    runtime.StepFrames(11);
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), 500.0f);
    EXPECT_TRUE(toggles[2]->IsOn());
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_EQ(jumps, 1);

    // A toggle switched by the player jumps to its page.
    toggles[1]->SetIsOn(true);
    EXPECT_EQ(jumps, 2);
    runtime.StepFrames(11);
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), 250.0f);

    // At once, without the event or the current page.
    pages->JumpToPageImmidate(3);
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), 750.0f);
    EXPECT_TRUE(toggles[3]->IsOn());
    EXPECT_EQ(pages->GetNowPage(), 1);
    EXPECT_EQ(jumps, 2);
}

TEST_F(PageScrollTest, PagesOutsideTheCountOrTheTogglesAreIgnored) {
    // With the initial four pages, 4 is the first number past the end.
    pages->JumpToPage(4);
    pages->JumpToPage(-1);
    EXPECT_EQ(jumps, 0);
    // Neither call may upset the pages; usable values follow.
    pages->SetPageCount(-3);
    pages->SetPageCellNumBer(0);
    // Six pages but four toggles: a jump to page 5 has no toggle to switch.
    pages->SetPageCount(6);
    pages->SetPageCellNumBer(3);
    // Page 5 of three cells each starts at cell 15, which is 15 * 50 = 750. The toggle for page 0
    // stays on since no other is switched.
    pages->JumpToPage(5);
    runtime.StepFrames(11);
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), 750.0f);
    EXPECT_EQ(pages->GetNowPage(), 5);
    EXPECT_TRUE(toggles[0]->IsOn());
}

// The handlers are called directly, so the view itself is not dragged: the pointer's distance and
// the time between the two calls alone decide the page.
TEST_F(PageScrollTest, ADragFlipsAPageWhenLongOrFastEnough) {
    struct Case {
        int fromPage;
        float distance;
        int frames;  ///< Of 0.02 s between the drag's begin and end.
        int expected;
    };
    const Case cases[] = {
        {1, 80, 5, 0},    // far enough to the right: back a page
        {1, 20, 25, 1},   // 20 pixels over 0.5 s stays
        {1, 20, 5, 0},    // 20 pixels over 0.1 s is 200 a second: flips
        {1, -80, 5, 2},   // to the left: on a page
        {3, -200, 5, 3},  // past the last page stays on it
    };
    for (const Case& c : cases) {
        // The cases share one fixture, and the page turn of the case before may still be under
        // way, as no frame follows its end. The immediate jump has to win over it, which the check
        // after one frame confirms.
        pages->JumpToPageImmidate(c.fromPage);
        runtime.StepFrame();
        EXPECT_EQ(pages->GetCurrentPage(), c.fromPage);
        pages->OnBeginDrag(*Pointer({500, 400}));
        runtime.StepFrames(c.frames);
        pages->OnEndDrag(*Pointer({500 + c.distance, 400}));
        // The current page is set even when the drag does not flip, so it does not keep the value
        // of the case before.
        EXPECT_EQ(pages->GetNowPage(), c.expected) << c.fromPage << " by " << c.distance;
    }

    // Position 0.6 of four pages is page 2.
    scroll->SetHorizontalNormalizedPosition(0.6f);
    EXPECT_EQ(pages->GetCurrentPage(), 2);
}

// Pages here are two cells, so page n starts at cell 2 * n: page 3 at 6 and page 2 at 4. In
// contrast to ListViewPageScroll, the toggle switches as soon as JumpToPage is called.
TEST_F(ScrolledListsTest, ListViewPagingJumpsWithOrWithoutTogglesAndLogsAMissingOne) {
    const auto toggles = Toggles();
    const auto pageView = view->AddComponent<Corvane::PageView>([](Corvane::PageView& added) {
        added.pageSize = {200, 100};
    });
    const auto delegate = view->AddComponent<PageViewSimpleDelegate>(
        [&](PageViewSimpleDelegate& added) { added.cellPrefab = Ref<GameObject>(&cellTemplate->GetGameObject()); });
    delegate->NumberOfCellsDel = [] { return 8; };
    const auto paging = view->AddComponent<ListViewPageScroll2>([&](ListViewPageScroll2& added) {
        added.pageToggles = toggles;
        added.pageCellNumber = 2;
    });
    int jumps = 0;
    paging->JumpToPageEvent.Add([&] { ++jumps; });
    pageView->Reload(nullptr);
    runtime.StepFrames(2);

    paging->JumpToPage(3);
    EXPECT_TRUE(toggles[3]->IsOn());
    runtime.StepFrames(200);
    EXPECT_EQ(pageView->ActiveCellsMiddleIndex(), 6);

    paging->withoutToggle = true;
    paging->JumpToPage(1);
    EXPECT_TRUE(toggles[3]->IsOn());
    // Leaves the toggle of page 3 on although the view goes to page 0.
    paging->JumpToPageImmidateWithoutToggle(0);
    runtime.StepFrame();
    EXPECT_EQ(pageView->ActiveCellsMiddleIndex(), 0);
    EXPECT_TRUE(toggles[3]->IsOn());
    // The three calls so far gave three events between them, so the immediate jump takes part in
    // the count here.
    EXPECT_EQ(jumps, 3);

    paging->SetPageCount(5);
    // Page 4 is within the new count but the last toggle has index 3, so the jump is logged.
    paging->JumpToPageImmidate(4);
    EXPECT_EQ(TakeLogs("JumpToPageImmidate出Bug了!!!"), 1);
    paging->JumpToPageImmidate(2);
    runtime.StepFrame();
    EXPECT_EQ(pageView->ActiveCellsMiddleIndex(), 4);
    // withoutToggle is still set: it holds back JumpToPage, not this immediate jump.
    EXPECT_TRUE(toggles[2]->IsOn());
    EXPECT_EQ(paging->GetNowPage(), 2);
    // The two immediate jumps added a single event between them.
    EXPECT_EQ(jumps, 4);
}

TEST_F(ScrolledListsTest, APageDelegateReusesFreeCellsOnceEachAndKeepsAtMostAHundred) {
    const auto delegate = view->AddComponent<PageViewSimpleDelegate>(
        [&](PageViewSimpleDelegate& added) { added.cellPrefab = Ref<GameObject>(&cellTemplate->GetGameObject()); });
    const auto a = delegate->Spawn();
    const auto b = delegate->Spawn();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    delegate->Free(a);
    // The second call must not enter the cell twice, or two users would be handed the same object.
    delegate->Free(a);
    EXPECT_FALSE(a->ActiveSelf());
    // Freed twice, handed out once.
    EXPECT_EQ(delegate->Spawn(), a);
    EXPECT_TRUE(a->ActiveSelf());
    // A second entry for a would come out here. The free list is empty by now, so the hundred
    // places are all open for the loop below.
    EXPECT_NE(delegate->Spawn(), a);

    std::vector<Ref<GameObject>> many;
    for (int i = 0; i < 101; ++i) {
        many.push_back(delegate->Spawn());
    }
    for (const auto& cell : many) {
        delegate->Free(cell);
    }
    EXPECT_EQ(TakeLogs("MaxFreeGameObjCount = 100, need expanded !"), 1);
    runtime.StepFrame();
    // The 101st cell found no place and was destroyed. That takes effect with the frame, which is
    // why one is stepped before its reference is checked.
    EXPECT_FALSE(many.back());
    EXPECT_TRUE(many.front());
}

// The delegate judges the flick by the scroll view's velocity, which is set by hand just before
// OnEndDrag; the pointer position plays no part. A speed of 12 to the right goes back from cell 3
// to 2, while 3 to the left is too slow and cell 2 stays.
TEST_F(ScrolledListsTest, AQuickFlickOfASensitivePageViewFlipsAPage) {
    const auto pageView = view->AddComponent<Corvane::PageView>([](Corvane::PageView& added) {
        added.pageSize = {200, 100};
    });
    const auto delegate = view->AddComponent<PageViewSimpleDelegate>([&](PageViewSimpleDelegate& added) {
        added.cellPrefab = Ref<GameObject>(&cellTemplate->GetGameObject());
        added.highSensitivity = true;
    });
    delegate->NumberOfCellsDel = [] { return 8; };
    int filled = 0;
    delegate->CellRefreshDel = [&](int32_t, Ref<GameObject> cell) {
        ++filled;
        EXPECT_TRUE(cell);
    };
    pageView->Reload(nullptr);
    runtime.StepFrames(2);
    pageView->JumpToIndex(3, 0, -1);
    runtime.StepFrames(2);
    ASSERT_EQ(pageView->ActiveCellsMiddleIndex(), 3);
    EXPECT_GT(filled, 0);

    scroll->SetVelocity({12, 0});
    delegate->OnEndDrag(*Pointer({500, 400}));
    runtime.StepFrames(200);
    EXPECT_EQ(pageView->ActiveCellsMiddleIndex(), 2);
    scroll->SetVelocity({-3, 0});
    delegate->OnEndDrag(*Pointer({500, 400}));
    runtime.StepFrames(200);
    EXPECT_EQ(pageView->ActiveCellsMiddleIndex(), 2);
}

}  // namespace
}  // namespace Game
