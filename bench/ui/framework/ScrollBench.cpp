/*
 * Measures a frame of scrolling a list, to show that the cost does not grow with the item count
 * and how recycling compares with cells that merely move. ScrollScene loads a cell prefab from a
 * bundle it has just written, builds a scroll view around it and fills it through a grid view or
 * with cells placed by hand. Each iteration calls Step, which sets the scroll position and runs a
 * whole runtime frame, so binds, layout and drawing work done in that frame are all counted.
 */
#include <string>
#include <vector>

#include "core/content/ContentModule.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/content/AssetBundle.h"
#include "engine/content/BundleWriter.h"
#include "engine/content/ContentModule.h"
#include "engine/device/Screen.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/object/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneModule.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/graphic/Graphic.h"
#include "support/Goal.h"
#include "support/TempFolder.h"
#include "ui/framework/FrameworkModule.h"
#include "ui/framework/variables/UIVariableTable.h"
#include "ui/framework/views/GridView.h"

namespace Corvane {
namespace {

constexpr float kCellHeight = 20.0f;
constexpr float kViewHeight = 800.0f;  ///< 40 cells in sight.
constexpr int kCellsInSight = 40;
/// The scrolled span: back and forth over 60 cells, one cell a frame.
constexpr int kSteps = 60;

/// A list cell of five binds over five variables: a label, a fill bar, a badge, a frame tint and a grey icon.
constexpr std::string_view kCell = R"({"name": "cell", "components": [
    {"type": "Engine.RectTransform", "sizeDelta": [200, 20]},
    {"type": "Corvane.UIVariableTable", "variables": [{"name": "title", "type": 3}, {"name": "level", "type": 1},
        {"name": "ratio", "type": 2}, {"name": "owned", "type": 0}, {"name": "rare", "type": 0}]}],
  "children": [
    {"name": "label", "components": [{"type": "Engine.RectTransform", "sizeDelta": [120, 20]}, {"type": "Engine.Text"},
        {"type": "Corvane.UIVariableBindText", "paramBinds": ["title", "level"], "format": "{0} Lv.{1}"}]},
    {"name": "bar", "components": [{"type": "Engine.RectTransform", "sizeDelta": [40, 4]},
        {"type": "Engine.Image", "$type": 3}, {"type": "Corvane.UIVariableBindImage", "fillAmountBind": "ratio"}]},
    {"name": "badge", "components": [{"type": "Engine.RectTransform", "sizeDelta": [10, 10]}, {"type": "Engine.RawImage"},
        {"type": "Corvane.UIVariableBindActive", "variables": [{"variableName": "owned"}]}]},
    {"name": "frame", "components": [{"type": "Engine.RectTransform", "sizeDelta": [200, 20]}, {"type": "Engine.RawImage"},
        {"type": "Corvane.UIVariableBindColor", "variables": [{"variableName": "rare"}]}]},
    {"name": "icon", "components": [{"type": "Engine.RectTransform", "sizeDelta": [16, 16]}, {"type": "Engine.RawImage"},
        {"type": "Corvane.UIGrayscale"},
        {"type": "Corvane.UIVariableBindGray", "variables": [{"variableName": "owned"}]}]}]})";

