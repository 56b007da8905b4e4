#pragma once

#include <functional>

#include "core/engine/SRPEngine.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/ComputeShader.h"
#include "engine/graphics/GraphicsTest.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderContext.h"
#include "engine/graphics/RenderPipeline.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/TemporaryTextures.h"
#include "engine/scene/Transform.h"
#include "render/core/RenderCoreModule.h"
#include "render/core/passes/PassesModule.h"
#include "render/core/pipeline/FeatureProfiles.h"
#include "render/core/pipeline/Features.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/WexRenderPipelineAsset.h"
#include "render/core/quality/QualityModule.h"
#include "render/core/targets/RenderTarget.h"

namespace SrpEngine::Testing {

/// Stands in for the post-processing step's final copy: after the transparent stage, hands a camera that drew into
/// the intermediates to its own target with a plain blit.
class PlainFinalBlit final : public IFeature, public IBlit {
public:
    void Execute(PassEvent /*passEvent*/, PipelineContext& /*context*/) override {
        RenderTarget::Instance()->SetFinalBlit(this);
    }
    void Execute(ProcessStep /*processStep*/, PipelineContext& /*context*/) override {}
    AttributeFlag GetAttributeFlag(PipelineContext& /*context*/) override { return AttributeFlag::None; }
    void BlitToBackBuffer(PipelineContext& context, const Engine::RenderTargetIdentifier& colorRT) override {
        const auto buffer = Engine::CommandBufferPool::Get("FinalBlit");
        buffer->Blit(colorRT, Engine::RenderTargetIdentifier::CameraTarget());
        context.context->ExecuteCommandBuffer(*buffer);
        Engine::CommandBufferPool::Release(buffer);
    }
};

/// A lit scene drawn by the render engine's pipeline into a 64 x 64 target: a ground of 20 x 20 at height 0, a
/// 2 x 2 roof at height 3 above the origin, the sun straight down, and the main camera above and behind, looking
/// down at the origin. Every renderer casts (rendering layers 1 and 4). A temporary target turns black as it is
/// released, so that a pass that reads one after giving it back shows it.
class PassSceneTest : public ::Testing::GraphicsTest {
protected:
    static constexpr int kSize = 64;

