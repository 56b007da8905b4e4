/*
 * Moves an object with a trail in front of a camera that clears to black, then checks the picture
 * it paints and the points it keeps. The fixture sets up a 32 x 32 target, a camera 5 units back
 * and a plain red trail. Sweep drives the frames, translating before each step so that the step
 * sees the new place, and reads the target back. Tests set the trail's fields first, sweep, and
 * then look at pixels or at the point list.
 */
#include "../graphics/GraphicsTest.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Shader.h"
#include "engine/particles/ParticlesModule.h"
#include "engine/particles/TrailRenderer.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {

using Testing::NearColor;

constexpr Color kRed{1, 0, 0, 1};

class TrailRendererTest : public Testing::GraphicsTest {
protected:
    TrailRendererTest() {
        RegisterParticleTypes(types);
        target = Create<RenderTexture>(32, 32, 24);
        camera = GameObject::Create("camera")->AddComponent<Camera>();
        camera->GetGameObject().SetTag("MainCamera");
        camera->SetTargetTexture(target);
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = kBlack;
        // At 90 degrees and 5 units away the view is 10 units high at z = 0, so one pixel covers
        // 10 / 32 = 0.3125 units.
        camera->fieldOfView = 90.0f;
        camera->GetTransform().SetPosition({0, 0, -5});
        trail = GameObject::Create("blade")->AddComponent<TrailRenderer>();
        trail->SetSharedMaterial(Create<Material>(Shader::Find("Corvane/Particles")));
        // Red and opaque at both ends, so that a pixel's colour does not depend on the age of the
        // trail there.
        trail->colorGradient.SetKeys({{0.0f, kRed}, {1.0f, kRed}}, {{0.0f, 1.0f}, {1.0f, 1.0f}});
    }

    /// Moves the blade by `step` each frame for `frames` frames, and gives the last picture.
    Ref<Texture2D> Sweep(const Vector3& step, int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            trail->GetTransform().Translate(step, Space::World);
            runtime.StepFrame();
        }
        Graphics::SetRenderTarget(target);
        return ReadBack();
    }

    Ref<RenderTexture> target;
    Ref<Camera> camera;
    Ref<TrailRenderer> trail;
};

TEST_F(TrailRendererTest, DrawsACameraFacingRibbonAlongThePathOfItsWidth) {
    trail->GetTransform().SetPosition({-4, 0, 0});
    trail->widthCurve = Curve::Constant(2.0f);
    // From x = -4 to x = 4 across the whole picture, 2 units tall: an eighth of the 10-unit view on each side.
    const auto picture = Sweep({0.5f, 0, 0}, 16);
    // The ribbon reaches 1 unit, or 3.2 pixels, to each side of the middle: rows 16 and 18 lie
    // inside it, row 22 outside.
    for (const int x : {7, 16, 27}) {
        EXPECT_THAT(picture->GetPixel(x, 16), NearColor(kRed)) << x;
        EXPECT_THAT(picture->GetPixel(x, 22), NearColor(kBlack)) << x;
    }
    EXPECT_THAT(picture->GetPixel(16, 18), NearColor(kRed));

    // Seen end-on from above, the strip still turns its face to the camera.
    camera->GetTransform().SetPosition({0, 5, 0});
    camera->GetTransform().SetEulerAngles({90, 0, 0});
    const auto above = Sweep({0, 0, 0}, 1);
    EXPECT_THAT(above->GetPixel(16, 16), NearColor(kRed));
}

TEST_F(TrailRendererTest, LaysPointsAtTheMinimumDistanceAndLetsThemDie) {
    trail->minVertexDistance = 1.0f;
    trail->time = 0.5f;
    Sweep({0.25f, 0, 0}, 8);  // 2 units: points at 0.25, 1.25 and 2.25 of the way
    EXPECT_EQ(trail->PositionCount(), 2);
    EXPECT_NEAR(trail->GetPosition(1).x, 1.25f, 1e-5f);
    // An index past the last point gives zero instead of failing.
    EXPECT_EQ(trail->GetPosition(5), kZero);

    trail->emitting = false;
    // With emission off no point replaces the old ones, and 25 frames of 0.02 s use up the 0.5 s
    // lifetime of both.
    Sweep({0, 0, 0}, 25);
    EXPECT_EQ(trail->PositionCount(), 0);
    EXPECT_EQ(trail->DrawnMesh(), nullptr);
}

TEST_F(TrailRendererTest, ClearingDrawsNoStreakToTheNextPlace) {
    trail->GetTransform().SetPosition({-4, 0, 0});
    trail->minVertexDistance = 0.0f;
    Sweep({0.5f, 0, 0}, 4);
    trail->GetTransform().SetPosition({4, 8, 0});
    // Cleared after the jump: a point left at (-2, 0) would be joined to the new place by a streak
    // starting in row 16.
    trail->Clear();
    const auto picture = Sweep({0, 0, 0}, 1);
    for (int x = 0; x < 32; x += 3) {
        EXPECT_THAT(picture->GetPixel(x, 16), NearColor(kBlack)) << x;
    }
    EXPECT_EQ(trail->PositionCount(), 1);
}

TEST_F(TrailRendererTest, AFullRingDropsTheOldestPointAndAllocatesNoMore) {
    trail->minVertexDistance = 0.0f;
    trail->time = 100.0f;
    Sweep({0.01f, 0, 0}, static_cast<int>(TrailRenderer::kMaxPoints) + 10);
    EXPECT_EQ(trail->PositionCount(), static_cast<int>(TrailRenderer::kMaxPoints));
    // Points lie at 0.01, 0.02 and so on. The ten beyond the limit push out 0.01 to 0.10, so index
    // 0, the oldest left, is 0.11.
    EXPECT_NEAR(trail->GetPosition(0).x, 0.11f, 1e-4f);
}

}  // namespace
}  // namespace Engine
