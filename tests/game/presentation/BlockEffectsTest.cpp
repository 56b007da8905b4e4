/*
 * Steps a small actor through its rim blink and its fade-out, comparing the materials its
 * renderers share and the values in their property blocks with the expected ones. The base fixture
 * builds two quads with wrappers; the fade fixture derives from it, destroys the wrappers and
 * hands the bare renderers to a fader. Time moves only by stepping frames of 0.02 s, so each
 * duration converts to a count of steps.
 */
#include "game/presentation/PresentationModule.h"
#include "game/presentation/actor/ActorBlinker.h"
#include "game/presentation/actor/ActorFadeout.h"
#include "game/presentation/scene/CorvaneRenderer.h"
#include "render/core/PipelineTest.h"

namespace Testing {
namespace {

using Corvane::CorvaneRenderer;
using Game::ActorBlinker;
using Game::ActorFadeout;

/// An actor of two wrapped quads under one root, drawn by a camera.
class BlockEffectsTest : public PipelineTest {
protected:
    BlockEffectsTest() {
        Game::RegisterPresentationTypes(types);
        camera = AddCamera("MainCamera");
        actor = Engine::GameObject::Create("actor");
        for (float x : {-0.5f, 0.5f}) {
            const auto quad = AddQuad({x, 0, 0}, role);
            quad->GetTransform().SetParent(actor->GetTransform());
            parts.push_back(quad);
            wrappers.push_back(quad->GetGameObject().AddComponent<CorvaneRenderer>(
                [&](CorvaneRenderer& w) { w.SetMaterials({role}); }));
        }
    }

    // Returns -1 for a renderer without a property block, so that a missing block can't pass for a
    // rim intensity of 0.
    float Intensity(size_t part) const {
        const auto* block = parts[part]->PropertyBlock();
        return block ? block->GetFloat(Game::ShaderProperty::RimIntensity()) : -1.0f;
    }

    // Initialised before the constructor body runs, which already needs it for the quads and their
    // wrappers.
    Engine::Ref<Engine::Material> role =
        Engine::Create<Engine::Material>(Engine::Shader::Find("QVSRP/Standard/QVRole_Pbr"));
    Engine::Ref<Engine::Camera> camera;
    Engine::Ref<Engine::GameObject> actor;
    std::vector<Engine::Ref<Engine::MeshRenderer>> parts;
    std::vector<Engine::Ref<CorvaneRenderer>> wrappers;
};

TEST_F(BlockEffectsTest, ABlinkRisesHoldsAndFallsOnOneSharedRimVariant) {
    const auto blinker = actor->AddComponent<ActorBlinker>();
    EXPECT_EQ(blinker->FadeIn(), 0.01f);
    blinker->Blink(0.04f, 0.04f, 0.1f);
    std::vector<float> levels;
    Engine::Ref<Engine::Material> variant;
    // Ten steps make 0.2 s, just longer than the whole blink of 0.04 + 0.04 + 0.1 = 0.18 s.
    for (int frame = 0; frame < 10; ++frame) {
        runtime.StepFrame();
        levels.push_back(Intensity(0));
        // The variant has to be picked up while the blink runs, because the renderer shares its
        // role material again by the end of the loop.
        if (frame == 2) {
            variant = parts[0]->SharedMaterial();
        }
    }
    EXPECT_NE(variant, role);
    EXPECT_EQ(parts[0]->SharedMaterial(), role);
    // The full level is 3.5; one step of 0.02 s into a rise of 0.04 s gives half of it.
    EXPECT_NEAR(levels[1], 1.75f, 1e-4f);
    EXPECT_NEAR(levels[3], 1.75f, 1e-4f);
    EXPECT_NEAR(levels[4], 3.5f, 1e-4f);
    // Two steps after the full level at index 4, 0.06 s of the 0.1 s fall are left: 3.5 * 0.6 =
    // 2.1.
    EXPECT_NEAR(levels[6], 3.5f * 0.06f / 0.1f, 1e-3f);
    EXPECT_FALSE(blinker->IsBlinking());
    EXPECT_TRUE(wrappers[0]->Keywords().IsEmpty());

    // A second blink must come back to the same variant, and both parts must share it, rather than
    // each blink making a material of its own.
    blinker->Blink(0.04f, 0.04f, 0.1f);
    runtime.StepFrames(2);
    EXPECT_EQ(parts[0]->SharedMaterial(), parts[1]->SharedMaterial());
    EXPECT_TRUE(parts[0]->SharedMaterial()->IsKeywordEnabled("ENABLE_RIM"));
    EXPECT_EQ(parts[0]->SharedMaterial(), variant);
}

TEST_F(BlockEffectsTest, ASecondBlinkClearsTheRimOfTheWrappersItNoLongerCovers) {
    const auto blinker = actor->AddComponent<ActorBlinker>();
    blinker->Blink(0.1f, 0.1f, 0.1f);
    // With its object inactive, the second part is left out of the next blink, so that blink has
    // to clear the keyword set by the first. No frame is stepped: the keywords change within Blink
    // itself.
    parts[1]->GetGameObject().SetActive(false);
    blinker->Blink(0.1f, 0.1f, 0.1f);
    EXPECT_TRUE(wrappers[1]->Keywords().IsEmpty());
    EXPECT_TRUE(wrappers[0]->Keywords().HasKeyword(2));
}

class ActorFadeoutTest : public BlockEffectsTest {
protected:
    ActorFadeoutTest() {
        fadeMaterial->SetColor("_Color", {1.0f, 0.5f, 0.25f, 1.0f});
        // The fader works on the renderers in its list, so the wrappers go before it is added.
        for (auto& wrapper : wrappers) {
            Engine::DestroyImmediate(Engine::Ref<Engine::Object>(wrapper.Get()));
        }
        const auto plain = Engine::Create<Engine::Material>(Engine::Shader::Find("Hidden/Corvane/Copy"));
        fader = actor->AddComponent<ActorFadeout>([&](ActorFadeout& added) {
            added.renderList = {{parts[0], fadeMaterial}, {parts[1], plain}};
        });
    }

