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
    mesh->SetVertices({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}});
    mesh->SetTriangles({0, 1, 2, 2, 1, 3}, 0);
    BoneWeight second;
    second.weight0 = 1.0f;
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
    runtime.StepFrame();
    Graphics::SetRenderTarget(target);
    const auto pixels = ReadBack();
    EXPECT_THAT(pixels->GetPixel(8, 8), NearColor(kBlack));
    EXPECT_THAT(pixels->GetPixel(12, 8), NearColor(Color{1, 0, 0, 1}));

    // The bones' buffer goes with its renderer.
    ASSERT_EQ(Service<ObjectStore>().FindAll(TypeOf<GraphicsBuffer>()).size(), 1u);
    DestroyImmediate(root);
    runtime.StepFrame();
    EXPECT_TRUE(Service<ObjectStore>().FindAll(TypeOf<GraphicsBuffer>()).empty());
}

}  // namespace
}  // namespace Engine
