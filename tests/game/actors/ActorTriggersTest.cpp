/*
 * Checks how an actor's triggers answer named animator events with effects, time halts, scene
 * tints and footsteps. Actor builds an object with its lists filled, Raise sends an event through
 * the dispatcher beside the triggers, and the test then steps frames and reads the result from the
 * trigger entry, the time scale, the pool or the scene. The expected values fit a frame of 0.02
 * seconds, so 5 frames are 0.1 seconds, and the frame counts depend on that. The time scale and
 * the running tint are shared between actors, which is why some tests use two of them.
 */
#include "SkillTest.h"
#include "core/layers/GameLayers.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Shader.h"
#include "engine/physics/MeshCollider.h"
#include "game/actors/ActorController.h"
#include "game/actors/ActorTriggers.h"
#include "game/actors/AnimatorEventDispatcher.h"
#include "game/presentation/ground/Footprint.h"
#include "game/presentation/scene/CorvaneRenderer.h"
#include "render/environment/atmosphere/VerticalFog.h"
#include "render/environment/scene/SceneRenderers.h"

namespace Testing {
namespace {

using Engine::Color;
using Engine::Vector3;
using Game::ActorTriggers;

/// Actors whose triggers hear the events that the tests raise on their dispatchers.
class ActorTriggersTest : public SkillTest {
protected:
    /// An actor at `position` on layer 9; `fill` sets its trigger lists before it is created.
    Engine::Ref<ActorTriggers> Actor(const std::function<void(ActorTriggers&)>& fill,
                                     const Vector3& position = Engine::kZero) {
        const auto model = Engine::GameObject::Create("actor");
        // The object stays inactive until `fill` has run, so the component starts up with complete
        // lists. Filling them on an active object would come after its start.
        model->SetActive(false);
        model->SetLayer(9);
        model->GetTransform().SetPosition(position);
        const auto triggers = model->AddComponent<ActorTriggers>();
        fill(*triggers);
        model->SetActive(true);
        return triggers;
    }

    // Sends `name` straight to the dispatcher with a made-up state, so no animator or clip is
    // needed. Actor adds no dispatcher itself; the lookup relies on ActorTriggers having brought
    // one.
    static void Raise(const Engine::Ref<ActorTriggers>& actor, const std::string& name, float speed = 1.0f) {
        Engine::AnimatorStateInfo state;
        state.speedMultiplier = speed;
        actor->GetGameObject().GetComponent<Corvane::AnimatorEventDispatcher>()->DispatchEvent(name, "", state);
    }

    // `scale` is the time scale during the halt, not an amount taken off it: Halt("later", 1.0f,
    // 0.25f, 0.2f) waits 0.2 seconds, then runs time at 0.25 for one second.
    static Game::ActorTriggerHalt Halt(const char* event, float seconds, float scale, float delay = 0.0f) {
        Game::ActorTriggerHalt halt;
        halt.eventName = event;
        halt.haltTime = seconds;
        halt.slowDown = scale;
        halt.delay = delay;
        return halt;
    }

    static Game::ActorTriggerEffect Effect(const char* event, const char* asset) {
        Game::ActorTriggerEffect effect;
        effect.eventName = event;
        effect.effectAsset = Skill(asset);
        // Effects built here share one stop event, so raising "stop" ends whichever of them the
        // actor has playing.
        effect.stopEvent = "stop";
        return effect;
    }

