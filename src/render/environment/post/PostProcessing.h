#pragma once

#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/graphics/volume/Volume.h"
#include "render/core/pipeline/PipelineSteps.h"
#include "render/core/targets/RenderTarget.h"
#include "render/environment/post/PostComponents.h"

namespace Engine {
class Camera;
class Texture;
}  // namespace Engine

namespace Engine {
class ImageEffect;
}

namespace SrpEngine {

class AmbientOcclusionPost;
class BloomPost;
class ColorLutPost;
class DepthOfFieldPost;
class DistortionPost;
class MotionBlurPost;
class RadiaBlurPost;
class UberPost;

/// What the bloom, grading and distortion steps hand to the uber composite of the same camera.
struct UberData {
    bool bloomIsActed = false;
    Engine::Vector4 bloomParams{0.0f};  ///< Intensity, then the tint in linear colour.
    int bloomTexture = -1;              ///< The temporary target that holds the bloom.
    Engine::Vector4 bloomDirtScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};
    float bloomDirtIntensity = 0.0f;
    Engine::Ref<Engine::Texture> bloomDirtTexture;  ///< Black when the bloom has no dirt.
    bool colorLutIsActed = false;
    bool isUserColorLut = false;
    Engine::Vector4 lutParams{0.0f};
    bool distortionIsActed = false;
    DistortionMode distortionMode = DistortionMode::Off;
    Engine::Vector4 distortionParams{0.0f};  ///< Wave strength, total factor, wave width, 0.

    /// Clears the acted flags and the dirt texture; the values stay.
    void Clear();
    bool IsActive() const { return bloomIsActed || colorLutIsActed || distortionIsActed; }
};

/// A step of the post sequence that runs only when its settings say so.
class IPost {
public:
    virtual ~IPost() = default;
    /// Fetches the step's settings from the blended stack, kept for the Execute that follows.
    virtual bool IsOpening(PipelineContext& context) = 0;
    virtual AttributeFlag GetAttributeFlag(PipelineContext& context) = 0;
};

/// The blended post settings of the camera being drawn.
Engine::VolumeStack& PostStack();

/// A size read from a profile or a settings document, brought into the enumeration's range of 10 to 100 percent:
/// documents may hold any number, and a target of none or of many times the screen is no target to draw.
RtDimensionSize ValidSize(RtDimensionSize size);

/// (near, far, 1 / projection x scale, 1 / projection y scale) of a camera: what the post shaders that read the
/// depth map need for eye depths and view positions, since a blit draws with matrices of its own.
Engine::Vector4 DepthProjectionParams(const Engine::Camera& camera);

/// The last step of every camera's frame: raises the two post-processing pass events and, for cameras whose kind
/// allows it and that carry an active volume, runs the post steps over the intermediate picture.
class PostProcessing final : public IPostProcessingStep {
public:
    PostProcessing();
    ~PostProcessing() override;

    void Execute(ProcessStep processStep, PipelineContext& context) override;
    AttributeFlag GetAttributeFlag(PipelineContext& context) override;
    bool IsOpen(PipelineContext& context) const;

    /// The first component of type T on the profile of the camera's volume, or null.
    template <class T>
    static Engine::Ref<T> GetProfileComponent(Engine::Camera* camera) {
        Engine::Volume* volume = CameraVolume(camera);
        return volume ? volume->Profile()->Get<T>() : nullptr;
    }

    const UberData& Data() const { return *uberData; }

private:
    std::vector<Engine::ImageEffect*> imageEffects;
    struct Step {
        IExecute* execute;
        IPost* post;  ///< Null for the uber step, which always runs.
    };

    static Engine::Volume* CameraVolume(Engine::Camera* camera);
    AttributeFlag PostAttributeFlag(PipelineContext& context);
    /// Collects the camera's enabled image effects.
    bool HasImageEffects(PipelineContext& context);
    /// Hands each image effect the picture so far and the other intermediate for its result.
    void RunImageEffects(PipelineContext& context);
    static Engine::Camera* VolumeCamera(const PipelineContext& context);
    static void UpdateVolumes(Engine::Camera& camera);

    std::unique_ptr<UberData> uberData;
    std::unique_ptr<DepthOfFieldPost> depthOfFieldPost;
    std::unique_ptr<AmbientOcclusionPost> ambientOcclusionPost;
    std::unique_ptr<ColorLutPost> colorLutPost;
    std::unique_ptr<BloomPost> bloomPost;
    std::unique_ptr<DistortionPost> distortionPost;
    std::unique_ptr<RadiaBlurPost> radiaBlurPost;
    std::unique_ptr<MotionBlurPost> motionBlurPost;
    std::unique_ptr<UberPost> uberPost;
    std::vector<Step> executeList;  ///< In the order of execution.
};

}  // namespace SrpEngine
