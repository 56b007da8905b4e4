/*
 * Checks how integer keys resolve to transforms through the scene data, and how culling flags show
 * or hide a scene object. The fixture builds a small hierarchy and fills two path groups; lookups
 * then walk child indices down from the root they are given. The culling tests wrap one of its
 * objects in a record, flip the size and occlusion flags, and look at what reaches the game object
 * or its renderer. Failed lookups are checked by both their return value and their log text.
 */
#include <string>
#include <tuple>
#include <vector>

#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/MeshRenderer.h"
#include "render/core/RenderCoreModule.h"
#include "render/world/WorldModule.h"
#include "render/world/scene/SRPSceneData.h"
#include "render/world/scene/SRPSceneObjects.h"
#include "support/EngineTest.h"

namespace Testing {
namespace {

using Engine::Ref;
using SrpEngine::Modules::BaseSRPSceneObject;
using SrpEngine::Modules::SRPMeshSceneObject;
using SrpEngine::Modules::SRPSceneData;

/// A root with two children, the second of which has one child of its own; groups "Models" (offset 10: paths
/// {0}, {1, 0} and an empty one) and "Animations" (offset 40: {1}).
class SceneDataTest : public EngineTest {
protected:
    SceneDataTest() {
        Engine::RegisterGraphicsTypes(types);
        SrpEngine::RegisterRenderCoreTypes(types);
        SrpEngine::RegisterWorldTypes(types);
        root = Engine::GameObject::Create("Models");
        first = Engine::GameObject::Create("first", &root->GetTransform());
        second = Engine::GameObject::Create("second", &root->GetTransform());
        inner = Engine::GameObject::Create("inner", &second->GetTransform());
        data = Engine::Create<SRPSceneData>();
        // Has to run before the groups are filled: it creates the four entries that the indexing
        // below relies on.
        data->CleanUp();
        data->transformGroups[0].offset = 10;
        data->transformGroups[0].transformPaths = {{{0}}, {{1, 0}}, {}};
        data->transformGroups[1].offset = 40;
        data->transformGroups[1].transformPaths = {{{1}}};
    }

