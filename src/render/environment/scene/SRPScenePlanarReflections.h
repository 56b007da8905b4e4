/*
 * Declares the tunables of planar reflections and the pipeline feature that renders them. The
 * private renderList is derived from planars, planarKeys and sceneData, so C++ code that writes
 * these members directly must call SetDirty, as the script setters, AddPlanar and RemovePlanar
 * mark the change themselves. The rebuild waits for the next accepted camera begin; until then
 * RenderList and HasPlanarVisible describe the earlier state. Setting values are looked up through
 * the pipeline context at each call and not kept here.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/volume/VolumeParameter.h"
#include "engine/scene/Component.h"
#include "render/core/pipeline/FeatureProfiles.h"
#include "render/core/pipeline/PipelineTypes.h"
#include "render/core/targets/RenderTarget.h"
#include "render/core/targets/RtDimensionSize.h"
#include "render/environment/scene/PlanarReflectionCullings.h"
#include "render/world/scene/SRPSceneData.h"

namespace SrpEngine {

/// The tunables of the scene's planar reflections: a row of the features profile.
class SRPScenePlanarReflectionsSetting final : public SrpFeaturesComponent {
public:
    static void Describe(Engine::TypeBuilder<SRPScenePlanarReflectionsSetting>& type);

    // The three switches start off, so a setting left at its defaults yields the sky reflection
    // alone.
    Engine::BoolParameter useReflectionTex{false};
    Engine::BoolParameter useRefractionTex{false};
    // Refraction turns the materials' depth keyword on even when this is false.
    Engine::BoolParameter useDepthTex{false};
    Engine::EnumParameter<RtDimensionSize> skyReflectionRtSize{RtDimensionSize::Percent50};
    Engine::EnumParameter<RtDimensionSize> reflectionRtSize{RtDimensionSize::Percent50};
    Engine::EnumParameter<RtDimensionSize> refractionRtSize{RtDimensionSize::Percent50};
    Engine::ClampedFloatParameter minShowCullScreenSize{0.01f, 0.0f, 5.0f};
    // Has no say in the first sky draw, only in whether the sky is drawn again.
    Engine::ClampedFloatParameter minUpdateSkyRTCullScreenSize{1.0f, 0.0f, 5.0f};
    // Used only while the component's own maxReflectNum is 0.
    Engine::ClampedIntParameter maxReflectNum{2, 0, 10};
    Engine::ClampedFloatParameter cullObjScale{1.0f, 0.0f, 5.0f};

private:
    void OnLoaded() override;
};

/// Gives the flat reflective surfaces of a scene a planar reflection each ("_WaterRefelctionTexture" on the
/// surface's own material), one shared reflection of the sky ("_SkyReflectionTexture") and a copy of the opaque
/// frame for refraction ("_GrabTexture"). The surfaces worth reflecting are chosen at each camera's begin.
class SRPScenePlanarReflections final : public Engine::Component, public IFeature {
public:
    static void Describe(Engine::TypeBuilder<SRPScenePlanarReflections>& type);

    static constexpr const char* REFLECT_KEYWORD = "ENABLE_REFLECT";
    static constexpr const char* ENABLE_DEPTH_KEYWORD = "ENABLE_DEPTH";
    static constexpr const char* DAYNIGHT_KEYWORD = "DAYNIGHT_ON";

    // One usable surface. Dispose compares material with orignalMaterial: if they differ, the copy
    // is destroyed and the original goes back on the renderer.
    struct PlanarRenderItem {
        Engine::Ref<Engine::Transform> transform;
        Engine::Ref<Engine::MeshRenderer> renderer;
        Engine::Ref<Engine::Material> orignalMaterial;
        Engine::Ref<Engine::Material> material;  ///< The renderer's own copy while playing.
        std::string reflectionTextureName;
        // Empty until the surface is first reflected, and again after ReleaseRT.
        Engine::Ref<Engine::RenderTexture> reflectionTexture;
        // Stays -1 if no key was looked up for the surface.
        int32_t sceneIndex = -1;
    };

    void AddPlanar(const Engine::Ref<Engine::GameObject>& planar, bool isCull);
    void RemovePlanar(const Engine::Ref<Engine::GameObject>& planar);
    void EnableRenderPass() { isRenderPass = true; }
    // Stops the drawing but not the culling, so HasPlanarVisible stays current. OnEnable switches
    // drawing on again.
    void DisableRenderPass() { isRenderPass = false; }

    void Execute(ProcessStep processStep, PipelineContext& pipelineContext) override;
    void Execute(PassEvent passEvent, PipelineContext& pipelineContext) override;
    AttributeFlag GetAttributeFlag(PipelineContext& pipelineContext) override;

    const std::vector<PlanarRenderItem>& RenderList() const { return renderList; }
    const PlanarReflectionCullings& Cullings() const { return cullings; }
    bool HasPlanarVisible() const { return hasPlanarVisible; }
    bool HasRenderSkybox() const { return hasRenderSkybox; }
    void SetDirty() { isDirty = true; }

    std::vector<Engine::Ref<Engine::GameObject>> planars;
    // Matched to planars by index, so reordering one list means reordering the other.
    std::vector<int32_t> planarKeys;
    Engine::Ref<Modules::SRPSceneData> sceneData;
    bool dayNightOn = false;
    // OnEnable passes this on when it registers the feature; writing it later does not register
    // again.
    CameraTagFlag cameraFlag = CameraTagFlag::MainCamera;
    int32_t maxReflectNum = 0;  ///< 0: the setting's count.
    Engine::Ref<Engine::RenderTexture> skyboxTexture;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnLoaded() override;

    static SRPScenePlanarReflectionsSetting* Setting(const PipelineContext& context);
    static bool PlanarLowQuality(const PipelineContext& context);
    void Initialize();
    void Dispose();
    void ReleaseRT(PlanarRenderItem& item);
    void SkyReflectionPass(PipelineContext& context, const SRPScenePlanarReflectionsSetting& setting,
                           const Engine::Vector3& point, float threshold);
    void ReflectionPass(PipelineContext& context, const SRPScenePlanarReflectionsSetting& setting,
                        PlanarRenderItem& item);
    void RefractionPass(PipelineContext& context, const SRPScenePlanarReflectionsSetting& setting);

    // Items outlive Dispose, and only Initialize clears the list.
    std::vector<PlanarRenderItem> renderList;
    PlanarReflectionCullings cullings;
    bool isDirty = true;
    RenderTargetHandle skyReflectionRtHandle;
    RenderTargetHandle reflectionRtHandle;
    RenderTargetHandle refractionRtHandle;
    std::vector<int> shaderTagIdList;
    int32_t reflectionTextureNameIncId = 0;
    // Starts true, so GetAttributeFlag can already request targets before the first culling has
    // run.
    bool hasPlanarVisible = true;
    bool skyboxFromPool = false;  ///< The sky texture was lent by the pool, not written by a script.
    // Dispose resets this, because a newly borrowed sky texture holds no sky yet.
    bool hasRenderSkybox = false;
    // Surfaces added with isCull false, held only until the next Initialize has read them.
    std::vector<Engine::Ref<Engine::GameObject>> notCullGo;
    bool isRenderPass = true;
};

}  // namespace SrpEngine