    // The time scale is global. A test that fails an ASSERT during a halt returns at once, and
    // without this reset the next test would run in slowed time.
    void TearDown() override { Engine::Time::SetTimeScale(1.0f); }
};

TEST_F(ActorTriggersTest, AnEffectGoesToTheTargetOnTheActorsLayerAtTheStateSpeedAndTheStopEventEndsIt) {
    const auto target = Node("target", {3, 0, 2});
    const auto actor = Actor([](ActorTriggers& triggers) {
        triggers.effects = {Effect("cast", "dud.prefab")};
        triggers.effects[0].playAtTarget = true;
    });
    actor->SetTarget(target);
    Raise(actor, "cast", 1.5f);
    // The effect is not there when the dispatch returns but arrives some frames later, so the test
    // steps until the entry lists it. The ASSERT guards the front() below against an empty list.
    ASSERT_TRUE(StepUntil([&] { return actor->effects[0].Effects().size() == 1; }));
    const auto effect = actor->effects[0].Effects().front();
    EXPECT_TRUE(Engine::NearlyEqual(effect->GetTransform().Position(), target->Position()));
    EXPECT_EQ(effect->GetGameObject().Layer(), 9);
    EXPECT_EQ(effect->PlaybackSpeed(), 1.5f);

    Raise(actor, "stop");
    // Stopping starts a fade rather than removing the effect. It counts as out of the pool until
    // the fade ends, hence the second wait.
    EXPECT_EQ(effect->State(), Corvane::EffectControl::PlayState::Fadeouting);
    ASSERT_TRUE(StepUntil([&] { return Out("dud.prefab") == 0; }));
    EXPECT_TRUE(actor->effects[0].Effects().empty());

    // Aimed at the target with none set: nothing, and nothing logged.
    actor->SetTarget(nullptr);
    Raise(actor, "cast");
    // Five frames give an effect time to turn up if one had been requested by mistake; checking
    // straight after the event would prove nothing.
    runtime.StepFrames(5);
    EXPECT_EQ(Out("dud.prefab"), 0);
}

TEST_F(ActorTriggersTest, AnEffectWhoseNodeIsGoneWhenItArrivesGoesBackToThePool) {
    const auto hand = Node("hand", {0, 1, 0});
    const auto actor = Actor([&](ActorTriggers& triggers) {
        triggers.effects = {Effect("cast", "dud.prefab")};
        triggers.effects[0].referenceNode = hand;
        triggers.effects[0].isAttach = true;
    });
    Raise(actor, "cast");
    // The node goes after the event but before any frame has run, so the effect is still on its
    // way when its parent disappears. It must be neither listed by the trigger nor left out of the
    // pool.
    Engine::DestroyImmediate(Engine::Ref<Engine::Object>(&hand->GetGameObject()));
    runtime.StepFrames(5);
    EXPECT_EQ(Out("dud.prefab"), 0);
    EXPECT_TRUE(actor->effects[0].Effects().empty());
}

TEST_F(ActorTriggersTest, AnAttachedEffectFollowsItsReferenceNode) {
    const auto hand = Node("hand", {0, 1, 0});
    hand->SetLocalScale({2, 2, 2});
    const auto actor = Actor([&](ActorTriggers& triggers) {
        triggers.effects = {Effect("cast", "dud.prefab")};
        triggers.effects[0].referenceNode = hand;
        triggers.effects[0].isAttach = true;
    });
    Raise(actor, "cast");
    ASSERT_TRUE(StepUntil([&] { return actor->effects[0].Effects().size() == 1; }));
    const auto effect = actor->effects[0].Effects().front();
    EXPECT_EQ(effect->GetTransform().Parent(), hand.Get());
    EXPECT_EQ(effect->GetTransform().LocalPosition(), Engine::kZero);
    // The local scale matches the node's own, on top of what the effect inherits as a child: 2 x 2
    // makes it four times its size in the space the hand stands in.
    EXPECT_EQ(effect->GetTransform().LocalScale(), Vector3(2, 2, 2));
}

TEST_F(ActorTriggersTest, ADisabledTriggerIgnoresItsEventButADelayedReactionRunsOnUnlessTheActorIsHidden) {
    const auto actor = Actor([](ActorTriggers& triggers) {
        triggers.halts = {Halt("now", 1.0f, 0.5f), Halt("later", 1.0f, 0.25f, 0.2f)};
    });
    // No delay: the reaction comes inside the dispatch.
    Raise(actor, "now");
    EXPECT_EQ(Engine::Time::TimeScale(), 0.5f);
    // Ends the first halt by hand, so time is back at 1 and the next check can tell an ignored
    // event from a halt that is still running.
    actor->halts[0].Reset();

    actor->SetEnableHalt(false);
    Raise(actor, "now");
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);

    actor->SetEnableHalt(true);
    Raise(actor, "later");
    actor->SetEnableHalt(false);  // Too late to stop it, and it still runs out by itself.
    // The delay of 0.2 seconds is 10 frames, so after 15 the halt has begun although its group was
    // switched off in between. The switch is looked at when the event comes, not when the delay
    // ends.
    runtime.StepFrames(15);
    EXPECT_EQ(Engine::Time::TimeScale(), 0.25f);
    // The halt ends at 0.2 + 1.0 = 1.2 seconds, which is frame 60; 15 + 50 = 65 frames are past
    // it.
    runtime.StepFrames(50);
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);

