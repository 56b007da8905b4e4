/*
 * Checks three things about a canvas of 2,000 quads: the cost of a frame in which some change
 * colour, the rebuilds in a frame without changes, and how many batches it takes to draw them. The
 * canvas benchmarks create a Runtime, then Quiet, then Grid; locals are destroyed in reverse, so
 * the grid lets go of its references before the runtime ends. Where PerformUpdate is called by
 * hand, whole frames are stepped first, which keeps the grid's first build out of the figures. The
 * vertex array baseline picks quads and shades by the same formulas, so both sides recolour the
 * same things.
 */
#include <vector>

#include "engine/base/Log.h"
#include "engine/device/Screen.h"
#include "engine/object/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasDrawing.h"
#include "engine/ui/canvas/CanvasUpdateRegistry.h"
#include "engine/ui/graphic/RawImage.h"
#include "support/Goal.h"

namespace Engine {
namespace {

constexpr int kGraphics = 2'000;
constexpr int kColumns = 50;
constexpr int kChangedPerFrame = kGraphics / 20;
constexpr float kCell = 20.0f;

struct Quiet {
    Quiet() { Service<Console>().enabled = false; }
};

/// An overlay canvas with a grid of plain quads, each its own graphic.
struct Grid {
    Grid() {
        RegisterUiTypes(Service<TypeRegistry>());
        StartUiDrawing();
        Screen::SetResolution(1024, 1024, false);
        canvas = GameObject::Create("canvas")->AddComponent<Canvas>();
        for (int i = 0; i < kGraphics; ++i) {
            const auto object = GameObject::Create("cell", &canvas->GetTransform());
            const auto image = object->AddComponent<RawImage>();
            image->GetRectTransform().SetSizeDelta({kCell - 2, kCell - 2});
            // Fifty columns and forty rows at a pitch of 20: quad 123 is in column 23 and row 2,
            // so it sits at (-40, -360). The size of 18 leaves a gap of 2 between neighbours.
            image->GetRectTransform().SetAnchoredPosition(
                {static_cast<float>(i % kColumns) * kCell - 500, static_cast<float>(i / kColumns) * kCell - 400});
            images.push_back(image);
        }
    }

    Ref<Canvas> canvas;
    std::vector<Ref<RawImage>> images;
};

Color Shade(int frame, int index) {
    const auto level = static_cast<float>((frame + index) % 256) / 255.0f;
    return {level, 1.0f - level, 0.5f, 1.0f};
}

void CanvasWithFivePercentChanged(benchmark::State& state) {
    Runtime runtime({.frameStep = 0.02});
    Quiet quiet;
    Grid grid;
    runtime.StepFrame();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < kChangedPerFrame; ++i) {
            // Over 20 frames each of the 2,000 quads is picked exactly once: frame 1 takes 100,
            // 107 and so on up to 793, frame 2 starts at 200. When a quad's turn comes again its
            // level has moved by 20 of 256, so the new colour differs from the old one.
            const int index = (frame * kChangedPerFrame + i * 7) % kGraphics;
            grid.images[static_cast<size_t>(index)]->SetColor(Shade(frame, index));
        }
        // The UI's part of the frame up to the upload of its meshes; the drawing itself is the GPU's.
        Service<CanvasUpdateRegistry>().PerformUpdate();
    }
}

/// What a careful hand-written UI keeps: one vertex array of the grid's quads, made once, in which the changed
/// quads' colours are written again each frame.
void RecolouredVertexArray(benchmark::State& state) {
    struct Vertex {
        float x;
        float y;
        float u;
        float v;
        Color32 colour;
    };
    constexpr float kCorners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    std::vector<Vertex> vertices;
    vertices.reserve(kGraphics * 4);
    for (int i = 0; i < kGraphics; ++i) {
        const float left = static_cast<float>(i % kColumns) * kCell - 500;
        const float bottom = static_cast<float>(i / kColumns) * kCell - 400;
        for (const auto& [u, v] : kCorners) {
            // Four vertices in a row make a quad, so quad i starts at vertex i * 4; the
            // recolouring below relies on this.
            vertices.push_back({left + u * (kCell - 2), bottom + v * (kCell - 2), u, v, Color32{}});
        }
    }
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < kChangedPerFrame; ++i) {
            const int index = (frame * kChangedPerFrame + i * 7) % kGraphics;
            const Color32 colour = Color32::From(Shade(frame, index));
            for (int corner = 0; corner < 4; ++corner) {
                vertices[static_cast<size_t>(index * 4 + corner)].colour = colour;
            }
        }
        // Nothing else reads the array, so these two calls keep the compiler from dropping the
        // colour writes.
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
    }
}

// One sum over four running counters. Only the difference between two calls says anything about
// the frames in between.
uint64_t WorkDone() {
    const auto& registry = Service<CanvasUpdateRegistry>();
    return registry.ElementRebuildCount() + registry.BatchRebuildCount() + registry.LayoutRebuildCount() +
           Service<CanvasDrawing>().MeshBuildCount();
}

/// Graphics, layouts, batches and meshes rebuilt in a frame where nothing changed.
void IdleCanvasFrame(benchmark::State& state) {
    Runtime runtime({.frameStep = 0.02});
    Quiet quiet;
    Grid grid;
    runtime.StepFrames(2);
    const uint64_t before = WorkDone();
    for (auto _ : state) {
        Service<CanvasUpdateRegistry>().PerformUpdate();
    }
    // A total over all iterations, not a mean: one rebuild in one measured frame already lifts it
    // above 0.
    state.counters["rebuilds"] = static_cast<double>(WorkDone() - before);
}

/// Plain quads of one material and texture, next to each other in drawing order, beyond the first draw.
void DrawsOfAdjacentQuads(benchmark::State& state) {
    Runtime runtime({.frameStep = 0.02});
    Quiet quiet;
    Grid grid;
    for (auto _ : state) {
        grid.images[7]->SetColor(Shade(static_cast<int>(state.iterations()), 7));
        runtime.StepFrame();
    }
    // A single batch gives 0; quads split over three batches would give 2.
    state.counters["extra draws"] = static_cast<double>(grid.canvas->Batches().batches.size()) - 1.0;
}

const Bench::Goal kChangedCanvas(
    "2,000 UI graphics with 5% changed each frame, against a vertex array whose changed quads are recoloured",
    CanvasWithFivePercentChanged, RecolouredVertexArray, 1.0);
const Bench::CounterGoal kIdleCanvas("An idle UI frame rebuilds and uploads nothing", IdleCanvasFrame, "rebuilds", 0.0);
const Bench::CounterGoal kOneDraw("2,000 adjacent UI quads of one material draw at once", DrawsOfAdjacentQuads,
                                  "extra draws", 0.0);

}  // namespace
}  // namespace Engine
