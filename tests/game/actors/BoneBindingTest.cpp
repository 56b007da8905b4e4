/*
 * Checks how a skinned part trades its own bones for those of a shared skeleton and gets them
 * back. Each test builds a body with 80 bones, makes parts whose index tables point into that
 * skeleton, then binds and unbinds them and looks at the renderer's bone array. The arrays come
 * from a pool shared by all parts, so the number of arrays lying in it is part of what is checked.
 * Failed lookups are expected to leave a log line and an empty slot.
 */
#include "engine/animation/AnimationModule.h"
#include "engine/animation/Animator.h"
#include "engine/graphics/SkinnedMeshRenderer.h"
#include "game/actors/ActorTest.h"
#include "game/actors/BoneBinding.h"

namespace Testing {
namespace {

using Game::Bones;

class BoneBindingTest : public ActorTest {
protected:
    BoneBindingTest() {
        Engine::RegisterAnimationTypes(types);
        // The pool is static and outlives a test, so it is emptied here; otherwise PooledCount()
        // would include arrays released by an earlier test.
        Bones::ClearBoneArray();
        const auto body = Engine::GameObject::Create("body");
        // The body stays inactive until its Animator and all 80 bones are in place. BindBones
        // looks for an Animator once it is live and logs an error without one, as the "lone"
        // object further down shows.
        body->SetActive(false);
        body->AddComponent<Engine::Animator>();
        skeleton = body->AddComponent<Game::BindBones>();
        for (int index = 0; index < 80; ++index) {
            skeleton->allBones.emplace_back(
                &Engine::GameObject::Create("bone" + std::to_string(index), body->GetTransform())->GetTransform());
        }
        body->SetActive(true);
    }

    /// A part of `count` bones, skeleton bones 0 .. count - 1 reversed, whose own bones are one node of its own.
    Engine::Ref<Bones> Part(int count) {
        const auto part = Engine::GameObject::Create("part");
        part->SetActive(false);
        const auto renderer = part->AddComponent<Engine::SkinnedMeshRenderer>();
        renderer->SetBones({Engine::Ref<Engine::Transform>(&part->GetTransform())});
        const auto bones = part->AddComponent<Bones>();
        bones->bonesIndex = Engine::Create<Game::BonesIndex>();
        // The reversed order tells a real lookup from a plain copy: a count of 3 gives the table
        // {2, 1, 0}, so slot 0 of the part must receive skeleton bone 2.
        for (int index = count - 1; index >= 0; --index) {
            bones->bonesIndex->m_Indexes.push_back(index);
        }
        // This is an index into the skeleton, not a position in m_Indexes. With 12 bones,
        // m_Indexes[1] is 10, yet the renderer's root has to be skeleton bone 1.
        bones->bonesIndex->m_RootBone = 1;
        part->SetActive(true);
        return bones;
    }

