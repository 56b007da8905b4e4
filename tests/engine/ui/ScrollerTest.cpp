/*
 * A list that keeps cells just for what is in view is driven through its delegate and checked by
 * arithmetic on cell lengths. The fixture puts a 200 x 100 view on a canvas, with a scroll area, a
 * content rectangle and the scroller, and hands it a delegate whose lengths and templates a test
 * can change. After such a change ReloadData makes the scroller ask the delegate again. Positions
 * set directly and jumps without a duration are checked at once, while timed jumps and drags need
 * stepped frames. The delegate also records the cells it gave out, which shows whether they are
 * reused.
 */
#include <set>

#include "UiTest.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/tween/Tween.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/graphic/Graphic.h"
#include "engine/ui/scroller/Scroller.h"

namespace Engine {
namespace {

/// A list of cells of given lengths, drawn from one template, that counts what it is asked.
class Cells final : public ScrollerDelegate {
public:
    int32_t GetNumberOfCells(Scroller&) override { return static_cast<int32_t>(lengths.size()); }
    float GetCellViewSize(Scroller&, int32_t dataIndex) override { return lengths[static_cast<size_t>(dataIndex)]; }

    // Counts the request even when it answers with nothing. The cell comes from the scroller,
    // which may recycle one, and its id goes into a set, so the set's size is the number of
    // different cells ever used. The hook runs last but still inside the scroller's fetch, which
    // lets a test call back into the scroller at that moment.
    Ref<ScrollerCellView> GetCellView(Scroller& scroller, int32_t dataIndex, int32_t) override {
        ++viewsAsked;
        if (dataIndex == nilAt) {
            return nullptr;
        }
        const Ref<ScrollerCellView> cell = scroller.GetCellView(dataIndex % 2 == 1 && odd ? odd : cellTemplate);
        made.insert(cell->InstanceId());
        if (onView) {
            onView(dataIndex);
        }
        return cell;
    }

    std::vector<float> lengths;
    Ref<ScrollerCellView> cellTemplate;
    Ref<ScrollerCellView> odd;  ///< When set, odd indexes come from this template.
    // -1 matches no index, so by default no cell is missing.
    int32_t nilAt = -1;
    int viewsAsked = 0;
    std::set<int32_t> made;
    std::function<void(int32_t)> onView;
};

class ScrollerTest : public Testing::UiTest {
protected:
    // The raycaster and event system are there for the test that drags with the mouse. Inertia is
    // off, so the content does not glide on by itself after a drag. The closing frame lets the new
    // components start before a test uses them.
    ScrollerTest() {
        RegisterTweenTypes(types);
        Screen::SetResolution(1000, 800, false);
        canvas = GameObject::Create("canvas")->AddComponent<Canvas>();
        canvas->GetGameObject().AddComponent<GraphicRaycaster>();
        GameObject::Create("events")->AddComponent<EventSystem>();
        // A view of 200 x 100 in the middle of the screen.
        view = GameObject::Create("view", &canvas->GetTransform())->AddComponent<Graphic>();
        view->GetRectTransform().SetSizeDelta({200, 100});
        scroll = view->GetGameObject().AddComponent<ScrollRect>();
        scroll->inertia = false;
        content = GameObject::Create("content", &view->GetTransform())->AddComponent<RectTransform>();
        scroll->content = content;
        scroller = view->GetGameObject().AddComponent<Scroller>();
        cells = std::make_shared<Cells>();
        cells->cellTemplate = Template("cell");
        scroller->SetDelegate(cells);
        runtime.StepFrame();
    }

    Ref<ScrollerCellView> Template(const std::string& name) {
        const auto object = GameObject::Create(name);
        object->AddComponent<RectTransform>();
        const auto cell = object->AddComponent<ScrollerCellView>();
        // The template is inactive and stands outside the content, so it is neither drawn nor
        // counted by Shown.
        object->SetActive(false);
        return cell;
    }

    /// The data indexes of the cells that are active under the content.
    std::vector<int32_t> Shown() const {
        // Cells that went out of view remain children of the content but are inactive, so they are
        // left out. The result is sorted because recycling mixes up the order of the children.
        std::vector<int32_t> shown;
        for (int i = 0; i < content->ChildCount(); ++i) {
            const auto cell = content->GetChild(i).GetGameObject().GetComponent<ScrollerCellView>();
            if (cell && cell->GetGameObject().ActiveSelf()) {
                shown.push_back(cell->DataIndex());
            }
        }
        std::sort(shown.begin(), shown.end());
        return shown;
    }

