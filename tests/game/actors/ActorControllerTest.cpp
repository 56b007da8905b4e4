/*
 * Plays an actor's attacks and checks when the hit callbacks come, how damage is shared among hits
 * and where the effects appear. Tests fill the controller's projectile and hurt records, call one
 * of its Play methods and step frames, since templates load and hits are spaced over time. An
 * action without a matching record still reports its hit, so callers waiting for the callback are
 * not left hanging. Out() returning to 0 shows that an instance was given back after use. The last
 * test repeats the main calls from Lua.
 */
#include "SkillTest.h"
#include "core/layers/GameLayers.h"
#include "engine/physics/BoxCollider.h"
#include "game/actors/ActorController.h"
#include "game/actors/ActorTriggers.h"

namespace Testing {
namespace {

using Engine::Vector3;
using Game::ActorController;
using Game::HurtData;
using Game::HurtPositionEnum;
using Game::HurtRotationEnum;
using Game::ProjectileData;

/// An attacker at the origin facing +z and a target 4 units ahead whose hurt point is 1.5 units up.
class ActorControllerTest : public SkillTest {
protected:
    ActorControllerTest() {
        target = Node("target", {0, 0, 4});
        // Turned a quarter about y, so the target's own forward lies along x and can't be mistaken
        // for the hit direction along z.
        target->SetRotation(Engine::FromEuler({0, 90, 0}));
        // A child of the target: destroying the target takes this node with it.
        hurtPoint = Node("hurt", {0, 1.5f, 4}, target);
    }

    // The model is inactive until its components are added, with ActorTriggers before
    // ActorController, so the controller is first active with its triggers present, or without any
    // if none were asked for.
    Engine::Ref<ActorController> Attacker(bool withTriggers) {
        const auto model = Engine::GameObject::Create("attacker");
        model->SetActive(false);
        if (withTriggers) {
            model->AddComponent<Game::ActorTriggers>();
        }
        const auto controller = model->AddComponent<ActorController>();
        model->SetActive(true);
        return controller;
    }

    // Builds a "slash" record with spark.prefab as the hurt effect and hits 0.2 s apart: three
    // hits fall at 0, 0.2 and 0.4 s. A null hitEffect leaves the asset empty, which means hits
    // without an effect of their own.
    static HurtData Hurt(int hits, const char* hitEffect) {
        HurtData data;
        data.Action = "slash";
        data.HurtEffect = Skill("spark.prefab");
        data.HurtPosition = HurtPositionEnum::HurtPoint;
        data.HurtRotation = HurtRotationEnum::HitDirection;
        data.HitCount = hits;
        data.HitInterval = 0.2f;
        data.HitEffect = hitEffect ? Skill(hitEffect) : Corvane::AssetID{};
        data.HitPosition = HurtPositionEnum::Root;  // Not consulted: hits go where the hurt goes.
        return data;
    }

    /// The sparks that are out, by position.
    static std::vector<Vector3> Sparks() {
        std::vector<Vector3> positions;
        for (const auto& object : Engine::FindObjectsOfType<Corvane::EffectControl>()) {
            // Inactive instances are left out, so a spark that exists but is not shown doesn't
            // count.
            if (object->GetGameObject().Name() == "Spark(Clone)" && object->GetGameObject().ActiveInHierarchy()) {
                positions.push_back(object->GetTransform().Position());
            }
        }
        return positions;
    }

