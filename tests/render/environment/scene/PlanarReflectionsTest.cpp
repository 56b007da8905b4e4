/*
 * Renders whole frames with planar reflections on and checks the materials, textures, keywords and
 * lists they leave behind. The fixture builds the scene with the reflections component on an
 * inactive object, so a test can first change the settings or the surface list, then activate the
 * holder and run Frame(). Per-surface results are read from RenderList(), the swapped material
 * from the floor's renderer, and the sky from a global shader texture.
 */
#include "engine/graphics/Shader.h"
#include "render/core/passes/PassSceneTest.h"
#include "render/environment/scene/EnvironmentSceneModule.h"
#include "render/environment/scene/SRPScenePlanarReflections.h"

namespace SrpEngine::Testing {
namespace {

/// The pass scene with a red roof that the reflections draw (rendering layer bit 1), a polished floor under it and
/// the planar reflections on an inactive holder, for the main camera, with per-surface reflections on.
class PlanarReflectionsTest : public PassSceneTest {
protected:
    PlanarReflectionsTest() {
        RegisterEnvironmentSceneTypes(types);
        roof->SetSharedMaterial(Lit({1, 0, 0, 1}));
        roof->SetRenderingLayerMask(1 | 2 | 4);
        // The plane lies at y = 0.01, so a point at height 3 is mirrored to -2.98, close to the -3
        // that RoofImage() looks at.
        floor = AddPlane("floor", {0, 0.01f, 0}, 3.0f, Lit({0.5f, 0.5f, 0.5f, 1}));
        // Taken while the holder is still inactive: once the reflections run, SharedMaterial()
        // returns their private copy instead.
        floorMaterial = floor->SharedMaterial();
        setting = Engine::Create<SRPScenePlanarReflectionsSetting>();
        setting->typeFeatureFullName = "SrpEngine.SRPScenePlanarReflections";
        setting->useReflectionTex.SetValue(true);
        PassSceneTest::profile->components.push_back(setting);
        holder = Engine::GameObject::Create("Reflections");
        // Deactivated before the component is added, so nothing starts until the surface list is
        // filled and the test has made its changes.
        holder->SetActive(false);
        reflections = holder->AddComponent<SRPScenePlanarReflections>();
        reflections->planars = {Engine::Ref<Engine::GameObject>(&floor->GetGameObject())};
    }

    /// The reflection texture of the floor, read back, and the pixel where the roof's image should be.
    Engine::Color RoofImage() {
        const auto& items = reflections->RenderList();
        if (items.empty() || !items[0].reflectionTexture) {
            // Black fails the caller's check for red, so a missing texture ends as a failed
            // expectation, not as a bad access.
            return Engine::kBlack;
        }
        const Engine::Ref<Engine::RenderTexture> texture = items[0].reflectionTexture;
        Engine::Graphics::SetRenderTarget(texture);
        const auto picture = ReadBack();
        // Viewport coordinates run from 0 to 1 and are scaled by the texture's own size, which is
        // half of kSize: 0.5 across becomes pixel kSize / 4.
        const Engine::Vector3 screen = camera->WorldToViewportPoint({0, -3, 0});
        return picture->GetPixel(static_cast<int>(screen.x * static_cast<float>(texture->Width())),
                                 static_cast<int>(screen.y * static_cast<float>(texture->Height())));
    }