    // The end is excluded: Range(33, 37) is 33, 34, 35 and 36.
    static std::vector<int32_t> Range(int32_t from, int32_t to) {
        std::vector<int32_t> range;
        for (int32_t i = from; i < to; ++i) {
            range.push_back(i);
        }
        return range;
    }

    Ref<Canvas> canvas;
    Ref<Graphic> view;
    Ref<ScrollRect> scroll;
    Ref<RectTransform> content;
    Ref<Scroller> scroller;
    std::shared_ptr<Cells> cells;
};

TEST_F(ScrollerTest, OnlyTheCellsInViewExistAndLeavingCellsAreReused) {
    cells->lengths.assign(1000, 30.0f);
    scroller->ReloadData();
    // Cells start at 0, 30, 60 and 90: four reach into a view of 100.
    EXPECT_EQ(Shown(), Range(0, 4));
    EXPECT_FLOAT_EQ(content->SizeDelta().y, 30000.0f);

    // A step of 37 is longer than a cell of 30, so with each one at least one cell leaves and
    // another enters, which puts recycling to work hundreds of times.
    for (float at = 0; at <= 29000; at += 37) {
        scroller->SetScrollPosition(at);
    }
    scroller->SetScrollPosition(1000);
    // 990 ends at the window's start and is out; 1080 begins before its end at 1100.
    EXPECT_EQ(Shown(), Range(33, 37));
    // However far it went, no more cells were made than can be in view at once.
    EXPECT_LE(cells->made.size(), 5u);
    EXPECT_EQ(static_cast<size_t>(content->ChildCount()), cells->made.size());
}

TEST_F(ScrollerTest, CellsStandAfterThePaddingWithSpacingBetweenThem) {
    scroller->padding = {.left = 10, .right = 20, .top = 5, .bottom = 7};
    scroller->spacing = 4;
    cells->lengths = {20, 50, 10, 40};
    scroller->ReloadData();
    EXPECT_FLOAT_EQ(content->SizeDelta().y, 5 + 20 + 4 + 50 + 4 + 10 + 4 + 40 + 7);
    // The second cell starts at 5 + 20 + 4 = 29. Across the list it is stretched, so the padding
    // appears as a size delta of -(10 + 20) = -30 and a shift of (10 - 20) / 2 = -5.
    const Ref<ScrollerCellView> second = scroller->GetCellViewAtDataIndex(1);
    ASSERT_TRUE(second);
    const auto& rect = static_cast<RectTransform&>(second->GetTransform());
    EXPECT_EQ(rect.AnchoredPosition(), Vector2(-5, -29));
    EXPECT_EQ(rect.SizeDelta(), Vector2(-30, 50));
    // In a 200-wide view the cell is 170 wide, from 10 to 180 of the content.
    EXPECT_FLOAT_EQ(rect.GetRect().width, 170.0f);
    // The last cell starts at 5 + 20 + 4 + 50 + 4 + 10 + 4 = 97. The scroll size is the content's
    // 144 less the view's 100.
    EXPECT_FLOAT_EQ(scroller->GetCellOffset(3), 97.0f);
    EXPECT_FLOAT_EQ(scroller->ScrollSize(), 144.0f - 100.0f);

    scroller->scrollDirection = Scroller::ScrollDirection::Horizontal;
    // The paddings swap roles. The second cell starts at 10 + 20 + 4 = 34, and across the list it
    // shrinks by 5 + 7 = 12 and moves up by (7 - 5) / 2 = 1.
    scroller->ReloadData();
    const auto& across = static_cast<RectTransform&>(scroller->GetCellViewAtDataIndex(1)->GetTransform());
    EXPECT_EQ(across.AnchoredPosition(), Vector2(34, 1));
    EXPECT_EQ(across.SizeDelta(), Vector2(50, -12));
    EXPECT_FLOAT_EQ(content->SizeDelta().x, 10 + 132 + 20);
    // The content's 162 is narrower than the view's 200, and the position is still taken as given.
    // Scrolling forward moves the content to the left, hence the minus sign.
    scroller->SetScrollPosition(60);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, -60.0f);
}

TEST_F(ScrollerTest, ARecycledCellGoesOnlyToItsOwnTemplate) {
    cells->odd = Template("odd");
    cells->lengths.assign(40, 50.0f);
    scroller->ReloadData();
    // Jumps from the first cells to those from index 20 on, so cells of both templates are
    // recycled. The clone's name tells which template it was made from.
    scroller->SetScrollPosition(1000);
    for (int32_t i = scroller->StartDataIndex(); i < scroller->EndDataIndex(); ++i) {
        const Ref<ScrollerCellView> cell = scroller->GetCellViewAtDataIndex(i);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->Name(), i % 2 ? "odd(Clone)" : "cell(Clone)") << i;
    }
}

