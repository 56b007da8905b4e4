#pragma once

#include <utility>
#include <vector>

#include "engine/graphics/Culling.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTexture.h"
#include "render/core/pipeline/PipelineTypes.h"

namespace Engine {
class Camera;
class ScriptableRenderContext;
}  // namespace Engine

namespace SrpEngine {

namespace Modules {
class ModulesSetting;
}  // namespace Modules

class BaseScriptableRender;
class ClusterSetting;
class CullingSetting;
class FeaturesSettings;
class LodSetting;
class PipelineOptimizeSetting;
class PipelineResources;
class BasePipelineResources;
class SrpFeaturesProfile;
class TerrainSetting;
class WexRenderPipelineAsset;
struct PipelineAnalyzeSetting;
struct PipelinePostProcessingSetting;
struct PipelineQualitySetting;
struct PipelineShadowSetting;

/// The state of the current frame and camera, handed to every step, feature and trigger. The settings pointers are
/// filled from the pipeline asset at every frame start and are never null from then on; they point into the asset,
/// or at defaults where the asset lacks an object.
class PipelineContext {
public:
    /// Scripts see a context only as a handle to hand back to the members that take one.
    static void Describe(Engine::TypeBuilder<PipelineContext>& type);

    explicit PipelineContext(WexRenderPipelineAsset* asset) : setting(asset) {}
    PipelineContext(const PipelineContext&) = delete;
    PipelineContext& operator=(const PipelineContext&) = delete;
    ~PipelineContext();

    /// Copies the asset's settings in and applies the frame-wide switches that hang on them.
    void AssemblySetting();
    void OnCameraRenderBegin();
    /// Also forgets the last frame's camera if it has been destroyed since.
    void OnMonitorRenderBegin();
    /// One pipeline-owned material per shader, made on first request; none for no shader. The materials of
    /// shaders destroyed since go with the next one made.
    Engine::Ref<Engine::Material> TryGetSharedMaterial(const Engine::Ref<Engine::Shader>& shader);
    /// Destroys the shared materials.
    void OnPipelineDispose();

    WexRenderPipelineAsset* setting;
    const PipelineResources* resources = nullptr;
    const BasePipelineResources* userResources = nullptr;  ///< Not filled: the asset answers defaults itself.
    SrpFeaturesProfile* srpFeaturesSettings = nullptr;
    FeaturesSettings* featuresSetting = nullptr;
    TerrainSetting* terrainSetting = nullptr;
    ClusterSetting* clusterSetting = nullptr;
    CullingSetting* cullingSetting = nullptr;
    Modules::ModulesSetting* modulesSetting = nullptr;
    LodSetting* lodSetting = nullptr;
    PipelineQualitySetting* quality = nullptr;
    PipelineOptimizeSetting* optimize = nullptr;
    PipelinePostProcessingSetting* postProcessing = nullptr;
    PipelineShadowSetting* shadowSetting = nullptr;
    PipelineAnalyzeSetting* analyzeSetting = nullptr;
    const std::vector<Engine::Ref<BaseScriptableRender>>* renderFeatures = nullptr;
    DepthMapOption depthMapOption = DepthMapOption::Auto;
    GPUDrivenFlag gpuDrivenFlag = GPUDrivenFlag::None;

    Engine::ScriptableRenderContext* context = nullptr;  ///< This frame's render context.
    Engine::Camera* camera = nullptr;                    ///< The camera being drawn; the last one after the frame.
    int cameraRenderIndex = -1;                          ///< Of the camera in this frame; -1 before the first.
    CameraTag cameraTag = CameraTag::Untagged;
    bool isMainCamera = false;
    bool isEditModeCamera = false;
    bool isUIcamera = false;
    bool isUISceneCamera = false;

    const std::vector<Engine::VisibleLight>* visibleLights = nullptr;
    int mainLightIndex = -1;
    int additionalLightCount = 0;
    Engine::CullingResults* cullingResults = nullptr;
    CameraCalcedFlag calcedFlag = CameraCalcedFlag::None;
    AttributeFlag camerasAttributeFlag = AttributeFlag::None;      ///< This camera's and every later camera's.
    AttributeFlag nextCamerasAttributeFlag = AttributeFlag::None;  ///< The later cameras' only.
    AttributeFlag curCameraAtrributeFlag = AttributeFlag::None;    ///< This camera's own.
    Engine::Ref<Engine::RenderTexture> lastHizMipmap;
    Engine::Matrix4x4 lastVpMatrix{1.0f};

    /// Sets the camera and the kind fields that follow from it.
    void SetCamera(Engine::Camera* newCamera);

private:
    Engine::Ref<Engine::Camera> heldCamera;  ///< The same as `camera`, which the frames between may destroy.
    /// By the shader's identity, which outlives it: a shader made where an unloaded one was gets its own.
    std::vector<std::pair<Engine::Ref<Engine::Shader>, Engine::Ref<Engine::Material>>> sharedMaterials;
};

}  // namespace SrpEngine