    Ref<Engine::GameObject> root, first, second, inner;
    Ref<SRPSceneData> data;
};

TEST_F(SceneDataTest, CleanUpMakesOneEmptyGroupPerRootInOrder) {
    // Groups 0 and 1 already hold paths and offsets from the fixture, so this also shows that old
    // contents are dropped.
    data->CleanUp();
    ASSERT_EQ(data->transformGroups.size(), 4u);
    const std::vector<std::string> names{"Models", "Animations", "Effects", "Waters"};
    for (int32_t group = 0; group < 4; ++group) {
        const auto& entry = data->transformGroups[static_cast<size_t>(group)];
        EXPECT_EQ(entry.rootName, names[static_cast<size_t>(group)]);
        EXPECT_EQ(entry.rootIndex, group);
        EXPECT_EQ(entry.offset, 0);
        EXPECT_EQ(entry.Count(), 0);
    }
}

// The result is the group's offset plus the index in the key: group 0, index 1 gives 10 + 1 = 11.
// Its path {1, 0} takes the root's child 1 (second), then that one's child 0 (inner).
TEST_F(SceneDataTest, AKeyResolvesItsGroupsPathFromTheGivenRootToTheSceneIndex) {
    Engine::Transform* found = nullptr;
    EXPECT_EQ(data->GetTransform(0, root->GetTransform(), found), 10);
    EXPECT_EQ(found, &first->GetTransform());
    EXPECT_EQ(data->GetTransform(SRPSceneData::MakeKey(0, 1), root->GetTransform(), found), 11);
    EXPECT_EQ(found, &inner->GetTransform());
    EXPECT_EQ(data->GetTransform(SRPSceneData::MakeKey(1, 0), root->GetTransform(), found), 40);
    EXPECT_EQ(found, &second->GetTransform());
}

TEST_F(SceneDataTest, KeysThatNameNoObjectAreLoggedAndGiveMinusOne) {
    // Negative keys, whose group and index would be negative, and negative child indices read nothing.
    const std::vector<std::tuple<int32_t, std::string>> cases{
        {SRPSceneData::MakeKey(4, 0), "[SRPSceneData] rootIndex超出范围 268435456 4"},
        {-1, "[SRPSceneData] rootIndex超出范围 -1 -1"},
        {static_cast<int32_t>(0x80000000u), "[SRPSceneData] rootIndex超出范围 -2147483648 -32"},
        {SRPSceneData::MakeKey(0, 3), "[SRPSceneData] index超出范围 3 3 3"},
        {SRPSceneData::MakeKey(0, 2), "[SRPSceneData] 没有找到Transform 2"},  // an empty path is never the root
        {SRPSceneData::MakeKey(3, 0), "[SRPSceneData] index超出范围 201326592 0 0"},
    };
    for (const auto& [key, message] : cases) {
        // Starts non-null, so the null check below proves that a failed lookup clears the pointer.
        Engine::Transform* found = &root->GetTransform();
        EXPECT_EQ(data->GetTransform(key, root->GetTransform(), found), -1) << key;
        EXPECT_EQ(found, nullptr);
        EXPECT_EQ(TakeLogs(message), 1) << message;
    }
    // Key 0 itself is valid here, so the failure comes from the walk: a negative child, a third
    // child of a root with two, a second child of "second", and a child of the childless "first".
    for (const std::vector<int32_t>& path : {std::vector<int32_t>{-1}, {2}, {1, 1}, {0, 0}}) {
        data->transformGroups[0].transformPaths[0].paths = path;
        Engine::Transform* found = nullptr;
        EXPECT_EQ(data->GetTransform(0, root->GetTransform(), found), -1);
        EXPECT_EQ(TakeLogs("[SRPSceneData] 没有找到Transform 0"), 1);
    }
}

TEST_F(SceneDataTest, ASceneObjectActsOnlyWhenItsVisibilityChanges) {
    struct Counting final : BaseSRPSceneObject {
        using BaseSRPSceneObject::BaseSRPSceneObject;
        void UpdateActive() override {
            ++calls;
            // The base call does the real switching; without it "first" would stay active.
            BaseSRPSceneObject::UpdateActive();
        }
        int calls = 0;
    };
    Counting record(first);
    EXPECT_TRUE(record.IsVisible());
    record.SetIsSizeCulled(true);
    EXPECT_EQ(record.calls, 1);
    EXPECT_FALSE(first->ActiveInHierarchy());
    // Already hidden by size, so a second reason changes nothing. Clearing size next leaves
    // occlusion in force, and the count stays at 1 until both flags are clear.
    record.SetIsOcclusionCulled(true);
    record.SetIsSizeCulled(false);
    record.SetIsSizeCulled(false);
    EXPECT_EQ(record.calls, 1);
    EXPECT_FALSE(record.IsVisible());
    record.SetIsOcclusionCulled(false);
    EXPECT_EQ(record.calls, 2);
    EXPECT_TRUE(record.IsVisible());

    // Visible by its flags, an object inactive in the hierarchy still is not.
    root->SetActive(false);
    EXPECT_FALSE(record.IsVisible());
}

TEST_F(SceneDataTest, AHiddenMeshObjectKeepsOnlyItsNonVisibleLayerBitsAndGetsItsMaskBack) {
    first->AddComponent<Engine::MeshFilter>();
    const auto renderer = first->AddComponent<Engine::MeshRenderer>();
    renderer->SetRenderingLayerMask(0x0F);
    // The record takes the mask at construction, so 0x0F must be set before this line; the 0x20
    // added afterwards is not part of what comes back.
    SRPMeshSceneObject record(first);
    renderer->SetRenderingLayerMask(0x0F | 0x20);  // a quality bit set since
    record.SetIsOcclusionCulled(true);
    // From 0x2F, bits 0x01, 0x08 and 0x20 are gone and 0x02 and 0x04 remain.
    EXPECT_EQ(renderer->RenderingLayerMask(), 0x06u);
    EXPECT_TRUE(renderer->ForceRenderingOff());
    // Unlike the base record, which deactivates the object, this one hides through the renderer
    // alone.
    EXPECT_TRUE(first->ActiveInHierarchy());
    record.SetIsOcclusionCulled(false);
    EXPECT_EQ(renderer->RenderingLayerMask(), 0x0Fu);
    EXPECT_FALSE(renderer->ForceRenderingOff());
}

}  // namespace
}  // namespace Testing
