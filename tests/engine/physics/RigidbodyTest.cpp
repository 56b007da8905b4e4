/*
 * Steps rigid bodies through the fixed-step simulation and compares velocity and position with
 * hand-worked values: falling, forces, drag, teleporting, bouncing and pushes from Lua. Body makes
 * a ball with a mass, and a test then sets it up and steps the runtime by frames of 0.02 s. Faller
 * is a component that drives and watches a body from inside the fixed step, where a test looking
 * only between frames could miss the moment of contact.
 */
#include "PhysicsTest.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {
namespace {

/// Pushes its body down with a multiple of gravity in every fixed step, and notes the lowest point and the first
/// step in which the fall slowed.
class Faller final : public Component {
public:
    float gravityScale = 4.0f;
    // Infinity, so that the first position noted replaces it.
    float lowest = kInfinity;
    float lastSpeed = 0.0f;
    bool slowed = false;

private:
    void OnFixedUpdate() override {
        const auto body = GetGameObject().GetComponent<Rigidbody>();
        const float speed = body->Velocity().y;
        // Velocity is signed and falling is negative, so a larger value means a slower fall. Once
        // set, the flag stays set. At the first step both speeds are 0, which does not count as
        // slowing.
        slowed = slowed || speed > lastSpeed;
        lastSpeed = speed;
        lowest = std::min(lowest, GetTransform().Position().y);
        body->AddForce(PhysicsWorld::kGravity * gravityScale, ForceMode::Acceleration);
    }
};

class RigidbodyTest : public PhysicsTest {
protected:
    RigidbodyTest() { types.Add<Faller>(); }