    actor->SetEnableHalt(true);
    Raise(actor, "later");
    // Hiding the actor inside the delay drops the waiting reaction, unlike switching off the
    // group. Fifteen frames later time is still at full speed.
    actor->GetGameObject().SetActive(false);
    runtime.StepFrames(15);
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
}

TEST_F(ActorTriggersTest, AHaltCountsDownInUnscaledTimeEvenWhenItsGroupIsSwitchedOff) {
    const auto actor = Actor([](ActorTriggers& triggers) { triggers.halts = {Halt("hit", 0.3f, 0.1f)}; });
    Raise(actor, "hit");
    runtime.StepFrames(5);
    actor->SetEnableHalt(false);
    // 5 + 9 = 14 frames are 0.28 of the 0.3 seconds, so time is still slowed; two more make 0.32
    // and end the halt. Counted in scaled time, 16 frames would use up just 0.032 seconds and the
    // halt would go on.
    runtime.StepFrames(9);
    EXPECT_EQ(Engine::Time::TimeScale(), 0.1f);
    runtime.StepFrames(2);
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
    // A left time of -1 marks a halt that is not running. The same value is expected below for one
    // that was refused.
    EXPECT_EQ(actor->halts[0].LeftTime(), -1.0f);
}

TEST_F(ActorTriggersTest, DisablingAnyActorsTriggersPutsTimeBackAndARefusedScaleDoesNothing) {
    const auto first = Actor([](ActorTriggers& triggers) { triggers.halts = {Halt("hit", 5.0f, 0.2f)}; });
    const auto second = Actor([](ActorTriggers& triggers) {
        triggers.halts = {Halt("hit", 5.0f, -1.0f), Halt("other", 5.0f, 0.2f)};
    });
    Raise(first, "hit");
    ASSERT_EQ(Engine::Time::TimeScale(), 0.2f);
    // The second actor has started no halt, yet disabling it restores the scale that the first one
    // set. No frame is stepped in this test, so the five seconds cannot have run out instead.
    second->SetEnabled(false);
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);

    second->SetEnabled(true);
    Raise(second, "hit");
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
    // A negative scale is turned down before the countdown starts, so the entry stays idle and one
    // message is logged.
    EXPECT_EQ(second->halts[0].LeftTime(), -1.0f);
    EXPECT_EQ(TakeLogs("cannot be used for a halt"), 1);
}

/// A scene of one wrapped renderer, and a main camera with a vertical fog.
class SceneTintTest : public ActorTriggersTest {
protected:
    SceneTintTest() {
        const auto camera = Engine::GameObject::Create("camera");
        // The camera carries the main camera tag and the fog together, so code that looks up the
        // main camera also finds the fog whose colour the tests check.
        camera->SetTag("MainCamera");
        camera->AddComponent<Engine::Camera>();
        fog = camera->AddComponent<Corvane::VerticalFog>();
        fog->color = kFog;
        const auto prop = Engine::GameObject::Create("prop");
        prop->AddComponent<Game::SceneRenderers>();
        const auto part = Engine::GameObject::Create("part", prop->GetTransform());
        // The plain renderer goes on first, since the wrapper added next works on a renderer of
        // the same object.
        part->AddComponent<Engine::MeshRenderer>();
        wrapper = part->AddComponent<Corvane::CorvaneRenderer>();
    }

    // Fade in, hold and fade out take 0.2 seconds each, which is 10 frames each and 30 for a whole
    // tint.
    Engine::Ref<ActorTriggers> Tinter() {
        return Actor([](ActorTriggers& triggers) {
            Game::ActorTriggerSceneFade fade;
            fade.eventName = "tint";
            fade.color = kTint;
            fade.fadeIn = 0.2f;
            fade.hold = 0.2f;
            fade.fadeOut = 0.2f;
            triggers.sceneFades = {fade};
        });
    }

    // Reading is not free of effects: PropertyBlock() makes a new block if there is none, so null
    // is never seen here.
    Color MainColor() const { return wrapper->PropertyBlock()->GetColor("_MainColor"); }

