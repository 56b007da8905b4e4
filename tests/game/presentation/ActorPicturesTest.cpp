/*
 * Draws one ball through the pipeline, plays an actor effect on it and checks the colours of the
 * picture read back. The fixture sets up camera, material, ball and render list anew for each
 * test; the test steps the runtime, takes pictures with Shot and compares single pixels or counts
 * them with BallPixels. The order matters: the plain picture is taken before the effect starts,
 * and the effect is looked at only after more frames have been stepped.
 */
#include <cmath>
#include <cstdlib>

#include "engine/base/Files.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/graphics/Texture2D.h"
#include "game/presentation/PresentationModule.h"
#include "game/presentation/actor/ActorRender.h"
#include "game/presentation/materials/OptimizeShaderKeywordAsset.h"
#include "render/core/PipelineTest.h"

namespace Testing {
namespace {

using Engine::Color;
using Game::ActorRender;

constexpr int kSide = 48;

/// A white ball of role material in front of a blue background, drawn through the pipeline under white ambient
/// light, so that each effect shows in the pixels.
class ActorPicturesTest : public PipelineTest {
protected:
    ActorPicturesTest() {
        Game::RegisterPresentationTypes(types);
        Engine::Service<Engine::RenderSettings>().ambientProbe =
            Engine::SphericalHarmonicsL2::Constant({1.0f, 1.0f, 1.0f, 1.0f});
        camera = AddCamera("MainCamera", 0.0f, kSide);
        // Pure blue has no red or green, which is what BallPixels relies on to tell the ball from
        // the background.
        camera->backgroundColor = {0, 0, 1, 1};
        material = Engine::Create<Engine::Material>(Engine::Shader::Find("QVSRP/Standard/QVRole_Pbr"));
        material->SetFloat("_Smoothness", 0.0f);
        material->EnableKeyword("ENABLE_TINT_COLOR");
        // The channels differ in strength so that a loss of colour can be measured. Red stays at
        // 1, so the red channel also tells what the ball looks like without the tint.
        material->SetColor("_TintColor", {1.0f, 0.5f, 0.25f, 1.0f});
        const auto ball = Engine::GameObject::Create("ball");
        ball->AddComponent<Engine::MeshFilter>()->SetSharedMesh(Sphere(1.5f));
        const auto renderer = ball->AddComponent<Engine::MeshRenderer>();
        renderer->SetSharedMaterial(material);
        actor = ball->AddComponent<ActorRender>([&](ActorRender& added) {
            added.SetRenderList({{renderer, material, nullptr, material, false}});
        });
        auto& keywords = Engine::Service<Engine::ObjectStore>().Make<Game::OptimizeShaderKeywordAsset>();
        // PlayDissolveEffect writes the effect type 8 into the material, the number that this
        // table pairs with "Dissolve".
        keywords.keywords = {{1, "HDTexture"}, {8, "Dissolve"}, {64, "ClipRect"}};
        keywords.Activate();
        keywordAsset = keywords;
    }

    // Runs in rings from the pole at +y to the one at -y. A ring has 33 vertices for 32 segments,
    // because its first and last share a place but need u = 0 and u = 1; 25 rings make 825
    // vertices.
    static Engine::Ref<Engine::Mesh> Sphere(float radius) {
        constexpr int kRings = 24;
        constexpr int kSegments = 32;
        std::vector<Engine::Vector3> positions;
        std::vector<Engine::Vector3> normals;
        std::vector<Engine::Vector2> uvs;
        for (int ring = 0; ring <= kRings; ++ring) {
            const float v = static_cast<float>(ring) / kRings;
            const float theta = v * Engine::kPi;
            for (int segment = 0; segment <= kSegments; ++segment) {
                const float u = static_cast<float>(segment) / kSegments;
                const float phi = u * 2.0f * Engine::kPi;
                // Has length 1, so it serves as the normal and, times the radius, as the position.
                const Engine::Vector3 normal{std::sin(theta) * std::cos(phi), std::cos(theta),
                                             std::sin(theta) * std::sin(phi)};
                positions.push_back(normal * radius);
                normals.push_back(normal);
                uvs.emplace_back(u, v);
            }
        }
        std::vector<int> triangles;
        for (int ring = 0; ring < kRings; ++ring) {
            for (int segment = 0; segment < kSegments; ++segment) {
                // Ring 1, segment 2 gives a = 35 and b = 68, so the triangles are 35, 36, 68 and
                // 68, 36, 69, wound the same way. In the first and last ring one of the two has no
                // area, because two of its corners meet at the pole.
                const int a = ring * (kSegments + 1) + segment;
                const int b = a + kSegments + 1;
                triangles.insert(triangles.end(), {a, a + 1, b, b, a + 1, b + 1});
            }
        }
        auto mesh = Engine::Create<Engine::Mesh>();
        mesh->SetVertices(positions);
        mesh->SetNormals(normals);
        mesh->SetUVs(0, uvs);
        mesh->SetTriangles(triangles, 0);
        return mesh;
    }

    // Makes the camera's texture the render target first, so that the picture is read from what
    // the camera drew. The name becomes a file name, so two shots of one name would land on the
    // same path.
    Engine::Ref<Engine::Texture2D> Shot(const std::string& name) {
        Engine::Graphics::SetRenderTarget(camera->TargetTexture());
        auto picture = ReadBack();
        // TEST_PICTURES names a folder that keeps the pictures for a look.
        if (const char* keep = std::getenv("TEST_PICTURES")) {
            auto copy = Engine::Create<Engine::Texture2D>(kSide, kSide, Engine::TextureFormat::RGBA32, false);
            copy->SetPixels(picture->GetPixels());
            Engine::Files::Write(Engine::Path(keep) / (name + ".png"), copy->EncodeToPNG());
        }
        return picture;
    }

