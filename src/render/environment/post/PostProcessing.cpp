/*
 * Runs the post sequence at the end of a camera's frame and reports beforehand which target
 * attributes it needs. Both paths blend the volumes into one shared stack first, then ask each
 * step whether it is open, and the steps read their settings from that stack. Bloom, grading and
 * distortion leave their results in a shared UberData, which the uber step combines last. Image
 * effects on the camera follow the sequence and run even where it is closed.
 */
#include "render/environment/post/PostProcessing.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Service.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/ImageEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/Features.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/PipelineSettings.h"
#include "render/environment/post/AmbientOcclusionPost.h"
#include "render/environment/post/BloomPost.h"
#include "render/environment/post/ColorLutPost.h"
#include "render/environment/post/DepthOfFieldPost.h"
#include "render/environment/post/DistortionPost.h"
#include "render/environment/post/MotionBlurPost.h"
#include "render/environment/post/RadiaBlurPost.h"
#include "render/environment/post/UberPost.h"

namespace SrpEngine {

// Numbers such as lutParams and bloomTexture may still belong to the previous camera afterwards,
// so a reader must test the matching flag before using them.
void UberData::Clear() {
    bloomIsActed = false;
    colorLutIsActed = false;
    distortionIsActed = false;
    bloomDirtTexture = {};
}

// There is one stack for all cameras, and it holds the blend of the latest UpdateVolumes call.
// Read it after that call for the right camera; the stack must already exist, as the pointer is
// dereferenced unchecked.
Engine::VolumeStack& PostStack() {
    return *Engine::Service<Engine::VolumeManager>().stack;
}

// The clamp works on the underlying number: 0 or a negative value becomes Percent10 and anything
// above Full becomes Full. A number between two named sizes passes through unchanged.
RtDimensionSize ValidSize(RtDimensionSize size) {
    return static_cast<RtDimensionSize>(std::clamp(static_cast<int>(size), static_cast<int>(RtDimensionSize::Percent10),
                                                   static_cast<int>(RtDimensionSize::Full)));
}

// With a perspective projection, a scale of 2 gives 0.5, so a point at the screen edge (x = 1) at
// eye depth 10 lies 1 * 0.5 * 10 = 5 units off the axis. A zero scale yields 1 instead of a
// division by zero.
Engine::Vector4 DepthProjectionParams(const Engine::Camera& camera) {
    const Engine::Matrix4x4 projection = camera.ProjectionMatrix();
    const float scaleX = projection[0][0] != 0.0f ? 1.0f / projection[0][0] : 1.0f;
    const float scaleY = projection[1][1] != 0.0f ? 1.0f / projection[1][1] : 1.0f;
    return {camera.nearClipPlane, camera.farClipPlane, scaleX, scaleY};
}

// Members are initialised in the order of their declaration, and uberData is declared before the
// steps, so the four that take *uberData receive a live object. Keep it first in the class.
PostProcessing::PostProcessing()
    : uberData(std::make_unique<UberData>()),
      depthOfFieldPost(std::make_unique<DepthOfFieldPost>()),
      ambientOcclusionPost(std::make_unique<AmbientOcclusionPost>()),
      colorLutPost(std::make_unique<ColorLutPost>(*uberData)),
      bloomPost(std::make_unique<BloomPost>(*uberData)),
      distortionPost(std::make_unique<DistortionPost>(*uberData)),
      radiaBlurPost(std::make_unique<RadiaBlurPost>()),
      motionBlurPost(std::make_unique<MotionBlurPost>()),
      uberPost(std::make_unique<UberPost>(*uberData)) {
    // The same object is stored under both of its interfaces, once to run it and once to ask
    // whether it is open. The list only borrows these pointers; the unique_ptr members own the
    // steps.
    const auto append = [this](auto& step) { executeList.push_back({step.get(), step.get()}); };
    append(depthOfFieldPost);
    append(bloomPost);
    append(ambientOcclusionPost);
    append(colorLutPost);
    append(distortionPost);
    append(radiaBlurPost);
    append(motionBlurPost);
    // Must stay last, because it consumes what the bloom, grading and distortion steps put into
    // UberData.
    executeList.push_back({uberPost.get(), nullptr});
}

// Defined here because the header only forward-declares the step types, and unique_ptr needs them
// complete to delete them.
PostProcessing::~PostProcessing() = default;

Engine::Volume* PostProcessing::CameraVolume(Engine::Camera* camera) {
    return camera ? camera->GetGameObject().GetComponent<Engine::Volume>().Get() : nullptr;
}

// An edit-mode camera borrows the main camera's volume. The result may be null, which CameraVolume
// accepts.
Engine::Camera* PostProcessing::VolumeCamera(const PipelineContext& context) {
    return context.isEditModeCamera ? Cameras::mainCamera() : context.camera;
}

void PostProcessing::UpdateVolumes(Engine::Camera& camera) {
    const int layer = camera.GetGameObject().Layer();
    // Turns the layer number into a mask with one bit: layer 5 gives 1 << 5 = 32. A layer outside
    // 0 to 31 gives an empty mask, since a shift by such an amount is undefined.
    const int mask = layer >= 0 && layer < 32 ? static_cast<int>(1u << static_cast<unsigned>(layer)) : 0;
    Engine::Service<Engine::VolumeManager>().Update(&camera.GetTransform(), mask);
}

bool PostProcessing::IsOpen(PipelineContext& context) const {
    if (!context.postProcessing || !context.postProcessing->IsOpenPostProcessing(context)) {
        return false;
    }
    const Engine::Volume* volume = CameraVolume(VolumeCamera(context));
    return volume && volume->IsActiveAndEnabled();
}

AttributeFlag PostProcessing::GetAttributeFlag(PipelineContext& context) {
    // A camera with image effects draws into the intermediates, so that they can hand its picture on.
    const AttributeFlag effects = HasImageEffects(context) ? AttributeFlag::Intermediate : AttributeFlag::None;
    return effects | PostAttributeFlag(context);
}

// The list is a member that is reused from call to call. Without a camera it is left as it was, so
// go by the return value and not by the list.
bool PostProcessing::HasImageEffects(PipelineContext& context) {
    if (context.camera == nullptr) {
        return false;
    }
    Engine::ImageEffect::OfCamera(*context.camera, imageEffects);
    return !imageEffects.empty();
}

void PostProcessing::RunImageEffects(PipelineContext& context) {
    RenderTarget* targets = RenderTarget::Instance();
    // The list is collected again here, as the last query may have been for another camera. An
    // index of -1 means there is no intermediate picture to read.
    if (!HasImageEffects(context) || targets == nullptr || targets->IntermediateIndex() == -1) {
        return;
    }
    for (Engine::ImageEffect* effect : imageEffects) {
        // The index is read before the switch to the next target. If it is 0 and the switch moves
        // to 1, this effect reads 0 and writes 1, and the next effect starts from 1.
        const int source = targets->IntermediateIndex();
        targets->NextIntermediateColorRT(context, RenderBufferAction::ColorOnlyStore());
        const Engine::Ref<Engine::RenderTexture> from = targets->IntermediateColorTexture(source);
        const Engine::Ref<Engine::RenderTexture> to = targets->IntermediateColorTexture(targets->IntermediateIndex());
        Engine::Guarded([&] { effect->OnRenderImage(from, to); });
    }
    targets->RevertRenderTarget(context);
}

AttributeFlag PostProcessing::PostAttributeFlag(PipelineContext& context) {
    const PipelinePostProcessingSetting* setting = context.postProcessing;
    if (!setting || (context.isMainCamera && setting->scenePostProcessing == 0) ||
        ((context.isUIcamera || context.isUISceneCamera) && setting->uiPostProcessing == 0)) {
        return AttributeFlag::None;
    }
    Engine::Camera* camera = VolumeCamera(context);
    const Engine::Volume* volume = CameraVolume(camera);
    // A volume found here also proves that the camera exists, because CameraVolume returns null
    // without one; the dereference below relies on that.
    if (!volume || !volume->IsActiveAndEnabled()) {
        return AttributeFlag::None;
    }
    // Has to precede the loop, as IsOpening reads the blended stack.
    UpdateVolumes(*camera);
    AttributeFlag flags = AttributeFlag::None;
    for (const Step& step : executeList) {
        if (step.post && step.post->IsOpening(context)) {
            flags |= step.post->GetAttributeFlag(context);
        }
    }
    return flags;
}

void PostProcessing::Execute(ProcessStep processStep, PipelineContext& context) {
    // The other stages reach every step, open or not, so a step must check the stage itself, as
    // RadiaBlurPost::Execute does.
    if (processStep != ProcessStep::CamerRender) {
        for (const Step& step : executeList) {
            step.execute->Execute(processStep, context);
        }
        return;
    }
    Features::Instance().Execute(PassEvent::BeforeRenderingPostProcessing, context);
    if (IsOpen(context) && context.camera) {
        // Without this, a flag set for the previous camera would make the uber step apply that
        // camera's bloom or grading here.
        uberData->Clear();
        UpdateVolumes(*context.camera);
        for (const Step& step : executeList) {
            // IsOpening also fetches the settings that Execute uses, so it has to run right before
            // it for this camera; an answer remembered from the flag query would leave older
            // settings in place.
            if (!step.post || step.post->IsOpening(context)) {
                step.execute->Execute(ProcessStep::CamerRender, context);
            }
        }
    }
    // Stands outside the condition, so a camera without an active volume still gets its image
    // effects and the closing event.
    RunImageEffects(context);
    Features::Instance().Execute(PassEvent::AfterRenderingPostProcessing, context);
}

}  // namespace SrpEngine
