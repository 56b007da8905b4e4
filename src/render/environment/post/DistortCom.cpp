/*
 * Ties the scene distortion to a component's life: creation makes the two render features,
 * enabling gives them a shared mask texture and registers them, disabling undoes both. The mask
 * feature draws into the texture after the transparent stage and the distortion feature gets the
 * same texture before post-processing, so the mask is filled before it is used.
 */
#include "render/environment/post/DistortCom.h"

#include "core/engine/SRPEngine.h"
#include "engine/object/TypeBuilder.h"
#include "render/core/pipeline/Features.h"
#include "render/core/pipeline/QVFeaturesSettings.h"
#include "render/core/pipeline/WexRenderPipelineAsset.h"
#include "render/core/targets/RenderTextures.h"
#include "render/environment/post/PostProcessing.h"

namespace Game {

void DistortCom::Describe(Engine::TypeBuilder<DistortCom>& type) {
    type.Named("DistortCom").Base<Engine::Component>();
    type.Stored<&DistortCom::material>("material").Scripted();
}

namespace {

/// The mask's size from the game's features settings of the active pipeline, else the setting's default.
SrpEngine::RtDimensionSize MaskSize() {
    // A cast of a null pointer gives null, so a missing pipeline, another asset type or another
    // settings type all end at the default size.
    const Engine::Ref<Engine::RenderPipelineAsset> active = SrpEngine::SRPEngine::GetPipelineAsset();
    const auto* asset = dynamic_cast<const SrpEngine::WexRenderPipelineAsset*>(active.Get());
    const auto* settings =
        asset ? dynamic_cast<const SrpEngine::QVFeaturesSettings*>(asset->featuresSetting.Get()) : nullptr;
    return SrpEngine::ValidSize(settings ? settings->sceneDistortSetting.rtSize
                                         : SrpEngine::SceneDistortSetting{}.rtSize);
}

}  // namespace

void DistortCom::OnCreate() {
    mask = std::make_shared<SrpEngine::DistortMask>();
    distort = std::make_shared<SrpEngine::SceneDistort>(material);
}

void DistortCom::OnEnable() {
    // OnDisable empties rt, so each new enabling reads the size again and takes a fresh texture.
    if (!rt) {
        // The format is the engine's single-channel 8-bit one, which the pipeline's own format list leaves out.
        rt = SrpEngine::RenderTextures::GetTemporary(
            MaskSize(), 0, static_cast<SrpEngine::ColorRtForamt>(Engine::RenderTextureFormat::R8));
        rt->SetName("DistortMask");
        mask->SetRT({rt, -1, false});
        distort->SetRT(rt);
    }
    SrpEngine::Features& features = SrpEngine::Features::Instance();
    features.AddFeature(mask, SrpEngine::CameraTagFlag::MainCamera, SrpEngine::PassEvent::AfterRenderingTransparents,
                        true, nullptr, SrpEngine::QVFeaturesName::SceneDistort);
    features.AddFeature(distort, SrpEngine::CameraTagFlag::MainCamera,
                        SrpEngine::PassEvent::BeforeRenderingPostProcessing, true, nullptr,
                        SrpEngine::QVFeaturesName::SceneDistort);
}

void DistortCom::OnDisable() {
    SrpEngine::Features& features = SrpEngine::Features::Instance();
    // Both features leave the registry before their texture is released. Clearing the targets
    // afterwards matters because the registry may hold a removed feature a little longer, and it
    // must not keep a texture that went back to the pool.
    features.RemoveFeature(distort.get());
    features.RemoveFeature(mask.get());
    SrpEngine::RenderTextures::ReleaseTemporary(rt);
    rt = {};
    mask->SetRT({});
    distort->SetRT({});
}

}  // namespace Game
