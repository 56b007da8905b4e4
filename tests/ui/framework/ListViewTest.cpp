#include "core/content/ContentModule.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/ui/graphic/Graphic.h"
#include "support/EngineTest.h"
#include "ui/framework/FrameworkModule.h"
#include "ui/framework/views/GridView.h"
#include "ui/framework/views/LinearView.h"
#include "ui/framework/views/PageView.h"

namespace Corvane {
namespace {

using Engine::GameObject;
using Engine::Ref;
using Engine::Vector2;

/// A 200 x 200 scroll view in the middle of a 1000 x 800 screen, with the view under test on it, and an owner that
/// makes cells and keeps the ones handed back.
class ListViewTest : public Testing::EngineTest {
protected:
    ListViewTest() {
        Engine::RegisterUiTypes(types);
        RegisterCoreContentTypes(types);
        RegisterUiFrameworkTypes(types);
        Engine::Screen::SetResolution(1000, 800, false);
        canvas = GameObject::Create("canvas")->AddComponent<Engine::Canvas>();
        canvas->GetGameObject().AddComponent<Engine::GraphicRaycaster>();
        GameObject::Create("events")->AddComponent<Engine::EventSystem>();
        const auto view = GameObject::Create("view", &canvas->GetTransform())->AddComponent<Engine::Graphic>();
        view->GetRectTransform().SetSizeDelta({200, 200});
        scroll = view->GetGameObject().AddComponent<Engine::ScrollRect>();
        scroll->inertia = false;
        content = GameObject::Create("content", &view->GetTransform())->AddComponent<Engine::RectTransform>();
        scroll->content = content;
    }

    template <class View>
    Ref<View> Make(bool vertical, int count) {
        auto view = scroll->GetGameObject().AddComponent<View>();
        scroll->horizontal = !vertical;
        scroll->vertical = vertical;
        if constexpr (requires { view->scrollDirection; }) {
            view->scrollDirection = vertical ? ScrollDirectionEnum::Vertical : ScrollDirectionEnum::Horizontal;
        } else {
            view->pageDirection = vertical ? PageDirectionEnum::Vertical : PageDirectionEnum::Horizontal;
        }
        view->CellCountDel = [this, count] {
            ++counts;
            return count;
        };
        view->GetCellDel = [this](int32_t index) {
            ++fetched;
            Ref<GameObject> cell;
            if (!spare.empty()) {
                cell = spare.back();
                spare.pop_back();
            } else {
                cell = GameObject::Create("cell");
                cell->AddComponent<Engine::RectTransform>();
            }
            cell->SetName(std::to_string(index));
            return cell;
        };
        view->RecycleCellDel = [this](int32_t, Ref<GameObject> cell) {
            ++recycled;
            resetOnReturn = resetOnReturn && cell->GetTransform().LocalPosition() == Engine::kZero;
            spare.push_back(cell);
        };
        return view;
    }

    void Drag(Vector2 from, Vector2 to, int steps) {
        Engine::Input::InjectMouseMove(from);
        runtime.StepFrame();
        Engine::Input::InjectMouseButton(Engine::MouseButton::Left, true);
        runtime.StepFrame();
        for (int i = 1; i <= steps; ++i) {
            Engine::Input::InjectMouseMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            runtime.StepFrame();
        }
        Engine::Input::InjectMouseButton(Engine::MouseButton::Left, false);
        runtime.StepFrames(2);
    }

    static std::vector<int32_t> Indices(const ListView& view) {
        std::vector<int32_t> indices;
        for (const CellData& cell : view.ActiveCells()) {
            indices.push_back(cell.Index);
        }
        return indices;
    }

