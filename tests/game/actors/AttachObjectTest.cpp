/*
 * Tests how worn items join a character: objects that follow a node, skinned meshes that are bound
 * to another skeleton by bone name, and cut scene skeletons that wear a copy of a prefab. Skeleton
 * and Skin build the two sides separately, and AttachMesh brings them together by looking up bone
 * names in a table. Setup is done on inactive objects or disabled components, because these read
 * their fields when they start. Problems are reported through the log, so tests take the expected
 * messages as well as checking the resulting bones.
 */
#include "engine/animation/AnimationModule.h"
#include "engine/graphics/SkinnedMeshRenderer.h"
#include "game/actors/ActorTest.h"
#include "game/actors/AttachObject.h"
#include "game/actors/TransformFollowers.h"
#include "game/presentation/PresentationModule.h"
#include "game/presentation/effects/GameObjectAttach.h"

namespace Testing {
namespace {

using Engine::Vector3;
using Game::AttachObject;
using Game::AttachSkin;
using Game::AttachSkinObject;
using Game::PhysiqueConfig;

class AttachObjectTest : public ActorTest {
protected:
    AttachObjectTest() {
        Engine::RegisterAnimationTypes(types);
        Game::RegisterPresentationTypes(types);
    }

    // A null `parent` puts the node at the root of the scene, where its local position is also its
    // world position.
    static Engine::Ref<Engine::Transform> Node(const std::string& name, const Engine::Ref<Engine::Transform>& parent,
                                               const Vector3& local = Engine::kZero) {
        const auto object = Engine::GameObject::Create(name, parent);
        object->GetTransform().SetLocalPosition(local);
        return Engine::Ref<Engine::Transform>(&object->GetTransform());
    }

    /// A skeleton "hips" > ("spine" > "hand", "leg"), whose skin host is on the root.
    Engine::Ref<AttachSkin> Skeleton() {
        const auto body = Engine::GameObject::Create("body");
        // The bone table is built from rootBone when the component starts, so the body stays
        // inactive until the bones and the root are in place.
        body->SetActive(false);
        const auto hips = Node("hips", Engine::Ref(&body->GetTransform()), {0, 1, 0});
        const auto spine = Node("spine", hips, {0, 0.5f, 0});
        Node("hand", spine, {0.5f, 0, 0});
        Node("leg", hips, {0, -0.5f, 0});
        const auto skin = body->AddComponent<AttachSkin>();
        skin->rootBone = hips;
        body->SetActive(true);
        return skin;
    }