/// A vertical scroll view of 40 cells in sight, scrolled one cell a frame back and forth over the first 60 cells.
/// Recycling, a grid view shows `items` cells through 40 or so live ones, filled as they come into sight; without,
/// the same cells stand in the content and only move.
class ScrollScene {
public:
    // Types are registered before the bundle is loaded, because the prefab's JSON refers to its
    // components by type name. The scene is then built from the canvas down, as each object needs
    // its parent.
    ScrollScene(int items, bool recycle) {
        Engine::Service<Engine::Console>().enabled = false;
        auto& types = Engine::Service<Engine::TypeRegistry>();
        Engine::RegisterSceneTypes(types);
        Engine::RegisterContentTypes(types);
        Engine::RegisterGraphicsTypes(types);
        Engine::RegisterUiTypes(types);
        RegisterCoreContentTypes(types);
        RegisterUiFrameworkTypes(types);
        Engine::Screen::SetResolution(400, 1000, false);
        Engine::BundleWriter writer("cells");
        writer.AddDocument("assets/cells/cell.prefab", Engine::Json::Parse(kCell));
        std::move(writer).Write(folder / "cells");
        bundle = Engine::AssetBundle::LoadFromFile(folder / "cells");
        cellTemplate = bundle->LoadAsset<Engine::GameObject>("cell.prefab");

        const auto canvas = Engine::GameObject::Create("canvas")->AddComponent<Engine::Canvas>();
        const auto view = Engine::GameObject::Create("view", &canvas->GetTransform())->AddComponent<Engine::Graphic>();
        view->GetRectTransform().SetSizeDelta({200, kViewHeight});
        scroll = view->GetGameObject().AddComponent<Engine::ScrollRect>();
        // Without inertia the content does not drift on after a step, so its position comes from
        // Step alone.
        scroll->inertia = false;
        scroll->horizontal = false;
        scroll->vertical = true;
        content = Engine::GameObject::Create("content", &view->GetTransform())->AddComponent<Engine::RectTransform>();
        // Anchored along the view's top edge with the pivot on top, so the content hangs down from
        // there whatever its height.
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({1, 1});
        content->SetPivot({0.5f, 1});
        scroll->content = content;
        // 100 items make 2,000 units and 100,000 make 2,000,000.
        contentHeight = static_cast<float>(items) * kCellHeight;
        if (recycle) {
            MakeGrid(items);
        } else {
            MakeStandingCells();
        }
        // Lets the first layout and the first fill of the cells happen before timing.
        runtime.StepFrames(3);
    }

    /// One cell further, turning at either end of the span.
    void Step() {
        offset += direction;
        // Reaching 60 flips the direction, so the offsets run 58, 59, 60, 59; a full round trip
        // takes 120 frames.
        if (offset == kSteps || offset == 0) {
            direction = -direction;
        }
        // Position 1 is the top and 0 the bottom, measured over the part that does not fit in the
        // view. With 100 items that part is 1,200, so offset 60 gives exactly 0; with 100,000 it
        // is 1,999,200 and the same offset gives about 0.9994. Either way a step moves the content
        // by one cell, which keeps the two item counts comparable.
        const float scrollable = contentHeight - kViewHeight;
        scroll->SetVerticalNormalizedPosition(1.0f - static_cast<float>(offset) * kCellHeight / scrollable);
        runtime.StepFrame();
    }

private:
    void MakeGrid(int items) {
        const auto grid = scroll->GetGameObject().AddComponent<GridView>();
        grid->scrollDirection = ScrollDirectionEnum::Vertical;
        grid->cellSize = {200, kCellHeight};
        grid->CellCountDel = [items] { return items; };
        grid->GetCellSizeDel = [](int32_t) { return Engine::Vector2{200, kCellHeight}; };
        // Hands the grid a filled cell, taking a spare one if there is any and instantiating only
        // when there is none. Once enough cells exist to cover the view, scrolling moves them
        // between the grid and `spare`. The lambda keeps `this`, so the scene has to stay where it
        // is while the grid can still call it.
        grid->GetCellDel = [this](int32_t index) {
            ++fetched;
            Engine::Ref<Engine::GameObject> cell;
            if (spare.empty()) {
                cell = Engine::Instantiate(*cellTemplate);
            } else {
                cell = spare.back();
                spare.pop_back();
            }
            // A spare cell still holds the values of its last index. Fill sets all five variables,
            // so nothing of the old item remains.
            Fill(*cell, index);
            return cell;
        };
        grid->RecycleCellDel = [this](int32_t, Engine::Ref<Engine::GameObject> cell) { spare.push_back(cell); };
        // Comes last because the grid asks for its count, sizes and cells through the functions
        // set above.
        grid->Reload(nullptr);
    }

