/*
 * Times 2,000 mesh particles updated one by one against a flat loop doing the same module
 * evaluations, transform writes and property-block writes, and counts block hand-overs for
 * particles that only move. Each benchmark first builds its own Field, because the runtime and the
 * registered types must stand before a renderer or particle is made. AllModules and Modules hold
 * the same settings in two forms, keyed arrays and plain fields. A change to one must be mirrored
 * in the other, or the two timings compare different work.
 */
#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/PropertySheet.h"
#include "engine/object/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "game/presentation/PresentationModule.h"
#include "game/presentation/particles/MeshParticleRenderer.h"
#include "support/Goal.h"

namespace SrpEngine::Particle {
namespace {

// Also the size of the flat arrays in FlatLoop. The goal texts at the end spell the number out and
// do not follow a change here.
constexpr int kParticles = 2000;
// With a life of 2 seconds, 60 of these steps make one loop of a particle.
constexpr float kFrame = 1.0f / 30.0f;
constexpr float kDuration = 2.0f;

// A straight line from 0 at time 0 to `to` at time 1, so Rising(3) reads 1.5 at half life.
Engine::Curve Rising(float to) {
    return Engine::Curve::Linear(0.0f, 0.0f, 1.0f, to);
}

Engine::Gradient RedToBlue() {
    Engine::Gradient gradient;
    // The first list holds the colour keys; the second takes alpha from 1 at the start to 0 at the
    // end.
    gradient.SetKeys({{0.0f, Engine::Color(1, 0, 0, 1)}, {1.0f, Engine::Color(0, 0, 1, 1)}}, {{0, 1}, {1, 0}});
    return gradient;
}

/// Every module on: curves for move, turn and scale, the colour gradient, a 4 x 2 sheet and the second UV's scroll.
void AllModules(MeshParticleRenderer& particle) {
    // 63 has the six lowest bits set; ParticlesThatOnlyMove sets ENABLE_MOVE alone in the same
    // field.
    particle.enableParticleFunc = 63;
    particle.isLoop = true;
    particle.duration = kDuration;
    particle.enableBillBoard = true;
    particle.forceInvisiblesUpdate = true;
    // The numbers are keys, and the values repeat those in Modules: 109 carries
    // move.curveDisScale, 207 rotation.curveScale, 309 scale.curveScale, 403 the tiles and 401 the
    // sheet count.
    particle.intValueArray = {{101, 2}, {201, 1}, {301, 1}, {305, 0}, {401, 8}};
    particle.vector4ValueArray = {{109, {1, 2, 3, 0}}, {207, {90, 180, 45, 0}}, {309, {2, 2, 2, 0}}};
    particle.vertor3IntValueArray = {{403, {4, 2, 0}}};
    particle.animCurveValueArray = {{106, Rising(1)}, {107, Rising(2)}, {108, Rising(3)},    {204, Rising(1)},
                                    {205, Rising(1)}, {206, Rising(1)}, {306, Rising(1)},    {307, Rising(2)},
                                    {308, Rising(3)}, {404, Rising(1)}, {501, Rising(0.5f)}, {502, Rising(0.25f)}};
    particle.gradientValueArray = {{1, RedToBlue()}};
}

/// The same modules as plain values, for the hand-written loop.
struct Modules {
    Modules() {
        move.enable = rotation.enable = scale.enable = sheet.enable = uv.enable = true;
        move.type = MoveType::Curve;
        move.curveX.curve = Rising(1);
        move.curveY.curve = Rising(2);
        move.curveZ.curve = Rising(3);
        move.curveDisScale = {1, 2, 3};
        rotation.type = ParticleRotationType::Curve;
        rotation.curveX.curve = rotation.curveY.curve = rotation.curveZ.curve = Rising(1);
        rotation.curveScale = {90, 180, 45};
        scale.type = ParticleScaleType::Curve;
        // The counterpart of entry 305 in AllModules: the three axes have curves of their own,
        // rising to 1, 2 and 3.
        scale.enableFollowCurveX = false;
        scale.curveX.curve = Rising(1);
        scale.curveY.curve = Rising(2);
        scale.curveZ.curve = Rising(3);
        scale.curveScale = {2, 2, 2};
        sheet.tiles = {4, 2};
        sheet.count = 8;
        sheet.lifeCurve.curve = Rising(1);
        uv.uvZCurve.curve = Rising(0.5f);
        uv.uvWCurve.curve = Rising(0.25f);
        color.gradient = RedToBlue();
    }

    Move move;
    Rotation rotation;
    Scale scale;
    UVAnimation sheet;
    UV0ZWAnimation uv;
    ColorGradient color;
};

// Callers declare it ahead of their vectors of refs, so locals are destroyed in reverse and the
// refs are released while the runtime still stands.
struct Field {
    Field() : runtime({.frameStep = kFrame}) {
        // Log output during the timed loops would count as particle work.
        Engine::Service<Engine::Console>().enabled = false;
        Engine::TypeRegistry& types = Engine::Service<Engine::TypeRegistry>();
        Engine::RegisterGraphicsTypes(types);
        Game::RegisterPresentationTypes(types);
    }

    Engine::Ref<Engine::MeshRenderer> Renderer(int index) const {
        const auto object = Engine::GameObject::Create("spark");
        // Lays the objects out in rows of 50. The integer division gives the row, so index 120
        // stands at (20, 0, 2).
        object->GetTransform().SetPosition({static_cast<float>(index % 50), 0.0f, static_cast<float>(index / 50)});
        return object->AddComponent<Engine::MeshRenderer>();
    }