    Ref<Engine::Canvas> canvas;
    Ref<Engine::ScrollRect> scroll;
    Ref<Engine::RectTransform> content;
    std::vector<Ref<GameObject>> spare;
    int counts = 0;
    int fetched = 0;
    int recycled = 0;
    bool resetOnReturn = true;
};

TEST_F(ListViewTest, AGridSizesItsContentAndPlacesItsCells) {
    const auto grid = Make<GridView>(true, 7);
    grid->arrangeCount = 3;
    grid->cellSize = {100, 50};
    grid->spacing = {10, 10};
    grid->Reload(nullptr);
    runtime.StepFrame();
    EXPECT_EQ(content->GetRect().Size(), Vector2(320, 200));  // Raised to the viewport's height.

    const auto cells = grid->ActiveCells();
    ASSERT_EQ(cells.size(), 7u);
    const auto* fourth = dynamic_cast<Engine::RectTransform*>(&cells[4].Cell->GetTransform());
    EXPECT_EQ(fourth->AnchoredPosition(), Vector2(110, 200 - 60));
    EXPECT_EQ(fourth->Pivot(), Vector2(0, 1));

    grid->fillDirection = FillDirectionEnum::Reverse;
    grid->Reload(nullptr);
    runtime.StepFrame();
    const auto reversed = grid->ActiveCells();
    EXPECT_EQ(dynamic_cast<Engine::RectTransform*>(&reversed[3].Cell->GetTransform())->AnchoredPosition().x, 220);

    // No cells a line and no pitch: one a line, and nothing in sight.
    grid->arrangeCount = 0;
    grid->cellSize = {0, 0};
    grid->spacing = {0, 0};
    grid->Reload(nullptr);
    runtime.StepFrame();
    EXPECT_TRUE(grid->ActiveCells().empty());
}

TEST_F(ListViewTest, ALinearViewOffsetsCellsBySizeAndFindsTheRange) {
    const auto linear = Make<LinearView>(false, 3);
    linear->spacing = 5;
    linear->GetCellSizeDel = [](int32_t index) { return Vector2(30 + 10 * index, 20); };
    scroll->GetGameObject().GetComponent<Engine::Graphic>()->GetRectTransform().SetSizeDelta({40, 40});
    linear->Reload(nullptr);
    runtime.StepFrame();
    EXPECT_EQ(content->GetRect().width, 135);

    // The content is 95 longer than the view: 90 is inside cell 2, 80 its very start.
    scroll->SetHorizontalNormalizedPosition(90.0f / 95.0f);
    runtime.StepFrame();
    EXPECT_EQ(linear->ActiveCellsStartIndex(), 2);
    scroll->SetHorizontalNormalizedPosition(80.0f / 95.0f);
    runtime.StepFrame();
    EXPECT_EQ(linear->ActiveCellsStartIndex(), 1);
    const auto* second = dynamic_cast<Engine::RectTransform*>(&linear->ActiveCells()[0].Cell->GetTransform());
    EXPECT_EQ(second->AnchoredPosition(), Vector2(35, 0));
    EXPECT_EQ(second->SizeDelta().x, 40);
}

TEST_F(ListViewTest, DragsThroughTenThousandCellsKeepOnlyThoseInSight) {
    const auto linear = Make<LinearView>(true, 10000);
    linear->GetCellSizeDel = [](int32_t) { return Vector2(200, 20); };
    int reloaded = 0;
    linear->Reload([&] { reloaded = 1; });
    linear->Reload([&] { reloaded = 2; });
    runtime.StepFrame();
    EXPECT_EQ(counts, 1);
    EXPECT_EQ(reloaded, 2);
    // The content is centred on the view; cell 0 is at its bottom.
    EXPECT_EQ(linear->ActiveCellsStartIndex(), 4994);
    scroll->SetVerticalNormalizedPosition(1);
    runtime.StepFrame();
    EXPECT_EQ(linear->ActiveCellsEndIndex(), 10000);
    EXPECT_EQ(linear->ActiveCells().size(), 11u);

    fetched = 0;
    recycled = 0;
    // Dragging up moves the content up and shows what lies below: lower indices. The drag takes hold after its
    // first step of 20, so the content moves 180: nine cells.
    Drag({500, 300}, {500, 500}, 10);
    EXPECT_EQ(linear->ActiveCellsEndIndex(), 10000 - 9);
    EXPECT_EQ(fetched, 9);
    EXPECT_EQ(recycled, 9);
    EXPECT_TRUE(resetOnReturn);
    EXPECT_EQ(linear->ActiveCells().size(), 11u);

    Drag({500, 500}, {500, 460}, 4);
    const auto indices = Indices(*linear);
    EXPECT_TRUE(std::is_sorted(indices.begin(), indices.end()));
    EXPECT_EQ(indices.size(), 11u);

    // Jumps land at once, on the last cell at the most.
    linear->JumpToIndex(25000, 0, 0);
    runtime.StepFrame();
    EXPECT_FALSE(linear->IsJumping());
    EXPECT_EQ(linear->ActiveCellsStartIndex(), 0);
}

TEST_F(ListViewTest, DragsThroughTenThousandGridCellsLineByLine) {
    const auto grid = Make<GridView>(true, 10000);
    grid->arrangeCount = 4;
    grid->cellSize = {50, 20};
    grid->Reload(nullptr);
    runtime.StepFrame();
    EXPECT_EQ(content->GetRect().height, 50000);
    scroll->SetVerticalNormalizedPosition(1);
    runtime.StepFrame();
    EXPECT_EQ(grid->ActiveCellsStartIndex(), 0);
    EXPECT_EQ(grid->ActiveCellsEndIndex(), 44);  // Ten lines in sight and the one cut by the bottom edge.

    fetched = 0;
    recycled = 0;
    // The content moves up 180: nine lines of four go at the top and nine come in at the bottom.
    Drag({500, 300}, {500, 500}, 10);
    EXPECT_EQ(grid->ActiveCellsStartIndex(), 36);
    EXPECT_EQ(grid->ActiveCellsEndIndex(), 80);
    EXPECT_EQ(fetched, 36);
    EXPECT_EQ(recycled, 36);
    EXPECT_TRUE(resetOnReturn);
    const auto cells = grid->ActiveCells();
    ASSERT_EQ(cells.size(), 44u);
    const auto* first = dynamic_cast<Engine::RectTransform*>(&cells[0].Cell->GetTransform());
    EXPECT_EQ(first->AnchoredPosition(), Vector2(0, 50000 - 9 * 20));
}

TEST_F(ListViewTest, MissingCallbacksAndCellsAreReportedAndCallbacksMayReload) {
    const auto grid = scroll->GetGameObject().AddComponent<GridView>();
    grid->cellSize = {20, 20};
    grid->Reload(nullptr);
    runtime.StepFrame();
    EXPECT_EQ(TakeLogs("CellCountDel is not set"), 1);

    grid->CellCountDel = [] { return 5; };
    grid->Reload(nullptr);
    runtime.StepFrame();
    EXPECT_GE(TakeLogs("GetCellDel is not set"), 1);

    int asked = 0;
    grid->GetCellDel = [&](int32_t index) -> Ref<GameObject> {
        ++asked;
        // A callback that reads the cells and reloads in the middle of a refresh.
        EXPECT_LE(grid->ActiveCells().size(), 5u);
        if (asked == 1) {
            grid->Reload(nullptr);
        }
        if (index == 2) {
            return nullptr;
        }
        auto cell = GameObject::Create("cell");
        cell->AddComponent<Engine::RectTransform>();
        return cell;
    };
    grid->Reload(nullptr);
    runtime.StepFrame();
    // The reload from inside the callback is done in the same frame's late step.
    EXPECT_EQ(TakeLogs("GetCellDel gave no cell for index 2"), 2);
    EXPECT_EQ(grid->ActiveCells().size(), 4u);
    EXPECT_EQ(asked, 10);
    runtime.StepFrame();
    EXPECT_EQ(asked, 10);

    // A linear view without its size callback says so once, however many cells it has.
    Engine::DestroyImmediate(grid);
    const auto linear = Make<LinearView>(true, 1000);
    linear->Reload(nullptr);
    runtime.StepFrame();
    EXPECT_EQ(TakeLogs("GetCellSizeDel is not set"), 1);
}

TEST_F(ListViewTest, PagesCentreShrinkWithDistanceAndSnap) {
    scroll->GetGameObject().GetComponent<Engine::Graphic>()->GetRectTransform().SetSizeDelta({100, 100});
    const auto pages = Make<PageView>(false, 5);
    pages->pageSize = {60, 60};
    pages->Reload(nullptr);
    runtime.StepFrame();
    EXPECT_EQ(content->GetRect().width, 340);

    scroll->SetHorizontalNormalizedPosition(0);
    runtime.StepFrame();
    EXPECT_EQ(pages->ActiveCellsStartIndex(), 0);
    EXPECT_EQ(pages->ActiveCellsEndIndex(), 2);
    EXPECT_EQ(pages->ActiveCellsMiddleIndex(), 0);
    // Page 0 is in the middle, page 1 is 60 away: 1 / (60 / 200 + 1).
    const auto cells = pages->ActiveCells();
    EXPECT_NEAR(cells[0].Cell->GetTransform().LocalScale().x, 1.0f, 1e-5f);
    EXPECT_NEAR(cells[1].Cell->GetTransform().LocalScale().x, 1.0f / 1.3f, 1e-5f);

    scroll->SetHorizontalNormalizedPosition(0.25f);
    runtime.StepFrame();
    EXPECT_EQ(pages->ActiveCellsMiddleIndex(), 1);

    // Snapping pulls the content to centre the nearest page, 70 along: page 1, at 60, and lands on it exactly.
    pages->snapping = true;
    content->SetAnchoredPosition({50, 0});
    runtime.StepFrames(400);
    EXPECT_EQ(content->AnchoredPosition().x, 60);
}

TEST_F(ListViewTest, DragsPageThroughTenThousandPages) {
    scroll->GetGameObject().GetComponent<Engine::Graphic>()->GetRectTransform().SetSizeDelta({100, 100});
    const auto pages = Make<PageView>(false, 10000);
    pages->pageSize = {60, 60};
    pages->Reload(nullptr);
    runtime.StepFrame();
    scroll->SetHorizontalNormalizedPosition(0);
    runtime.StepFrame();
    EXPECT_EQ(pages->ActiveCellsMiddleIndex(), 0);

    // Dragging left by 330 in steps of 30 (the first before the drag takes hold) moves 300: five pages on.
    Drag({540, 400}, {210, 400}, 11);
    EXPECT_EQ(pages->ActiveCellsMiddleIndex(), 5);
    EXPECT_LE(pages->ActiveCells().size(), 3u);
}

}  // namespace
}  // namespace Corvane