    /// Pixels that show the ball rather than the background.
    static int BallPixels(const Engine::Ref<Engine::Texture2D>& picture) {
        int count = 0;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const Color pixel = picture->GetPixel(x, y);
                // The threshold of 0.05 lets the background through with a little rounding error,
                // while a dark but lit part of the ball still counts.
                count += pixel.r > 0.05f || pixel.g > 0.05f ? 1 : 0;
            }
        }
        return count;
    }

    Engine::Ref<Engine::Camera> camera;
    Engine::Ref<Engine::Material> material;
    Engine::Ref<ActorRender> actor;
    Engine::Ref<Game::OptimizeShaderKeywordAsset> keywordAsset;
};

TEST_F(ActorPicturesTest, GreyMakesTheChannelsEqual) {
    runtime.StepFrame();
    const Color before = Shot("tinted")->GetPixel(kSide / 2, kSide / 2);
    EXPECT_GT(before.r, before.g + 0.2f);
    actor->SetIsGray(true);
    runtime.StepFrame();
    const Color grey = Shot("grey")->GetPixel(kSide / 2, kSide / 2);
    // Without this a ball that had turned black would pass the two comparisons below.
    EXPECT_GT(grey.r, 0.3f);
    // A margin of 1.5 / 255 allows one step of an 8-bit channel, but not two.
    EXPECT_NEAR(grey.r, grey.g, 1.5f / 255.0f);
    EXPECT_NEAR(grey.g, grey.b, 1.5f / 255.0f);
}

TEST_F(ActorPicturesTest, TheBlinkLightsTheSilhouetteAtOnceAndIsGoneAfterAThirdOfASecond) {
    runtime.StepFrame();
    const auto before = Shot("before blink");
    actor->PlayBlinkEffect();
    // Two frames are needed: the first step writes a rim of 0, the second the full strength.
    runtime.StepFrames(2);
    const auto lit = Shot("blink");
    // Near the ball's edge the rim dominates; at its centre, facing the camera, it adds nothing.
    const int edge =
        kSide / 2 + static_cast<int>(kSide * 1.5f / 5.0f / std::tan(0.5f * 60.0f * Engine::kDegToRad) / 2.0f * 0.95f);
    EXPECT_GT(lit->GetPixel(edge, kSide / 2).b, before->GetPixel(edge, kSide / 2).b + 0.3f);
    EXPECT_THAT(lit->GetPixel(kSide / 2, kSide / 2), NearColor(before->GetPixel(kSide / 2, kSide / 2)));
    runtime.StepFrames(15);
    EXPECT_THAT(Shot("after blink")->GetPixel(edge, kSide / 2), NearColor(before->GetPixel(edge, kSide / 2)));
}

TEST_F(ActorPicturesTest, HalfWayThroughAFadeOutTheBackgroundShowsThroughByHalf) {
    runtime.StepFrame();
    const Color solid = Shot("solid")->GetPixel(kSide / 2, kSide / 2);
    actor->PlayFadeEffect(false, 0.5f, nullptr);
    // The first step still draws alpha 1, and the other twelve take 0.04 each, so alpha is 0.52
    // here; the tolerances below leave room for the extra 0.02.
    runtime.StepFrames(13);
    const Color half = Shot("half faded")->GetPixel(kSide / 2, kSide / 2);
    // Alpha 0.5 over the blue background; the fade draws the texture's colour, which the tint no longer changes.
    EXPECT_NEAR(half.b, 0.5f + 0.5f * solid.r, 0.06f);
    EXPECT_LT(half.r, solid.r * 0.6f);
    // Makes 33 frames, past the end of the fade. The ball is solid again even though it faded out,
    // because the end of a fade gives back the shared material.
    runtime.StepFrames(20);
    EXPECT_THAT(Shot("faded back")->GetPixel(kSide / 2, kSide / 2), NearColor(solid));
}

TEST_F(ActorPicturesTest, ADissolveOverNoiseTakesAFifthByFrameTwentyAndAllBySixty) {
    auto noise = Engine::Create<Engine::Texture2D>(64, 64, Engine::TextureFormat::RGBA32, false);
    // Blending between texels would pull the values towards the middle, and the share dissolved
    // would no longer follow the progress.
    noise->SetFilter(Engine::FilterMode::Point);
    uint32_t seed = 12345;
    std::vector<Engine::Color32> texels(64 * 64);
    for (Engine::Color32& texel : texels) {
        // The unsigned product wraps at 32 bits by design, and the fixed seed gives the same noise
        // in each run. The top byte is used because the low bits of such a generator repeat after
        // few steps.
        seed = seed * 1664525u + 1013904223u;
        const auto value = static_cast<uint8_t>(seed >> 24);
        texel = {value, value, value, 255};
    }
    noise->SetPixels32(texels);
    noise->Apply();
    runtime.StepFrame();
    const int whole = BallPixels(Shot("whole"));
    actor->PlayDissolveEffect(noise);
    runtime.StepFrames(20);
    const int twenty = BallPixels(Shot("dissolve 20"));
    EXPECT_NEAR(static_cast<float>(whole - twenty) / static_cast<float>(whole), 0.2f, 0.06f);
    runtime.StepFrames(40);
    EXPECT_EQ(BallPixels(Shot("dissolve 60")), 0);
}

}  // namespace
}  // namespace Testing