    static Ref<Rigidbody> Body(const Vector3& position, float mass = 1.0f) {
        const auto ball = Solid<SphereCollider>("ball", position);
        // The mass is set by the initialiser handed to AddComponent, so the body has it before a
        // step is run.
        return ball->GetGameObject().AddComponent<Rigidbody>([mass](Rigidbody& body) { body.SetMass(mass); });
    }
};

TEST_F(RigidbodyTest, AFallAt4gLandsOnAThinFloorOnlyBecauseContactSlowsIt) {
    Floor(0.0f);
    // An actor: a capsule on a child, its body on the root, held upright and falling by a force of its own.
    const auto actor = GameObject::Create("actor");
    actor->GetTransform().SetPosition({0.0f, 300.0f, 0.0f});
    // The collider sits on a child without a body of its own and must join the body of its parent.
    const auto shape = GameObject::Create("shape", actor->GetTransform())->AddComponent<CapsuleCollider>();
    shape->SetCenter({0.0f, 1.0f, 0.0f});
    const auto body = actor->AddComponent<Rigidbody>([](Rigidbody& b) {
        // Gravity is off because Faller supplies the whole pull of 4 g; otherwise the body would
        // fall at 5 g.
        b.SetUseGravity(false);
        b.SetConstraints(RigidbodyConstraints::FreezeRotation);
    });
    const auto faller = actor->AddComponent<Faller>();

    // The frame limit ends the loop even if the body falls through the floor and never slows.
    for (int frame = 0; frame < 1000 && !faller->slowed; ++frame) {
        runtime.StepFrame();
    }
    ASSERT_TRUE(faller->slowed);
    // About 110 m/s at the end, 2.2 m a step: more than the capsule is thick.
    EXPECT_LT(faller->lowest, 300.0f);
    // Had the capsule passed through the floor between two steps, its lowest point would lie far
    // below this.
    EXPECT_GT(faller->lowest, -0.1f);
    runtime.StepFrames(20);
    EXPECT_NEAR(actor->GetTransform().Position().y, 0.0f, 0.05f);
    EXPECT_NEAR(body->Velocity().y, 0.0f, 0.5f);
    EXPECT_EQ(shape->AttachedRigidbody(), body);
}

TEST_F(RigidbodyTest, GravityIsEarthsAndBodiesComeToRestOnHeightFields) {
    const auto field = Solid<HeightFieldCollider>("field", {-10.0f, 0.0f, -10.0f});
    // A flat field at height 2 with its corner at (-10, -10), so the ball drops onto its middle.
    field->SetHeights(3, 3, {2, 2, 2, 2, 2, 2, 2, 2, 2});
    field->SetSize({20.0f, 0.0f, 20.0f});
    const auto body = Body({0.0f, 10.0f, 0.0f});

    runtime.StepFrame();
    // One step of semi-implicit Euler: v = g t.
    EXPECT_NEAR(body->Velocity().y, -9.81f * 0.02f, 1e-4f);
    // 300 frames are 6 s, while the fall of 7.5 m takes about 1.2 s; the rest is time to settle.
    runtime.StepFrames(300);
    // The field's height of 2 plus the ball's radius of 0.5.
    EXPECT_NEAR(body->GetTransform().Position().y, 2.5f, 0.05f);
}

TEST_F(RigidbodyTest, ForcesChangeVelocityByTheirMode) {
    struct Case {
        ForceMode mode;
        float expected;  ///< Speed after one step of 0.02 s for a push of 10 on a mass of 2.
    } const cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    float apart = 0.0f;
    for (const Case& c : cases) {
        // Each ball gets a place of its own at x = 10, 20, 30 and 40, because destruction is
        // deferred and an old ball must not touch a new one.
        const auto body = Body({apart += 10.0f, 0.0f, 0.0f}, 2.0f);
        body->SetUseGravity(false);
        body->AddForce({10.0f, 0.0f, 0.0f}, c.mode);
        runtime.StepFrame();
        EXPECT_NEAR(body->Velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
        Destroy(body->GetGameObject());
    }
}

TEST_F(RigidbodyTest, DragTakesItsShareOfTheVelocityEachStep) {
    const auto body = Body(kZero);
    body->SetUseGravity(false);
    body->SetDrag(5.0f);
    body->SetVelocity({10.0f, 0.0f, 0.0f});
    runtime.StepFrame();
    // A drag of 5 over 0.02 s takes a tenth: 10 becomes 9, then 8.1.
    EXPECT_NEAR(body->Velocity().x, 10.0f * (1.0f - 5.0f * 0.02f), 1e-4f);
    runtime.StepFrame();
    EXPECT_NEAR(body->Velocity().x, 10.0f * 0.9f * 0.9f, 1e-4f);
}

TEST_F(RigidbodyTest, MovingTheTransformTeleportsTheBody) {
    const auto body = Body(kZero);
    body->SetUseGravity(false);
    body->SetVelocity({1.0f, 0.0f, 0.0f});
    runtime.StepFrame();
    body->GetTransform().SetPosition({50.0f, 0.0f, 0.0f});
    runtime.StepFrame();
    // The body goes on from the new place with its old velocity: 50 + 1 * 0.02.
    EXPECT_NEAR(body->GetTransform().Position().x, 50.02f, 1e-4f);
}

TEST_F(RigidbodyTest, MaterialsDecideTheBounce) {
    struct Case {
        float bounciness;
        PhysicsMaterialCombine combine;
        bool bounces;
    } const cases[] = {
        {1.0f, PhysicsMaterialCombine::Maximum, true},
        {1.0f, PhysicsMaterialCombine::Minimum, false},
        {0.0f, PhysicsMaterialCombine::Average, false},
    };
    for (const Case& c : cases) {
        const auto floor = Floor(0.0f);
        const auto body = Body({0.0f, 3.0f, 0.0f});
        const auto material = Create<PhysicsMaterial>();
        material->bounciness = c.bounciness;
        material->bounceCombine = c.combine;
        body->GetGameObject().GetComponent<SphereCollider>()->SetMaterial(material);
        float highestAfterImpact = 0.0f;
        bool hitFloor = false;
        for (int step = 0; step < 100; ++step) {
            runtime.StepFrame();
            // The ball's centre rests at 0.5, so below 0.6 it is at the floor. Heights before that
            // are left out, or the start at 3 would count as a bounce.
            hitFloor = hitFloor || body->GetTransform().Position().y < 0.6f;
            if (hitFloor) {
                highestAfterImpact = std::max(highestAfterImpact, body->GetTransform().Position().y);
            }
        }
        EXPECT_TRUE(hitFloor);
        EXPECT_EQ(highestAfterImpact > 1.5f, c.bounces) << c.bounciness << " " << static_cast<int>(c.combine);
        Destroy(body->GetGameObject());
        Destroy(floor->GetGameObject());
        // Lets the deferred destruction happen, so that the next case starts without the old floor
        // and ball.
        runtime.StepFrame();
    }
}

TEST_F(RigidbodyTest, ScriptsPushBodies) {
    const auto body = Body(kZero);
    body->GetGameObject().SetName("crate");
    // The velocity is read in the same script, with no step between, so both pushes must show at
    // once. With a mass of 1, the impulse of 1 gives a speed of 1.
    EXPECT_EQ(RunLua(R"(
        local body = Engine.GameObject.Find("crate"):GetComponent(Engine.Rigidbody)
        body.useGravity = false
        body.drag = 0
        body:AddForce(Engine.Vector3(0, 3, 0), Engine.ForceMode.VelocityChange)
        body:AddForce(Engine.Vector3(1, 0, 0), Engine.ForceMode.Impulse)
        return string.format("%.1f %.1f %s", body.velocity.x, body.velocity.y, tostring(body.isKinematic))
    )"),
              "1.0 3.0 false");
}

}  // namespace
}  // namespace Engine
