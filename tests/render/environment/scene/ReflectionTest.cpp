#include <cstdlib>
#include <fstream>

#include "render/core/passes/PassSceneTest.h"
#include "render/environment/scene/ReflectionUtility.h"

namespace SrpEngine::Testing {
namespace {

using Engine::Vector3;
using Engine::Vector4;

TEST(ReflectionUtilityTest, TheReflectMatrixMirrorsPointsInThePlane) {
    const struct {
        Vector3 normal, point, in, out;
    } cases[] = {
        {{0, 1, 0}, {0, 1, 0}, {2, 5, -3}, {2, -3, -3}},
        {{1, 0, 0}, {0, 0, 0}, {2, 5, -3}, {-2, 5, -3}},
        {glm::normalize(Vector3(1, 1, 0)), {0, 0, 0}, {1, 0, 0}, {0, -1, 0}},
    };
    for (const auto& entry : cases) {
        const Vector4 mirrored =
            ReflectionUtility::CaculateReflectMatrix(entry.normal, entry.point) * Vector4(entry.in, 1);
        EXPECT_LT(glm::length(Vector3(mirrored) - entry.out), 1e-5f) << entry.out.x << ", " << entry.out.y;
        EXPECT_FLOAT_EQ(mirrored.w, 1.0f);
    }
}

/// The pass scene with a red roof, and a mirror lying in the ground.
class ReflectionTest : public PassSceneTest {
protected:
    ReflectionTest() {
        roof->SetSharedMaterial(Lit({1, 0, 0, 1}));
        mirror = Engine::GameObject::Create("mirror");
        mirrorTexture = Engine::Create<Engine::RenderTexture>(kSize, kSize, 16);
        AllowFeature("SrpEngine.QVReflection");
    }

    Engine::Ref<Engine::Texture2D> Reflected() {
        Frame();
        Engine::Graphics::SetRenderTarget(mirrorTexture);
        return ReadBack();
    }

    Engine::Color At(const Engine::Texture2D& picture, const Vector3& world) const {
        const Vector3 screen = camera->WorldToScreenPoint(world);
        return picture.GetPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }

    Engine::Ref<Engine::GameObject> mirror;
    Engine::Ref<Engine::RenderTexture> mirrorTexture;
};

TEST_F(ReflectionTest, TheMirroredViewSeesTheRoofBelowTheGroundAndClipsWhatLiesInThePlane) {
    const auto [view, projection] = ReflectionUtility::GetMatrixs(*camera, {0, 1, 0}, {0, 0, 0}, 0.07f);
    // A point above the mirror is seen where the camera would see its image below.
    const Vector4 above = projection * view * Vector4(0.5f, 3.0f, 0.25f, 1);
    const Vector4 below = camera->ProjectionMatrix() * camera->WorldToCameraMatrix() * Vector4(0.5f, -3.0f, 0.25f, 1);
    EXPECT_LT(glm::length(Engine::Vector2(above) / above.w - Engine::Vector2(below) / below.w), 1e-4f);
    // The near plane lies 0.07 above the mirror: points there map to the near plane, points below are clipped.
    for (const Vector3& onPlane : {Vector3(0, 0.07f, 0), Vector3(2, 0.07f, 1), Vector3(-1, 0.07f, 3)}) {
        const Vector4 clip = projection * view * Vector4(onPlane, 1);
        EXPECT_NEAR(clip.z / clip.w, -1.0f, 1e-3f);
    }
    const Vector4 ground = projection * view * Vector4(0, 0, 0, 1);
    EXPECT_LT(ground.z / ground.w, -1.0f);

    QVReflection reflection(ReflectionDrawTag::Opaque, 1 | 4);
    reflection.SetPlane(&mirror->GetTransform(), 0.07f);
    reflection.SetOverrideDestRt({mirrorTexture, -1, false});
    Features::Instance().AddFeature(&reflection, CameraTagFlag::MainCamera, PassEvent::AfterRenderingOpaques);
    const auto withRoof = Reflected();
    const Engine::Color roofImage = At(*withRoof, {0, -3, 0});
    EXPECT_GT(roofImage.r, 0.1f);  // its underside, which the sun does not light
    EXPECT_LT(roofImage.g, 0.05f);
    // The ground lies in the mirror's plane, beyond the clip plane: it is not in the picture.
    EXPECT_LT(PassSceneTest::Brightness(At(*withRoof, {4, 0, 4})), 0.05f);

    // Tilting the mirror turns the plane with it: the roof's image leaves that place.
    mirror->GetTransform().SetEulerAngles({25, 0, 0});
    const auto tilted = Reflected();
    EXPECT_LT(At(*tilted, {0, -3, 0}).r, 0.05f);
    if (const char* folder = std::getenv("CORVANE_TEST_PICTURES")) {
        for (const auto& [name, picture] : {std::pair{"mirror", withRoof}, std::pair{"tilted", tilted}}) {
            const Engine::Bytes png = picture->EncodeToPNG();
            std::ofstream(std::string(folder) + "/" + name + ".png", std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        }
    }

    // A mask without the roof's rendering layers draws nothing of it.
    mirror->GetTransform().SetEulerAngles({0, 0, 0});
    reflection.SetRenderingLayerMask(2);
    EXPECT_LT(At(*Reflected(), {0, -3, 0}).r, 0.05f);
    Features::Instance().RemoveFeature(&reflection);
}

}  // namespace
}  // namespace SrpEngine::Testing