    void MakeStandingCells() {
        content->SetSizeDelta({0, contentHeight});
        // 41 cells, one more than fit in the view, are made and filled once. No cell is fetched or
        // filled afterwards, so a step here costs the move and the frame.
        for (int i = 0; i < kCellsInSight + 1; ++i) {
            const auto cell = Engine::Instantiate(*cellTemplate);
            cell->GetTransform().SetParent(Engine::Ref<Engine::Transform>(content.Get()), false);
            // The unchecked cast holds because the prefab's root lists a RectTransform as its
            // transform.
            auto& rect = static_cast<Engine::RectTransform&>(cell->GetTransform());
            rect.SetAnchorMin({0.5f, 1});
            rect.SetAnchorMax({0.5f, 1});
            // Measured down from the content's top edge to the middle of the cell: -10 for the
            // first, -30 for the second.
            rect.SetAnchoredPosition({0, -kCellHeight * (static_cast<float>(i) + 0.5f)});
            Fill(*cell, i);
        }
    }

    /// What an owner does with a cell that comes into sight: five values for its five binds.
    static void Fill(Engine::GameObject& cell, int32_t index) {
        // Neighbouring indices give different values, so a reused cell has real changes to pass to
        // its binds. Index 37 gives level 37, ratio 0.7, not owned and not rare; index 38 gives
        // level 38, ratio 0.8 and owned. The title is the same for all, so the label's text
        // changes through the level.
        const auto table = cell.GetComponent<UIVariableTable>();
        table->FindVariable("title")->SetValue(std::optional<std::string>("Item"));
        table->FindVariable("level")->SetValue(static_cast<int64_t>(index % 100));
        table->FindVariable("ratio")->SetValue(static_cast<float>(index % 10) / 10.0f);
        table->FindVariable("owned")->SetValue(index % 2 == 0);
        table->FindVariable("rare")->SetValue(index % 7 == 0);
    }

    // First among the members, so it exists before the constructor's body uses the services and
    // outlives the references below.
    Engine::Runtime runtime{{.frameStep = 0.02}};
    Testing::TempFolder folder;
    Engine::Ref<Engine::AssetBundle> bundle;
    Engine::Ref<Engine::GameObject> cellTemplate;
    Engine::Ref<Engine::ScrollRect> scroll;
    Engine::Ref<Engine::RectTransform> content;
    // Cells the grid has given back, used as a stack: the last one returned is the first to be
    // reused.
    std::vector<Engine::Ref<Engine::GameObject>> spare;
    float contentHeight = 0.0f;
    // How many cells the view has moved down from the top, from 0 to kSteps.
    int offset = 0;

public:
    int64_t fetched = 0;  ///< Cells asked of the owner.

private:
    int direction = 1;
};

void Scroll(benchmark::State& state, int items, bool recycle) {
    ScrollScene scene(items, recycle);
    // Taken after the scene is built, so the cells fetched to fill the first view are left out of
    // the average.
    const int64_t before = scene.fetched;
    for (auto _ : state) {
        scene.Step();
    }
    // About one a frame while recycling: one cell leaves the view and one comes in.
    state.counters["fetched"] = static_cast<double>(scene.fetched - before) / static_cast<double>(state.iterations());
}

void RecycledHundred(benchmark::State& state) {
    // 100 items are just enough for the span: 40 in sight plus 60 steps.
    Scroll(state, 100, true);
}

void RecycledHundredThousand(benchmark::State& state) {
    Scroll(state, 100000, true);
}

void StandingCells(benchmark::State& state) {
    Scroll(state, 100, false);
}

// The same steps over a thousand times the items may take at most a fifth longer, so work that
// grows with the item count would show here.
const Bench::Goal kCountFree("Scrolling 40 cells of 5 binds: 100,000 items against 100", RecycledHundredThousand,
                             RecycledHundred, 1.2);
const Bench::Goal kRecycling("Scrolling 100,000 recycled items against moving the same cells without recycling",
                             RecycledHundredThousand, StandingCells, 2.0);

}  // namespace
}  // namespace Corvane
