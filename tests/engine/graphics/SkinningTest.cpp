/*
 * Checks the ways a mesh's vertices are moved before they are drawn or stored: skinning in a
 * rendered frame, baking a pose into another mesh, and combining several meshes into one. The
 * first test goes through a camera and reads pixels back; the other two compare vertices and
 * indices directly. Bind poses are identity matrices here, so a bone's own placement is the whole
 * of what it adds to a vertex.
 */
#include "GraphicsTest.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/SkinnedMeshRenderer.h"
#include "engine/object/ObjectStore.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {

using Testing::NearColor;

class SkinningTest : public Testing::GraphicsTest {};

TEST_F(SkinningTest, BonesMoveTheVerticesTheyWeigh) {
    const auto target = Create<RenderTexture>(16, 16, 24);
    const auto camera = GameObject::Create("camera")->AddComponent<Camera>();
    camera->SetTargetTexture(target);
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = kBlack;
    camera->orthographic = true;
    camera->orthographicSize = 4;
    camera->GetTransform().SetPosition({0, 0, -5});

    // A small quad around the origin, wholly weighted to the second bone.
    auto mesh = Create<Mesh>();
    // One unit wide and centred on the origin, so the quad moved by two units no longer touches
    // the place where it started.
    mesh->SetVertices({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}});
    mesh->SetTriangles({0, 1, 2, 2, 1, 3}, 0);
    BoneWeight second;
    second.weight0 = 1.0f;
    // Indices follow the order given to SetBones and SetBindposes: 0 is the root and 1 the child
    // bone. The two lists must stay in step.
    second.boneIndex0 = 1;
    mesh->SetBoneWeights(std::vector<BoneWeight>(4, second));
    mesh->SetBindposes({Matrix4x4(1.0f), Matrix4x4(1.0f)});

    const auto root = GameObject::Create("root");
    const auto bone = GameObject::Create("bone", &root->GetTransform());
    const auto skinned = root->AddComponent<SkinnedMeshRenderer>();
    skinned->SetSharedMesh(mesh);
    skinned->SetBones({&root->GetTransform(), &bone->GetTransform()});
    auto material = Create<Material>(Shader::Find("Corvane/Unlit"));
    material->SetColor("_Color", {1, 0, 0, 1});
    skinned->SetSharedMaterial(material);

    // The bone carries the quad to the right: four units are half the view's width.
    bone->GetTransform().SetPosition({2, 0, 0});
    // Stepping a frame makes the camera draw into its target, so the bone has to be moved before
    // this.
    runtime.StepFrame();
    Graphics::SetRenderTarget(target);
    const auto pixels = ReadBack();
    // The view is 8 units wide on 16 pixels, or 2 pixels a unit. Moving by 2 units takes the
    // quad's centre from pixel 8 to 8 + 2 * 2 = 12, so the middle must be black again.
    EXPECT_THAT(pixels->GetPixel(8, 8), NearColor(kBlack));
    EXPECT_THAT(pixels->GetPixel(12, 8), NearColor(Color{1, 0, 0, 1}));

    // The bones' buffer goes with its renderer.
    ASSERT_EQ(Service<ObjectStore>().FindAll(TypeOf<GraphicsBuffer>()).size(), 1u);
    DestroyImmediate(root);
    runtime.StepFrame();
    EXPECT_TRUE(Service<ObjectStore>().FindAll(TypeOf<GraphicsBuffer>()).empty());
}

TEST_F(SkinningTest, ABakedMeshHoldsTheCurrentPoseInTheRenderersSpace) {
    auto mesh = Create<Mesh>();
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh->SetTriangles({0, 1, 2}, 0);
    // The first index is left at its default, which stands for the root here, so each vertex is
    // split evenly between bones 0 and 1.
    BoneWeight half;
    half.weight0 = 0.5f;
    half.weight1 = 0.5f;
    half.boneIndex1 = 1;
    mesh->SetBoneWeights(std::vector<BoneWeight>(3, half));
    mesh->SetBindposes({Matrix4x4(1.0f), Matrix4x4(1.0f)});
    const auto root = GameObject::Create("root");
    // An offset that must not show in the result: world-space vertices would start at x = 5
    // instead of 0.
    root->GetTransform().SetPosition({5, 0, 0});
    const auto bone = GameObject::Create("bone", &root->GetTransform());
    bone->GetTransform().SetLocalPosition({0, 2, 0});
    const auto skinned = root->AddComponent<SkinnedMeshRenderer>();
    skinned->SetSharedMesh(mesh);
    skinned->SetBones({&root->GetTransform(), &bone->GetTransform()});

    auto baked = Create<Mesh>();
    skinned->BakeMesh(*baked);
    // Half on the root, half on the bone two metres up: one metre up, in the root's own space.
    EXPECT_EQ(baked->Vertices(), (std::vector<Vector3>{{0, 1, 0}, {1, 1, 0}, {0, 2, 0}}));
    EXPECT_EQ(baked->Triangles(), (std::vector<int>{0, 1, 2}));
}

TEST_F(SkinningTest, CombiningPlacesEachPartByItsMatrixAndWidensTheIndicesWhenNeeded) {
    auto quad = Create<Mesh>();
    // Each part fits 16-bit indices by itself, but two make 80000 vertices, more than the 65536
    // that 16 bits can number.
    std::vector<Vector3> many(40000, Vector3(0.0f));
    many[1] = {1, 0, 0};
    quad->SetVertices(many);
    quad->SetTriangles({0, 1, 2}, 0);
    auto combined = Create<Mesh>();
    combined->CombineMeshes({{quad, -1, MakeTRS({0, 0, 3}, kNoRotation, Vector3(1.0f))}, {quad, -1, Matrix4x4(1.0f)}});
    EXPECT_EQ(combined->VertexCount(), 80000);
    EXPECT_EQ(combined->GetIndexFormat(), IndexFormat::UInt32);
    EXPECT_EQ(combined->Vertices()[1], Vector3(1, 0, 3));
    // The second part's indices are shifted by the 40000 vertices placed before it, so its index 2
    // becomes 40002.
    EXPECT_EQ(combined->Triangles(), (std::vector<int>{0, 1, 2, 40000, 40001, 40002}));
    // Combining again replaces the earlier contents, and the format narrows because 40000 vertices
    // fit 16 bits. The null part is skipped and leaves no empty sub-mesh, even though the parts
    // are not merged.
    combined->CombineMeshes({{quad, 0, Matrix4x4(1.0f)}, {nullptr, 0, Matrix4x4(1.0f)}}, false);
    EXPECT_EQ(combined->GetIndexFormat(), IndexFormat::UInt16);
    EXPECT_EQ(combined->SubMeshCount(), 1);
}

}  // namespace
}  // namespace Engine