TEST_F(ScrollerTest, AJumpArrivesOnceAndAFingerOrANewJumpCutsItShort) {
    cells->lengths.assign(100, 30.0f);
    scroller->spacing = 2;
    scroller->ReloadData();
    int arrived = 0;
    const auto arrive = [&] { ++arrived; };

    // At once: cell 10 starts at 320, and the spacing before it shows.
    scroller->JumpToDataIndex(10, 0, 0, true, Ease::Linear, 0, arrive);
    // Cell 10 starts at 10 * (30 + 2) = 320, and with the spacing included the view starts 2
    // earlier.
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), 318.0f);
    EXPECT_EQ(arrived, 1);
    // Cell 9 ends where the view starts.
    EXPECT_EQ(scroller->StartDataIndex(), 10);

    // In the middle of the view, by the middle of the cell, over 0.2 s of real time.
    scroller->JumpToDataIndex(20, 0.5f, 0.5f, false, Ease::Linear, 0.2f, arrive);
    EXPECT_TRUE(scroller->IsJumping());
    // Five frames make half of the 0.2 s, so the linear jump stands midway between 318 and its
    // goal of 605.
    runtime.StepFrames(5);
    EXPECT_NEAR(scroller->ScrollPosition(), (318.0f + 605.0f) / 2, 0.01f);
    EXPECT_EQ(arrived, 1);
    runtime.StepFrames(5);
    // The cell starts at 20 * 32 = 640. Its middle is 15 further on, and half the view, 50, comes
    // off so that the two middles meet.
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), 640 + 15 - 50);
    EXPECT_FALSE(scroller->IsJumping());
    EXPECT_EQ(arrived, 2);
    // A finished jump must not report again in later frames.
    runtime.StepFrames(3);
    EXPECT_EQ(arrived, 2);

    // A second jump replaces the first, whose end is never told.
    int firstArrived = 0;
    scroller->JumpToDataIndex(50, 0, 0, false, Ease::OutQuad, 1.0f, [&] { ++firstArrived; });
    runtime.StepFrames(2);
    scroller->JumpToDataIndex(0, 0, 0, false, Ease::OutQuad, 0.1f, arrive);
    // Ten frames are 0.2 s, enough for the second jump's 0.1 s. The first had most of its second
    // left, and its callback must stay silent.
    runtime.StepFrames(10);
    EXPECT_EQ(firstArrived, 0);
    EXPECT_EQ(arrived, 3);
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), 0.0f);

    scroller->JumpToDataIndex(50, 0, 0, false, Ease::Linear, 1.0f, arrive);
    runtime.StepFrames(2);
    // (500, 400) is the middle of the screen and so of the view. Move, press and drag get a frame
    // each, so that they are handled as separate steps, and the pointer travels 40 pixels in all
    // while held.
    Input::InjectMouseMove({500, 400});
    runtime.StepFrame();
    Input::InjectMouseButton(MouseButton::Left, true);
    runtime.StepFrame();
    Input::InjectMouseMove({500, 380});
    runtime.StepFrame();
    Input::InjectMouseMove({500, 360});
    runtime.StepFrame();
    EXPECT_FALSE(scroller->IsJumping());
    // 60 frames last longer than the whole jump of one second, so a jump that was still alive
    // would have arrived by now.
    runtime.StepFrames(60);
    EXPECT_EQ(arrived, 3);
}