    Engine::Ref<Engine::MeshRenderer> floor;
    Engine::Ref<Engine::Material> floorMaterial;
    Engine::Ref<SRPScenePlanarReflectionsSetting> setting;
    Engine::Ref<Engine::GameObject> holder;
    Engine::Ref<SRPScenePlanarReflections> reflections;
};

TEST_F(PlanarReflectionsTest, TheFloorsOwnMaterialSamplesTheRoofMirroredAndDisablingGivesTheSharedOneBack) {
    holder->SetActive(true);
    Frame();
    ASSERT_EQ(reflections->RenderList().size(), 1u);
    const auto& item = reflections->RenderList()[0];
    EXPECT_NE(item.material, floorMaterial);
    EXPECT_EQ(floor->SharedMaterial(), item.material);
    ASSERT_TRUE(item.reflectionTexture);
    EXPECT_EQ(item.material->GetTexture("_WaterRefelctionTexture"), item.reflectionTexture);
    EXPECT_EQ(item.reflectionTexture->Name(), "_ReflectionTexture0");
    EXPECT_EQ(item.reflectionTexture->Width(), kSize / 2);
    const Engine::Color image = RoofImage();
    EXPECT_GT(image.r, 0.1f);
    EXPECT_LT(image.g, 0.05f);
    EXPECT_TRUE(reflections->HasRenderSkybox());
    EXPECT_TRUE(Engine::Shader::GetGlobalTexture("_SkyReflectionTexture"));
    EXPECT_FALSE(item.material->IsKeywordEnabled("ENABLE_DEPTH"));

    const Engine::Ref<Engine::Material> copy = item.material;
    holder->SetActive(false);
    EXPECT_EQ(floor->SharedMaterial(), floorMaterial);
    EXPECT_FALSE(Engine::Shader::GetGlobalTexture("_SkyReflectionTexture"));
    // The floor's material and the global texture are restored by the deactivation itself; the
    // copy's destruction is checked after another frame.
    Frame();
    EXPECT_FALSE(copy);  // the private copy is destroyed
}

TEST_F(PlanarReflectionsTest, WithoutPerSurfaceReflectionsTheSkyAndTheDepthKeywordAreStillKept) {
    setting->useReflectionTex.SetValue(false);
    setting->useDepthTex.SetValue(true);
    holder->SetActive(true);
    Frame();
    ASSERT_EQ(reflections->RenderList().size(), 1u);
    EXPECT_FALSE(reflections->RenderList()[0].reflectionTexture);
    EXPECT_TRUE(reflections->RenderList()[0].material->IsKeywordEnabled("ENABLE_DEPTH"));
    EXPECT_TRUE(reflections->HasRenderSkybox());
    EXPECT_TRUE(Engine::Shader::GetGlobalTexture("_SkyReflectionTexture"));
    std::vector<AttributeFlag> flags;
    // GetAttributeFlag() takes the context of a running frame, so a probe feature asks for it
    // there and adds one entry per frame.
    Probe probe([&](PipelineContext& context) { flags.push_back(reflections->GetAttributeFlag(context)); });
    AllowFeature("SrpEngine.Testing.Probe");
    Features::Instance().AddFeature(&probe, CameraTagFlag::MainCamera, PassEvent::AfterRenderingTransparents);
    Frame();
    setting->useRefractionTex.SetValue(true);
    Frame();
    // The feature list was given the address of a local, so the probe has to leave before the test
    // returns.
    Features::Instance().RemoveFeature(&probe);
    EXPECT_EQ(flags, (std::vector<AttributeFlag>{AttributeFlag::DepthMap,
                                                 AttributeFlag::Intermediate | AttributeFlag::DepthMap}));
}

TEST_F(PlanarReflectionsTest, ASurfaceAddedUnculledStaysSoOnlyUntilTheNextRebuild) {
    const auto extra = AddPlane("extra", {-4, 0.01f, 2}, 1.0f, Lit({1, 1, 1, 1}));
    holder->SetActive(true);
    reflections->AddPlanar(Engine::Ref<Engine::GameObject>(&extra->GetGameObject()), false);
    Frame();
    const auto isCull = [&](const Engine::MeshRenderer& renderer) {
        for (const auto& info : reflections->Cullings().Infos()) {
            if (info.transform.Get() == &renderer.GetTransform()) {
                return info.isCull;
            }
        }
        // A renderer with no entry counts as culled, so false means that an entry was found and is
        // marked unculled.
        return true;
    };
    ASSERT_EQ(reflections->RenderList().size(), 2u);
    EXPECT_FALSE(isCull(*extra));
    EXPECT_TRUE(isCull(*floor));
    // The rebuild makes the entries again without the false passed to AddPlanar(), so the added
    // surface is culled like the floor.
    reflections->SetDirty();
    Frame();
    EXPECT_TRUE(isCull(*extra));
    // Gone from the list, and the names count afresh.
    reflections->RemovePlanar(Engine::Ref<Engine::GameObject>(&extra->GetGameObject()));
    Frame();
    ASSERT_EQ(reflections->RenderList().size(), 1u);
    EXPECT_EQ(reflections->RenderList()[0].reflectionTextureName, "_ReflectionTexture0");
}

TEST_F(PlanarReflectionsTest, WithoutItsSettingsRowNothingIsBuiltOrDrawn) {
    PassSceneTest::profile->components.clear();
    // The cleared list also held the row naming this feature; allowing it by name keeps the
    // missing settings the thing under test.
    AllowFeature("SrpEngine.SRPScenePlanarReflections");
    holder->SetActive(true);
    Frame();
    EXPECT_TRUE(reflections->RenderList().empty());
    EXPECT_FALSE(reflections->HasRenderSkybox());
    EXPECT_EQ(floor->SharedMaterial(), floorMaterial);
}

}  // namespace
}  // namespace SrpEngine::Testing
