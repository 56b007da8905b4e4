/*
 * Checks how an actor component steers the renderers in its list: materials, layers, keywords,
 * attached effects and timed effects. The fixtures build a small figure, and the tests call the
 * actor, step the runtime where time matters, and read the result from the renderers rather than
 * from the actor. Post effects and timed effects put a copy in place of a renderer's shared
 * material and give the shared one back at the end. A material is therefore fetched anew for each
 * check, and comparing it with the fixture's own tells whether an effect is still in place.
 */
#include "PresentationTest.h"
#include "core/layers/GameLayers.h"
#include "core/layers/LayersModule.h"
#include "engine/animation/AnimationModule.h"
#include "engine/animation/Animator.h"
#include "engine/graphics/Texture2D.h"
#include "engine/scene/Layers.h"
#include "game/presentation/actor/ActorRender.h"
#include "game/presentation/actor/ActorRenderEffects.h"
#include "game/presentation/actor/AnimatorCull.h"
#include "game/presentation/effects/GameObjectAttach.h"
#include "game/presentation/materials/OptimizeShaderKeywordAsset.h"
#include "game/presentation/materials/QVPostEffectHelper.h"
#include "render/world/WorldModule.h"
#include "render/world/culling/SRPActor.h"
#include "render/world/detail/TerrainEffects.h"

namespace Testing {
namespace {

using Game::ActorRender;
using Game::ActorRenders;
using Game::GameLayers;
using Game::QVPostEffectHelper;

/// A figure of a body with three quality materials, a hat without an Hd one, an empty item, and an attach point
/// with an effect below it.
class ActorRenderTest : public PresentationTest {
protected:
    // The materials come from the field initialisers below, which run before this body, so they
    // exist when the parts are made. The actor is added last, because its list refers to the
    // finished body and hat. The flame is left out of the list and can be reached only through the
    // attach point.
    ActorRenderTest() {
        Engine::RegisterAnimationTypes(types);
        figure = Engine::GameObject::Create("hero");
        body = Part("body", bodyPbr, figure);
        hat = Part("hat", hatPbr, figure);
        const auto point = Engine::GameObject::Create("hand", figure->GetTransform());
        attach = point->AddComponent<Game::GameObjectAttach>();
        flame = Part("flame", RoleMaterial("fire", "QVSRP/Standard/QVEffect"), point);
        actor = figure->AddComponent<ActorRender>([&](ActorRender& added) {
            added.SetRenderList({{body, bodyPbr, bodyUi, bodyHd, false}, {hat, hatPbr, nullptr, nullptr, true}, {}});
        });
    }

    // Gives an empty name for a renderer without a material, so a failed check prints a difference
    // instead of crashing.
    static std::string NameOf(const Engine::Ref<Engine::MeshRenderer>& renderer) {
        return renderer->SharedMaterial() ? renderer->SharedMaterial()->Name() : "";
    }

