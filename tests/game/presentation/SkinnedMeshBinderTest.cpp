/*
 * Checks that parts made with bones of their own can be rebound to one skeleton by bone name and
 * then merged into a single skinned mesh with a texture atlas. Part builds a renderer whose
 * weights and colours are easy to follow through the merge. A test adds such renderers to a
 * binder, calls Bind with the skeleton's root, and only then may call CombineSkinedMeshes, which
 * relies on the bone list that Bind has gathered.
 */
#include "assets/textures/TextureCombiner.h"
#include "engine/graphics/Texture2D.h"
#include "game/presentation/actor/SkinnedMeshBinder.h"
#include "render/core/PipelineTest.h"

namespace Testing {
namespace {

using Corvane::SkinnedMeshBinder;

/// A skeleton root with children A (child C) and B, and parts made apart with bones of their own.
class SkinnedMeshBinderTest : public GraphicsTest {
protected:
    // A gets a child before B is added, so a list of the bones tells a depth-first walk (root, A,
    // C, B) from one that goes level by level (root, A, B, C).
    SkinnedMeshBinderTest() {
        root = Engine::GameObject::Create("root");
        const auto a = Bone("A", root);
        Bone("C", a);
        Bone("B", root)->GetTransform().SetLocalPosition({0, 2, 0});
    }

    static Engine::Ref<Engine::GameObject> Bone(const std::string& name,
                                                const Engine::Ref<Engine::GameObject>& parent) {
        return Engine::GameObject::Create(name, Engine::Ref(&parent->GetTransform()));
    }

    /// A part of `count` vertices on a strip, weighted wholly to its second bone, with its own copies of bones named
    /// `first` and `second`, drawn with a texture of one colour.
    Engine::Ref<Engine::SkinnedMeshRenderer> Part(const std::string& name, int count, const std::string& first,
                                                  const std::string& second, const Engine::Color& color) {
        // The part's bones hang under its own object, so they share only their names with the
        // skeleton's bones and a rebind can be told by comparing transforms.
        const auto object = Engine::GameObject::Create(name);
        const auto own1 = Bone(first, object);
        const auto own2 = Bone(second, object);
        auto mesh = Engine::Create<Engine::Mesh>();
        std::vector<Engine::Vector3> positions;
        std::vector<Engine::Vector2> uvs;
        for (int index = 0; index < count; ++index) {
            positions.emplace_back(static_cast<float>(index), 0, 0);
            // Every vertex has the same UV, so after the merge all vertices of one part must still
            // agree, and any difference between parts comes from their atlas tiles.
            uvs.emplace_back(1.0f, 1.0f);
        }
        mesh->SetVertices(positions);
        mesh->SetUVs(0, uvs);
        std::vector<int> triangles;
        // Vertices are used in threes without sharing: 99 give 33 triangles and 48 give 16. One or
        // two left over at the end would belong to no triangle.
        for (int index = 0; index + 2 < count; index += 3) {
            triangles.insert(triangles.end(), {index, index + 1, index + 2});
        }
        mesh->SetTriangles(triangles, 0);
        Engine::BoneWeight weight;
        weight.weight0 = 1.0f;
        // The index counts within the part's own bone list, so 1 means `second`. Merging has to
        // translate it into a place in the skeleton's list.
        weight.boneIndex0 = 1;
        mesh->SetBoneWeights(std::vector<Engine::BoneWeight>(static_cast<size_t>(count), weight));
        const auto renderer = object->AddComponent<Engine::SkinnedMeshRenderer>();
        renderer->SetSharedMesh(mesh);
        renderer->SetBones({Engine::Ref(&own1->GetTransform()), Engine::Ref(&own2->GetTransform())});
        auto texture = Engine::Create<Engine::Texture2D>(8, 8);
        texture->SetName(name + " skin");
        texture->Fill(color);
        texture->Apply();
        auto material = Engine::Create<Engine::Material>(Engine::Shader::Find("QVSRP/Standard/QVRole_Pbr"));
        material->SetMainTexture(texture);
        renderer->SetSharedMaterial(material);
        return renderer;
    }

    static std::vector<std::string> Names(const std::vector<Engine::Ref<Engine::Transform>>& bones) {
        std::vector<std::string> names;
        for (const auto& bone : bones) {
            // A null bone becomes an empty name, which keeps the other names at their places.
            names.push_back(bone ? bone->GetGameObject().Name() : "");
        }
        return names;
    }

