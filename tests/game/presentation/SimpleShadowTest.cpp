/*
 * Checks how blob shadows find the ground, share one mesh per material and give way to real-time
 * shadows. The fixture lays a ground collider, sets a main camera above it and makes one material.
 * Each test then adds casters, steps the runtime so that they look for the ground and enter a
 * mesh, and reads the result through the shadow itself or the manager's mesh for that material.
 * Several tests turn on the difference between being registered with a mesh and holding a quad in
 * it.
 */
#include "PresentationTest.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/RenderPipeline.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "game/presentation/ground/SimpleShadow.h"
#include "render/core/RenderCoreModule.h"
#include "render/core/pipeline/WexRenderPipelineAsset.h"

namespace Testing {
namespace {

using Corvane::SimpleShadow;
using Corvane::SimpleShadowManager;
using Engine::Vector3;

/// Flat ground at height 0 from -50 to 50, seen from above by the main camera.
class SimpleShadowTest : public PresentationTest {
protected:
    SimpleShadowTest() {
        Engine::RegisterPhysicsTypes(types);
        Ground(0.0f);
        const auto eye = Engine::GameObject::Create("eye");
        eye->SetTag("MainCamera");
        eye->GetTransform().SetPosition({0, 20, 0});
        eye->GetTransform().SetEulerAngles({90, 0, 0});
        camera = eye->AddComponent<Engine::Camera>();
        blob = RoleMaterial("blob", "QVSRP/Standard/QVEffect");
    }

    // Both triangles are wound so that the cross product of their edges points up: for 0, 2, 1 it
    // is (0, 4 * half * half, 0). Turning the index order round would make the ground face down.
    static void Ground(float height, float half = 50.0f) {
        const auto ground = Engine::GameObject::Create("ground");
        ground->AddComponent<Engine::MeshCollider>()->SetMesh(
            {{-half, height, -half}, {half, height, -half}, {half, height, half}, {-half, height, half}},
            {0, 2, 1, 0, 3, 2});
    }

    Engine::Ref<SimpleShadow> Caster(const Vector3& position, const Engine::Ref<Engine::Material>& material) {
        const auto object = Engine::GameObject::Create("caster");
        object->GetTransform().SetPosition(position);
        return object->AddComponent<SimpleShadow>([&](SimpleShadow& s) { s.shadowMaterial = material; });
    }

    Engine::Ref<Corvane::SimpleShadowMesh> MeshOf(const Engine::Ref<Engine::Material>& material) const {
        return SimpleShadowManager::Instance().MeshOf(material);
    }