    // True when both keywords are on. A false result may leave one of them set, so the test of the
    // full fade checks them singly at its end.
    bool Tinted() const { return wrapper->Keywords().HasKeyword(0) && wrapper->Keywords().HasKeyword(1); }

    static constexpr Color kFog{0.3f, 0.4f, 0.5f, 1.0f};
    static constexpr Color kTint{0.2f, 0.0f, 0.6f, 0.5f};
    Engine::Ref<Corvane::VerticalFog> fog;
    Engine::Ref<Corvane::CorvaneRenderer> wrapper;
};

// Blended colours carry rounding errors, so each channel, alpha included, may be off by less than
// 0.0001. The restored fog colour is compared exactly instead, because it must be the saved value
// and not a computed one.
bool Near(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f &&
           std::abs(a.a - b.a) < 1e-4f;
}

TEST_F(SceneTintTest, FadesTheSceneInHoldsAndGivesBackTheExactColoursAndKeywords) {
    const auto actor = Tinter();
    Raise(actor, "tint");
    EXPECT_TRUE(Tinted());
    EXPECT_TRUE(Game::ActorTriggerSceneFade::IsFading());
    runtime.StepFrames(5);  // Halfway in.
    // The blend starts at white: halfway to the tint, red is (1 + 0.2) / 2 = 0.6, green (1 + 0) /
    // 2 = 0.5, blue (1 + 0.6) / 2 = 0.8 and alpha (1 + 0.5) / 2 = 0.75.
    EXPECT_TRUE(Near(MainColor(), Color(0.6f, 0.5f, 0.8f, 0.75f)));
    EXPECT_TRUE(Near(wrapper->PropertyBlock()->GetColor("_TintColor"), MainColor()));
    runtime.StepFrames(5);
    EXPECT_TRUE(Near(MainColor(), kTint));
    runtime.StepFrames(10);  // Held.
    EXPECT_TRUE(Near(MainColor(), kTint));
    EXPECT_TRUE(Tinted());
    // This makes 35 frames against the 30 of the whole tint, so the fade out has finished and
    // everything should be restored.
    runtime.StepFrames(15);
    EXPECT_FALSE(wrapper->Keywords().HasKeyword(0));
    EXPECT_FALSE(wrapper->Keywords().HasKeyword(1));
    EXPECT_TRUE(wrapper->PropertyBlock()->IsEmpty());  // Dropped, and made anew by the read.
    EXPECT_EQ(fog->color, kFog);
    EXPECT_FALSE(Game::ActorTriggerSceneFade::IsFading());
}

TEST_F(SceneTintTest, OneTintAtATimeAndADisabledActorEndsItsOwn) {
    const auto first = Tinter();
    const auto second = Tinter();
    Raise(first, "tint");
    runtime.StepFrames(3);
    Raise(second, "tint");
    // An event that comes while another actor's tint runs is dropped, not queued. That is why it
    // has to be raised again once the first tint has ended.
    EXPECT_FALSE(second->sceneFades[0].IsRunning());

    // The first actor goes away mid-tint: its tint ends and the next one may begin.
    first->GetGameObject().SetActive(false);
    EXPECT_FALSE(Tinted());
    EXPECT_EQ(fog->color, kFog);
    EXPECT_FALSE(Game::ActorTriggerSceneFade::IsFading());
    Raise(second, "tint");
    EXPECT_TRUE(second->sceneFades[0].IsRunning());
    EXPECT_TRUE(Tinted());

    // Its group switched off mid-tint, a begun tint still runs to its end.
    second->SetEnableSceneFade(false);
    // Forty frames outlast the 30 of a full tint, so the check sees its natural end.
    runtime.StepFrames(40);
    EXPECT_FALSE(Tinted());
    EXPECT_FALSE(Game::ActorTriggerSceneFade::IsFading());

    // An actor destroyed mid-tint ends it too.
    const auto third = Tinter();
    Raise(third, "tint");
    runtime.StepFrames(3);
    // Destroyed at once, with no frame stepped afterwards, so the colours and the shared fading
    // state must be given back during the destruction itself.
    Engine::DestroyImmediate(Engine::Ref<Engine::Object>(&third->GetGameObject()));
    EXPECT_FALSE(Tinted());
    EXPECT_EQ(fog->color, kFog);
    EXPECT_FALSE(Game::ActorTriggerSceneFade::IsFading());
}

}  // namespace
}  // namespace Testing

