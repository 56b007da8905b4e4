#pragma once

#include <string>
#include <vector>

#include "engine/graphics/Material.h"
#include "engine/object/Asset.h"
#include "render/core/pipeline/PipelineTypes.h"
#include "render/core/targets/RenderTarget.h"
#include "render/core/targets/RtDimensionSize.h"

namespace SrpEngine {

/// A render feature configured as a settings asset. The pipeline asset registers the ones it lists, switched by
/// their class through the features profile, whenever one of them changed.
class BaseScriptableRender : public Engine::SettingsAsset, public IFeature {
public:
    static void Describe(Engine::TypeBuilder<BaseScriptableRender>& type);

    /// Registers again with the asset's own camera kinds, pass event and edit-mode flag.
    void Startup();
    void Stop();

    void Execute(PassEvent /*passEvent*/, PipelineContext& /*context*/) override {}
    void Execute(ProcessStep /*processStep*/, PipelineContext& /*context*/) override {}
    AttributeFlag GetAttributeFlag(PipelineContext& /*context*/) override { return attributeFlag; }

    CameraTagFlag cameraTagFlag = CameraTagFlag::MainCamera;
    PassEvent passEvent = PassEvent::AfterRenderingOpaques;
    bool isExecuteInEditMode = false;
    AttributeFlag attributeFlag = AttributeFlag::None;
    bool isDirty = true;

protected:
    void OnEnable() override { isDirty = true; }
    void OnDisable() override { Stop(); }
};

/// Draws a full-screen material pass, into a named temporary target or from one intermediate colour target into
/// the other.
class ScriptableRenderFeature final : public BaseScriptableRender {
public:
    enum class RenderType : int32_t { GenerateRT = 0, ProcessIRT = 1 };

    static void Describe(Engine::TypeBuilder<ScriptableRenderFeature>& type);

    using BaseScriptableRender::Execute;
    void Execute(PassEvent passEvent, PipelineContext& context) override;
    AttributeFlag GetAttributeFlag(PipelineContext& context) override;

    RenderType renderType = RenderType::GenerateRT;
    Engine::Ref<Engine::Material> material;
    std::string passName = "Forward";
    std::string cmdName = "ScriptableRenderFeature";
    std::string renderTextureName = "ScriptableRenderFeatureRT";
    RtDimensionSize rtDimensionSize = RtDimensionSize::Full;
    ColorRtForamt colorRtForamt = ColorRtForamt::RGB565;  ///< Stored; the target takes the pipeline's format.

private:
    RenderTargetHandle rtHandle;
    int passIndex = 0;
};

/// Draws a filtered subset of the camera's renderers again, optionally with override materials and the sky, into
/// the current target or a named temporary target.
class ScriptableRenderObjects final : public BaseScriptableRender {
public:
    static void Describe(Engine::TypeBuilder<ScriptableRenderObjects>& type);

    using BaseScriptableRender::Execute;
    void Execute(PassEvent passEvent, PipelineContext& context) override;
    AttributeFlag GetAttributeFlag(PipelineContext& context) override;
    void DrawSkybox(PipelineContext& context);
    void DrawOpaque(PipelineContext& context);
    void DrawTransparent(PipelineContext& context);

    int layer = 1;
    uint32_t renderingLayerMask = 1;
    bool isDrawkybox = false;
    Engine::Ref<Engine::Material> overrideOpaqueMaterial;
    std::string overrideOpaquePassName = "Forward";
    Engine::Ref<Engine::Material> overrideTransparentMaterial;
    std::string overrideTransparentPassName = "Forward";
    std::string cmdName = "ScriptableRenderObjects";
    bool isOffPerObjectData = false;
    bool isRenderToRT = false;
    std::string renderTextureName = "ScriptableRenderFeatureRT";
    RtDimensionSize rtDimensionSize = RtDimensionSize::Full;
    ColorRtForamt colorRtForamt = ColorRtForamt::RGB565;

    const std::vector<int>& ShaderTagIdList() const { return shaderTagIdList; }

private:
    void Prepare();
    void Draw(PipelineContext& context, bool opaque);

    std::vector<int> shaderTagIdList;
    RenderTargetHandle rtHandle;
    int opaquePassIndex = 0;
    int transparentPassIndex = 0;
};

}  // namespace SrpEngine
