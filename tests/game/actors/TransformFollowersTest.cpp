/*
 * Checks the components that copy, aim at or turn a transform, by stepping frames and comparing
 * the poses with values worked out by hand. A small component that moves its node in the late
 * updates stands in for an animated bone, so that the order of updates within one frame is tested
 * too. The last test drives a component through its script binding.
 */
#include "engine/object/TypeBuilder.h"
#include "game/actors/ActorTest.h"
#include "game/actors/CameraFollow.h"
#include "game/actors/TransformFollowers.h"

namespace Testing {
namespace {

using Engine::Vector3;

/// Moves its node in the late updates, as an attachment seating a bone does.
class LateMover final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<LateMover>& type) { type.Named("LateMover").Base<Engine::Component>(); }

private:
    // World space matters, because the test turns the bone by 90 degrees: along its own x axis the
    // step would go towards -z instead of +x.
    void OnLateUpdate() override { GetTransform().Translate({1.0f, 0.0f, 0.0f}, Engine::Space::World); }
};

class TransformFollowersTest : public ActorTest {
protected:
    // The type has to be registered before a test adds the component to a node.
    TransformFollowersTest() { types.Add<LateMover>(); }

    static Engine::Ref<Engine::GameObject> Node(const char* name, const Vector3& position = Vector3{0.0f}) {
        const auto node = Engine::GameObject::Create(name);
        node->GetTransform().SetPosition(position);
        return node;
    }
};

TEST_F(TransformFollowersTest, PinsFollowTheTargetSeatedInTheSameFrameWithOffsetAndTurn) {
    // The followers come first, so that only their priority puts them after the bone's mover.
    const auto pinned = Node("pinned")->AddComponent<Game::AttachTransform>();
    const auto followed = Node("followed")->AddComponent<Corvane::FollowConstraint>();
    const auto looking = Node("looking", {0, 1, -5})->AddComponent<Corvane::LookAtConstraint>();
    const auto bone = Node("bone", {0, 1, 0});
    bone->GetTransform().SetRotation(Engine::AngleAxis(90.0f, Engine::kUp));
    bone->AddComponent<LateMover>();
    // The three components share no base that is used here, so the loop goes over the addresses of
    // their `target` fields.
    for (Engine::Ref<Engine::Transform>* target : {&pinned->target, &followed->target, &looking->target}) {
        *target = Engine::Ref<Engine::Transform>(&bone->GetTransform());
    }
    // The offset is in the target's space: (0, 0, 2) on a bone that faces +x becomes (2, 0, 0) in
    // the world. The turn adds to the bone's own yaw, 90 + 90 = 180 degrees, hence the forward of
    // -z.
    pinned->offset = followed->offset = {0, 0, 2};
    pinned->rotation = followed->rotation = {0, 90, 0};

    runtime.StepFrame();
    // The bone moved to x = 1 in this frame's late updates; its forward is +x, so the offset lands at x = 3.
    for (Engine::Transform* node : {&pinned->GetTransform(), &followed->GetTransform()}) {
        EXPECT_TRUE(Engine::NearlyEqual(node->Position(), Vector3{3, 1, 0})) << node->Name();
        EXPECT_TRUE(Engine::NearlyEqual(node->Forward(), Vector3{0, 0, -1})) << node->Name();
    }
    // From (0, 1, -5) to the moved bone at (1, 1, 0) the way is (1, 0, 5); a look at the bone's
    // old place would give (0, 0, 1).
    EXPECT_TRUE(Engine::NearlyEqual(looking->GetTransform().Forward(), Engine::Normalized(Vector3{1, 0, 5})));
}

TEST_F(TransformFollowersTest, FollowersWithoutATargetStayPut) {
    const auto pinned = Node("pinned", {4, 5, 6})->AddComponent<Game::AttachTransform>();
    const auto locked = Node("locked")->AddComponent<Game::LockRotation>();
    locked->GetTransform().SetRotation(Engine::AngleAxis(10.0f, Engine::kRight));
    runtime.StepFrames(3);
    // Compared exactly, since without a target nothing may write the position.
    EXPECT_EQ(pinned->GetTransform().Position(), (Vector3{4, 5, 6}));
    EXPECT_TRUE(Engine::NearlyEqual(locked->GetTransform().Rotation(), Engine::AngleAxis(10.0f, Engine::kRight)));
}

TEST_F(TransformFollowersTest, LockRotationSubtractsTheParentsQuaternionComponentFromItsYaw) {
    const auto parent = Node("parent");
    parent->GetTransform().SetRotation(Engine::AngleAxis(90.0f, Engine::kUp));
    const auto locked = Node("locked")->AddComponent<Game::LockRotation>();
    locked->GetTransform().SetParent(Engine::Ref<Engine::Transform>(&parent->GetTransform()));
    locked->SetParentTransform(Engine::Ref<Engine::Transform>(&parent->GetTransform()));
    locked->SetOffY(30.0f);
    runtime.StepFrame();
    // A turn of 90 degrees about up has the quaternion y = sin 45° = 0.7071, so the yaw is 30 -
    // 0.7071 = 29.29 degrees. Subtracting the parent's angle would give -60.
    EXPECT_NEAR(locked->GetTransform().EulerAngles().y, 30.0f - std::sqrt(0.5f), 1e-3f);
}

TEST_F(TransformFollowersTest, SpinnersTurnAboutTheirOwnAxesAndRotateThisKeepsItsStartingSpeeds) {
    const auto spun = Node("spun")->AddComponent<Game::RotateThis>();
    const auto self = Node("self")->AddComponent<Game::SelfRotate>();
    self->GetTransform().SetRotation(Engine::AngleAxis(90.0f, Engine::kForward));
    self->y = 45.0f;
    // One frame has to run first, so that RotateThis has started and taken its default speeds
    // before the field changes.
    runtime.StepFrame();
    spun->rotationSpeedX = 1000.0f;  // too late: the speeds were taken at the start
    runtime.StepFrames(99);
    // Half of the 4 s circle about x, and 90 degrees about the turned node's own up.
    EXPECT_TRUE(Engine::NearlyEqual(spun->GetTransform().Rotation(), Engine::AngleAxis(180.0f, Engine::kRight)));
    // The spin stands on the right of the product, which turns about the node's own axis; about
    // the world's up the order would be reversed. The 1 + 99 frames make 2 s, and 45 degrees a
    // second give 90.
    EXPECT_TRUE(Engine::NearlyEqual(self->GetTransform().Rotation(), Engine::AngleAxis(90.0f, Engine::kForward) *
                                                                         Engine::AngleAxis(90.0f, Engine::kUp)));
}

TEST_F(TransformFollowersTest, ScriptsSetTheLockedYawAndItsParent) {
    const auto parent = Node("parent");
    const auto locked = Node("locked")->AddComponent<Game::LockRotation>();
    RunLua(R"(
        local locked = Engine.GameObject.Find("locked"):GetComponent(LockRotation)
        locked:SetParentTransform(Engine.GameObject.Find("parent").transform)
        locked:SetOffY(12))");
    // Read back in C++, to show that the script's calls reached this very component and passed the
    // same transform, not a copy.
    EXPECT_EQ(locked->offY, 12.0f);
    EXPECT_EQ(locked->parentTransform.Get(), &parent->GetTransform());
}

}  // namespace
}  // namespace Testing