    PassSceneTest() {
        RegisterRenderCoreTypes(types);
        RegisterQualityTypes(types);
        RegisterPassTypes(types);
        SRPEngine::StartUpEngine();
        Engine::Service<Engine::TemporaryTextures>().poisonReleased = Engine::Color(0, 0, 0, 0);

        resources = Engine::Create<PipelineResources>();
        resources->builtinShaders.copyDepth = Engine::Shader::Find("Hidden/Corvane/CopyDepth");
        resources->builtinShaders.copyDepthCS = Engine::ComputeShader::Find("CopyDepth");
        resources->featureMaterials.blur =
            Engine::Create<Engine::Material>(Engine::Shader::Find("Hidden/Corvane/Blur"));
        profile = Engine::Create<SrpFeaturesProfile>();
        asset = Engine::Create<WexRenderPipelineAsset>();
        asset->builtinResources = resources;
        asset->srpFeaturesSetting = profile;
        asset->depthmap = DepthMapOption::Auto;
        asset->shadow.shadowResolution = PipelineShadowSetting::ShadowResolution::Size1024;

        target = Engine::Create<Engine::RenderTexture>(kSize, kSize, 24);
        const auto cameraObject = Engine::GameObject::Create("camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<Engine::Camera>();
        camera->SetTargetTexture(target);
        camera->clearFlags = Engine::CameraClearFlags::SolidColor;
        camera->backgroundColor = Engine::kBlack;
        camera->fieldOfView = 60.0f;
        cameraObject->GetTransform().SetPosition({0, 8, -8});
        cameraObject->GetTransform().SetEulerAngles({45, 0, 0});

        const auto sunObject = Engine::GameObject::Create("sun");
        sun = sunObject->AddComponent<Engine::Light>();
        sun->type = Engine::LightType::Directional;
        sun->shadows = Engine::LightShadows::Hard;
        sunObject->GetTransform().SetEulerAngles({90, 0, 0});

        ground = AddPlane("ground", {0, 0, 0}, 10.0f, Lit({1, 1, 1, 1}));
        roof = AddPlane("roof", {0, 3, 0}, 1.0f, Lit({1, 1, 1, 1}));
        Engine::Service<Engine::RenderPipelines>().SetAsset(asset);
        AllowFeature("SrpEngine.Testing.PlainFinalBlit");
        Features::Instance().AddFeature(&finalBlit, CameraTagFlag::MainCamera, PassEvent::AfterRenderingTransparents);
    }

    ~PassSceneTest() override {
        Features::Instance().RemoveFeature(&finalBlit);
        SRPEngine::DisposeEngine();
    }

    static Engine::Ref<Engine::Material> Lit(const Engine::Color& color) {
        auto material = Engine::Create<Engine::Material>(Engine::Shader::Find("Corvane/Lit"));
        material->SetColor("_Color", color);
        material->SetFloat("_Cull", 0.0f);
        material->SetFloat("_Smoothness", 0.0f);
        return material;
    }

    /// A horizontal square of half size `half`, facing up.
    Engine::Ref<Engine::MeshRenderer> AddPlane(const std::string& name, const Engine::Vector3& center, float half,
                                               const Engine::Ref<Engine::Material>& material) {
        auto mesh = Engine::Create<Engine::Mesh>();
        mesh->SetVertices({{-half, 0, -half}, {-half, 0, half}, {half, 0, -half}, {half, 0, half}});
        mesh->SetNormals({{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}});
        mesh->SetUVs(0, {{0, 0}, {0, 1}, {1, 0}, {1, 1}});
        mesh->SetTriangles({0, 1, 2, 2, 1, 3}, 0);
        const auto object = Engine::GameObject::Create(name);
        object->GetTransform().SetPosition(center);
        object->AddComponent<Engine::MeshFilter>()->SetSharedMesh(mesh);
        auto renderer = object->AddComponent<Engine::MeshRenderer>();
        renderer->SetSharedMaterial(material);
        renderer->SetRenderingLayerMask(1 | 4);
        return renderer;
    }

    /// Draws a frame and reads the camera's picture where the world point shows.
    Engine::Color PixelAt(const Engine::Vector3& world) {
        const Engine::Vector3 screen = camera->WorldToScreenPoint(world);
        Engine::Graphics::SetRenderTarget(target);
        return ReadBack()->GetPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }

    void Frame() { runtime.StepFrame(); }

    /// Lets features of a class run: a profile row that names it.
    void AllowFeature(const std::string& fullName) {
        auto row = Engine::Create<SrpFeaturesComponent>();
        row->typeFeatureFullName = fullName;
        profile->components.push_back(row);
    }

    static float Brightness(const Engine::Color& color) { return color.r + color.g + color.b; }

    PlainFinalBlit finalBlit;
    Engine::Ref<PipelineResources> resources;
    Engine::Ref<SrpFeaturesProfile> profile;
    Engine::Ref<WexRenderPipelineAsset> asset;
    Engine::Ref<Engine::RenderTexture> target;
    Engine::Ref<Engine::Camera> camera;
    Engine::Ref<Engine::Light> sun;
    Engine::Ref<Engine::MeshRenderer> ground;
    Engine::Ref<Engine::MeshRenderer> roof;
};

}  // namespace SrpEngine::Testing

namespace SrpEngine::Testing {

/// A feature that runs a test's function at its pass event, with the context of the moment.
class Probe final : public IFeature {
public:
    explicit Probe(std::function<void(PipelineContext&)> run) : run(std::move(run)) {}
    void Execute(PassEvent /*passEvent*/, PipelineContext& context) override { run(context); }
    void Execute(ProcessStep /*processStep*/, PipelineContext& /*context*/) override {}
    AttributeFlag GetAttributeFlag(PipelineContext& /*context*/) override { return flags; }

    AttributeFlag flags = AttributeFlag::None;

private:
    std::function<void(PipelineContext&)> run;
};

/// Copies a global texture, as it is when the copy runs, into a float target of its own, red holding the value.
inline Engine::Ref<Engine::RenderTexture> CopyGlobal(std::string_view name) {
    const Engine::Ref<Engine::Texture> texture = Engine::Shader::GetGlobalTexture(name);
    if (!texture) {
        return {};
    }
    auto copy = Engine::Create<Engine::RenderTexture>(texture->Width(), texture->Height(), 0,
                                                      Engine::RenderTextureFormat::ARGBFloat);
    const Engine::Ref<Engine::RenderTexture> active = Engine::RenderTexture::Active();
    Engine::Graphics::Blit(texture, copy);
    Engine::Graphics::SetRenderTarget(active);
    return copy;
}

}  // namespace SrpEngine::Testing