    Engine::Runtime runtime;
};

void MeshParticles(benchmark::State& state) {
    Field field;
    std::vector<Engine::Ref<MeshParticleRenderer>> particles;
    for (int index = 0; index < kParticles; ++index) {
        const auto renderer = field.Renderer(index);
        particles.push_back(renderer->GetGameObject().AddComponent<MeshParticleRenderer>(AllModules));
    }
    for (auto _ : state) {
        for (const auto& particle : particles) {
            // Called directly rather than through a runtime step, so the loop times the particle
            // updates and no other frame work.
            particle->UpdateParticle(kFrame);
        }
    }
}

/// The same evaluations of the same modules, the same transform writes and the same four block values handed over, in
/// one loop over flat arrays.
void FlatLoop(benchmark::State& state) {
    Field field;
    const Modules modules;
    // The names become ids once, ahead of the timed loop, which then works with integers.
    const int billboardScale = Engine::PropertyId("_BillboardScale");
    const int vertColor = Engine::PropertyId("_VertColor");
    const int sheet = Engine::PropertyId("_UVAnimationSheet");
    const int uv0ZW = Engine::PropertyId("_UV0_ZW");
    std::vector<Engine::Ref<Engine::MeshRenderer>> renderers;
    // Plain pointers that own nothing; `renderers` keeps the refs and must live as long as they
    // are used.
    std::vector<Engine::Transform*> transforms;
    std::vector<Engine::Vector3> starts;
    std::vector<float> times(kParticles, 0.0f);
    std::vector<Engine::MaterialPropertyBlock> blocks(kParticles);
    for (int index = 0; index < kParticles; ++index) {
        renderers.push_back(field.Renderer(index));
        transforms.push_back(&renderers.back()->GetTransform());
        starts.push_back(transforms.back()->Position());
    }
    for (auto _ : state) {
        for (size_t i = 0; i < renderers.size(); ++i) {
            // Wraps the time so that p stays in [0, 1): 1.99 s plus a frame is 2.023 s, which
            // becomes 0.023 s and p = 0.012.
            times[i] = std::fmod(times[i] + kFrame, kDuration);
            const float p = times[i] / kDuration;
            const Engine::Vector3 scale = modules.scale.GetTrsScale(p);
            Engine::Transform& transform = *transforms[i];
            // The move is an offset from the start and not a step from the last position, so
            // nothing adds up over the frames. `starts` holds world positions, which equal the
            // local ones because these objects are given no parent.
            transform.SetLocalPosition(starts[i] + modules.move.GetTrsMove(p));
            transform.SetLocalEulerAngles(modules.rotation.GetTrsRotation(p));
            transform.SetLocalScale(scale);
            Engine::PropertySheet& values = blocks[i].sheet;
            // One vector carries the scale in its first three parts and the particle's index in
            // the fourth.
            values.SetVector(billboardScale, {scale, static_cast<float>(i)});
            values.SetVector(vertColor, modules.color.GetColor(p).ToVector());
            values.SetVector(sheet, modules.sheet.GetSheet(p));
            values.SetVector(uv0ZW, modules.uv.GetUV(p));
            renderers[i]->SetPropertyBlock(blocks[i]);
        }
    }
}

/// Particles that only move: nothing of their block changes, so after the first frame none is handed over.
void ParticlesThatOnlyMove(benchmark::State& state) {
    Field field;
    std::vector<Engine::Ref<MeshParticleRenderer>> particles;
    for (int index = 0; index < kParticles; ++index) {
        const auto renderer = field.Renderer(index);
        particles.push_back(renderer->GetGameObject().AddComponent<MeshParticleRenderer>([](MeshParticleRenderer& p) {
            p.enableParticleFunc = GPUParticlePropertyID::ENABLE_MOVE;
            p.isLoop = true;
            p.duration = kDuration;
            p.forceInvisiblesUpdate = true;
            p.intValueArray = {{101, 0}};
            p.vector4ValueArray = {{103, {0, 3, 0, 0}}};
        }));
    }
    // One untimed update takes each particle past its first frame, whose hand-over is not to be
    // counted.
    for (const auto& particle : particles) {
        particle->UpdateParticle(kFrame);
    }
    // The counters run from each particle's creation, so their sum here is the baseline taken off
    // at the end.
    uint64_t before = 0;
    for (const auto& particle : particles) {
        before += particle->BlockHandOvers();
    }
    int64_t frames = 0;
    for (auto _ : state) {
        for (const auto& particle : particles) {
            particle->UpdateParticle(kFrame);
        }
        ++frames;
    }
    uint64_t after = 0;
    for (const auto& particle : particles) {
        after += particle->BlockHandOvers();
    }
    // If each particle handed its block over in each frame, this would read 2,000. The lower bound
    // of 1 keeps the division valid when no frame ran.
    state.counters["blocks handed over per frame"] =
        static_cast<double>(after - before) / static_cast<double>(std::max<int64_t>(frames, 1));
}

const Bench::Goal kAllModules("2,000 mesh particles with every module on, against a flat loop of the same work",
                              MeshParticles, FlatLoop, 2.0);
// The counter is found by its text, which must equal the key that ParticlesThatOnlyMove writes.
const Bench::CounterGoal kNoHandOver("A frame of 2,000 mesh particles whose block values stay hands no block over",
                                     ParticlesThatOnlyMove, "blocks handed over per frame", 0.0);

}  // namespace
}  // namespace SrpEngine::Particle
