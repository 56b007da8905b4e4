/*
 * Checks that rebuilding a text with a gradient and an outline scales with its glyph count and,
 * once warm, allocates nothing. Both sizes run through one function that builds the text, rebuilds
 * it in each iteration and reports allocations per iteration.
 */
#include <string>

#include "core/content/ContentModule.h"
#include "engine/base/Log.h"
#include "engine/object/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasUpdateRegistry.h"
#include "engine/ui/graphic/Shadow.h"
#include "engine/ui/text/TextGraphic.h"
#include "support/Goal.h"
#include "ui/framework/FrameworkModule.h"
#include "ui/framework/effects/UIGradient.h"

namespace Corvane {
namespace {

/// A text of `glyphs` letters with a gradient and an outline, rebuilt each time.
class EffectText {
public:
    explicit EffectText(int glyphs) {
        Engine::Service<Engine::Console>().enabled = false;
        Engine::RegisterUiTypes(Engine::Service<Engine::TypeRegistry>());
        RegisterUiFrameworkTypes(Engine::Service<Engine::TypeRegistry>());
        const auto canvas = Engine::GameObject::Create("canvas")->AddComponent<Engine::Canvas>();
        text = Engine::GameObject::Create("text", &canvas->GetTransform())->AddComponent<Engine::TextGraphic>();
        text->GetRectTransform().SetSizeDelta({4000, 4000});
        text->SetText(std::string(static_cast<size_t>(glyphs), 'a'));
        text->GetGameObject().AddComponent<UIGradient>()->SetGradientMode(GradientModeEnum::GlobalTextArea);
        text->GetGameObject().AddComponent<Engine::Outline>();
        // Rebuilt twice before any measuring, so that buffers which grow on first use already have
        // their size.
        Rebuild();
        Rebuild();
    }

    void Rebuild() {
        // Marks the vertices afresh each time; without it the update would have no changed text to
        // rebuild.
        text->SetVerticesDirty();
        Engine::Service<Engine::CanvasUpdateRegistry>().PerformUpdate();
    }

private:
    Engine::Ref<Engine::TextGraphic> text;
};

void Glyphs(benchmark::State& state, int glyphs) {
    // Made before the text, whose constructor uses the engine's services, and so destroyed after
    // it.
    Engine::Runtime runtime({.frameStep = 0.02});
    EffectText text(glyphs);
    const uint64_t before = Bench::AllocationCount();
    for (auto _ : state) {
        text.Rebuild();
    }
    state.counters["allocations"] =
        static_cast<double>(Bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}

void FiveHundredGlyphs(benchmark::State& state) {
    Glyphs(state, 500);
}

void TwoHundredFiftyGlyphs(benchmark::State& state) {
    Glyphs(state, 250);
}

// Twice the glyphs should take about twice as long. The limit of 2.2 leaves a tenth for noise,
// while quadratic work would come near 4.
const Bench::Goal kLinear("Gradient and outline on 500 glyphs against 250: linear in the vertices", FiveHundredGlyphs,
                          TwoHundredFiftyGlyphs, 2.2);
const Bench::CounterGoal kNoAllocation("Gradient and outline on 500 warm glyphs allocate nothing", FiveHundredGlyphs,
                                       "allocations", 0.0);

}  // namespace
}  // namespace Corvane
