/*
 * Tests MeshParticleRenderer from its serialised values to what reaches the mesh renderer. A
 * set-up callback fills value arrays keyed by number, from which the component sets up its move
 * and UV animation modules. UpdateParticle then advances a clock through waiting, playing and
 * stopped states, and writes the transform, the renderer's off switch and a property block. The
 * tests call UpdateParticle themselves with chosen time steps, so they can check limits, rate
 * capping and the handling of values that are not finite.
 */
#include "PresentationTest.h"
#include "game/presentation/particles/MeshParticleRenderer.h"
#include "render/core/modules/RendererVisibles.h"

namespace Testing {
namespace {

using namespace SrpEngine::Particle;
using Engine::Vector3;
using Engine::Vector4;

class MeshParticleTest : public PresentationTest {
protected:
    // Values are supplied through the callback because the component reads them as it starts;
    // several tests check its state before any update.
    Engine::Ref<MeshParticleRenderer> Particle(const std::function<void(MeshParticleRenderer&)>& setUp) {
        const auto renderer = Part("ring", RoleMaterial("ring", "QVSRP/Standard/QVEffect"));
        return renderer->GetGameObject().AddComponent<MeshParticleRenderer>(setUp);
    }
};

// Compares by distance, so one tolerance serves both Vector3 and Vector4.
MATCHER_P(Near, expected, "") {
    return glm::distance(arg, expected) < 1e-4f;
}

TEST_F(MeshParticleTest, ASquareMoveAndASheetLandWhereTheirFormulasSay) {
    const auto particle = Particle([](MeshParticleRenderer& p) {
        p.enableParticleFunc = GPUParticlePropertyID::ENABLE_MOVE | GPUParticlePropertyID::ENABLE_UVANIMATION;
        p.intValueArray = {{101, 1}, {105, 0}, {401, 8}};
        p.vector4ValueArray = {{104, {2, 1, 0, 0}}};
        p.vertor3IntValueArray = {{403, {4, 2, 0}}};
        p.animCurveValueArray = {{404, Engine::Curve::Linear(0, 0, 1, 1)}};
    });
    const auto& move = *particle->MoveModule();
    // The path is a square with corners at plus and minus 1. Each quarter of the progress covers
    // one side, starting at the upper left and going clockwise.
    EXPECT_THAT(move.GetTrsMove(0.0f), Near(Vector3(-1, 1, 0)));
    EXPECT_THAT(move.GetTrsMove(0.25f), Near(Vector3(1, 1, 0)));
    EXPECT_THAT(move.GetTrsMove(0.5f), Near(Vector3(1, -1, 0)));
    const auto& sheet = *particle->UVAnimationModule();
    // With 4 by 2 tiles counted from the upper left, (0.25, 0) is column 1 of the lower row, which
    // is frame 5 of 0 to 7. Progress 0 is frame 0, in the upper row at y 0.5. The last two
    // components carry the tile counts.
    EXPECT_THAT(sheet.GetSheet(0.75f), Near(Vector4(0.25f, 0, 4, 2)));
    EXPECT_THAT(sheet.GetSheet(0.0f), Near(Vector4(0, 0.5f, 4, 2)));

    // Zero tiles, negative tiles and a zero count would each upset a division or a remainder, so
    // the result has to be guarded to stay finite.
    UVAnimation broken;
    broken.enable = true;
    broken.tiles = {0, -3};
    broken.count = 0;
    EXPECT_TRUE(Engine::IsFinite(broken.GetSheet(0.5f)));
}

TEST_F(MeshParticleTest, ALifeEndsAtItsDurationForcedOffAndAStartTimeWrapsIntoIt) {
    const auto particle = Particle([](MeshParticleRenderer& p) {
        p.duration = 1.0f;
        p.startTime = 2.5f;
        p.isLocal = true;
    });
    // A start time of 2.5 in a life of 1 leaves 0.5 after wrapping.
    EXPECT_NEAR(particle->PassTime(), 0.5f, 1e-5f);
    EXPECT_EQ(particle->GetPlayState(), ParticlePlayState::Playing);
    // 0.5 + 0.6 passes the end, so the time is held at exactly 1 and the renderer is switched off.
    particle->UpdateParticle(0.6f);
    EXPECT_EQ(particle->GetPlayState(), ParticlePlayState::Stop);
    EXPECT_EQ(particle->PassTime(), 1.0f);
    EXPECT_TRUE(particle->GetMeshRenderer()->ForceRenderingOff());
}

TEST_F(MeshParticleTest, ALifeOfNoLengthIsOverAtOnceWithProgressOne) {
    for (const float duration : {0.0f, -2.0f}) {
        const auto particle = Particle([&](MeshParticleRenderer& p) {
            p.duration = duration;
            p.startTime = 1.0f;
            // Even a looping particle must stop here, because there is no length to wrap into.
            // Dividing the time by such a duration would give infinity, NaN or a negative
            // progress, hence the fixed value of 1.
            p.isLoop = true;
            p.enableParticleFunc = GPUParticlePropertyID::ENABLE_MOVE | GPUParticlePropertyID::ENABLE_UVANIMATION;
            p.vector4ValueArray = {{103, {1, 2, 3, 0}}};
            p.isLocal = true;
        });
        EXPECT_EQ(particle->Progress(), 1.0f) << duration;
        particle->UpdateParticle(0.02f);
        EXPECT_EQ(particle->GetPlayState(), ParticlePlayState::Stop) << duration;
        EXPECT_TRUE(Engine::IsFinite(particle->GetTransform().LocalPosition())) << duration;
    }
}

TEST_F(MeshParticleTest, ADelayEndsOnItsUpdateWithoutCarryingTheSurplus) {
    const auto particle = Particle([](MeshParticleRenderer& p) {
        p.startDelay = 2.0f;
        p.startTime = 0.25f;
    });
    EXPECT_EQ(particle->GetPlayState(), ParticlePlayState::Waiting);
    EXPECT_TRUE(particle->GetMeshRenderer()->ForceRenderingOff());
    particle->PauseParticle();
    // The second pause must not overwrite the state remembered by the first, or resuming would not
    // return to Waiting.
    particle->PauseParticle();
    particle->ResumeParticle();
    EXPECT_EQ(particle->GetPlayState(), ParticlePlayState::Waiting);
    for (int update = 1; update <= 3; ++update) {
        particle->UpdateParticle(0.5f);
        EXPECT_EQ(particle->GetPlayState(), ParticlePlayState::Waiting) << update;
    }
    // The fourth half second completes the delay of 2. The time then equals startTime exactly, so
    // none of this update counts as playing time.
    particle->UpdateParticle(0.5f);
    EXPECT_EQ(particle->GetPlayState(), ParticlePlayState::Playing);
    EXPECT_EQ(particle->PassTime(), 0.25f);
    EXPECT_FALSE(particle->GetMeshRenderer()->ForceRenderingOff());
}

TEST_F(MeshParticleTest, UpdatesAtMostSixtyTimesASecondAndWritesOnlyWhatChanged) {
    const auto particle = Particle([](MeshParticleRenderer& p) {
        p.isLocal = true;
        p.forceInvisiblesUpdate = true;
        p.color = {0, 0, 0, 1};
    });
    // An opaque black colour and the default sheet are never written.
    EXPECT_EQ(particle->BlockHandOvers(), 1u);
    const float before = particle->PassTime();
    // 0.01 is less than 1/60 second, so nothing moves yet, but the time is saved. The next call
    // brings the total to 0.02 and the clock advances by all of it.
    particle->UpdateParticle(0.01f);
    EXPECT_EQ(particle->PassTime(), before);
    particle->UpdateParticle(0.01f);
    EXPECT_NEAR(particle->PassTime(), before + 0.02f, 1e-6f);
    // The update ran but no value differed, so the block is not handed over again.
    EXPECT_EQ(particle->BlockHandOvers(), 1u);
    particle->color = {1, 0, 0, 1};
    particle->UpdateParticle(0.02f);
    EXPECT_EQ(particle->BlockHandOvers(), 2u);
    EXPECT_EQ(particle->GetMeshRenderer()->PropertyBlock()->GetVector(Engine::PropertyId("_VertColor")),
              Vector4(1, 0, 0, 1));
}

TEST_F(MeshParticleTest, RecordsForAbsentModulesAndNonFiniteValuesChangeNothing) {
    const auto particle = Particle([](MeshParticleRenderer& p) {
        p.enableParticleFunc = GPUParticlePropertyID::ENABLE_MOVE;
        p.intValueArray = {{101, 0}, {201, 1}};
        // Two records share one key. The infinite one is rejected with a log and the earlier (1,
        // 2, 3) stays in force, which the move returns at full progress.
        p.vector4ValueArray = {{103, {1, 2, 3, 0}}, {103, {Engine::kInfinity, 0, 0, 0}}};
        p.isLocal = true;
    });
    EXPECT_EQ(TakeLogs("is not a finite number"), 1);
    EXPECT_THAT(particle->MoveModule()->GetTrsMove(1.0f), Near(Vector3(1, 2, 3)));
    EXPECT_TRUE(Engine::IsFinite(particle->GetTransform().LocalPosition()));

    // A colour that is not finite, from the template or its gradient, keeps the last one written.
    const auto tinted = Particle([](MeshParticleRenderer& p) {
        p.isLocal = true;
        p.forceInvisiblesUpdate = true;
        p.color = {0.5f, 0.5f, 0.5f, 1.0f};
    });
    // The bad colour is logged once, and the block must still hold the grey from the start.
    tinted->color = {Engine::kInfinity, 1, 1, 1};
    tinted->UpdateParticle(0.02f);
    EXPECT_EQ(TakeLogs("is not a finite number"), 1);
    EXPECT_EQ(tinted->GetMeshRenderer()->PropertyBlock()->GetVector(Engine::PropertyId("_VertColor")),
              Vector4(0.5f, 0.5f, 0.5f, 1.0f));
}

}  // namespace
}  // namespace Testing