    Engine::Ref<Engine::Material> bodyPbr = RoleMaterial("body pbr");
    Engine::Ref<Engine::Material> bodyUi = RoleMaterial("body ui");
    Engine::Ref<Engine::Material> bodyHd = RoleMaterial("body hd");
    Engine::Ref<Engine::Material> hatPbr = RoleMaterial("hat pbr");
    Engine::Ref<Engine::GameObject> figure;
    Engine::Ref<Engine::MeshRenderer> body;
    Engine::Ref<Engine::MeshRenderer> hat;
    Engine::Ref<Engine::MeshRenderer> flame;
    Engine::Ref<Game::GameObjectAttach> attach;
    Engine::Ref<ActorRender> actor;
};

TEST_F(ActorRenderTest, SwitchesQualitiesSkippingMissingMaterialsAndAnOverrideHoldsThroughThem) {
    // The hat and the empty item both lack an Hd material, yet the switch logs once for the whole
    // figure. The hat keeps the material it had.
    actor->SetMaterialQuality(ActorRender::Hd);
    EXPECT_EQ(NameOf(body), "body hd");
    EXPECT_EQ(NameOf(hat), "hat pbr");
    EXPECT_EQ(TakeLogs("[ActorRender] 丢失hd mat，材质球切换失败！！！hero"), 1);
    // Asking for the quality already in force does not repeat the switch, and so logs nothing.
    actor->SetMaterialQuality(ActorRender::Hd);
    EXPECT_EQ(TakeLogs("丢失hd mat"), 0);

    actor->SetMaterialQuality(ActorRender::Ui);
    EXPECT_EQ(NameOf(body), "body ui");
    // Neither Default nor an unknown number such as 7 has a material to switch to, so the body
    // stays on the one for Ui.
    actor->SetMaterialQuality(ActorRender::Default);
    actor->SetMaterialQuality(7);
    EXPECT_EQ(actor->GetMaterialQuality(), ActorRender::Default);
    EXPECT_EQ(NameOf(body), "body ui");

    const auto ghost = RoleMaterial("override");
    actor->SetRenderOverrideMaterial(ghost);
    // A switch under an override is remembered but not shown: once the override is gone, the body
    // comes back with the Pbr material, not with the Ui one it wore before.
    actor->SetMaterialQuality(ActorRender::Pbr);
    EXPECT_EQ(NameOf(body), "override");
    EXPECT_EQ(NameOf(hat), "override");
    actor->SetRenderOverrideMaterial(nullptr);
    EXPECT_EQ(NameOf(body), "body pbr");
}

TEST_F(ActorRenderTest, PostEffectsReachTheItemsAndTheAttachedEffectsAndOutliveAQualitySwap) {
    // Switching off an effect that was never on must not add the helper component; the helper
    // arrives with the first real effect.
    actor->SetIsGray(false);
    EXPECT_FALSE(figure->GetComponent<QVPostEffectHelper>());

    actor->SetIsGray(true);
    EXPECT_EQ(body->SharedMaterial()->GetInt("_PostEffectType"), QVPostEffectHelper::NormalGray);
    EXPECT_EQ(flame->SharedMaterial()->GetInt("_PostEffectType"), QVPostEffectHelper::NormalGray);
    EXPECT_EQ(actor->PostEffectHelper()->RenderList().size(), 3u);

    // The swap brings in a new shared material, so the grey has to be put on again, on a copy of
    // it. The check against bodyHd below shows that the shared material itself is not written to.
    actor->SetMaterialQuality(ActorRender::Hd);
    // Takes the message about the hat's missing Hd material, which this switch logs as well.
    TakeLogs("丢失hd mat");
    EXPECT_EQ(body->SharedMaterial()->GetInt("_PostEffectType"), QVPostEffectHelper::NormalGray);
    EXPECT_NE(body->SharedMaterial(), bodyHd);

    // Puts back the material of the present quality, bodyHd, not the one that was in place when
    // the grey began.
    actor->ClearAllPostEffect();
    EXPECT_EQ(body->SharedMaterial(), bodyHd);
    EXPECT_EQ(NameOf(flame), "fire");
}

TEST_F(ActorRenderTest, CullingMovesTheItemsOffAndBackToTheCastingLayerAndIgnoresForcingOff) {
    attach->GetGameObject().SetActive(true);
    actor->SetIsCastShadow(true);
    EXPECT_EQ(body->GetGameObject().Layer(), GameLayers::CastShadow());
    // The hat's last list entry is true, the body's false, and only the body follows the switch to
    // the casting layer.
    EXPECT_EQ(hat->GetGameObject().Layer(), GameLayers::Default());
    actor->SetIsCastShadow(false);

    actor->SetIsCulled(true);
    EXPECT_EQ(body->GetGameObject().Layer(), GameLayers::Invisible());
    EXPECT_TRUE(attach->IsSceneOptimize());
    // While the actor is culled the call leaves the renderers alone; the Invisible layer already
    // hides them.
    actor->SetForceRendererOff(true);
    EXPECT_FALSE(body->ForceRenderingOff());

    // Both items return to the casting layer: the hat, which the cast shadow switch left on
    // Default, and the body, although casting was switched off before the culling.
    actor->SetIsCulled(false);
    EXPECT_EQ(body->GetGameObject().Layer(), GameLayers::CastShadow());
    EXPECT_EQ(hat->GetGameObject().Layer(), GameLayers::CastShadow());
    EXPECT_FALSE(attach->IsSceneOptimize());
}

TEST_F(ActorRenderTest, ForcingOffSparesItemsOnTheUiLayersOfAllActorsAtOnce) {
    // The layer is read per item, so one actor can have a part that stays visible and another that
    // is forced off.
    body->GetGameObject().SetLayer(GameLayers::UI3D());
    ActorRenders::Instance().SetForceRendererOff(true);
    EXPECT_FALSE(body->ForceRenderingOff());
    EXPECT_TRUE(hat->ForceRenderingOff());
    ActorRenders::Instance().SetForceRendererOff(false);
    EXPECT_FALSE(hat->ForceRenderingOff());
}

TEST_F(ActorRenderTest, ResetsTheMainTextureFromBeforeTheFirstSwap) {
    const auto original = body->SharedMaterial()->MainTexture();
    const auto first = Engine::Create<Engine::Texture2D>(2, 2);
    actor->SetMainTexture(first);
    // The second swap must not store the first swap's texture as the original, or the reset would
    // end on that one.
    actor->SetMainTexture(Engine::Create<Engine::Texture2D>(2, 2));
    actor->ResetMainTexture();
    EXPECT_EQ(body->SharedMaterial()->MainTexture(), original);
    EXPECT_EQ(hat->SharedMaterial()->MainTexture(), hatPbr->MainTexture());
}

TEST_F(ActorRenderTest, KeywordsWaterReflectionAndTheAttachPointsSwitch) {
    actor->SetIsLerpProbe(true, false);
    EXPECT_TRUE(body->SharedMaterial()->IsKeywordEnabled("_PROBE_BLEND"));
    actor->SetIsShowWaterReflection(true);
    // The mask 3 is 1 | 2: the reflection adds the second bit to the first, and switching it off
    // takes only that bit away.
    EXPECT_EQ(body->RenderingLayerMask(), 3u);
    actor->SetIsShowWaterReflection(false);
    EXPECT_EQ(body->RenderingLayerMask(), 1u);

    attach->GetGameObject().SetActive(true);
    // With false the number goes to the attach points as their quality bias; with true they go
    // into the same optimised state that culling puts them in.
    actor->SetIsDisableAllAttachEffects(false, 2);
    EXPECT_EQ(attach->EffectQualityBias(), 2);
    actor->SetIsDisableAllAttachEffects(true, 2);
    EXPECT_TRUE(attach->IsSceneOptimize());
}

TEST_F(ActorRenderTest, TheRegistryHearsOfActorsAndTheTouchEffectLeavesWithTheActor) {
    std::vector<std::string> heard;
    ActorRenders& actors = ActorRenders::Instance();
    actors.ActorDisabled.Add([&](ActorRender& a) { heard.push_back("off " + a.GetGameObject().Name()); });
    actors.ActorDestroyed.Add([&](ActorRender& a) { heard.push_back("gone " + a.GetGameObject().Name()); });
    EXPECT_EQ(actors.Count(), 1u);

    actor->SetTerrainDetailTouchEffect(true);
    // The repeated call must not register the actor twice, or one entry would be left over after
    // it is destroyed.
    actor->SetTerrainDetailTouchEffect(true);
    EXPECT_EQ(SrpEngine::Terrain::TerrainEffects::Instance().Count(), 1u);
    // Takes effect before the next line, so no frame has to be stepped. The actor is disabled
    // first and destroyed second, and its name can still be read in both callbacks.
    Engine::DestroyImmediate(figure);
    EXPECT_EQ(SrpEngine::Terrain::TerrainEffects::Instance().Count(), 0u);
    EXPECT_EQ(actors.Count(), 0u);
    EXPECT_EQ(heard, (std::vector<std::string>{"off hero", "gone hero"}));
}

TEST_F(ActorRenderTest, TheListsAreTheItemsOfTheirKind) {
    // The empty item stays as a null, so a place in this list matches the place in the render
    // list. The list by kind below leaves it out and has two entries.
    EXPECT_EQ(actor->GetRenderers(), (std::vector<Engine::Ref<Engine::Renderer>>{body, hat, nullptr}));
    EXPECT_EQ(actor->GetMeshRenderers().size(), 2u);
    EXPECT_TRUE(actor->GetSkinnedMeshRenderers().empty());
    EXPECT_FALSE(actor->GetAnimator());
    EXPECT_EQ(actor->GetAnimatorCull(), figure->GetComponent<Game::AnimatorCull>());
    EXPECT_EQ(actor->GetRenderEffect(3), nullptr);
}

TEST_F(ActorRenderTest, CullingAndLodModesReachTheActorsRecordInTheRenderEngine) {
    // The record is put on the figure before the actor, and the actor then passes culling and mode
    // changes on to it. Culling disables the record, while the two mode flags are set separately
    // from the two arguments.
    SrpEngine::RegisterWorldTypes(types);
    const auto lodFigure = Engine::GameObject::Create("lod");
    const auto record = lodFigure->AddComponent<SrpEngine::Modules::SRPActor>();
    const auto lodActor = lodFigure->AddComponent<ActorRender>();
    ASSERT_TRUE(record->IsEnabled());
    lodActor->SetIsCulled(true);
    EXPECT_FALSE(record->IsEnabled());
    lodActor->SetIsCulled(false);
    EXPECT_TRUE(record->IsEnabled());
    lodActor->ForceSetLodMode(true, false);
    EXPECT_TRUE(record->ForceUseHighMesh());
    EXPECT_FALSE(record->ForceUseLowMesh());
    lodActor->ForceSetLodMode(false, true);
    EXPECT_FALSE(record->ForceUseHighMesh());
    EXPECT_TRUE(record->ForceUseLowMesh());
    // An actor without a record takes both calls without effect.
    actor->ForceSetLodMode(true, true);
    actor->SetIsCulled(true);
}

// Adds the keyword table that names effect type 8, and short readers for the values the timed
// effects write. The readers go through the body's shared material on each call, because starting
// or ending an effect exchanges that material.
class ActorRenderEffectTest : public ActorRenderTest {
protected:
    ActorRenderEffectTest() {
        auto& asset = Engine::Service<Engine::ObjectStore>().Make<Game::OptimizeShaderKeywordAsset>();
        asset.keywords = {{8, "Dissolve"}};
        asset.Activate();
        keywords = asset;
    }