    // Needs a property block on the part, unlike Intensity, so call it only once a fade has begun.
    Engine::Color ColorOf(size_t part) const {
        const Engine::Vector4 value = parts[part]->PropertyBlock()->GetVector(Engine::PropertyId("_Color"));
        return {value.x, value.y, value.z, value.w};
    }
    float Alpha(size_t part) const { return ColorOf(part).a; }

    Engine::Ref<Engine::Material> fadeMaterial = Unlit({1, 1, 1, 1}, 3000);
    Engine::Ref<ActorFadeout> fader;
};

TEST_F(ActorFadeoutTest, AFadeOutEndsOnItsLastStepAndRestoresWhatWasRecorded) {
    int calls = 0;
    fader->Fadeout(0.1f, [&] { ++calls; });
    EXPECT_EQ(parts[0]->SharedMaterial(), fadeMaterial);
    runtime.StepFrame();
    EXPECT_EQ(Alpha(0), 1.0f);
    // One step plus these four make the 0.1 s of the fade, so the callback is due on exactly this
    // step.
    runtime.StepFrames(4);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(parts[0]->SharedMaterial(), role);
    EXPECT_EQ(ColorOf(0), (Engine::Color{1.0f, 0.5f, 0.25f, 1.0f}));
    // A fade material without the colour gives white back.
    EXPECT_EQ(ColorOf(1), (Engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(fader->GetListSize(), 2);
}

TEST_F(ActorFadeoutTest, AFadeInDuringAFadeOutRestoresCallsBackAndStartsFromNothing) {
    int outs = 0;
    int ins = 0;
    fader->Fadeout(1.0f, [&] { ++outs; });
    runtime.StepFrames(3);
    // Only 0.06 s of the 1 s fade-out have passed. Fadein ends it early and runs its callback
    // before returning, which is why outs is 1 without a further step.
    fader->Fadein(0.1f, [&] {
        ++ins;
        fader->Fadeout(0.1f, nullptr);
    });
    EXPECT_EQ(outs, 1);
    EXPECT_EQ(parts[0]->SharedMaterial(), role);
    EXPECT_EQ(Alpha(0), 0.0f);
    runtime.StepFrames(5);
    EXPECT_EQ(ins, 1);
    // The fade-out that the callback started runs on.
    EXPECT_EQ(parts[0]->SharedMaterial(), fadeMaterial);
}

}  // namespace
}  // namespace Testing
