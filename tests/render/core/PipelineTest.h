/*
 * Prepares a complete render pipeline for one test and offers helpers that make cameras, quads and
 * materials and read pixels back. The constructor fills an asset, hands it to the render pipelines
 * service and starts the engine host; the destructor stops the host first and then clears the
 * service. A test adds cameras and quads, lets the pipeline draw, and reads a camera's target by
 * pixel. The quads of one test share a single mesh, made when the first is added.
 */
#pragma once

#include "../../engine/graphics/GraphicsTest.h"
#include "core/engine/SRPEngine.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderPipeline.h"
#include "engine/scene/Transform.h"
#include "render/core/RenderCoreModule.h"
#include "render/core/pipeline/WexRenderPipeline.h"
#include "render/core/pipeline/WexRenderPipelineAsset.h"

namespace Testing {

/// A GL test that draws through the render engine's pipeline: an asset made in code with the built-in shaders, and
/// the engine host started. Cameras draw into small targets that the test reads back.
class PipelineTest : public GraphicsTest {
protected:
    // Types are registered before the first Create call. The asset gets its resources, profile and
    // settings before SetAsset, so the host starts with a filled asset already in place.
    PipelineTest() {
        SrpEngine::RegisterRenderCoreTypes(types);
        resources = Engine::Create<SrpEngine::PipelineResources>();
        resources->builtinShaders.blit = Engine::Shader::Find("Hidden/Corvane/Copy");
        resources->builtinShaders.finalBlit = Engine::Shader::Find("Hidden/Corvane/Copy");
        resources->builtinShaders.blendBlit = Engine::Shader::Find("Hidden/Corvane/BlendBlit");
        resources->builtinShaders.copyDepth = Engine::Shader::Find("Hidden/Corvane/CopyDepth");
        profile = Engine::Create<SrpEngine::SrpFeaturesProfile>();
        asset = Engine::Create<SrpEngine::WexRenderPipelineAsset>();
        asset->builtinResources = resources;
        asset->srpFeaturesSetting = profile;
        asset->optimizeSetting = Engine::Create<SrpEngine::PipelineOptimizeSetting>();
        asset->featuresSetting = Engine::Create<SrpEngine::FeaturesSettings>();
        Engine::Service<Engine::RenderPipelines>().SetAsset(asset);
        SrpEngine::SRPEngine::StartUpEngine();
    }

    // The host stops while the asset is still set. The Ref members below are released after this
    // body, so both calls run with them alive.
    ~PipelineTest() override {
        SrpEngine::SRPEngine::DisposeEngine();
        Engine::Service<Engine::RenderPipelines>().SetAsset(nullptr);
    }

    /// A camera at z = -5 looking at the origin, drawing into a target of its own, cleared to black.
    Engine::Ref<Engine::Camera> AddCamera(const std::string& tag, float depth = 0.0f, int size = 16) {
        // The tag goes into the object's name as well as its tag: "MainCamera" gives an object
        // called "MainCamera camera".
        auto object = Engine::GameObject::Create(tag + " camera");
        object->SetTag(tag);
        object->GetTransform().SetPosition({0, 0, -5});
        auto camera = object->AddComponent<Engine::Camera>();
        // The one size serves as width and height, so the default is a 16 x 16 target with 24
        // depth bits.
        camera->SetTargetTexture(Engine::Create<Engine::RenderTexture>(size, size, 24));
        camera->clearFlags = Engine::CameraClearFlags::SolidColor;
        camera->backgroundColor = {0, 0, 0, 1};
        camera->depth = depth;
        return camera;
    }

    /// A 2x2 quad facing the cameras.
    Engine::Ref<Engine::MeshRenderer> AddQuad(const Engine::Vector3& position,
                                              const Engine::Ref<Engine::Material>& material, int layer = 0) {
        // Null only before the first call. A test that edits this mesh later changes the quads
        // already made too.
        if (!quad) {
            quad = Engine::Create<Engine::Mesh>();
            quad->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, -1, 0}, {1, 1, 0}});
            // The normals point to -z, towards the cameras that AddCamera puts at z = -5.
            quad->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
            quad->SetUVs(0, {{0, 0}, {0, 1}, {1, 0}, {1, 1}});
            // Corners run lower left, upper left, lower right, upper right. With x to the right
            // and y up, both triangles go clockwise; a reversed one would face away from the
            // cameras.
            quad->SetTriangles({0, 1, 2, 2, 1, 3}, 0);
        }
        auto object = Engine::GameObject::Create("quad");
        object->SetLayer(layer);
        object->GetTransform().SetPosition(position);
        object->AddComponent<Engine::MeshFilter>()->SetSharedMesh(quad);
        auto renderer = object->AddComponent<Engine::MeshRenderer>();
        renderer->SetSharedMaterial(material);
        return renderer;
    }

    // A flat coloured material. Above 2500 it is set up for blending without depth writes: 3000
    // takes the branch, while 2500 and the default 2000 keep the shader's own values.
    static Engine::Ref<Engine::Material> Unlit(const Engine::Color& color, int queue = 2000) {
        auto material = Engine::Create<Engine::Material>(Engine::Shader::Find("Corvane/Unlit"));
        material->SetColor("_Color", color);
        material->SetRenderQueue(queue);
        if (queue > 2500) {
            material->SetFloat("_SrcBlend", 5.0f);
            material->SetFloat("_DstBlend", 10.0f);
            material->SetFloat("_ZWrite", 0.0f);
        }
        return material;
    }

    /// Lit, black, glowing in the colour: exactly that colour without lights, through the "Forward" pass.
    static Engine::Ref<Engine::Material> Emissive(const Engine::Color& color) {
        auto material = Engine::Create<Engine::Material>(Engine::Shader::Find("Corvane/Lit"));
        material->SetColor("_Color", {0, 0, 0, 1});
        material->SetColor("_EmissionColor", color);
        return material;
    }

    // ReadBack is given no texture, so the target is bound first. It stays bound afterwards; the
    // earlier binding is not restored.
    static Engine::Color Pixel(const Engine::Ref<Engine::RenderTexture>& target, int x, int y) {
        Engine::Graphics::SetRenderTarget(target);
        return ReadBack()->GetPixel(x, y);
    }

    // Null when there is no active pipeline or it is of another class, since the dynamic_cast then
    // gives null.
    SrpEngine::ForwardRender* Renderer() const {
        auto* pipeline =
            dynamic_cast<SrpEngine::WexRenderPipeline*>(Engine::Service<Engine::RenderPipelines>().Active().get());
        return pipeline ? pipeline->Renderer() : nullptr;
    }

    // Also referenced by the asset; kept here so that tests can put it into a context of their
    // own.
    Engine::Ref<SrpEngine::PipelineResources> resources;
    Engine::Ref<SrpEngine::SrpFeaturesProfile> profile;
    Engine::Ref<SrpEngine::WexRenderPipelineAsset> asset;
    Engine::Ref<Engine::Mesh> quad;
};

}  // namespace Testing
