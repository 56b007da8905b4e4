/*
 * Keeps the frame and camera state current and caches one material per shader. AssemblySetting
 * refreshes the settings at frame start, SetCamera derives the camera kind from its tag, and
 * disposal destroys the cached materials.
 */
#include "render/core/pipeline/PipelineContext.h"

#include "engine/graphics/Camera.h"
#include "engine/graphics/Shader.h"
#include "engine/object/Asset.h"
#include "engine/object/TypeBuilder.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/PipelineSettings.h"
#include "render/core/pipeline/Profilings.h"
#include "render/core/pipeline/WexRenderPipelineAsset.h"
#include "render/core/quality/PipelineQualitySetting.h"
#include "render/core/targets/RenderBufferAction.h"

namespace SrpEngine {

void PipelineContext::Describe(Engine::TypeBuilder<PipelineContext>& type) {
    type.Named("SrpEngine.PipelineContext");
}

PipelineContext::~PipelineContext() {
    OnPipelineDispose();
}

void PipelineContext::AssemblySetting() {
    // Comes first, because the lines below read the pointers that this call fills.
    if (setting) {
        setting->GetSetting(*this);
    }
    // Only on a change: a new maximum makes every shader choose its sub-shader again.
    if (quality && Engine::Shader::GlobalMaximumLOD() != static_cast<int>(quality->shaderQuality)) {
        Engine::Shader::SetGlobalMaximumLOD(static_cast<int>(quality->shaderQuality));
    }
    RenderBufferAction::SetEnableOptimize(optimize && optimize->useRenderBuffAction);
    Profilings::SetMaxLevel(analyzeSetting ? analyzeSetting->profillingLevel : 0);
}

// Drops the previous camera's light and calculation state. The caller must set the new camera
// afterwards.
void PipelineContext::OnCameraRenderBegin() {
    camera = nullptr;
    mainLightIndex = -1;
    additionalLightCount = 0;
    calcedFlag = CameraCalcedFlag::None;
}

void PipelineContext::OnMonitorRenderBegin() {
    cameraRenderIndex = -1;
    camera = heldCamera.Get();
}

void PipelineContext::SetCamera(Engine::Camera* newCamera) {
    camera = newCamera;
    heldCamera = newCamera;
    cameraTag = Cameras::GetCameraTag(newCamera);
    // One tag decides all four fields, so at most one is true; another tag leaves all false.
    isMainCamera = cameraTag == CameraTag::MainCamera;
    isEditModeCamera = cameraTag == CameraTag::SceneCamera;
    isUIcamera = cameraTag == CameraTag::UICamera;
    isUISceneCamera = cameraTag == CameraTag::UISceneCamera;
}

Engine::Ref<Engine::Material> PipelineContext::TryGetSharedMaterial(const Engine::Ref<Engine::Shader>& shader) {
    if (!shader) {
        return {};
    }
    for (const auto& [owner, material] : sharedMaterials) {
        // A material destroyed elsewhere does not match, so its shader gets a new one.
        if (owner == shader && material) {
            return material;
        }
    }
    // Removes entries with a dead shader or material, destroying a material that outlived its
    // shader. This runs only on a miss, so hits stay a plain search.
    std::erase_if(sharedMaterials, [](const auto& entry) {
        const auto& [owner, material] = entry;
        if (owner && material) {
            return false;
        }
        if (material) {
            Engine::DestroyImmediate(material);
        }
        return true;
    });
    Engine::Ref<Engine::Material> made = Engine::Create<Engine::Material>(shader);
    made->SetName(shader->Name());
    sharedMaterials.emplace_back(shader, made);
    return made;
}

void PipelineContext::OnPipelineDispose() {
    for (auto& [owner, material] : sharedMaterials) {
        if (material) {
            Engine::DestroyImmediate(material);
        }
    }
    // Emptying the list makes a repeated call harmless, as when the destructor follows an explicit
    // disposal.
    sharedMaterials.clear();
    camera = nullptr;
    heldCamera = nullptr;
}

}  // namespace SrpEngine
