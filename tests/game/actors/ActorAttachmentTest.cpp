/*
 * Seats a rider's model on mounts and checks where it ends up, what its animator shows and what
 * dismounting restores. Rider() and Horse() build small hierarchies with known heights, so the
 * expected positions can be worked out by hand. AddMount or AddFightMount picks the seat and the
 * node it follows, stepped frames then move the model and pass animator values on to the mount,
 * and RemoveMount puts the model back on its root. The number of attach points and of animator
 * layers decides which of these steps apply.
 */
#include "core/helpers/ObjectHelpers.h"
#include "engine/animation/AnimationModule.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "game/actors/ActorAttachment.h"
#include "game/actors/ActorTest.h"

namespace Testing {
namespace {

using Engine::AnimatorControllerParameterType;
using Engine::Vector3;
using Game::ActorAttachment;

class ActorAttachmentTest : public ActorTest {
protected:
    ActorAttachmentTest() { Engine::RegisterAnimationTypes(types); }

    /// A controller of `layers` empty layers with the mount parameters.
    static Engine::Ref<Engine::AnimatorController> Controller(int layers) {
        const auto controller = Engine::Create<Engine::AnimatorController>();
        // Rider and horse get the same parameters, so a value set on the rider's animator has a
        // counterpart of the same name and type on the mount's.
        controller->parameters = {{"status", AnimatorControllerParameterType::Int},
                                  {"speed", AnimatorControllerParameterType::Float},
                                  {"mount", AnimatorControllerParameterType::Bool},
                                  {"MountDown", AnimatorControllerParameterType::Trigger}};
        for (int layer = 0; layer < layers; ++layer) {
            controller->layers.emplace_back().name = "layer" + std::to_string(layer);
        }
        return controller;
    }

    /// A rider whose model has `points` attach points, the seats 1 unit above the model's origin, and an animator
    /// of `layers` layers.
    Engine::Ref<ActorAttachment> Rider(int points, int layers = 4) {
        const auto root = Engine::GameObject::Create("rider");
        // Away from the horse, which stands at x 5, so the seat checks can hold only if the model
        // was really moved.
        root->GetTransform().SetPosition({0, 0, -3});
        const auto model = Engine::GameObject::Create("model", root->GetTransform());
        model->SetLayer(kRole);
        // Kept inactive while it is put together, so that ActorAttachment is first active with its
        // animator, controller and attach points in place.
        model->SetActive(false);
        model->AddComponent<Engine::Animator>()->SetRuntimeController(Controller(layers));
        const auto attachment = model->AddComponent<ActorAttachment>();
        // Nine points fill the indices 0 to 8 and so include the riding seat at 8; eight points
        // end at 7 and leave the rider without one. The names carry the index, which the script
        // test relies on.
        for (int index = 0; index < points; ++index) {
            const auto point = Engine::GameObject::Create("point" + std::to_string(index), model->GetTransform());
            point->GetTransform().SetLocalPosition({0, 1, 0});
            attachment->attachPoints.emplace_back(&point->GetTransform());
        }
        model->SetActive(true);
        return attachment;
    }

    /// A horse with its seat node 1.5 units up and a "mount_point" 0.5 units up.
    static Engine::Ref<Engine::GameObject> Horse() {
        const auto horse = Engine::GameObject::Create("horse");
        horse->GetTransform().SetPosition({5, 0, 0});
        horse->AddComponent<Engine::Animator>()->SetRuntimeController(Controller(1));
        const auto body = Engine::GameObject::Create("body", horse->GetTransform());
        // Two levels down, so finding "saddle" by its bare name takes a search through the whole
        // hierarchy; "mount_point" is a direct child.
        Engine::GameObject::Create("saddle", body->GetTransform())->GetTransform().SetLocalPosition({0, 1.5f, 0});
        Engine::GameObject::Create("mount_point", horse->GetTransform())->GetTransform().SetLocalPosition({0, 0.5f, 0});
        return horse;
    }