    Engine::Ref<Engine::Transform> target;
    Engine::Ref<Engine::Transform> hurtPoint;
};

TEST_F(ActorControllerTest, AnActionWithoutAProjectileHitsAtOnceAndAnEmptyRecordIsPassedOver) {
    const auto controller = Attacker(true);
    // Both records match the action. The first names no projectile and has to be skipped, not
    // taken as a reason to hit at once.
    controller->projectiles = {{.Action = "slash", .Projectile = {}},
                               {.Action = "slash", .Projectile = Skill("bolt.prefab")}};
    int hits = 0;
    controller->PlayProjectile("kick", target, hurtPoint, [&] { ++hits; });
    // No record matches "kick", so the callback runs inside the call, before any frame. The null
    // callback below must be accepted too.
    EXPECT_EQ(hits, 1);
    controller->PlayProjectile("kick", target, hurtPoint, nullptr);

    controller->PlayProjectile("slash", target, hurtPoint, [&] { ++hits; });
    // Still 1: with a projectile the hit waits for the bolt to load and fly. The hurt point is
    // about 4.27 units from the origin, some 0.43 s at 10 units a second.
    EXPECT_EQ(hits, 1);
    ASSERT_TRUE(StepUntil([&] { return Out("bolt.prefab") == 1; }));
    const auto bolt = Engine::GameObject::Find("Bolt(Clone)");
    ASSERT_TRUE(bolt);
    EXPECT_EQ(bolt->Layer(), controller->GetGameObject().Layer());
    runtime.StepFrames(40);  // 4.3 units at 10 a second.
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(Out("bolt.prefab"), 0);  // The completion gave it back.
}

TEST_F(ActorControllerTest, WithEffectsOffTheHitComesHalfASecondLaterUnlessTheActorIsGone) {
    const auto controller = Attacker(true);
    controller->projectiles = {{.Action = "slash", .Projectile = Skill("bolt.prefab")}};
    controller->EnableEffect(false);
    std::vector<float> hits;
    const float start = Engine::Time::Now();
    controller->PlayProjectile("slash", target, hurtPoint, [&] { hits.push_back(Engine::Time::Now() - start); });
    runtime.StepFrames(40);
    ASSERT_EQ(hits.size(), 1u);
    // With effects off no bolt flies, and a fixed delay of half a second stands in for the flight.
    // The tolerance leaves room for the frame in which the time runs out.
    EXPECT_NEAR(hits[0], 0.5f, 0.021f);
    EXPECT_EQ(Out("bolt.prefab"), 0);

    controller->PlayProjectile("slash", target, hurtPoint, [&] { hits.push_back(-1); });
    runtime.StepFrames(5);
    // Destroyed while the delay is still running. The pending hit must be dropped with its actor,
    // so the -1 may not appear in the list.
    Engine::Destroy(Engine::Ref<Engine::Object>(&controller->GetGameObject()));
    runtime.StepFrames(40);
    EXPECT_EQ(hits.size(), 1u);
}

TEST_F(ActorControllerTest, AnActorWithoutTriggersFliesItsProjectiles) {
    const auto controller = Attacker(false);
    controller->projectiles = {{.Action = "slash", .Projectile = Skill("bolt.prefab")}};
    controller->EnableEffect(false);  // Nothing to switch.
    // The callback captures nothing, as the test ends while the bolt may still be in flight.
    controller->PlayProjectile("slash", target, hurtPoint, [] {});
    ASSERT_TRUE(StepUntil([&] { return Out("bolt.prefab") == 1; }));
}

TEST_F(ActorControllerTest, ATemplateWithoutAProjectileIsFreedAndTheHitStillComes) {
    const auto controller = Attacker(true);
    controller->projectiles = {{.Action = "slash", .Projectile = Skill("dud.prefab")}};
    int hits = 0;
    controller->PlayProjectile("slash", target, hurtPoint, [&] { ++hits; });
    // The hit must come even though the loaded template can't fly; its instance goes back and the
    // problem is logged once.
    ASSERT_TRUE(StepUntil([&] { return hits == 1; }));
    EXPECT_EQ(Out("dud.prefab"), 0);
    EXPECT_EQ(TakeLogs("has no Projectile"), 1);
}

TEST_F(ActorControllerTest, HurtSharesAddUpToOneAndArriveAHitIntervalApart) {
    const auto controller = Attacker(true);
    controller->hurts = {Hurt(3, nullptr), Hurt(0, nullptr)};
    controller->hurts[1].Action = "poke";
    // Shares differ from round to round, so the bounds are tried on twenty of them.
    for (int round = 0; round < 20; ++round) {
        std::vector<std::pair<float, float>> shares;
        const float start = Engine::Time::Now();
        controller->PlayHurt("slash", [&](float share) { shares.emplace_back(Engine::Time::Now() - start, share); });
        // Thirty frames reach past the last hit, due 0.4 s after the call.
        runtime.StepFrames(30);
        ASSERT_EQ(shares.size(), 3u);
        float sum = 0.0f;
        for (size_t hit = 0; hit < shares.size(); ++hit) {
            EXPECT_NEAR(shares[hit].first, 0.2f * static_cast<float>(hit), 0.021f);
            // The bounds fit three weights between 10 and 98, divided by their sum. The smallest
            // share is 10 / (10 + 98 + 98) = 10/206, about 0.049, and the largest 98 / (98 + 10 +
            // 10) = 98/118, about 0.83. The 1e-6 allows for rounding.
            EXPECT_GE(shares[hit].second, 10.0f / 206.0f - 1e-6f);
            EXPECT_LE(shares[hit].second, 98.0f / 118.0f + 1e-6f);
            sum += shares[hit].second;
        }
        EXPECT_NEAR(sum, 1.0f, 1e-5f);
    }
    // A record with no hits and an action with no record both deliver the whole share of 1 within
    // the call; no frame is stepped before the check.
    for (const char* action : {"poke", "missing"}) {
        std::vector<float> shares;
        controller->PlayHurt(action, [&](float share) { shares.push_back(share); });
        EXPECT_EQ(shares, std::vector<float>{1.0f}) << action;
    }
    // Unlike PlayProjectile, which takes a null callback, both hurt methods reject one by
    // throwing.
    EXPECT_THROW(controller->PlayHurt("slash", nullptr), std::invalid_argument);
    EXPECT_THROW(controller->PlayHurtShow("slash", target, hurtPoint, nullptr), std::invalid_argument);
}

TEST_F(ActorControllerTest, HitEffectsStartAtTheHurtPointFacingAwayFromTheAttackerWithEachPerHit) {
    const auto controller = Attacker(true);
    controller->hurts = {Hurt(3, "spark.prefab")};
    // Without the hurt effect, the sparks that are counted come from hits alone.
    controller->hurts[0].HurtEffect = {};
    std::vector<size_t> sparksAtHit;
    controller->PlayHurtShow("slash", target, hurtPoint, [&] { sparksAtHit.push_back(Sparks().size()); });
    ASSERT_TRUE(StepUntil([&] { return !sparksAtHit.empty(); }));
    // Each perHit comes right after its hit effect started; the first has lived 0.2 s by the second.
    EXPECT_EQ(sparksAtHit, std::vector<size_t>{1});
    const auto sparks = Sparks();
    ASSERT_EQ(sparks.size(), 1u);
    EXPECT_TRUE(Engine::NearlyEqual(sparks[0], hurtPoint->Position()));
    const auto effect = Engine::GameObject::Find("Spark(Clone)");
    // The direction runs from the attacker at the origin towards the target at z 4. It is level,
    // although the hurt point lies 1.5 units up, and it ignores the way the target faces.
    EXPECT_TRUE(Engine::NearlyEqual(effect->GetTransform().Forward(), Vector3(0, 0, 1)));
    runtime.StepFrames(50);
    EXPECT_EQ(sparksAtHit.size(), 3u);
    EXPECT_EQ(Out("spark.prefab"), 0);  // Every hit went back when it finished.
}

TEST_F(ActorControllerTest, AChainWithoutHitEffectsIsStillPacedAndAHurtWithoutHitsStillShows) {
    const auto controller = Attacker(true);
    controller->hurts = {Hurt(2, nullptr), Hurt(0, nullptr)};
    controller->hurts[1].Action = "poke";
    controller->hurts[1].HurtPosition = HurtPositionEnum::Root;
    controller->hurts[1].HurtRotation = HurtRotationEnum::Target;
    std::vector<float> times;
    const float start = Engine::Time::Now();
    controller->PlayHurtShow("slash", target, hurtPoint, [&] { times.push_back(Engine::Time::Now() - start); });
    runtime.StepFrames(20);
    ASSERT_EQ(times.size(), 2u);
    // Compares the two hits with each other, so the moment the first one comes doesn't matter. The
    // interval must hold even though no hit effect is there to be waited for.
    EXPECT_NEAR(times[1] - times[0], 0.2f, 0.021f);

    int pokes = 0;
    controller->PlayHurtShow("poke", target, hurtPoint, [&] { ++pokes; });
    // No hits are recorded, yet the callback comes once and within the call, before the hurt
    // effect has been seen.
    EXPECT_EQ(pokes, 1);
    // Waits until a single spark is left and sits at the target's root. The spark of the "slash"
    // before it was at the hurt point, so this one belongs to "poke", and finding it by name below
    // is unambiguous.
    ASSERT_TRUE(StepUntil([&] {
        const auto sparks = Sparks();
        return sparks.size() == 1 && Engine::NearlyEqual(sparks[0], target->Position());
    }));
    // Turned as the target's root is.
    const auto effect = Engine::GameObject::Find("Spark(Clone)");
    EXPECT_TRUE(Engine::NearlyEqual(effect->GetTransform().Forward(), target->Forward()));
}

TEST_F(ActorControllerTest, AGoneTargetEndsTheChainAndFreesTheEffect) {
    const auto controller = Attacker(true);
    controller->hurts = {Hurt(3, "spark.prefab")};
    controller->hurts[0].HurtEffect = {};
    int hits = 0;
    controller->PlayHurtShow("slash", target, hurtPoint, [&] { ++hits; });
    ASSERT_TRUE(StepUntil([&] { return hits == 1; }));
    // Two of the three hits are still due. They must not be reported once the target is gone, and
    // the spark already out still has to be given back.
    Engine::Destroy(Engine::Ref<Engine::Object>(&target->GetGameObject()));
    runtime.StepFrames(40);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(Out("spark.prefab"), 0);
}

TEST_F(ActorControllerTest, TheBeHurtEffectAttachesToItsNodeAndGoesBackWhenDone) {
    const auto controller = Attacker(true);
    const auto chest = Node("chest", {0, 1, 0}, Engine::Ref(&controller->GetTransform()));
    controller->beHurtEffecct = Skill("spark.prefab");
    controller->beHurtPosition = chest;
    controller->beHurtAttach = true;
    controller->PlayBeHurt();
    ASSERT_TRUE(StepUntil([&] { return Out("spark.prefab") == 1; }));
    const auto effect = Engine::GameObject::Find("Spark(Clone)");
    ASSERT_TRUE(effect);
    // With beHurtAttach set, the effect becomes a child of the node and so moves along with it.
    EXPECT_EQ(effect->GetTransform().Parent(), chest.Get());
    runtime.StepFrames(20);
    EXPECT_EQ(Out("spark.prefab"), 0);
}

TEST_F(ActorControllerTest, TheMainRoleMovesTheAreaColliderOnlyOnAChange) {
    const auto controller = Attacker(true);
    const auto area = Engine::GameObject::Create("area")->AddComponent<Engine::BoxCollider>();
    // The 5 is a marker: as long as it can still be read, the controller has not touched the
    // collider's layer.
    area->GetGameObject().SetLayer(5);
    controller->areaCollider = area;
    controller->SetIsMainRole(true);
    // The first call leaves the layer alone, so a new controller already counts as the main role.
    // Switching to false then gives layer 0, and switching back gives the main role's layer.
    EXPECT_EQ(area->GetGameObject().Layer(), 5);
    controller->SetIsMainRole(false);
    EXPECT_EQ(area->GetGameObject().Layer(), 0);
    controller->SetIsMainRole(true);
    EXPECT_EQ(area->GetGameObject().Layer(), Game::GameLayers::MainRole());

    controller->SetTarget(target);
    // The controller hands its target on to the triggers component, which was found because
    // Attacker(true) added one.
    EXPECT_EQ(controller->actorTriggers->Target(), target);
}

}  // namespace
}  // namespace Testing

