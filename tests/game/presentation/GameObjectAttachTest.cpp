/*
 * Drives a GameObjectAttach through activation, disabling, scene optimisation, effect loading and
 * destruction, and checks what scripts and renderers see of it. The fixture connects three Lua
 * functions to the dispatcher; they append to one trace table, which Trace reads and empties.
 * Frames must be stepped between an action and its check, because enable reports wait for
 * delayTime and the tests let a frame pass before they look for a destroy report. Loaded effects
 * are handed over through OnLoadComplete, after which settings made earlier must show on the
 * effect's renderer.
 */
#include "PresentationTest.h"
#include "core/scheduling/Scheduler.h"
#include "core/scheduling/SchedulingModule.h"
#include "core/script/EventDispatcher.h"
#include "game/presentation/effects/GameObjectAttach.h"
#include "game/presentation/materials/QVPostEffectHelper.h"
#include "render/core/RenderCoreModule.h"
#include "render/core/modules/SRPEffect.h"

namespace Testing {
namespace {

using Game::GameObjectAttach;

/// An actor's attach point with a dispatcher whose script functions write down what they are told.
class GameObjectAttachTest : public PresentationTest {
protected:
    GameObjectAttachTest() {
        Corvane::RegisterSchedulingTypes(types);
        SrpEngine::RegisterRenderCoreTypes(types);
        types.Add<Corvane::EventDispatcher>();
        Corvane::Scheduler::Instance();
        dispatcher = Engine::GameObject::Create("EventDispatcher")->AddComponent<Corvane::EventDispatcher>();
        // Each script function receives a list and notes every item as kind:name, or as
        // kind:number when the item is a plain number. The number form is needed for destruction,
        // where an id is sent instead of an object.
        RunLua(R"(
            trace = {}
            local function note(kind)
                return function(list)
                    for _, item in ipairs(list) do trace[#trace + 1] = kind .. ":" .. (type(item) == "number" and item or item.gameObject.name) end
                end
            end
            Enable, Disable, Destroyed = note("enable"), note("disable"), note("destroy")
        )");
        dispatcher->EnableGameObjAttachFunc = Lua().GetFunction("Enable");
        dispatcher->DisableGameObjAttachFunc = Lua().GetFunction("Disable");
        dispatcher->DestroyGameObjAttachFunc = Lua().GetFunction("Destroyed");
        figure = Engine::GameObject::Create("figure");
        body = Part("body", RoleMaterial("skin"), figure);
        const auto point = Engine::GameObject::Create("hand", figure->GetTransform());
        // The point is inactive before the component is added, so no delay starts here. Each test
        // activates it with delayTime already at 0.5.
        point->SetActive(false);
        attach = point->AddComponent<GameObjectAttach>();
        attach->delayTime = 0.5f;
    }

    // Reads and clears in one Lua chunk, so each call returns just the entries made since the
    // previous one.
    std::string Trace() { return RunLua("local t = table.concat(trace, ' ') trace = {} return t"); }

    /// An effect instance of one renderer with its effect record, placed below the point as the scripts do.
    Engine::Ref<Engine::GameObject> LoadEffect() {
        const auto effect = Engine::GameObject::Create("spark", attach->GetTransform());
        effect->AddComponent<SrpEngine::Modules::SRPEffect>();
        Part("flame", RoleMaterial("fire", "QVSRP/Standard/QVEffect"), effect);
        return effect;
    }

    Engine::Ref<Corvane::EventDispatcher> dispatcher;
    Engine::Ref<Engine::GameObject> figure;
    Engine::Ref<Engine::MeshRenderer> body;
    Engine::Ref<GameObjectAttach> attach;
};

TEST_F(GameObjectAttachTest, ReportsActivationAfterItsDelayAndNotWhenDisabledMeanwhile) {
    attach->GetGameObject().SetActive(true);
    // Twenty frames must stay short of the 0.5 second delay and thirty must cover it, which holds
    // for a step of 1/60 second.
    runtime.StepFrames(20);
    EXPECT_EQ(Trace(), "");
    runtime.StepFrames(10);
    EXPECT_EQ(Trace(), "enable:hand");

    attach->GetGameObject().SetActive(false);
    attach->GetGameObject().SetActive(true);
    runtime.StepFrames(5);
    // The component is disabled 5 frames into a new delay. The 40 frames that follow would be
    // enough for the report, so its absence shows that the pending enable was dropped. The two
    // disable entries come from SetActive(false) and from this call.
    attach->SetEnabled(false);
    runtime.StepFrames(40);
    EXPECT_EQ(Trace(), "disable:hand disable:hand");
}

TEST_F(GameObjectAttachTest, SceneOptimizationReportsThePointOffAndBackWithANewBias) {
    attach->GetGameObject().SetActive(true);
    runtime.StepFrames(30);
    Trace();

    attach->SetIsSceneOptimize(true, 2);
    runtime.StepFrame();
    EXPECT_EQ(Trace(), "disable:hand");
    EXPECT_TRUE(attach->IsSceneOptimize());
    // While optimised, switching the point off and on again yields one more disable but no enable,
    // even after the full delay.
    attach->GetGameObject().SetActive(false);
    attach->GetGameObject().SetActive(true);
    runtime.StepFrames(30);
    EXPECT_EQ(Trace(), "disable:hand");

    // Leaving the optimised state brings the enable report back, and the bias of 3 is kept until
    // an effect arrives to take it.
    attach->SetIsSceneOptimize(false, 3);
    runtime.StepFrames(30);
    EXPECT_EQ(Trace(), "enable:hand");
    const auto effect = LoadEffect();
    attach->OnLoadComplete(effect);
    EXPECT_EQ(attach->SrpEffect()->QualityLevelBias(), 3);
    // Loading null lets go of the previous effect's record.
    attach->OnLoadComplete(nullptr);
    EXPECT_FALSE(attach->SrpEffect());
}

TEST_F(GameObjectAttachTest, PostEffectsReachTheEffectLoadedLater) {
    // Switching off something that was never on must not create the helper component.
    attach->SetIsGrey(false);
    attach->SetIsHdTexture(false);
    EXPECT_FALSE(attach->HasPostEffectHelper());
    EXPECT_FALSE(attach->GetGameObject().GetComponent<Game::QVPostEffectHelper>());

    attach->GetGameObject().SetActive(true);
    // Both settings are made while no effect exists, so OnLoadComplete has to apply them.
    attach->SetIsGrey(true);
    attach->IsShouReflect = true;
    const auto effect = LoadEffect();
    attach->OnLoadComplete(effect);
    const auto flame = effect->GetComponentInChildren<Engine::MeshRenderer>();
    EXPECT_EQ(flame->SharedMaterial()->GetInt("_PostEffectType"), Game::QVPostEffectHelper::NormalGray);
    // Mask 3 has bits 0 and 1 set.
    EXPECT_EQ(flame->RenderingLayerMask(), 3u);
    // The actor's own renderer is not below the point.
    EXPECT_EQ(body->SharedMaterial()->Name(), "skin");

    attach->SetIsMultiColor(true, {1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(flame->SharedMaterial()->GetVector("_PostEffectParam"), Engine::Vector4(1.0f, 0.0f, 0.0f, 1.0f));
    attach->ClearAllPostEffect();
    EXPECT_EQ(flame->SharedMaterial()->Name(), "fire");
}

TEST_F(GameObjectAttachTest, TheDestructionGoesOutByIdentityAndTheAssetKeepsAnEqualValue) {
    attach->SetAsset({"effects", "spark"});
    // Changing the bundle name replaces the first half of the asset and keeps the second:
    // "effects: spark" becomes "fx: spark".
    attach->SetBundleName("fx");
    EXPECT_EQ(attach->Asset().ToString(), "fx: spark");
    attach->SetAsset({"fx", "spark"});
    EXPECT_EQ(attach->Asset().ToString(), "fx: spark");

    attach->GetGameObject().SetActive(true);
    // The id is read first, since the component can't be asked for it once destroyed.
    const int32_t id = attach->InstanceId();
    Engine::DestroyImmediate(Engine::Ref<Engine::Object>(attach.Get()));
    runtime.StepFrame();
    // Nothing but the destroy entry may appear: the point was activated just before, so its enable
    // report was still waiting.
    EXPECT_EQ(Trace(), fmt::format("destroy:{}", id));
}

}  // namespace
}  // namespace Testing