TEST_F(ScrollerTest, ForcedRangeHoldsAJumpInsideTheListAndBadNumbersCountAsZero) {
    cells->lengths.assign(10, 30.0f);
    scroller->ReloadData();
    scroller->JumpToDataIndex(9, 0, 0, false, Ease::Linear, 0, nullptr, true);
    // Cell 9 starts at 270, but the content of 300 leaves just 200 to scroll. The forced range
    // stops there, and without it the jump goes on to 270.
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), 300.0f - 100.0f);
    scroller->JumpToDataIndex(9, 0, 0, false, Ease::Linear, 0, nullptr, false);
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), 270.0f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    int arrived = 0;
    // The index lies far beyond the list, and the offsets and the duration are not finite. With a
    // duration of zero the jump arrives inside the call, at the end of the range.
    scroller->JumpToDataIndex(
        1 << 30, nan, inf, false, Ease::Linear, nan, [&] { ++arrived; }, true);
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), 200.0f);
    EXPECT_EQ(arrived, 1);
    scroller->ReloadData(nan);
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), 0.0f);
    // The argument is a fraction of the scroll size: 1 gives 300 - 100 = 200.
    scroller->ReloadData(1.0f);
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), 200.0f);

    // An empty list arrives at once.
    cells->lengths.clear();
    scroller->ReloadData();
    // Has a duration of 1, yet the callback must run before the call returns, as no frame is
    // stepped before the check.
    scroller->JumpToDataIndex(3, 0, 0, true, Ease::Linear, 1, [&] { ++arrived; });
    EXPECT_EQ(arrived, 2);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ScrollerTest, MissingOrRepeatedViewsAreSkippedAndAReloadDuringAFetchWaitsForIt) {
    cells->lengths.assign(20, 30.0f);
    cells->nilAt = 1;
    scroller->ReloadData();
    // Four cells reach into the view. The missing one leaves a gap and does not stop those after
    // it.
    EXPECT_EQ(Shown(), std::vector<int32_t>({0, 2, 3}));

    // A delegate that gives out a cell already on show.
    struct Repeating final : ScrollerDelegate {
        int32_t GetNumberOfCells(Scroller&) override { return 5; }
        float GetCellViewSize(Scroller&, int32_t) override { return 30; }
        Ref<ScrollerCellView> GetCellView(Scroller& scroller, int32_t, int32_t) override {
            // Asks the scroller for a cell once and then returns that same one for every index.
            if (!held) {
                held = scroller.GetCellView(cellTemplate);
            }
            return held;
        }
        Ref<ScrollerCellView> cellTemplate;
        Ref<ScrollerCellView> held;
    };
    auto repeating = std::make_shared<Repeating>();
    repeating->cellTemplate = cells->cellTemplate;
    scroller->SetDelegate(repeating);
    scroller->ReloadData();
    // Four cells of 30 reach into the view. The first takes the cell, and the other three are
    // refused with a message.
    EXPECT_EQ(TakeLogs("already shows cell 0"), 3);
    EXPECT_EQ(Shown(), std::vector<int32_t>({0}));

    cells->nilAt = -1;
    int reloads = 0;
    cells->onView = [&](int32_t index) {
        // Reloads from inside the fetch of cell 2, once. The reload fetches cell 2 as well, so
        // without the counter it would start another each time.
        if (index == 2 && reloads++ == 0) {
            cells->lengths.assign(3, 40.0f);
            scroller->ReloadData();
        }
    };
    scroller->SetDelegate(cells);
    scroller->ReloadData();
    // The new list of three cells of 40 starts them at 0, 40 and 80, all within the view. Nothing
    // of the interrupted load of twenty may remain, neither in the cells nor in the count.
    EXPECT_EQ(Shown(), Range(0, 3));
    EXPECT_EQ(scroller->NumberOfCells(), 3);
}

TEST_F(ScrollerTest, ScriptsDriveTheScrollerThroughItsBoundMembers) {
    cells->lengths.assign(50, 20.0f);
    scroller->ReloadData();
    Lua();
    // Cell 10 starts at 10 * 20 = 200. The jump has no duration, so the script's callback has
    // already run when the result is put together. Cell 12 starts at 240, inside the view from 200
    // to 300, and so has a view to return.
    EXPECT_EQ(RunLua(R"(
        local scroller = Engine.GameObject.Find("canvas/view"):GetComponent(Engine.Scroller)
        local done = 0
        scroller:JumpToDataIndex(10, 0, 0, false, Engine.Ease.Linear, 0, function() done = done + 1 end)
        return scroller.ScrollPosition .. " " .. scroller.StartDataIndex .. " " .. scroller.NumberOfCells .. " " ..
            done .. " " .. scroller:GetCellViewAtDataIndex(12).dataIndex
    )"),
              "200 10 50 1 12");
}

}  // namespace
}  // namespace Engine
