/*
 * Checks that a settled frame of the render pipeline allocates nothing, makes no GL object and
 * looks up no name. Frame builds the whole scene in its constructor: type registration first, then
 * the filled asset and the engine start, then cameras, light, quads and features.
 * SteadyPipelineFrame hands its runtime to the shared frame measurement and afterwards confirms
 * that a feature ran. The three goals at the end use that one function and each take a different
 * counter from it.
 */
#include <array>
#include <memory>

#include "core/engine/SRPEngine.h"
#include "engine/base/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/PropertySheet.h"
#include "engine/graphics/RenderPipeline.h"
#include "engine/graphics/gl/GlDevice.h"
#include "engine/object/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "render/core/RenderCoreModule.h"
#include "render/core/passes/PassesModule.h"
#include "render/core/pipeline/Executers.h"
#include "render/core/pipeline/Features.h"
#include "render/core/pipeline/WexRenderPipelineAsset.h"
#include "support/Goal.h"
#include "support/SteadyFrames.h"

namespace SrpEngine {
namespace {

// Sizes both the feature array and the loop that registers its entries. The goal titles spell the
// number 20 by hand, so they have to change with it.
constexpr int kFeatures = 20;

/// A feature that does a little work at its pass event and asks nothing of the frame.
struct Counter final : IFeature {
    void Execute(PassEvent, PipelineContext&) override { ++runs; }
    void Execute(ProcessStep, PipelineContext&) override { ++steps; }
    AttributeFlag GetAttributeFlag(PipelineContext&) override { return flags; }
    AttributeFlag flags = AttributeFlag::None;
    int64_t runs = 0;
    int64_t steps = 0;
};

/// Three cameras (a main camera at 90 percent, so drawn through the intermediates, a UI-scene and a UI camera) over
/// a few renderers lit by a shadow-casting sun, with twenty features spread over the pass events and camera kinds.
struct Frame {
    Frame() : runtime({.frameStep = 0.02}) {
        Engine::Service<Engine::Console>().enabled = false;
        auto& types = Engine::Service<Engine::TypeRegistry>();
        Engine::RegisterGraphicsTypes(types);
        RegisterRenderCoreTypes(types);
        RegisterPassTypes(types);
        auto resources = Engine::Create<PipelineResources>();
        resources->builtinShaders.blit = Engine::Shader::Find("Hidden/Corvane/Copy");
        resources->builtinShaders.finalBlit = Engine::Shader::Find("Hidden/Corvane/Copy");
        resources->builtinShaders.blendBlit = Engine::Shader::Find("Hidden/Corvane/BlendBlit");
        asset = Engine::Create<WexRenderPipelineAsset>();
        asset->builtinResources = resources;
        asset->srpFeaturesSetting = Engine::Create<SrpFeaturesProfile>();
        asset->optimizeSetting = Engine::Create<PipelineOptimizeSetting>();
        asset->featuresSetting = Engine::Create<FeaturesSettings>();
        asset->quality.mainCameraResolution = RtDimensionSize::Percent90;
        auto row = Engine::Create<SrpFeaturesComponent>();
        // The string spells Counter with its namespaces, the unnamed one included. The compiler
        // does not check it, so a rename of the struct has to be repeated here.
        row->typeFeatureFullName = "SrpEngine.(anonymous namespace).Counter";
        asset->srpFeaturesSetting->components.push_back(row);
        Engine::Service<Engine::RenderPipelines>().SetAsset(asset);
        SRPEngine::StartUpEngine();

        const std::array<const char*, 3> tags{"MainCamera", "UISceneCamera", "UICamera"};
        auto target = Engine::Create<Engine::RenderTexture>(320, 180, 24);
        for (size_t index = 0; index < tags.size(); ++index) {
            auto object = Engine::GameObject::Create(tags[index]);
            object->SetTag(tags[index]);
            object->GetTransform().SetPosition({0, 0, -5});
            auto camera = object->AddComponent<Engine::Camera>();
            camera->SetTargetTexture(target);
            // The cameras share one target and get depths 0, 1 and 2. The first clears to a solid
            // colour and the later two clear depth alone, so that the colour already drawn stays
            // in the target.
            camera->depth = static_cast<float>(index);
            camera->clearFlags = index == 0 ? Engine::CameraClearFlags::SolidColor : Engine::CameraClearFlags::Depth;
        }
        auto sun = Engine::GameObject::Create("sun");
        sun->GetTransform().SetEulerAngles({50, -30, 0});
        auto light = sun->AddComponent<Engine::Light>();
        light->type = Engine::LightType::Directional;
        light->shadows = Engine::LightShadows::Hard;
        asset->shadow.isSupportShadow = true;
        auto mesh = Engine::Create<Engine::Mesh>();
        mesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, -1, 0}, {1, 1, 0}});
        mesh->SetTriangles({0, 1, 2, 2, 1, 3}, 0);
        for (int index = 0; index < 12; ++index) {
            auto material = Engine::Create<Engine::Material>(Engine::Shader::Find("Corvane/Unlit"));
            material->SetRenderQueue(index % 3 == 0 ? 3000 : 2000);
            auto object = Engine::GameObject::Create("quad");
            // The remainder gives the column and the integer division the row: index 7 lands at x
            // = 3 - 1.5 = 1.5 and y = 1 - 1 = 0.
            object->GetTransform().SetPosition({(index % 4) - 1.5f, (index / 4) - 1.0f, 0});
            object->AddComponent<Engine::MeshFilter>()->SetSharedMesh(mesh);
            object->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(material);
        }
        constexpr std::array<CameraTagFlag, 3> kinds{CameraTagFlag::MainCamera, CameraTagFlag::UISceneCamera,
                                                     CameraTagFlag::MainCamera | CameraTagFlag::UICamera};
        for (int index = 0; index < kFeatures; ++index) {
            // The camera kind repeats every three features and the pass event every four, so the
            // pairs repeat after twelve: twenty features cover all twelve pairs, eight of them
            // twice. Index 7 gets kinds[1] and event 3, and is the one that asks for
            // SingleInPassEvent.
            auto& feature = features[static_cast<size_t>(index)];
            feature.flags = index == 7 ? AttributeFlag::SingleInPassEvent : AttributeFlag::None;
            // The feature is registered by the address of its array element, so the array must
            // stay in place until the destructor has passed the same addresses to RemoveFeature.
            Features::Instance().AddFeature(&feature, kinds[static_cast<size_t>(index) % kinds.size()],
                                            static_cast<PassEvent>(index % 4));
        }
    }

    // Features are taken out before the engine is disposed. This body runs before the members are
    // destroyed, and they go in reverse order, so the counters and the asset still exist here and
    // the runtime outlives both.
    ~Frame() {
        for (auto& feature : features) {
            Features::Instance().RemoveFeature(&feature);
        }
        SRPEngine::DisposeEngine();
    }

    Engine::Runtime runtime;
    Engine::Ref<WexRenderPipelineAsset> asset;
    std::array<Counter, kFeatures> features;
};

/// Frames after the first few: what they allocate, what GL objects they make and which names they look up.
void SteadyPipelineFrame(benchmark::State& state) {
    Frame frame;
    Bench::MeasureSteadyFrames(state, frame.runtime);
    // An empty frame would also meet goals of zero, so a run in which the first feature never
    // executed is reported as an error. That feature is registered for the main camera at pass
    // event 0.
    if (frame.features[0].runs == 0) {
        state.SkipWithError("the features did not run");
    }
}

const Bench::CounterGoal kAllocations("A steady frame of 3 cameras and 20 features allocates nothing",
                                      SteadyPipelineFrame, "allocations per frame", 0.0);
const Bench::CounterGoal kObjects("A steady frame of 3 cameras and 20 features makes no GL object", SteadyPipelineFrame,
                                  "GL objects per frame", 0.0);
const Bench::CounterGoal kNames("A steady frame of 3 cameras and 20 features hashes no name", SteadyPipelineFrame,
                                "names looked up per frame", 0.0);

}  // namespace
}  // namespace SrpEngine