    Engine::Ref<Engine::GameObject> root;
};

TEST_F(SkinnedMeshBinderTest, BindsPartsToTheSkeletonsBonesByNameWarningOfMissingOnes) {
    const auto coat = Part("coat", 3, "A", "Tail", {1, 0, 0, 1});
    SkinnedMeshBinder binder;
    binder.AddRenderer(coat, nullptr);
    binder.Bind(&root->GetTransform());
    EXPECT_EQ(Names(binder.BoneList()), (std::vector<std::string>{"root", "A", "C", "B"}));
    EXPECT_EQ(TakeLogs("Can not find the bone: Tail"), 1);
    EXPECT_EQ(coat->Bones()[0], root->GetTransform().Find("A"));
    // The missing bone keeps its place as a null entry. Were it left out, the weight indices of
    // the mesh would no longer match the bone list.
    EXPECT_FALSE(coat->Bones()[1]);
    EXPECT_EQ(coat->RootBone().Get(), &root->GetTransform());
}

TEST_F(SkinnedMeshBinderTest, ARepeatedBoneNameFailsTheBindBeforeAnythingIsRebound) {
    Bone("A", root);
    const auto coat = Part("coat", 3, "A", "B", {1, 0, 0, 1});
    // A copy, not a reference, so the comparison after the throw is with the bones as they were
    // before Bind.
    const auto before = coat->Bones();
    SkinnedMeshBinder binder;
    binder.AddRenderer(coat, nullptr);
    EXPECT_THROW(binder.Bind(&root->GetTransform()), Engine::Error);
    EXPECT_EQ(coat->Bones(), before);
}

TEST_F(SkinnedMeshBinderTest, MergesThePartsIntoOneMeshOnTheSkeletonWithAnAtlas) {
    const auto coat = Part("coat", 99, "A", "B", {1, 0, 0, 1});
    const auto hat = Part("hat", 48, "root", "C", {0, 0, 1, 1});
    SkinnedMeshBinder binder;
    binder.AddRenderer(coat, nullptr);
    binder.AddRenderer(hat, nullptr);
    binder.Bind(&root->GetTransform());
    const auto figure = Engine::GameObject::Create("figure");
    const auto merged = binder.CombineSkinedMeshes(*figure);
    // The parts are looked at after a frame has passed, when their references must read false.
    runtime.StepFrame();
    EXPECT_FALSE(coat);
    EXPECT_FALSE(hat);
    const auto& mesh = merged->SharedMesh();
    // 99 + 48 = 147, in the order the parts were added: the coat has vertices 0 to 98 and the hat
    // 99 to 146. The indices used below rest on this.
    ASSERT_EQ(mesh->VertexCount(), 147);
    // Each part's weight went to its second bone: B (list place 3) for the coat, C (place 2) for the hat.
    EXPECT_EQ(mesh->BoneWeights()[0].boneIndex0, 3);
    EXPECT_EQ(mesh->BoneWeights()[120].boneIndex0, 2);
    EXPECT_EQ(Names(merged->Bones()), (std::vector<std::string>{"root", "A", "C", "B"}));
    const auto atlas = merged->SharedMaterial()->MainTexture();
    EXPECT_EQ(atlas->Name(), "Combined Atlas");
    // The corner UV (1, 1) of each part lands at the far corner of its own tile.
    const auto& uvs = mesh->GetUVs(0);
    EXPECT_NE(uvs[0], uvs[100]);
    EXPECT_EQ(uvs[0], uvs[98]);
    EXPECT_EQ(uvs[99], uvs[146]);
    // One bind pose for each of the skeleton's four bones, not one for each bone the parts brought
    // along.
    EXPECT_EQ(mesh->Bindposes().size(), 4u);
}

TEST_F(SkinnedMeshBinderTest, AWeightOnAMissingBoneGoesToTheFirstBoneWhenMerged) {
    const auto coat = Part("coat", 3, "A", "Tail", {1, 0, 0, 1});
    SkinnedMeshBinder binder;
    binder.AddRenderer(coat, nullptr);
    binder.Bind(&root->GetTransform());
    EXPECT_EQ(TakeLogs("Can not find the bone: Tail"), 1);
    const auto figure = Engine::GameObject::Create("figure");
    const auto merged = binder.CombineSkinedMeshes(*figure);
    const auto& weights = merged->SharedMesh()->BoneWeights();
    ASSERT_EQ(weights.size(), 3u);
    for (const Engine::BoneWeight& weight : weights) {
        // Place 0 of the merged list is the skeleton's root. The weight does not go to A, the
        // coat's own first bone, which stands at place 1.
        EXPECT_EQ(weight.boneIndex0, 0);
    }
}

}  // namespace
}  // namespace Testing