    Engine::Ref<Engine::Camera> camera;
    Engine::Ref<Engine::Material> blob;
};

TEST_F(SimpleShadowTest, ShadowsOfOneMaterialShareOneMeshAndShrinkWithHeight) {
    const auto low = Caster({0, 0, 0}, blob);
    const auto high = Caster({3, 1, 0}, blob);
    runtime.StepFrame();
    const auto mesh = MeshOf(blob);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->ShadowCount(), 2u);
    // Each shadow takes four vertices in the order of the casters here, so 0 to 3 belong to the
    // low one and 4 to 7 to the high one.
    const auto& vertices = mesh->GetMesh()->Vertices();
    // Full size on the ground, about half a metre up; heights count from the shadow, 0.01 above the ground.
    EXPECT_NEAR(glm::distance(vertices[0], vertices[1]), 0.5f / 1.01f, 1e-5f);
    // The divisor is one plus the distance from caster to shadow: 0.01 for the low caster gives
    // 1.01, and 1 - 0.01 = 0.99 for the high one gives 1.99.
    EXPECT_NEAR(glm::distance(vertices[4], vertices[5]), 0.5f / 1.99f, 1e-5f);
    EXPECT_NEAR(vertices[4].y, 0.01f, 1e-5f);
    // The second quad repeats the index pattern of the first, moved on by its four vertices.
    EXPECT_EQ(mesh->GetMesh()->Triangles(), (std::vector<int>{0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7}));
}

TEST_F(SimpleShadowTest, TheHighestOfTheHitsIsTheGround) {
    // The small platform lies above the caster at height 1 and the wide ground below it. An answer
    // of 2.01 therefore shows that the highest hit wins, even over a nearer-looking choice
    // underneath the caster.
    Ground(2.0f, 1.0f);
    const auto shadow = Caster({0, 1, 0}, blob);
    runtime.StepFrame();
    EXPECT_NEAR(shadow->GroundPos().y, 2.01f, 1e-5f);
}

TEST_F(SimpleShadowTest, AShadowOutOfViewKeepsItsPlaceButTakesNoSlot) {
    const auto far = Caster({40, 0, 40}, blob);
    const auto near = Caster({1, 0, 0}, blob);
    runtime.StepFrame();
    EXPECT_TRUE(far->IsRegistered());
    EXPECT_FALSE(far->Visible);
    // Six indices make one quad, so the far shadow left no gap or empty quad behind.
    EXPECT_EQ(MeshOf(blob)->GetMesh()->Triangles().size(), 6u);
    // The first vertex belongs to the near caster although the far one was made first: its left
    // edge is at 1 - 0.25 / 1.01, about 0.752.
    EXPECT_NEAR(MeshOf(blob)->GetMesh()->Vertices()[0].x, 1.0f - 0.25f / 1.01f, 1e-5f);
}

TEST_F(SimpleShadowTest, ARestingShadowOverAStaticSceneCastsNoRayButComesIntoViewWhenTheCameraTurns) {
    const auto shadow = Caster({40, 0, 40}, blob);
    shadow->staticEnvironment = true;
    runtime.StepFrames(2);
    EXPECT_FALSE(shadow->Visible);
    // The ray count is static, shared by all shadows, so it is compared with a reading taken once
    // the shadow has settled and not with zero.
    const uint64_t rays = SimpleShadow::RayCount();
    const uint64_t rebuilds = MeshOf(blob)->Rebuilds();
    runtime.StepFrames(5);
    EXPECT_EQ(SimpleShadow::RayCount(), rays);
    EXPECT_EQ(MeshOf(blob)->Rebuilds(), rebuilds);
    // Only the camera moves. The shadow must become visible from the ground position it already
    // has, which is why the ray count may not rise although the mesh gains a quad.
    camera->GetTransform().SetPosition({40, 20, 40});
    runtime.StepFrame();
    EXPECT_TRUE(shadow->Visible);
    EXPECT_EQ(SimpleShadow::RayCount(), rays);
    EXPECT_EQ(MeshOf(blob)->GetMesh()->Triangles().size(), 6u);
}

TEST_F(SimpleShadowTest, ChangingTheMaterialMovesTheShadowToThatMaterialsMesh) {
    const auto shadow = Caster({0, 0, 0}, blob);
    runtime.StepFrame();
    // Setting the same material again must not register the shadow twice.
    shadow->SetShadowMaterial(blob);
    EXPECT_EQ(MeshOf(blob)->ShadowCount(), 1u);
    const auto other = RoleMaterial("soft", "QVSRP/Standard/QVEffect");
    shadow->SetShadowMaterial(other);
    // No frame is stepped after the change, so the setter itself has to take the shadow out of the
    // old mesh and put it into the new one.
    EXPECT_EQ(MeshOf(blob)->ShadowCount(), 0u);
    EXPECT_EQ(MeshOf(other)->ShadowCount(), 1u);
    EXPECT_EQ(MeshOf(other)->GetGameObject().Name(), "ShadowMesh: soft");
    shadow->SetShadowMaterial(nullptr);
    EXPECT_FALSE(shadow->IsRegistered());
}

TEST_F(SimpleShadowTest, AMaterialMadeAfreshLeavesOneMeshAndTheLostOnesObjectGoes) {
    Caster({0, 0, 0}, blob);
    runtime.StepFrame();
    // These references are taken while the mesh object lives; they turn false later only if the
    // object and its mesh are really destroyed.
    const Engine::Ref<Engine::GameObject> first(&MeshOf(blob)->GetGameObject());
    const Engine::Ref<Engine::Mesh> firstMesh = MeshOf(blob)->GetMesh();
    // As after a restart: the shadows and their material are gone, and the game makes them again.
    Engine::Destroy(blob);
    runtime.StepFrame();
    // Name and shader match the first material, so a mesh looked up by either of them instead of
    // by the material object would be mistaken for the old one.
    const auto again = RoleMaterial("blob", "QVSRP/Standard/QVEffect");
    Caster({1, 0, 0}, again);
    runtime.StepFrame();
    EXPECT_FALSE(first);
    EXPECT_FALSE(firstMesh) << "the lost mesh object's mesh goes with it";
    ASSERT_TRUE(MeshOf(again));
    EXPECT_EQ(MeshOf(again)->ShadowCount(), 1u);
}

TEST_F(SimpleShadowTest, ItGivesWayToRealTimeShadowsFromARendererThatCastsThem) {
    SrpEngine::RegisterRenderCoreTypes(types);
    const auto asset = Engine::Create<SrpEngine::WexRenderPipelineAsset>();
    asset->shadow.isSupportShadow = true;
    Engine::Service<Engine::RenderPipelines>().SetAsset(asset);
    const auto shadow = Caster({0, 0, 0}, blob);
    const auto body = Part("body", blob);
    body->SetRenderingLayerMask(4);
    shadow->relativeRenderer = body;
    runtime.StepFrame();
    EXPECT_FALSE(shadow->IsRegistered());
    // The asset still supports shadows here, so the renderer's own casting mode alone brings the
    // blob back, at the next frame.
    body->SetShadowCasting(Engine::ShadowCastingMode::Off);
    runtime.StepFrame();
    EXPECT_TRUE(shadow->IsRegistered());
    // The pipelines service is not part of the fixture, so the asset is taken out again before the
    // test ends.
    Engine::Service<Engine::RenderPipelines>().SetAsset(nullptr);
}

}  // namespace
}  // namespace Testing
