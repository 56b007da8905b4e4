#include "SkillTest.h"
#include "game/actors/Projectile.h"

namespace Testing {
namespace {

using Engine::Vector3;
using Game::ProjectileMulitiply;
using Game::ProjectileSingle;

class ProjectileTest : public SkillTest {
protected:
    /// A launcher at the origin with one flight per delay, each at a constant 10 units a second and with the
    /// default swerve of 1 unit to the side and 1 up, showing a flying effect and a hit effect.
    Engine::Ref<ProjectileMulitiply> Launcher(std::initializer_list<float> delays) {
        const auto launcher = Engine::GameObject::Create("launcher")->AddComponent<ProjectileMulitiply>();
        for (const float delay : delays) {
            Corvane::ProjectileObject& flight = launcher->projectileObjects.emplace_back();
            flight.delay = delay;
            flight.speedBase = 10.0f;
            flight.speedMultiplier = 0.0f;
            flight.effectPrefab = flying;
            flight.hitEffect = hit;
        }
        return launcher;
    }

    std::function<void()> Count(int& calls, std::vector<float>* times = nullptr) {
        return [&calls, times] {
            ++calls;
            if (times) {
                times->push_back(Engine::Time::Now());
            }
        };
    }

    Engine::Ref<Corvane::EffectControl> flying = EffectTemplate("trail", 10.0f);
    Engine::Ref<Corvane::EffectControl> hit = EffectTemplate("burst", 0.1f);
};

TEST_F(ProjectileTest, ASingleBodyFollowsAMovingTargetAndCallsBackOnceOnArrival) {
    const auto body = Engine::GameObject::Create("body")->AddComponent<ProjectileSingle>();
    body->speed = 4.0f;
    body->acceleration = 0.0f;
    const auto target = Node("target", {2, 0, 0});
    int hits = 0;
    int completes = 0;
    std::vector<float> order;
    body->Play(
        Engine::kOne, target, 0, [&] { order.push_back(1), ++hits; }, [&] { order.push_back(2), ++completes; });

    // 4 units a second toward a target that walks away at 1 unit a second along z.
    for (int frame = 0; frame < 10; ++frame) {
        target->Translate({0, 0, 0.02f}, Engine::Space::World);
        runtime.StepFrame();
    }
    EXPECT_EQ(hits, 0);
    const Vector3 toTarget = target->Position() - body->GetTransform().Position();
    EXPECT_NEAR(glm::length(body->GetTransform().Position()), 0.8f, 1e-3f);
    EXPECT_GT(toTarget.z, 0.0f);  // It turned toward where the target went.
    EXPECT_GT(glm::dot(body->GetTransform().Forward(), Engine::Normalized(toTarget)), 0.999f);

    runtime.StepFrames(60);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(order, (std::vector<float>{1, 2}));
    EXPECT_TRUE(Engine::NearlyEqual(body->GetTransform().Position(), target->Position()));
}

TEST_F(ProjectileTest, ASingleBodyWithoutATargetEndsWhereItStartsEvenWhenReused) {
    const auto body = Engine::GameObject::Create("body")->AddComponent<ProjectileSingle>();
    body->GetTransform().SetPosition({3, 1, 0});
    int hits = 0;
    // First a flight to a far target, then the same body without a target: it must not fly to the old one.
    body->Play(Engine::kOne, Node("far", {30, 0, 0}), 0, Count(hits), nullptr);
    runtime.StepFrames(200);
    ASSERT_EQ(hits, 1);
    body->GetTransform().SetPosition({-2, 0, 5});
    body->Play(Engine::kOne, nullptr, 0, Count(hits), nullptr);
    runtime.StepFrame();
    EXPECT_EQ(hits, 2);
    EXPECT_TRUE(Engine::NearlyEqual(body->GetTransform().Position(), Vector3(-2, 0, 5)));
}

TEST_F(ProjectileTest, ASingleBodyAsksTheScriptsToShowItsHitAndRestartsItsOwnEffectWhenReused) {
    types.Add<Corvane::EventDispatcher>();
    const auto dispatcher = Engine::GameObject::Create("EventDispatcher")->AddComponent<Corvane::EventDispatcher>();
    RunLua(R"(shown = {} function Show(effect, position, rotation, withRotation, scale, layer)
                  shown[#shown + 1] = string.format("%s %.1f %s %.0f %d", effect.gameObject.name, position.x,
                                                    tostring(withRotation), scale.x, layer) end)");
    dispatcher->ProjectileSingleEffectFunc = Lua().GetFunction("Show");
    const auto object = Engine::GameObject::Create("body");
    const auto own = object->AddComponent<Corvane::EffectControl>();
    const auto body = object->AddComponent<ProjectileSingle>();
    body->hitEffect = hit;
    body->hitEffectWithRotation = false;
    for (int round = 0; round < 2; ++round) {
        body->GetTransform().SetPosition(Engine::kZero);
        body->Play({2, 2, 2}, Node("target", {1, 0, 0}), 5, nullptr, [] {});
        EXPECT_EQ(own->State(), Corvane::EffectControl::PlayState::Pending);
        runtime.StepFrames(30);
    }
    EXPECT_EQ(RunLua("return table.concat(shown, ', ')"), "burst 1.0 false 2 5, burst 1.0 false 2 5");
}

TEST_F(ProjectileTest, HitedFollowsTheFirstFlightAndCompleteTheLastWithTheDefaultSwerve) {
    const auto launcher = Launcher({0.0f, 0.5f});
    const auto target = Node("target", {0, 0, 4});
    int hits = 0;
    int completes = 0;
    std::vector<float> hitTimes;
    std::vector<float> completeTimes;
    const float start = Engine::Time::Now();
    launcher->Play(Engine::kOne, target, 3, Count(hits, &hitTimes), Count(completes, &completeTimes));

    runtime.StepFrames(10);  // 0.2 s: the first flight is halfway.
    const auto& first = launcher->projectileObjects[0];
    ASSERT_TRUE(first.effect);
    // The swerve curves are 1 all along: 1 unit to the side (z x up is -x) and 1 up of the straight line.
    EXPECT_TRUE(Engine::NearlyEqual(first.effect->GetTransform().Position(), Vector3(-1, 1, 2)))
        << first.effect->GetTransform().Position().x;
    EXPECT_FALSE(launcher->projectileObjects[1].started);

    runtime.StepFrames(200);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(completes, 1);
    ASSERT_EQ(hitTimes.size(), 1u);
    ASSERT_EQ(completeTimes.size(), 1u);
    EXPECT_NEAR(hitTimes[0] - start, 0.4f, 0.03f);
    EXPECT_NEAR(completeTimes[0] - start, 0.9f, 0.03f);
}

TEST_F(ProjectileTest, ABusyLauncherCompletesTheNewRequestAtOnceAndAnEmptyOneInItsFirstFrame) {
    const auto launcher = Launcher({0.0f});
    int hits = 0;
    int completes = 0;
    launcher->Play(Engine::kOne, Node("target", {0, 0, 2}), 0, Count(hits), Count(completes));
    int lateHits = 0;
    int lateCompletes = 0;
    launcher->Play(Engine::kOne, Node("other", {9, 0, 0}), 0, Count(lateHits), Count(lateCompletes));
    EXPECT_EQ(lateCompletes, 1);
    runtime.StepFrames(100);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(lateHits, 0);

    const auto empty = Launcher({});
    empty->Play(Engine::kOne, Node("target", {0, 0, 2}), 0, Count(hits), Count(completes));
    runtime.StepFrame();
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(hits, 1);
}

TEST_F(ProjectileTest, AFlyingEffectThatEndsEarlyIsLetGoAndTheHitStillComesAtTheAim) {
    flying->duration = 0.1f;  // Gone long before the flight ends.
    hit->duration = 10.0f;
    const auto launcher = Launcher({0.0f});
    launcher->projectileObjects[0].targetOffset = {0, 1, 0};
    const auto target = Node("target", {0, 0, 6});
    int completes = 0;
    launcher->Play(Engine::kOne, target, 0, nullptr, Count(completes));
    runtime.StepFrames(10);
    EXPECT_FALSE(launcher->projectileObjects[0].effect);

    // Someone else takes the parked effect from the pool: the flight must leave it alone.
    const auto reused = Pool().Spawn(flying);
    ASSERT_TRUE(reused);
    reused->GetTransform().SetPosition({50, 50, 50});
    runtime.StepFrames(40);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(Engine::NearlyEqual(reused->GetTransform().Position(), Vector3(50, 50, 50)));
    EXPECT_EQ(reused->State(), Corvane::EffectControl::PlayState::Stopping);
    // The hit shows at the aim: the target plus its offset.
    const auto shown = Engine::GameObject::Find("burst(Clone)");
    ASSERT_TRUE(shown);
    EXPECT_TRUE(Engine::NearlyEqual(shown->GetTransform().Position(), Vector3(0, 1, 6)));
}

}  // namespace
}  // namespace Testing
