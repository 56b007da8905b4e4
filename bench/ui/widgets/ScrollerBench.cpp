/*
 * Measures whether scrolling a recycled chat list depends on its length, and what recycling costs
 * compared with moving cells that are already filled. Scroll builds a ChatScene, then calls Step
 * once per iteration, which shifts the offset by one line and runs one frame. The scene works in
 * one of two modes, fixed at construction: a Scroller that asks a delegate for cells, or a fixed
 * set of cells placed in the content. The delegate counts its fills, which Scroll reports per
 * iteration.
 */
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/device/Screen.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/object/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneModule.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/graphic/Graphic.h"
#include "engine/ui/scroller/Scroller.h"
#include "support/Goal.h"
#include "ui/widgets/WidgetsModule.h"
#include "ui/widgets/emoji/EmojiText.h"
#include "ui/widgets/emoji/EmojiTextUtil.h"
#include "ui/widgets/lists/ListViewSimpleDelegate.h"

namespace Game {
namespace {

// Keep this a whole number: the list's size callback casts it to int32_t, while the positions use
// the float.
constexpr float kLineHeight = 30.0f;
constexpr int kLinesInSight = 20;
constexpr float kViewHeight = kLineHeight * kLinesInSight;
/// The scrolled span: back and forth over 60 lines, one line a frame.
constexpr int kSteps = 60;

constexpr const char* kTable =
    "id\tname\tcount\tx\ty\tw\th\tflags\n"
    "1\tsmile\t1\t0\t0\t0.25\t0.25\t1\n"
    "2\tbanner\t4\t0\t0.25\t0.25\t0.25\t4\n";

/// The chat line of an index: a name, an emoji and a button span.
std::string Line(int32_t index) {
    // The modulo keeps the number to one or two digits, so lines deep in a long list are no longer
    // than early ones. Index 99,999 gives 89.
    return "Lan " + std::to_string(index % 97) + " [smile] waits by the <button><1>pavilion</button> [banner]";
}

/// A chat list of 20 emoji-text lines in sight, scrolled one line a frame back and forth over the first 60. Recycling,
/// the scroller shows `lines` lines through the cells in sight, each filled as it comes in; without, the same cells
/// stand in the content and only move.
class ChatScene {
public:
    ChatScene(int lines, bool recycle) : lines(lines) {
        Engine::Service<Engine::Console>().enabled = false;
        auto& types = Engine::Service<Engine::TypeRegistry>();
        Engine::RegisterSceneTypes(types);
        Engine::RegisterGraphicsTypes(types);
        Engine::RegisterTweenTypes(types);
        Engine::RegisterUiTypes(types);
        RegisterUiWidgetsTypes(types);
        EmojiTextSpace::EmojiTextUtil::BuildEmojiLookUp(kTable);
        Engine::Screen::SetResolution(400, 800, false);

        const auto cellObject = Engine::GameObject::Create("line");
        cellObject->AddComponent<Engine::RectTransform>()->SetSizeDelta({360, kLineHeight});
        cellObject->AddComponent<EmojiTextSpace::EmojiText>()->SetFontSize(20);
        cellTemplate = cellObject->AddComponent<ListViewCell>();
        // The template itself is inactive; MakeStandingCells therefore activates each of its
        // copies.
        cellObject->SetActive(false);

        const auto canvas = Engine::GameObject::Create("canvas")->AddComponent<Engine::Canvas>();
        view = Engine::GameObject::Create("view", &canvas->GetTransform());
        view->AddComponent<Engine::Graphic>()->GetRectTransform().SetSizeDelta({360, kViewHeight});
        scroll = view->AddComponent<Engine::ScrollRect>();
        scroll->inertia = false;
        content = Engine::GameObject::Create("content", &view->GetTransform())->AddComponent<Engine::RectTransform>();
        scroll->content = content;
        // The null or set state of scroller, decided here, later tells Step which mode it is in.
        if (recycle) {
            MakeList();
        } else {
            MakeStandingCells();
        }
        // Lets the first frames pass before Scroll starts to time and count.
        runtime.StepFrames(3);
    }