    float Rim() const { return body->SharedMaterial()->GetFloat("_RimIntensity"); }
    float Alpha() const { return body->SharedMaterial()->GetColor("_MainColor").a; }
    float Progress() const { return body->SharedMaterial()->GetVector("_PostEffectParam").x; }

    Engine::Ref<Game::OptimizeShaderKeywordAsset> keywords;
};

TEST_F(ActorRenderEffectTest, ABlinkRisesHoldsAndFallsAwayThenCanStartAgain) {
    actor->PlayBlinkEffect();
    EXPECT_TRUE(body->SharedMaterial()->IsKeywordEnabled("ENABLE_RIM"));
    // Written by the call itself, before any frame; the first step then replaces it with 0.
    EXPECT_EQ(Rim(), 0.4f);
    std::vector<float> levels;
    // Plays the blink again after each reading. That leaves a running blink alone, since a restart
    // would keep the level at 0, and starts a new one only once the old has ended. The 0.4 that a
    // new blink writes is replaced by the next step before it can be recorded.
    for (int frame = 0; frame < 20; ++frame) {
        runtime.StepFrame();
        levels.push_back(Rim());
        actor->PlayBlinkEffect();
    }
    EXPECT_EQ(levels[0], 0.0f);
    EXPECT_EQ(levels[1], 10.0f);
    EXPECT_EQ(levels[3], 10.0f);
    // One step of 0.02 s into a fall of 0.25 s leaves 10 * 0.23 / 0.25 = 9.2. Each later step
    // takes 10 * 0.02 / 0.25 = 0.8, which leads to 1.2 at index 14.
    EXPECT_NEAR(levels[4], 10.0f * 0.23f / 0.25f, 1e-4f);
    for (size_t frame = 5; frame < 15; ++frame) {
        EXPECT_NEAR(levels[frame], levels[frame - 1] - 0.8f, 1e-3f) << frame;
    }
    // The fifteenth frame, 0.3 s in, ends the blink without a write; the one played then starts from 0.
    EXPECT_EQ(levels[15], levels[14]);
    EXPECT_EQ(levels[16], 0.0f);
    // The blink that the loop started again after the end rose from 0 once more.
    EXPECT_TRUE(body->SharedMaterial()->IsKeywordEnabled("ENABLE_RIM"));
    // The zeros are the first steps of the two blinks, at indices 0 and 16.
    EXPECT_EQ(std::count(levels.begin(), levels.end(), 0.0f), 2);
}

TEST_F(ActorRenderEffectTest, AFadeOutEndsOnItsLastStepCallsBackOnceAndLeavesNoCopy) {
    int calls = 0;
    actor->PlayFadeEffect(false, 0.5f, [&] { ++calls; });
    runtime.StepFrame();
    // The first step draws the start of the fade, at time 0. Twelve more steps of 0.02 s out of
    // 0.5 s take 0.04 each, which gives the 0.52 below, and the 26th step reaches the end.
    EXPECT_EQ(Alpha(), 1.0f);
    EXPECT_TRUE(body->SharedMaterial()->IsKeywordEnabled("ENABLE_ALPHA_BLEND"));
    EXPECT_EQ(body->SharedMaterial()->GetFloat("_SrcBlend"), 5.0f);
    const auto copy = body->SharedMaterial();
    runtime.StepFrames(12);
    EXPECT_NEAR(Alpha(), 0.52f, 0.01f);
    runtime.StepFrames(13);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(body->SharedMaterial(), bodyPbr);
    // The reference does not keep the material alive: it turns false because the fade destroyed
    // its copy at the end.
    EXPECT_FALSE(copy);
    runtime.StepFrames(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActorRenderEffectTest, AFadeStartedFromTheEndingFadesCallbackRunsOn) {
    int fadeIns = 0;
    // The first fade ends on its sixth step and starts the second from its callback. It must be
    // done with its own copy by then, since restoring the shared materials afterwards would undo
    // the new fade.
    actor->PlayFadeEffect(false, 0.1f, [&] { actor->PlayFadeEffect(true, 0.1f, [&] { ++fadeIns; }); });
    runtime.StepFrames(6);
    EXPECT_NE(body->SharedMaterial(), bodyPbr);
    EXPECT_LT(Alpha(), 1.0f);
    runtime.StepFrames(6);
    EXPECT_EQ(fadeIns, 1);
    EXPECT_EQ(body->SharedMaterial(), bodyPbr);
}

TEST_F(ActorRenderEffectTest, TurningAFadeAroundCallsTheCutOneBackAtOnce) {
    int outs = 0;
    int ins = 0;
    actor->PlayFadeEffect(false, 1.0f, [&] { ++outs; });
    runtime.StepFrames(3);
    actor->PlayFadeEffect(true, 1.0f, [&] { ++ins; });
    // A fade cut off by one in the other direction counts as finished: its callback runs inside
    // the new call, not at the time it would have ended.
    EXPECT_EQ(outs, 1);
    // The new fade starts from its own beginning, not from the 0.96 that the old one had reached,
    // so the alpha jumps.
    EXPECT_EQ(Alpha(), 0.0f);
    runtime.StepFrames(3);
    EXPECT_LT(Alpha(), 0.1f);
    actor->PlayFadeEffect(false, 1.0f, nullptr);
    EXPECT_EQ(ins, 1);
    runtime.StepFrame();
    EXPECT_EQ(Alpha(), 1.0f);

    // Stopping all drops the running fade's callback and restores the shared materials.
    int dropped = 0;
    actor->PlayFadeEffect(false, 1.0f, [&] { ++dropped; });
    actor->StopAllRenderEffects();
    EXPECT_EQ(body->SharedMaterial(), bodyPbr);
    // Sixty frames are 1.2 s, longer than the fade of one second, so a callback that was merely
    // late would show up.
    runtime.StepFrames(60);
    EXPECT_EQ(dropped, 0);
}

TEST_F(ActorRenderEffectTest, AFadeOfNoTimeNeverRunsNorCallsBack) {
    int calls = 0;
    // The material is never exchanged and the callback never comes, so a caller must not wait for
    // it after a fade of length 0.
    actor->PlayFadeEffect(false, 0.0f, [&] { ++calls; });
    runtime.StepFrames(10);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(body->SharedMaterial(), bodyPbr);
}

TEST_F(ActorRenderEffectTest, ADissolveAdvancesByFrameAndHoldsTheEnd) {
    const auto noise = Engine::Create<Engine::Texture2D>(4, 4);
    actor->PlayDissolveEffect(noise);
    EXPECT_EQ(body->SharedMaterial()->GetInt("_PostEffectType"), 8);
    EXPECT_TRUE(body->SharedMaterial()->IsKeywordEnabled("ENABLE_POST_EFFECT"));
    EXPECT_EQ(body->SharedMaterial()->GetTexture("_PostEffectTex"), noise);
    runtime.StepFrames(20);
    // The progress is not even over time: the first 20 frames bring about 0.2, the next 40 more
    // than 0.7. The tolerance of 0.011 covers being one step of about 0.01 off.
    EXPECT_NEAR(Progress(), 0.2f, 0.011f);
    runtime.StepFrames(40);
    EXPECT_GT(Progress(), 0.9f);
    runtime.StepFrames(10);
    // The dissolve does not end by itself: the figure stays dissolved until the effect is played
    // anew or stopped.
    EXPECT_EQ(Progress(), 1.0f);
    EXPECT_EQ(hat->SharedMaterial()->GetVector("_PostEffectParam").x, 1.0f);

    actor->PlayDissolveEffect(noise);
    EXPECT_EQ(Progress(), 0.0f);
    actor->StopAllRenderEffects();
    EXPECT_FALSE(body->SharedMaterial()->IsKeywordEnabled("ENABLE_POST_EFFECT"));
}

TEST_F(ActorRenderEffectTest, EffectsKeepTheItemsTheyWereMadeOn) {
    actor->PlayBlinkEffect();
    // The new list no longer has the body, yet the running blink goes on writing to it, as the
    // full strength below shows.
    actor->SetRenderList({{hat, hatPbr, nullptr, nullptr, false}});
    runtime.StepFrames(2);
    EXPECT_EQ(Rim(), 10.0f);
}

class AnimatorCullTest : public ActorRenderTest {};

TEST_F(AnimatorCullTest, ACulledActorsAnimatorStopsAndComesBackInItsDefaultStates) {
    const auto clip = Engine::Create<Engine::AnimationClip>();
    clip->bones.push_back({.path = "", .positions = {{0, 0, 0}, {0, 0, 0}}});
    const auto controller = Engine::Create<Engine::AnimatorController>();
    // The defaults differ from the values set further down, 3.0 and false, so a reset can be told
    // from values that were merely kept.
    controller->parameters = {{"speed", Engine::AnimatorControllerParameterType::Float, 0.5f},
                              {"armed", Engine::AnimatorControllerParameterType::Bool, 0, 0, true}};
    auto& layer = controller->layers.emplace_back();
    layer.name = "Base";
    layer.defaultState = "Idle";
    layer.states.push_back({"Idle", "", clip});
    layer.states.push_back({"Run", "", clip});
    const auto rig = Engine::GameObject::Create("rig", figure->GetTransform());
    const auto animator =
        rig->AddComponent<Engine::Animator>([&](Engine::Animator& a) { a.SetRuntimeController(controller); });
    const auto fresh = Engine::GameObject::Create("fresh");
    // Gives the figure a child without an animator ahead of the rig, so the search has to look
    // further than the first child.
    Engine::GameObject::Create("model", fresh->GetTransform())->GetTransform();
    animator->GetTransform().SetParent(fresh->GetTransform());
    const auto cull = fresh->AddComponent<Game::AnimatorCull>();
    ASSERT_EQ(cull->TryInitAnimator(), animator);

    animator->Play("Run", 0);
    animator->SetFloat("speed", 3.0f);
    animator->SetBool("armed", false);
    runtime.StepFrame();
    cull->SetIsCulled(true);
    EXPECT_FALSE(animator->Enabled());
    cull->SetIsCulled(false);
    EXPECT_TRUE(animator->Enabled());
    // Lets the enabled animator run once before its state is read. Coming back from culling
    // discards the played state and both parameters, so whoever set them has to set them again.
    runtime.StepFrame();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_EQ(animator->GetFloat("speed"), 0.5f);
    EXPECT_TRUE(animator->GetBool("armed"));
}

}  // namespace
}  // namespace Testing
