/*
 * Places a flare-bearing light in a rendered scene and checks where its blocks land on the screen,
 * how it fades over time and which layers hide it. The fixture leaves the lamp inactive; each test
 * activates it and runs at least one frame before reading the flare's mesh, source coordinate or
 * fade. Positions are compared in screen pixels.
 */
#include "engine/base/Time.h"
#include "engine/graphics/Light.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "render/environment/post/PostSceneTest.h"
#include "render/environment/post/SRPLensFlare.h"

namespace SrpEngine::SrpFeatures {
namespace {

/// The pass scene looking level, with a point light 20 ahead and a bit up whose flare has three white blocks: on
/// the light, at the screen's centre and mirrored beyond it.
class LensFlareTest : public Testing::PostSceneTest {
protected:
    LensFlareTest() {
        Engine::RegisterPhysicsTypes(types);
        resources->featureMaterials.lensFlare =
            Engine::Create<Engine::Material>(Engine::Shader::Find("Hidden/Corvane/LensFlare"));
        AllowFeature("SrpEngine.SrpFeatures.SRPLensFlare");
        camera->GetTransform().SetPosition({0, 1, -8});
        camera->GetTransform().SetEulerAngles({0, 0, 0});
        roof->SetEnabled(false);
        auto sprite = Engine::Create<Engine::Texture2D>(8, 8, Engine::TextureFormat::RGBA32, false);
        sprite->Fill(Engine::kWhite);
        sprite->Apply();
        asset = Engine::Create<LensFlareAsset>();
        asset->flareSprite = sprite;
        for (float offset : {0.0f, -1.0f, -2.0f}) {
            SpriteData block;
            block.offset = offset;
            asset->spriteBlocks.push_back(block);
        }
        lightObject = Engine::GameObject::Create("Lamp");
        // Inactive while it is put together, so that the flare component first becomes active with
        // its asset and layer mask in place.
        lightObject->SetActive(false);
        lightObject->GetTransform().SetPosition({4, 4, 12});
        lightObject->AddComponent<Engine::Light>();
        flareCom = lightObject->AddComponent<LensFareCom>();
        flareCom->lightData.asset = asset;
        // Bit 8 stands for layer 8. Whatever the name suggests, a collider on a listed layer is
        // what hides the light.
        flareCom->lightData.ignoreLayers = 1 << 8;
    }

    // Averages a block's four corners as projected to the screen. The mesh's vertices are relative
    // to a point 0.1 in front of the camera, so that point is added before projecting. Block 2
    // reads vertices 8 to 11.
    Engine::Vector2 ScreenCentreOfBlock(int block) {
        const SRPLensFlare& flare = *flareCom->Flare();
        const Engine::Transform& view = camera->GetTransform();
        const Engine::Vector3 origin = view.Position() + view.Forward() * 0.1f;
        Engine::Vector2 sum{0.0f};
        for (int corner = 0; corner < 4; ++corner) {
            sum +=
                Engine::Vector2(camera->WorldToScreenPoint(flare.FlareMesh()->Vertices()[block * 4 + corner] + origin));
        }
        return sum / 4.0f;
    }

    Engine::Ref<LensFlareAsset> asset;
    Engine::Ref<Engine::GameObject> lightObject;
    Engine::Ref<LensFareCom> flareCom;
};

TEST_F(LensFlareTest, StringsItsBlocksAlongTheLineThroughTheCentre) {
    lightObject->SetActive(true);
    Frame();
    const SRPLensFlare& flare = *flareCom->Flare();
    EXPECT_EQ(flare.FlareMesh()->VertexCount(), 12);
    const Engine::Vector2 light(flare.SourceCoordinate());
    const Engine::Vector2 centre = flare.ScreenHalfSize();
    EXPECT_EQ(centre, Engine::Vector2(32, 32));
    auto near = [](const Engine::Vector2& a, const Engine::Vector2& b) { return glm::distance(a, b) < 0.05f; };
    EXPECT_PRED2(near, ScreenCentreOfBlock(0), light);
    EXPECT_PRED2(near, ScreenCentreOfBlock(1), centre);
    // The light reflected through the centre: with the centre at (32, 32), a light at (40, 38)
    // would give (24, 26).
    EXPECT_PRED2(near, ScreenCentreOfBlock(2), centre - (light - centre));
    // The block at the centre carries a third of the alpha, the one beyond it none.
    EXPECT_NEAR(flare.FlareMesh()->Colors()[4].a, 1.0f / 3.0f, 1e-4f);
    EXPECT_NEAR(flare.FlareMesh()->Colors()[8].a, 0.0f, 1e-4f);
}

TEST_F(LensFlareTest, FadesInAndOutOverATenthOfASecond) {
    // At 1/30 s a frame, a fade of 0.1 s moves by a third each frame: 1/3, 2/3, 1, and then it
    // stays at 1.
    Engine::Service<Engine::Time>().SetFrameStep(1.0 / 30.0);
    lightObject->SetActive(true);
    std::vector<float> scales;
    for (int i = 0; i < 5; ++i) {
        Frame();
        scales.push_back(flareCom->Flare()->FadeoutScale());
    }
    EXPECT_NEAR(scales[0], 1.0f / 3.0f, 1e-4f);
    EXPECT_EQ(scales[4], 1.0f);
    // Just outside the picture's edge: gone in 3 to 4 frames of 1/30 s.
    lightObject->GetTransform().SetPosition({30, 1, 12});
    int frames = 0;
    // The scale still holds the 1 of the last frame when the loop starts. The limit of 20 ends the
    // loop should the flare not fade out.
    while (flareCom->Flare()->FadeoutScale() > 0.0f && frames < 20) {
        Frame();
        ++frames;
    }
    EXPECT_GE(frames, 3);
    EXPECT_LE(frames, 4);
    Frame();
    EXPECT_EQ(flareCom->Flare()->FadeState(), 3);
}

TEST_F(LensFlareTest, OnlyTheListedLayersHideTheLight) {
    const auto wall = Engine::GameObject::Create("Wall");
    // The wall's centre is the midpoint between the camera at (0, 1, -8) and the light at (4, 4,
    // 12), so the line of sight runs through it.
    wall->GetTransform().SetPosition({2, 2.5f, 2});
    wall->GetTransform().SetLocalScale({4, 4, 0.5f});
    wall->AddComponent<Engine::BoxCollider>();
    lightObject->SetActive(true);
    runtime.StepFrames(1);
    const Engine::Vector3 screen = flareCom->Flare()->SourceCoordinate();
    EXPECT_TRUE(flareCom->Flare()->IsVisible(*camera, screen));  // the wall's layer is not listed
    wall->SetLayer(8);
    runtime.StepFrames(1);
    EXPECT_FALSE(flareCom->Flare()->IsVisible(*camera, screen));
}

}  // namespace
}  // namespace SrpEngine::SrpFeatures