    // The world position of the node with that name. The name must exist below the object, as the
    // search result is dereferenced at once.
    static Vector3 Node(const Engine::Ref<Engine::GameObject>& object, std::string_view name) {
        return Corvane::TransformExtensions::FindByName(object->GetTransform(), name)->Position();
    }
};

TEST_F(ActorAttachmentTest, TheSeatStaysOnTheMountPointWhileTheMountWalksAndItsAnimatorFollowsTheRider) {
    const auto rider = Rider(9);
    runtime.StepFrame();
    const auto horse = Horse();
    rider->AddMount(horse, "saddle");
    EXPECT_EQ(horse->Layer(), kRole);
    // The rider's layer has to reach nested nodes too, not just the horse's root.
    EXPECT_EQ(horse->GetTransform().Find("body/saddle")->GetGameObject().Layer(), kRole);
    const auto& animator = *rider->animator;
    EXPECT_TRUE(animator.GetBool("mount"));
    EXPECT_EQ(animator.GetLayerWeight(ActorAttachment::kRidingLayer), 1.0f);
    rider->animator->SetInteger("status", 3);
    rider->animator->SetFloat("speed", 2.5f);
    for (int frame = 0; frame < 5; ++frame) {
        // Checked after a single frame, so the seat may not trail the mount by a frame. Five steps
        // carry the saddle from (5, 1.5, 0) to (6.5, 1.5, 0.5).
        horse->GetTransform().Translate({0.3f, 0, 0.1f}, Engine::Space::World);
        runtime.StepFrame();
        EXPECT_LT(glm::distance(rider->GetAttachPoint(8)->Position(), Node(horse, "saddle")), 1e-4f);
    }
    const auto& mountAnimator = *horse->GetComponent<Engine::Animator>();
    EXPECT_EQ(mountAnimator.GetInteger("status"), 3);
    EXPECT_EQ(mountAnimator.GetFloat("speed"), 2.5f);

    rider->RemoveMount();
    EXPECT_FALSE(rider->HasMount());
    EXPECT_EQ(rider->GetTransform().LocalPosition(), Vector3{0.0f});
    EXPECT_FALSE(animator.GetBool("mount"));
    // A trigger can be read like a bool here. It is still set because the layers are empty and
    // hold no transition that would consume it.
    EXPECT_TRUE(animator.GetBool("MountDown"));
    EXPECT_EQ(animator.GetLayerWeight(ActorAttachment::kRidingLayer), 0.0f);
}

TEST_F(ActorAttachmentTest, SeatsByTheModelWithoutANinthPointAndByPointFiveOnAFightMount) {
    const auto rider = Rider(8);
    runtime.StepFrame();
    const auto horse = Horse();
    // Neither lookup succeeds: the rider has no point at index 8, and the horse has no node of
    // this name.
    rider->AddMount(horse, "no such node");
    runtime.StepFrame();
    // No riding seat: the model itself lands on the mount's root.
    EXPECT_LT(glm::distance(rider->GetTransform().Position(), horse->GetTransform().Position()), 1e-4f);

    const auto beast = Horse();
    rider->AddFightMount(beast);
    EXPECT_EQ(rider->mountAttach.Get(), rider->attachPoints[5].Get());
    EXPECT_EQ(rider->animator->GetLayerWeight(ActorAttachment::kFightLayer), 1.0f);
    beast->GetTransform().Translate({0, 0, 2}, Engine::Space::World);
    runtime.StepFrame();
    // Point 5 is recorded as the seat, yet it is the model's origin that must land on the node,
    // not the point 1 unit above it. The node is then at (5, 0.5, 2): the horse's x, its own
    // height and the 2 units just walked.
    EXPECT_LT(glm::distance(rider->GetTransform().Position(), Node(beast, "mount_point")), 1e-4f);

    // A later riding mount keeps the fight seat, as the rider has no ninth point.
    rider->AddMount(Horse(), "saddle");
    EXPECT_EQ(rider->mountAttach.Get(), rider->attachPoints[5].Get());
    // The seat stays, but the fight pose does not: a riding mount takes the fight layer's weight
    // back to 0.
    EXPECT_EQ(rider->animator->GetLayerWeight(ActorAttachment::kFightLayer), 0.0f);
}

TEST_F(ActorAttachmentTest, JumpUpDrivesOneFrameOfApproachAndThenTheSeatTakesOver) {
    const auto rider = Rider(9);
    runtime.StepFrame();
    const auto horse = Horse();
    rider->AddMount(horse, "saddle");
    // The seat sits 1 unit over the model: the model goes 1 unit under the saddle.
    EXPECT_TRUE(Engine::NearlyEqual(rider->targetPos, Vector3{0, 0.5f, 0}));
    // The model starts 1 unit from lastPos along z and at the same height. One frame covers 0.02
    // of that distance, so z goes from 1 to 0.98 while y stays at 0.2. In the next frame the seat
    // rule decides the position again.
    rider->GetTransform().SetLocalPosition({0, 0.2f, 1});
    rider->lastPos = {0, 0.2f, 0};
    rider->JumpUp(1);
    runtime.StepFrame();
    EXPECT_TRUE(Engine::NearlyEqual(rider->GetTransform().LocalPosition(), Vector3{0, 0.2f, 0.98f}));
    runtime.StepFrame();
    EXPECT_LT(glm::distance(rider->GetAttachPoint(8)->Position(), Node(horse, "saddle")), 1e-4f);

    // Off the mount, JumpUp(0) puts the model back on its root.
    rider->RemoveMount();
    rider->GetTransform().SetLocalPosition({1, 1, 1});
    rider->JumpUp(0);
    EXPECT_EQ(rider->GetTransform().LocalPosition(), Vector3{0.0f});
}

TEST_F(ActorAttachmentTest, DismountingLeavesAOneLayerAnimatorAloneAndTheTriggerCanBeSwitchedOff) {
    const auto plain = Rider(9, 1);
    plain->AddMount(Horse(), "saddle");
    // Set by hand, so that the value left after RemoveMount tells whether dismounting wrote to the
    // one-layer animator.
    plain->animator->SetBool("mount", true);
    plain->RemoveMount();
    EXPECT_TRUE(plain->animator->GetBool("mount"));
    EXPECT_FALSE(plain->animator->GetBool("MountDown"));

    const auto quiet = Rider(9);
    // Despite its name, the switch holds back the MountDown trigger on dismounting. The "mount"
    // bool is still cleared.
    quiet->SetMountUpTriggerEnable(false);
    quiet->AddMount(Horse(), "saddle");
    quiet->RemoveMount();
    EXPECT_FALSE(quiet->animator->GetBool("mount"));
    EXPECT_FALSE(quiet->animator->GetBool("MountDown"));
}

TEST_F(ActorAttachmentTest, AMountDestroyedUnderTheRiderStillResetsTheModelAndScriptsGetErrorsForNil) {
    const auto rider = Rider(9);
    runtime.StepFrame();
    const auto horse = Horse();
    rider->AddMount(horse, "saddle");
    runtime.StepFrame();
    Engine::Destroy(Engine::Ref<Engine::Object>(horse.Get()));
    // These frames run with the mount gone, so following it has to cope with a destroyed object.
    runtime.StepFrames(2);
    EXPECT_FALSE(rider->HasMount());
    // HasMount() is already false, yet this call must still reset the model and fire the trigger;
    // returning early without a mount would leave the rider displaced.
    rider->RemoveMount();
    EXPECT_EQ(rider->GetTransform().LocalPosition(), Vector3{0.0f});
    EXPECT_TRUE(rider->animator->GetBool("MountDown"));

    // Valid indices are 0 to 8. One past the end and a negative index both fall back to the
    // model's own transform instead of failing.
    EXPECT_EQ(rider->GetAttachPoint(9).Get(), &rider->GetTransform());
    EXPECT_EQ(rider->GetAttachPoint(-1).Get(), &rider->GetTransform());
    // The index is passed on unshifted: 3 gives "point3", so scripts count attach points from 0
    // here.
    EXPECT_EQ(RunLua(R"(
        local rider = Engine.GameObject.Find("model"):GetComponent(ActorAttachment)
        return rider:GetAttachPoint(3).name)"),
              "point3");
    EXPECT_THAT(LuaError(R"(Engine.GameObject.Find("model"):GetComponent(ActorAttachment):AddMount(nil, "saddle"))"),
                testing::HasSubstr("AddMount"));
}

}  // namespace
}  // namespace Testing
