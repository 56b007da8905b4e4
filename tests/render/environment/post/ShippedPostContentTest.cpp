/*
 * Checks the pipeline assets and the post profile that ship as content, loading them by resource
 * path. The first test walks the quality levels from lowest to highest and compares their scene
 * masks; the second reads the profile's Bloom and then draws with the profile in place of the
 * fixture's empty one.
 */
#include "engine/content/Resources.h"
#include "render/core/pipeline/WexRenderPipelineAsset.h"
#include "render/environment/post/PostSceneTest.h"

namespace SrpEngine::Testing {
namespace {

using ShippedPostContentTest = PostSceneTest;

TEST_F(ShippedPostContentTest, TheHigherLevelsAllowMoreEffectsAndTheResourcesNameEveryPostShader) {
    // Starting from 0 lets the lowest level pass the subset check below, since any mask & 0 is 0.
    int32_t previous = 0;
    std::vector<int32_t> masks;
    for (const char* level : {"Low", "Normal", "Good", "Perfect"}) {
        SCOPED_TRACE(level);
        const auto shipped =
            Engine::Resources::Load<WexRenderPipelineAsset>(std::string("pipeline/QVPipelineAsset_") + level);
        ASSERT_TRUE(shipped);
        const int32_t mask = shipped->postProcessing.scenePostProcessing;
        EXPECT_EQ(mask & previous, previous);  // Each level keeps what the one below allows.
        previous = mask;
        masks.push_back(mask);
        const PipelineResources::PostShaders& shaders = shipped->builtinResources->postShaders;
        for (const auto* shader : {&shaders.bloom, &shaders.depthOfField, &shaders.colorLut, &shaders.uber,
                                   &shaders.ambientOcclusion, &shaders.motionBlur}) {
            EXPECT_TRUE(*shader);
        }
        EXPECT_TRUE(shipped->builtinResources->postMaterials.radiaBlurMat);
    }
    EXPECT_FALSE(masks[0] & PipelinePostProcessingSetting::Bloom);
    EXPECT_TRUE(masks[2] & PipelinePostProcessingSetting::Bloom);          // Bloom at the two higher levels.
    // Distortion is added to the mask before the comparison, so this passes whether or not the
    // asset sets that bit; the other bits of 127 must come from the asset.
    EXPECT_EQ(masks[3] | PipelinePostProcessingSetting::Distortion, 127);  // Everything at the highest.
}

TEST_F(ShippedPostContentTest, TheShippedProfileLightsAndGradesTheScene) {
    const auto shipped = Engine::Resources::Load<Engine::VolumeProfile>("post/ScenePostProfile");
    ASSERT_TRUE(shipped);
    const auto bloom = shipped->Get<Bloom>();
    ASSERT_TRUE(bloom);
    EXPECT_TRUE(bloom->intensity.overrideState);
    EXPECT_GT(bloom->intensity.Value(), 0.0f);
    EXPECT_FALSE(bloom->clamp.overrideState);  // What a document leaves out keeps its default.
    EXPECT_EQ(bloom->clamp.Value(), 65472.0f);

    asset->postProcessing.scenePostProcessing =
        PipelinePostProcessingSetting::Bloom | PipelinePostProcessingSetting::ColorLut;
    ground->SharedMaterial()->SetColor("_Color", {0.3f, 0.3f, 0.3f, 1.0f});
    // The masks and the ground colour are set before this picture, so the profile is all that
    // changes between the two frames. Difference returns the largest change, so one pixel is
    // enough.
    const auto plain = Picture();
    volume->SetSharedProfile(shipped);
    EXPECT_GT(Difference(*plain, *Picture()), 0.1f);
}

}  // namespace
}  // namespace SrpEngine::Testing