    /// A skinned mesh whose own bones are named `names` (none for an empty name), recorded by a skin object.
    static Engine::Ref<Engine::SkinnedMeshRenderer> Skin(const std::vector<std::string>& names,
                                                         Engine::Ref<AttachSkinObject>* recorded = nullptr) {
        const auto cape = Engine::GameObject::Create("cape");
        cape->SetActive(false);
        const auto mesh = Engine::GameObject::Create("mesh", cape->GetTransform());
        const auto renderer = mesh->AddComponent<Engine::SkinnedMeshRenderer>();
        std::vector<Engine::Ref<Engine::Transform>> bones;
        for (const std::string& name : names) {
            // An empty name leaves a null entry and not a shorter list: mesh vertices refer to
            // bones by index, so later bones must keep their places.
            bones.push_back(name.empty() ? nullptr : Node(name, Engine::Ref(&cape->GetTransform())));
        }
        renderer->SetBones(bones);
        // Added after SetBones and before the object is activated, so the record is made from the
        // mesh's own bones, which can then be given back later.
        const auto record = cape->AddComponent<AttachSkinObject>();
        cape->SetActive(true);
        if (recorded) {
            *recorded = record;
        }
        return renderer;
    }
};

TEST_F(AttachObjectTest, FollowsItsNodeInTheNodesScaledFrameAndTakesItsLayer) {
    const auto hand = Node("hand", nullptr, {1, 2, 3});
    hand->SetRotation(Engine::FromEuler({0, 90, 0}));
    hand->SetLocalScale({2, 2, 2});
    hand->GetGameObject().SetLayer(kRole);
    const auto sword = Engine::GameObject::Create("sword");
    Node("blade", Engine::Ref(&sword->GetTransform()));
    // This local position later serves as the offset in the hand's frame, although the sword never
    // becomes a child of the hand.
    sword->GetTransform().SetLocalPosition({0, 0, 1});
    const auto attach = sword->AddComponent<AttachObject>();
    attach->SetAttached(hand);
    // The layer reaches the children as soon as SetAttached is called, while the position is
    // checked after a frame.
    EXPECT_EQ(sword->GetTransform().Find("blade")->GetGameObject().Layer(), kRole);
    runtime.StepFrame();
    // One unit forward in the hand's frame, doubled by its scale; the hand faces +x.
    EXPECT_TRUE(Engine::NearlyEqual(sword->GetTransform().Position(), Vector3(3, 2, 3)));
    EXPECT_TRUE(Engine::NearlyEqual(sword->GetTransform().Forward(), Vector3(1, 0, 0)));

    hand->Translate({0, 5, 0}, Engine::Space::World);
    runtime.StepFrame();
    EXPECT_TRUE(Engine::NearlyEqual(sword->GetTransform().Position(), Vector3(3, 7, 3)));

    attach->SetAttached(nullptr);  // As CleanAttached: it stays.
    // The hand is now at a height of 12, but the released sword keeps the 7 of its last followed
    // frame. Its rotation can still be set to zero without a node.
    hand->Translate({0, 5, 0}, Engine::Space::World);
    attach->SetIsRotationZero(true);
    runtime.StepFrame();
    EXPECT_TRUE(Engine::NearlyEqual(sword->GetTransform().Position(), Vector3(3, 7, 3)));
    EXPECT_TRUE(Engine::NearlyEqual(sword->GetTransform().Rotation(), Engine::kNoRotation));
}

TEST_F(AttachObjectTest, ProfessionsPlaceTheObjectAndChangesWaitForTheNextPlacement) {
    const auto attach = Engine::GameObject::Create("wings")->AddComponent<AttachObject>();
    attach->physiqueConfig = {{.Prof = 1, .Position = {0, 1, 0}, .Rotation = {0, 90, 0}, .Scale = {2, 2, 2}},
                              {.Prof = 2, .Position = {0, 2, 0}}};
    Engine::Transform& node = attach->GetTransform();
    // There is no entry for 7, so the object stays where it is instead of falling back to another
    // entry.
    attach->SetTransform(7);
    EXPECT_EQ(node.LocalPosition(), Engine::kZero);
    attach->SetTransform(1);
    EXPECT_EQ(node.LocalPosition(), Vector3(0, 1, 0));
    EXPECT_EQ(node.LocalScale(), Vector3(2, 2, 2));
    // The placement is also written to the component's own fields, so they agree with the
    // transform.
    EXPECT_EQ(attach->localPosition, Vector3(0, 1, 0));

    // Changes the stored entries without moving the node. Both new entries are for 1, so the later
    // one wins and leaves (0, 4, 0), and the entry for 2 keeps (0, 2, 0).
    attach->ChangeTransformAllProf({{.Prof = 1, .Position = {0, 3, 0}}, {.Prof = 1, .Position = {0, 4, 0}}});
    EXPECT_EQ(node.LocalPosition(), Vector3(0, 1, 0));
    EXPECT_EQ(attach->GetPhysiqueConfig()[0].Position, Vector3(0, 4, 0));
    EXPECT_EQ(attach->GetPhysiqueConfig()[1].Position, Vector3(0, 2, 0));
    attach->SetTransform(1);
    EXPECT_EQ(node.LocalPosition(), Vector3(0, 4, 0));
}

TEST_F(AttachObjectTest, ASkinBendsWithTheSkeletonByNameAndGetsItsOwnBonesBack) {
    const auto skeleton = Skeleton();
    Engine::Ref<AttachSkinObject> recorded;
    const auto skin = Skin({"spine", "", "tail", "hand"}, &recorded);
    // A copy, taken before the mesh is attached; a reference would show the replaced bones and
    // make the last comparison meaningless.
    const auto own = skin->Bones();
    skeleton->AttachMesh(Engine::Ref(&skin->GetGameObject()));
    const auto& bones = skin->Bones();
    // The list keeps its four places: an empty or unknown bone becomes null, and "hand" stays at
    // index 3.
    ASSERT_EQ(bones.size(), 4u);
    EXPECT_EQ(bones[0], skeleton->FindBone("spine"));
    EXPECT_FALSE(bones[1]);
    EXPECT_FALSE(bones[2]);
    EXPECT_EQ(bones[3], skeleton->FindBone("hand"));
    EXPECT_EQ(skin->RootBone(), skeleton->rootBone);
    EXPECT_EQ(TakeLogs("The skinned mesh missing a bone at index: 1"), 1);
    EXPECT_EQ(TakeLogs("Can not find the bone: tail"), 1);
    EXPECT_EQ(TakeLogs("没有找到ActorRender"), 1);  // Recorded from its renderers: it has no actor renderer.

    // The skin object sits on the parent "cape", while the mesh was attached through its child, so
    // clearing starts from the object that holds the record.
    skeleton->ClearMeshes(Engine::Ref(&recorded->GetGameObject()));
    EXPECT_EQ(skin->Bones(), own);
}

TEST_F(AttachObjectTest, ADuplicateBoneNameKeepsTheFirstAndLosesTheSecondsSubtree) {
    const auto body = Engine::GameObject::Create("body");
    body->SetActive(false);
    const auto root = Node("root", Engine::Ref(&body->GetTransform()));
    const auto first = Node("arm", root);
    const auto second = Node("arm", root);
    Node("finger", second);
    const auto skin = body->AddComponent<AttachSkin>();
    skin->rootBone = root;
    body->SetActive(true);
    // The table keeps the first "arm". The second is skipped with everything under it, so "finger"
    // cannot be found although its own name is unique.
    EXPECT_EQ(skin->FindBone("arm"), first);
    EXPECT_FALSE(skin->FindBone("finger"));
    EXPECT_EQ(TakeLogs("Error bone name: arm"), 1);
}

TEST_F(AttachObjectTest, AttachPointsFollowTheirBoneUntilOneHasNoBoneInTheTable) {
    const auto skeleton = Skeleton();
    const auto hat = Engine::GameObject::Create("hat");
    hat->SetActive(false);
    const auto spine = Node("spine", Engine::Ref(&hat->GetTransform()));
    const auto stray = Node("stray", Engine::Ref(&hat->GetTransform()));
    // An attach point is matched by the name of its parent: "plume" looks for "spine" and "lost"
    // for "stray". "spine" was created first, so its point is handled before the failing one.
    Node("plume", spine)->GetGameObject().AddComponent<Game::GameObjectAttach>();
    Node("lost", stray)->GetGameObject().AddComponent<Game::GameObjectAttach>();
    hat->SetActive(true);
    skeleton->AttachMesh(hat);
    const auto follower =
        hat->GetTransform().Find("spine/plume")->GetGameObject().GetComponent<Game::AttachTransform>();
    ASSERT_TRUE(follower);
    // The follower aims at the skeleton's "spine", not at the node of the same name inside the
    // hat, which does not move with the body.
    EXPECT_EQ(follower->target, skeleton->FindBone("spine"));
    EXPECT_FALSE(hat->GetTransform().Find("stray/lost")->GetGameObject().GetComponent<Game::AttachTransform>());
    EXPECT_EQ(TakeLogs("Error bone name: stray"), 1);

    // A point on the skin's root has no parent bone at all.
    const auto bare = Engine::GameObject::Create("bare");
    bare->AddComponent<Game::GameObjectAttach>();
    skeleton->AttachMesh(bare);
    EXPECT_FALSE(bare->GetComponent<Game::AttachTransform>());
    // This text is also the beginning of the message about "stray", so the count of 1 depends on
    // that one having been taken above.
    EXPECT_EQ(TakeLogs("Error bone name: "), 1);
}

TEST_F(AttachObjectTest, ACutSceneSkeletonWearsACopyOfItsSkinWhileEnabled) {
    const auto skeleton = Skeleton();
    // Skin returns the renderer on the child "mesh"; its parent is "cape", the whole object that
    // is to be copied.
    const auto prefab = Skin({"hand"})->GetGameObject().GetTransform().Parent();
    // The prefab is put on at the moment of enabling, so the component is switched off while its
    // fields are filled and then on again.
    skeleton->SetEnabled(false);
    skeleton->isCG = true;
    skeleton->attachPrefab = Engine::Ref(&prefab->GetGameObject());
    skeleton->attachRootBone = skeleton->FindBone("spine");
    skeleton->SetEnabled(true);
    ASSERT_TRUE(skeleton->weapon);
    EXPECT_EQ(TakeLogs("没有找到ActorRender"), 1);
    const auto worn = skeleton->weapon->GetComponentInChildren<Engine::SkinnedMeshRenderer>();
    EXPECT_EQ(worn->Bones()[0], skeleton->FindBone("hand"));
    // attachRootBone takes the place of the skeleton's own root here: the mesh is rooted at
    // "spine" although rootBone is "hips".
    EXPECT_EQ(worn->RootBone(), skeleton->FindBone("spine"));
    // A second reference to the copy. Disabling clears the field at once, and this one shows that
    // the object itself is gone a frame later, because a reference to a destroyed object tests as
    // false.
    const auto weapon = skeleton->weapon;
    skeleton->SetEnabled(false);
    EXPECT_FALSE(skeleton->weapon);
    runtime.StepFrame();
    EXPECT_FALSE(weapon);
}

}  // namespace
}  // namespace Testing

namespace Testing {
namespace {

TEST_F(AttachObjectTest, ACutSceneSkinThatHoldsItsOwnSkeletonIsRefusedRatherThanCopiedForEver) {
    const auto skeleton = Skeleton();
    skeleton->SetEnabled(false);
    skeleton->isCG = true;
    // The prefab is the skeleton's own object. A copy would hold the same component with the same
    // settings, would make another copy when enabled, and so on without end. It is refused with
    // one message and `weapon` stays empty.
    skeleton->attachPrefab = Engine::Ref(&skeleton->GetGameObject());
    skeleton->SetEnabled(true);
    EXPECT_FALSE(skeleton->weapon);
    EXPECT_EQ(TakeLogs("would copy itself"), 1);
}

}  // namespace
}  // namespace Testing