namespace Testing {
namespace {

TEST_F(ActorTriggersTest, AStepRaisesDustAtTheFootAndPrintsTheWalkableGroundBelow) {
    const auto ground = Engine::GameObject::Create("ground");
    // The foot is at 0.8, the roof at 0.5 and the ground at 0.2. A ray that ignored layers would
    // print on the roof. The index order 0, 2, 1 turns the faces upwards, towards the foot.
    ground->SetLayer(Game::GameLayers::Walkable());
    ground->AddComponent<Engine::MeshCollider>()->SetMesh({{-5, 0.2f, -5}, {5, 0.2f, -5}, {5, 0.2f, 5}, {-5, 0.2f, 5}},
                                                          {0, 2, 1, 0, 3, 2});
    const auto roof = Engine::GameObject::Create("roof");  // Not walkable: the ray passes it.
    roof->AddComponent<Engine::MeshCollider>()->SetMesh({{-5, 0.5f, -5}, {5, 0.5f, -5}, {5, 0.5f, 5}, {-5, 0.5f, 5}},
                                                        {0, 2, 1, 0, 3, 2});
    const auto print = Engine::Create<Corvane::Footprint>();
    print->material = Engine::Create<Engine::Material>(Engine::Shader::Find("Corvane/Lit"));
    const auto dust = EffectTemplate("dust", 0.1f);
    const auto actor = Actor(
        [&](ActorTriggers& triggers) {
            Game::ActorTriggerFootstep step;
            step.eventName = "foot";
            step.footNode = Node("foot", {1, 0.8f, 2});
            step.footprint = print;
            step.footsetpDust = dust;
            triggers.footsteps = {step};
        },
        {1, 0, 2});
    runtime.StepFrame();
    Raise(actor, "foot");
    const auto raised = Engine::GameObject::Find("dust(Clone)");
    ASSERT_TRUE(raised);
    // The dust appears at the foot node's own height of 0.8, while the print is laid on the
    // ground.
    EXPECT_TRUE(Engine::NearlyEqual(raised->GetTransform().Position(), Vector3(1, 0.8f, 2)));
    EXPECT_EQ(raised->Layer(), 9);
    const auto mesh = Corvane::FootprintManager::Instance().MeshOf(print->material);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->FootprintIndex(), 1);
    const auto& vertices = mesh->GetMesh()->Vertices();
    ASSERT_GE(vertices.size(), 4u);
    // The print lies slightly off the ground by its groundOffset. A height near 0.5 would mean
    // that the ray had stopped at the roof.
    EXPECT_NEAR(vertices[0].y, 0.2f + print->groundOffset, 1e-4f);
    runtime.StepFrames(10);
    EXPECT_FALSE(Engine::GameObject::Find("dust(Clone)"));  // Back in the pool.

    actor->SetEnableFootsteps(false);
    Raise(actor, "foot");
    // With footsteps off the index stays at 1, so the second event has added no print.
    EXPECT_EQ(mesh->FootprintIndex(), 1);
}

}  // namespace
}  // namespace Testing

namespace Testing {
namespace {

TEST_F(ActorTriggersTest, ACloneOfALiveActorHasTriggersOfItsOwnAndLeavesTheOriginalsAlone) {
    const auto actor = Actor([](ActorTriggers& triggers) { triggers.effects = {Effect("cast", "dud.prefab")}; });
    // Copied while the original is active and already listening. The copy must build its own
    // subscriptions and effect list, or an event on one actor would show up on the other.
    const auto copy = Engine::Instantiate(Engine::Ref(&actor->GetGameObject()))->GetComponent<ActorTriggers>();
    Raise(actor, "cast");
    ASSERT_TRUE(StepUntil([&] { return actor->effects[0].Effects().size() == 1; }));
    EXPECT_TRUE(copy->effects[0].Effects().empty());
    Raise(actor, "stop");
    // The original still hears its stop event, so cloning has not taken over or ended its
    // subscriptions.
    EXPECT_EQ(actor->effects[0].Effects().front()->State(), Corvane::EffectControl::PlayState::Fadeouting);
}

}  // namespace
}  // namespace Testing