    /// One line further, turning at either end of the span.
    void Step() {
        offset += direction;
        // Checked after the move, so the offset stays within 0 to kSteps: 59, 60, 59 at one end
        // and 1, 0, 1 at the other. A full round takes 120 steps.
        if (offset == kSteps || offset == 0) {
            direction = -direction;
        }
        if (scroller) {
            scroller->SetScrollPosition(static_cast<float>(offset) * kLineHeight);
        } else {
            content->SetAnchoredPosition({0, static_cast<float>(offset) * kLineHeight});
        }
        runtime.StepFrame();
    }

    int64_t filled = 0;  ///< Cells filled by the delegate.

private:
    // The callbacks capture this, so the scene must stay at its address while the list is in use;
    // Scroll keeps it as a local. ReloadData comes last, when all three are set.
    void MakeList() {
        scroller = view->AddComponent<Engine::Scroller>();
        const auto delegate = view->AddComponent<ListViewSimpleDelegate>(
            [&](ListViewSimpleDelegate& added) { added.SetCellPrefab(cellTemplate); });
        delegate->NumberOfCellsDel = [this] { return lines; };
        delegate->CellSizeDel = [](int32_t) { return static_cast<int32_t>(kLineHeight); };
        delegate->CellRefreshDel = [this](Engine::Ref<ListViewCell> cell, int32_t dataIndex, int32_t) {
            ++filled;
            cell->GetGameObject().GetComponent<EmojiTextSpace::EmojiText>()->SetText(Line(dataIndex));
        };
        scroller->ReloadData();
    }

    // Makes one cell more than fits in the view, 21 in all, whatever the value of lines, which
    // only sets the content's height here. These cells keep their text and leave the filled
    // counter at zero.
    void MakeStandingCells() {
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, static_cast<float>(lines) * kLineHeight});
        for (int i = 0; i < kLinesInSight + 1; ++i) {
            const auto cell = Engine::Instantiate(cellTemplate, Engine::Ref<Engine::Transform>(content.Get()));
            cell->GetGameObject().SetActive(true);
            auto& rect = static_cast<Engine::RectTransform&>(cell->GetTransform());
            rect.SetAnchorMin({0, 1});
            rect.SetAnchorMax({1, 1});
            rect.SetPivot({0.5f, 1});
            // Anchors and pivot are at the top, so lower cells have negative offsets: cell 2 is at
            // -60. Step moves the content the other way, with positive values.
            rect.SetAnchoredPosition({0, -kLineHeight * static_cast<float>(i)});
            cell->GetGameObject().GetComponent<EmojiTextSpace::EmojiText>()->SetText(Line(i));
        }
    }

    // Declared ahead of the references below, so it is constructed before them and destroyed after
    // them.
    Engine::Runtime runtime{{.frameStep = 0.02}};
    int lines;
    Engine::Ref<ListViewCell> cellTemplate;
    Engine::Ref<Engine::GameObject> view;
    Engine::Ref<Engine::ScrollRect> scroll;
    Engine::Ref<Engine::RectTransform> content;
    Engine::Ref<Engine::Scroller> scroller;
    int offset = 0;
    int direction = 1;
};

void Scroll(benchmark::State& state, int lines, bool recycle) {
    ChatScene scene(lines, recycle);
    // Leaves out the cells that were filled while the scene was built.
    const int64_t before = scene.filled;
    for (auto _ : state) {
        scene.Step();
    }
    // About one a frame while recycling: a line leaves the view and one comes in.
    state.counters["filled"] = static_cast<double>(scene.filled - before) / static_cast<double>(state.iterations());
}

void HundredLines(benchmark::State& state) {
    Scroll(state, 100, true);
}

void HundredThousandLines(benchmark::State& state) {
    Scroll(state, 100000, true);
}

void StandingLines(benchmark::State& state) {
    Scroll(state, 100, false);
}

// Both runs cover the same offsets, 0 to 60, which the shorter list also has room for: 60 + 20
// lines of its 100. Only the number of lines differs.
const Bench::Goal kCountFree("Scrolling 20 emoji chat lines in sight: 100,000 lines against 100", HundredThousandLines,
                             HundredLines, 1.2);
// The standing side's count of 100 affects only the height of its content, not the number of its
// cells.
const Bench::Goal kRecycling("Scrolling 100,000 recycled chat lines against moving the same cells without recycling",
                             HundredThousandLines, StandingLines, 2.0);

}  // namespace
}  // namespace Game