namespace Testing {
namespace {

TEST_F(ActorControllerTest, ScriptsMustGiveTheHitCallbacksAndGetTheirSharesAsNumbers) {
    const auto controller = Attacker(true);
    controller->hurts = {Hurt(2, nullptr)};
    Lua().SetGlobal("controller", Engine::Ref<Engine::Object>(controller.Get()));
    EXPECT_THAT(LuaError("controller:PlayHurt('slash', nil)"), testing::HasSubstr("PlayHurt"));
    EXPECT_THAT(LuaError("controller:PlayHurtShow('slash', nil, nil, nil)"), testing::HasSubstr("PlayHurtShow"));
    // The table is a global so that the later chunks can read what the callback stored while
    // frames were stepped. Fifteen frames reach past the second hit, due at 0.2 s.
    RunLua("shares = {} controller:PlayHurt('slash', function(share) shares[#shares + 1] = share end)");
    runtime.StepFrames(15);
    EXPECT_EQ(RunLua("return #shares"), "2");
    EXPECT_EQ(RunLua("return math.abs(shares[1] + shares[2] - 1) < 1e-5"), "true");
    // No record matches 'none', so the callback runs before the call returns and the nil
    // transforms do no harm.
    RunLua("hit = false controller:PlayProjectile('none', nil, nil, function() hit = true end)");
    EXPECT_EQ(RunLua("return hit"), "true");
    // Joins the list's length and the first record's action into "1slash". Scripts index this list
    // from 1, so Hurts[1] is hurts[0] in C++.
    EXPECT_EQ(RunLua("return #controller.Hurts .. controller.Hurts[1].Action"), "1slash");
}

}  // namespace
}  // namespace Testing
