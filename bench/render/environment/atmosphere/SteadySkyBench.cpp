/*
 * Measures settled frames of a gradient sky and toon clouds, with zero as the goal for
 * allocations, GL objects and name lookups. SkyFrame registers the types, fills and sets the
 * asset, starts the engine, builds a camera, a sky and a cloud setting, and then steps the runtime
 * to warm it up. SteadySkyAndToonClouds measures that same runtime further, and the three goals
 * each take one counter from it.
 */
#include <vector>

#include "core/engine/SRPEngine.h"
#include "engine/base/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderPipeline.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/object/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "render/core/RenderCoreModule.h"
#include "render/core/passes/PassesModule.h"
#include "render/core/pipeline/QVFeaturesSettings.h"
#include "render/core/pipeline/WexRenderPipelineAsset.h"
#include "render/environment/atmosphere/AtmosphereModule.h"
#include "render/environment/atmosphere/Sky.h"
#include "render/environment/atmosphere/ToonCloudSetting.h"
#include "support/SteadyFrames.h"

namespace SRPWeatherSystem {
namespace {

/// Under the game's pipeline, a camera clearing to the gradient sky, with sun, moon, stars and a blend on, under toon
/// clouds that come and go and log their line each frame to a console that is on but has no listener.
struct SkyFrame {
    SkyFrame() : runtime({.frameStep = 1.0f / 30.0f}) {
        Engine::Console& console = Engine::Service<Engine::Console>();
        console.writesToOutput = false;
        auto& types = Engine::Service<Engine::TypeRegistry>();
        Engine::RegisterGraphicsTypes(types);
        SrpEngine::RegisterRenderCoreTypes(types);
        SrpEngine::RegisterPassTypes(types);
        SrpEngine::RegisterAtmosphereTypes(types);
        auto resources = Engine::Create<SrpEngine::PipelineResources>();
        resources->builtinShaders.blit = Engine::Shader::Find("Hidden/Corvane/Copy");
        resources->builtinShaders.finalBlit = Engine::Shader::Find("Hidden/Corvane/Copy");
        resources->builtinShaders.copyDepth = Engine::Shader::Find("Hidden/Corvane/CopyDepth");
        asset = Engine::Create<SrpEngine::WexRenderPipelineAsset>();
        asset->builtinResources = resources;
        asset->srpFeaturesSetting = Engine::Create<SrpEngine::SrpFeaturesProfile>();
        asset->optimizeSetting = Engine::Create<SrpEngine::PipelineOptimizeSetting>();
        asset->featuresSetting = Engine::Create<SrpEngine::QVFeaturesSettings>();
        Engine::Service<Engine::RenderPipelines>().SetAsset(asset);
        SrpEngine::SRPEngine::StartUpEngine();

        const auto eye = Engine::GameObject::Create("MainCamera");
        eye->SetTag("MainCamera");
        const auto camera = eye->AddComponent<Engine::Camera>();
        camera->SetTargetTexture(Engine::Create<Engine::RenderTexture>(160, 90, 24));
        camera->clearFlags = Engine::CameraClearFlags::Skybox;

        const auto sky = Engine::GameObject::Create("Sky")->AddComponent<Game::Sky>();
        sky->SkyboxShader = Engine::Shader::Find("Corvane/GradientSky");
        // Half values for moon and space, and below them a blend moved to 0.5, keep these parts of
        // the sky between their end values, where a part could drop out of the frame.
        sky->MoonAlpha = 0.5f;
        sky->SpaceAlpha = 0.5f;
        const Engine::Gradient dusk = Game::Sky::DefaultGradient();
        sky->StartBlending(&dusk);
        sky->UpdateBlending(0.5f);

        ToonCloudConfig config;
        config.animTime = 0.5f;
        // Kept below the four clouds that go into gos, so that there are more clouds than this
        // count.
        config.maxCount = 2;
        const auto material = Engine::Create<Engine::Material>(Engine::Shader::Find("Corvane/Lit"));
        for (int i = 0; i < 4; ++i) {
            const auto cloud = Engine::GameObject::Create("cloud");
            cloud->AddComponent<Engine::MeshFilter>();
            cloud->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(material);
            config.gos.push_back(cloud);
        }
        // The braces copy config into the component, so gos has to be complete before this call: a
        // cloud pushed to the local config afterwards would not reach the setting.
        Engine::GameObject::Create("Clouds")->AddComponent<ToonCloudSetting>(
            [&](ToonCloudSetting& setting) { setting.toonCloudConfigs = {config}; });
        // A few seconds, so that every cloud has been shown and hidden and the lists have their sizes.
        runtime.StepFrames(120);
    }

    // The engine is disposed first and the asset is then taken out of the pipeline service. Both
    // happen while the asset and the runtime are still alive, as members are destroyed after this
    // body, the runtime last.
    ~SkyFrame() {
        SrpEngine::SRPEngine::DisposeEngine();
        Engine::Service<Engine::RenderPipelines>().SetAsset(nullptr);
    }

    Engine::Runtime runtime;
    Engine::Ref<SrpEngine::WexRenderPipelineAsset> asset;
};

void SteadySkyAndToonClouds(benchmark::State& state) {
    SkyFrame frame;
    Bench::MeasureSteadyFrames(state, frame.runtime);
}

const Bench::CounterGoal kAllocations(
    "A steady frame of the sky and toon clouds, with their console line, allocates "
    "nothing",
    SteadySkyAndToonClouds, "allocations per frame", 0.0);
const Bench::CounterGoal kObjects("A steady frame of the sky and toon clouds makes no GL object",
                                  SteadySkyAndToonClouds, "GL objects per frame", 0.0);
const Bench::CounterGoal kNames("A steady frame of the sky and toon clouds hashes no name", SteadySkyAndToonClouds,
                                "names looked up per frame", 0.0);

}  // namespace
}  // namespace SRPWeatherSystem
