#include "engine/scene/Scenes.h"
#include "game/presentation/PresentationModule.h"
#include "game/presentation/ground/Footprint.h"
#include "render/core/PipelineTest.h"

namespace Testing {
namespace {

using Corvane::Footprint;
using Corvane::FootprintManager;
using Engine::Vector3;

/// Prints on the plane z = 0 facing the camera at z = -5, so that the camera sees them whole.
class FootprintTest : public PipelineTest {
protected:
    FootprintTest() {
        Game::RegisterPresentationTypes(types);
        material = Engine::Create<Engine::Material>(Engine::Shader::Find("Corvane/Footprint"));
        material->SetName("dust");
        kind = Engine::Create<Footprint>();
        kind->material = material;
        kind->size = {2.0f, 2.0f};
    }

    /// A print at the origin lying in the camera's view plane: forward up, right along x.
    void Print(const Vector3& at = {0, 0, 0}) {
        FootprintManager::Instance().AddFootprint(kind, at, Engine::kUp, Engine::kRight);
    }

    Engine::Ref<Engine::Material> material;
    Engine::Ref<Footprint> kind;
};

TEST_F(FootprintTest, TheSixtyFifthPrintOverwritesTheFirstSlot) {
    for (int index = 0; index < 64; ++index) {
        Print({static_cast<float>(index), 0, 0});
    }
    const auto mesh = FootprintManager::Instance().MeshOf(material);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->FootprintIndex(), 0);
    EXPECT_EQ(mesh->GetGameObject().Name(), "Footprint: dust");
    Print({100, 0, 0});
    EXPECT_EQ(mesh->FootprintIndex(), 1);
    // Front left of slot 0: the point plus half the length forward, less half the width to the right, lifted.
    EXPECT_EQ(mesh->GetMesh()->Vertices()[0], Vector3(99, 1.02f, 0));
    EXPECT_EQ(mesh->GetMesh()->Vertices()[4], Vector3(0, 1.02f, 0));
}

TEST_F(FootprintTest, APrintCarriesItsEndAndFadeAndFadesOnTheSceneClock) {
    const auto camera = AddCamera("MainCamera");
    kind->groundOffset = 0.0f;
    runtime.StepFrames(150);
    const float printed = Engine::Scenes::TimeSinceLevelLoad();
    Print();
    const auto mesh = FootprintManager::Instance().MeshOf(material);
    const auto& times = mesh->GetMesh()->GetUVs(1);
    EXPECT_NEAR(times[0].x, printed + 5.0f, 1e-4f);
    EXPECT_EQ(times[3].y, 1.0f);
    runtime.StepFrame();
    EXPECT_THAT(Pixel(camera->TargetTexture(), 8, 8), NearColor(Engine::Color{1, 1, 1, 1}));
    runtime.StepFrames(274);
    // Half way through the fade the white print is half over the black background.
    EXPECT_THAT(Pixel(camera->TargetTexture(), 8, 8), NearColor(Engine::Color{0.5f, 0.5f, 0.5f, 0.75f}));
    runtime.StepFrames(30);
    EXPECT_THAT(Pixel(camera->TargetTexture(), 8, 8), NearColor(Engine::Color{0, 0, 0, 1}));
}

TEST_F(FootprintTest, AKindWithoutMaterialPrintsNothingWithOneWarningAndALostMeshIsMadeAgain) {
    const auto bare = Engine::Create<Footprint>();
    FootprintManager::Instance().AddFootprint(bare, {}, Engine::kForward, Engine::kRight);
    FootprintManager::Instance().AddFootprint(bare, {}, Engine::kForward, Engine::kRight);
    EXPECT_EQ(TakeLogs("脚印没有材质球"), 1);

    Print();
    const auto first = FootprintManager::Instance().MeshOf(material);
    Engine::DestroyImmediate(Engine::Ref<Engine::Object>(&first->GetGameObject()));
    Print();
    const auto again = FootprintManager::Instance().MeshOf(material);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->FootprintIndex(), 1);
}

}  // namespace
}  // namespace Testing
