#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/object/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasUpdateRegistry.h"
#include "engine/ui/text/TextGraphic.h"
#include "support/Goal.h"
#include "ui/widgets/WidgetsModule.h"
#include "ui/widgets/emoji/EmojiText.h"

namespace EmojiTextSpace {
namespace {

constexpr int kTexts = 50;

constexpr const char* kTable =
    "id\tname\tcount\tx\ty\tw\th\tflags\n"
    "1\tsmile\t1\t0\t0\t0.25\t0.25\t1\n"
    "2\tcry\t1\t0.25\t0\t0.25\t0.25\t1\n"
    "3\tbanner\t4\t0\t0.25\t0.25\t0.25\t4\n";

/// Two chat lines of 80 characters with three emoji, one of them long, and a button, which the texts swap.
const std::string kMarkup[2] = {
    "Meet at the pavilion [smile] at noon, bring the <button><1>map</button> and [banner] the tea [cry] ok",
    "Meet at the bridge [cry] at dusk, bring the <button><2>lamp</button> and [banner] the wine [smile] now"};

class Screen {
public:
    explicit Screen(bool emoji) {
        Engine::Service<Engine::Console>().enabled = false;
        Engine::RegisterUiTypes(Engine::Service<Engine::TypeRegistry>());
        Game::RegisterUiWidgetsTypes(Engine::Service<Engine::TypeRegistry>());
        EmojiTextUtil::BuildEmojiLookUp(kTable);
        const auto canvas = Engine::GameObject::Create("canvas")->AddComponent<Engine::Canvas>();
        for (int i = 0; i < kTexts; ++i) {
            const auto object = Engine::GameObject::Create("line", &canvas->GetTransform());
            texts.push_back(emoji ? object->AddComponent<EmojiText>() : object->AddComponent<Engine::TextGraphic>());
        }
        // The plain texts draw what the emoji texts draw.
        for (int k = 0; k < 2; ++k) {
            drawn[k] = kMarkup[k];
            if (!emoji) {
                const auto probe =
                    Engine::GameObject::Create("probe", &canvas->GetTransform())->AddComponent<EmojiText>();
                probe->SetText(kMarkup[k]);
                drawn[k] = probe->EmojiTextContent();
            }
        }
        Step();
        Step();
    }

    /// Every text takes the other line, is measured and built.
    void Step() {
        flip = 1 - flip;
        for (const auto& text : texts) {
            text->SetText(drawn[flip]);
            benchmark::DoNotOptimize(text->PreferredWidth());
            benchmark::DoNotOptimize(text->PreferredHeight());
        }
        Engine::Service<Engine::CanvasUpdateRegistry>().PerformUpdate();
    }

    /// The same text again.
    void Again() {
        for (const auto& text : texts) {
            text->SetText(drawn[flip]);
        }
        Engine::Service<Engine::CanvasUpdateRegistry>().PerformUpdate();
    }

private:
    std::vector<Engine::Ref<Engine::TextGraphic>> texts;
    std::string drawn[2];
    int flip = 0;
};

void Run(benchmark::State& state, bool emoji, bool again) {
    Engine::Runtime runtime({.frameStep = 0.02});
    Screen screen(emoji);
    const uint64_t before = Bench::AllocationCount();
    for (auto _ : state) {
        again ? screen.Again() : screen.Step();
    }
    state.counters["allocations"] =
        static_cast<double>(Bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}

void FiftyEmojiTexts(benchmark::State& state) {
    Run(state, true, false);
}

void FiftyPlainTexts(benchmark::State& state) {
    Run(state, false, false);
}

void FiftyEmojiTextsSetAgain(benchmark::State& state) {
    Run(state, true, true);
}

const Bench::Goal kParse("Setting, measuring and building 50 emoji texts against plain texts of the same strings",
                         FiftyEmojiTexts, FiftyPlainTexts, 2.0);
// The texts' own setter takes its string by value, and marking a layout for rebuild allocates: the emoji texts add no
// allocation to what the plain ones make (the counters of the two runs above), and setting what they show costs only
// the setter's copy.
const Bench::Measured kAgain("Setting 50 emoji texts to what they show", FiftyEmojiTextsSetAgain);

}  // namespace
}  // namespace EmojiTextSpace