    Engine::Ref<Game::BindBones> skeleton;
};

TEST_F(BoneBindingTest, PartsGetPooledArraysOf20Or70EntriesOrTheirOwnLengthAbove70) {
    struct Case {
        int bones;
        size_t entries;
        size_t pooledAfterRelease;
    };
    // The counts sit on both sides of the size steps: 12 and 20 get 20 entries, 21 and 40 get 70.
    // A part of 75 gets exactly 75, and that array is not kept after release, hence the pooled
    // count of 0.
    for (const Case& c : {Case{12, 20, 1}, Case{20, 20, 1}, Case{21, 70, 1}, Case{40, 70, 1}, Case{75, 75, 0}}) {
        Bones::ClearBoneArray();
        const auto part = Part(c.bones);
        part->BindBones(skeleton);
        const auto& array = part->skinnedMeshRenderer->Bones();
        ASSERT_EQ(array.size(), c.entries) << c.bones;
        EXPECT_EQ(array.front().Get(), skeleton->allBones[static_cast<size_t>(c.bones - 1)].Get());
        EXPECT_EQ(array[static_cast<size_t>(c.bones - 1)].Get(), skeleton->allBones[0].Get());
        // A pooled array can be longer than the part needs. For 12 bones, slots 12 to 19 must be
        // empty and not hold bones of a former user.
        for (size_t index = static_cast<size_t>(c.bones); index < array.size(); ++index) {
            EXPECT_FALSE(array[index]) << c.bones;
        }
        EXPECT_EQ(part->skinnedMeshRenderer->RootBone().Get(), skeleton->allBones[1].Get());
        part->UnBindBones();
        EXPECT_EQ(Bones::PooledCount(), c.pooledAfterRelease) << c.bones;
    }
}

TEST_F(BoneBindingTest, UnbindingRestoresTheOwnBonesAndTheNextBindingReusesTheArray) {
    const auto part = Part(12);
    const auto& renderer = *part->skinnedMeshRenderer;
    part->BindBones(skeleton);
    EXPECT_TRUE(renderer.Enabled());
    // The address is kept, not the contents, because only an equal address proves that the second
    // binding took the same array out of the pool.
    const Engine::Ref<Engine::Transform>* storage = renderer.Bones().data();
    part->UnBindBones();
    EXPECT_FALSE(renderer.Enabled());
    ASSERT_EQ(renderer.Bones().size(), 1u);
    EXPECT_EQ(renderer.Bones().front().Get(), &part->GetTransform());
    part->BindBones(skeleton);
    EXPECT_EQ(renderer.Bones().data(), storage);
    part->UnBindBones();
    // A second unbind in a row must do nothing. If it released the array again, the pool would
    // hold two entries and could hand one array to two parts.
    part->UnBindBones();
    EXPECT_EQ(renderer.Bones().front().Get(), &part->GetTransform());
    EXPECT_EQ(Bones::PooledCount(), 1u);
}

TEST_F(BoneBindingTest, MissingBonesAndIndexesAreLoggedAndLeftNone) {
    const auto part = Part(3);
    // The table becomes {2, 200, 0}. Index 200 lies past the 80 bones, so slot 1 stays empty while
    // slot 2 is still bound to bone 0.
    part->bonesIndex->m_Indexes[1] = 200;
    part->BindBones(skeleton);
    EXPECT_EQ(TakeLogs("BigBug 获取不存在的骨骼点 body 200"), 1);
    EXPECT_FALSE(part->skinnedMeshRenderer->Bones()[1]);
    EXPECT_TRUE(part->skinnedMeshRenderer->Bones()[2]);

    skeleton->allBones.clear();
    EXPECT_FALSE(skeleton->GetBoneByIndex(0));
    EXPECT_EQ(TakeLogs("BigBug 骨骼节点未初始化 body"), 1);

    const auto bare = Part(2);
    // Without an index table the binding stops before it touches the renderer, which keeps the
    // part's own bone.
    bare->bonesIndex = nullptr;
    bare->BindBones(skeleton);
    EXPECT_EQ(TakeLogs("该骨骼没有绑定BonesIndex"), 1);
    EXPECT_EQ(bare->skinnedMeshRenderer->Bones().front().Get(), &bare->GetTransform());

    const auto lone = Engine::GameObject::Create("lone");
    lone->AddComponent<Game::BindBones>();
    EXPECT_EQ(TakeLogs("can't find Animator Component!\tlone"), 1);
}

TEST_F(BoneBindingTest, ACulledSkeletonStopsItsAnimator) {
    skeleton->OutVisible();
    EXPECT_EQ(skeleton->animator->cullingMode, Engine::AnimatorCullingMode::CullCompletely);
    skeleton->InVisible();
    EXPECT_EQ(skeleton->animator->cullingMode, Engine::AnimatorCullingMode::AlwaysAnimate);
}

TEST_F(BoneBindingTest, AnIndexOfMoreBonesThanARendererTakesIsRefused) {
    const auto index = Engine::Create<Game::BonesIndex>();
    // 255 indexes are the most that SetIndexes takes; one more throws.
    EXPECT_THROW(index->SetIndexes(std::vector<int>(256, 0)), std::invalid_argument);
    index->SetIndexes(std::vector<int>(255, 0));
    EXPECT_EQ(index->Indexes().size(), 255u);
    // The script finds this object by the name "part", so it has to exist before the Lua line
    // runs. Passing nil must end in a Lua error that names the method.
    const auto part = Part(1);
    EXPECT_THAT(LuaError(R"(Engine.GameObject.Find("part"):GetComponent(Bones):BindBones(nil))"),
                testing::HasSubstr("BindBones"));
}

}  // namespace
}  // namespace Testing
