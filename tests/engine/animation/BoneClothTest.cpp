/*
 * Checks a cloth simulated on a chain of four bones below a moving carrier. Run moves the carrier
 * and steps a frame each time, and Lag measures how far the tip stays behind it. The tests look at
 * trailing, constant bone lengths, the return to rest, switching off and on, and gravity.
 */
#include "engine/animation/AnimationModule.h"
#include "engine/animation/BoneCloth.h"
#include "engine/scene/Transform.h"
#include "support/EngineTest.h"

namespace Engine {
namespace {

class BoneClothTest : public Testing::EngineTest {
protected:
    BoneClothTest() {
        RegisterAnimationTypes(types);
        carrier = GameObject::Create("carrier");
        Ref<Transform> bone = &carrier->GetTransform();
        for (const char* name : {"cape", "cape1", "cape2", "tip"}) {
            bone = &GameObject::Create(name, bone)->GetTransform();
            // Each bone hangs 0.5 below its parent, so at rest the tip is 2 below the carrier,
            // straight under it.
            bone->SetLocalPosition({0, -0.5f, 0});
        }
        tip = bone;
        cloth = carrier->AddComponent<BoneCloth>([&](BoneCloth& c) {
            c.root = carrier->GetTransform().Find("cape");
            // Without gravity, only the carrier's movement and the spring act on the chain.
            c.gravity = kZero;
        });
    }

    /// Moves the carrier along +X for a number of frames.
    void Run(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            carrier->GetTransform().Translate({0.1f, 0, 0}, Space::World);
            runtime.StepFrame();
        }
    }

    /// How far the tip trails behind where it hangs at rest.
    float Lag() const { return carrier->GetTransform().Position().x - tip->Position().x; }

    Ref<GameObject> carrier;
    Ref<Transform> tip;
    Ref<BoneCloth> cloth;
};

TEST_F(BoneClothTest, TheChainTrailsBehindAMovingCarrierAndKeepsItsLengths) {
    Run(10);
    EXPECT_GT(Lag(), 0.1f);
    const Ref<Transform> cape1 = carrier->GetTransform().Find("cape/cape1");
    EXPECT_NEAR(glm::length(tip->Position() - tip->Parent()->Position()), 0.5f, 1e-4f);
    EXPECT_NEAR(glm::length(cape1->Position() - cape1->Parent()->Position()), 0.5f, 1e-4f);
    // Standing still, the spring brings it back.
    runtime.StepFrames(200);
    EXPECT_NEAR(Lag(), 0.0f, 1e-3f);
}

TEST_F(BoneClothTest, SwitchedOffTheChainHangsRigidInItsRestPose) {
    Run(10);
    cloth->SetEnabled(false);
    // No frame has passed since the cloth was disabled, so disabling itself has to restore the
    // rest pose.
    EXPECT_NEAR(Lag(), 0.0f, 1e-5f);
    Run(10);
    EXPECT_NEAR(Lag(), 0.0f, 1e-5f);
    EXPECT_NEAR(tip->Position().y, -2.0f, 1e-5f);
    cloth->SetEnabled(true);
    Run(10);
    EXPECT_GT(Lag(), 0.1f);
}

TEST_F(BoneClothTest, GravityPullsASidewaysChainDown) {
    // The turn swings the bones below cape1 level with it, so the tip starts at cape1's height
    // with room to fall.
    carrier->GetTransform().Find("cape/cape1")->SetLocalRotation(AngleAxis(90, {0, 0, 1}));
    cloth->SetEnabled(false);
    cloth->gravity = {0, -9.81f, 0};
    // With no stiffness the spring does not hold the chain level against gravity.
    cloth->stiffness = 0.0f;
    cloth->SetEnabled(true);
    const float level = tip->Position().y;
    runtime.StepFrames(50);
    EXPECT_LT(tip->Position().y, level - 0.2f);
}

}  // namespace
}  // namespace Engine
