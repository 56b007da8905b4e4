/*
 * Times frames of a UI panel that shows a frozen picture of the world, once with a stopped world
 * camera behind it and once with no world camera at all. PanelFrame builds the whole scene in its
 * constructor and brings the world case to its stopped state there, so the benchmark functions
 * only step it. Frames drives the two timed cases and calls Sync after each timed step, while
 * SteadyStoppedWorld hands the runtime of the same scene to MeasureSteadyFrames for the counter
 * goals.
 */
#include <array>
#include <optional>

#include "core/engine/SRPEngine.h"
#include "engine/base/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderPipeline.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/gl/GlDevice.h"
#include "engine/object/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/graphic/RawImage.h"
#include "game/actors/ActorsModule.h"
#include "game/actors/CameraSnapshot.h"
#include "game/presentation/PresentationModule.h"
#include "render/core/RenderCoreModule.h"
#include "render/core/passes/PassesModule.h"
#include "render/core/pipeline/QVFeaturesSettings.h"
#include "render/core/pipeline/WexRenderPipelineAsset.h"
#include "support/Goal.h"
#include "support/SteadyFrames.h"

namespace {

constexpr int kWidth = 1334;
constexpr int kHeight = 768;
constexpr int kCubes = 400;

/// A screen of 1334 x 768 over a world of 400 cubes, whose UI camera draws a full-screen picture on its canvas;
/// with a world camera, that camera froze the cubes into the picture and has stopped.
struct PanelFrame {
    // Types are registered first, then the pipeline asset is filled and set, and only then does
    // StartUpEngine run; cameras and objects come after that. The flag decides which refs end up
    // set: true leaves picture null, false leaves snapshot null.
    explicit PanelFrame(bool withWorldCamera) : runtime({.frameStep = 0.02}) {
        Engine::Service<Engine::Console>().enabled = false;
        auto& types = Engine::Service<Engine::TypeRegistry>();
        Engine::RegisterGraphicsTypes(types);
        Engine::RegisterUiTypes(types);
        SrpEngine::RegisterRenderCoreTypes(types);
        SrpEngine::RegisterPassTypes(types);
        Game::RegisterPresentationTypes(types);
        Game::RegisterActorTypes(types);
        auto resources = Engine::Create<SrpEngine::PipelineResources>();
        resources->builtinShaders.blit = Engine::Shader::Find("Hidden/Corvane/Copy");
        resources->builtinShaders.finalBlit = Engine::Shader::Find("Hidden/Corvane/Copy");
        resources->featureMaterials.blur =
            Engine::Create<Engine::Material>(Engine::Shader::Find("Hidden/Corvane/Blur"));
        const auto switches = Engine::Create<SrpEngine::QVFeaturesSettings>();
        switches->uiBlurSetting.enable = true;
        asset = Engine::Create<SrpEngine::WexRenderPipelineAsset>();
        asset->builtinResources = resources;
        asset->srpFeaturesSetting = Engine::Create<SrpEngine::SrpFeaturesProfile>();
        asset->optimizeSetting = Engine::Create<SrpEngine::PipelineOptimizeSetting>();
        asset->featuresSetting = switches;
        Engine::Service<Engine::RenderPipelines>().SetAsset(asset);
        SrpEngine::SRPEngine::StartUpEngine();

        // One target serves both cameras, and Sync reads from it, so the read waits for whichever
        // of them drew in the frame.
        target = Engine::Create<Engine::RenderTexture>(kWidth, kHeight, 24);
        const auto uiObject = Engine::GameObject::Create("UICamera");
        uiObject->SetTag("UICamera");
        const auto uiCamera = uiObject->AddComponent<Engine::Camera>();
        uiCamera->SetTargetTexture(target);
        // Clearing depth alone keeps the colour already in the target, so this camera draws over
        // the world instead of wiping it.
        uiCamera->clearFlags = Engine::CameraClearFlags::Depth;
        // Bit 5 matches the layer given to the background below. The cubes are never moved to that
        // layer.
        uiCamera->cullingMask = 1 << 5;
        const auto root = Engine::GameObject::Create("GameRoot");
        const auto layer = Engine::GameObject::Create("UILayer", root->GetTransform());
        const auto background = Engine::GameObject::Create("SnapShotBackground", layer->GetTransform());
        background->SetLayer(5);
        const auto canvas = background->AddComponent<Engine::Canvas>();
        canvas->SetRenderMode(Engine::RenderMode::ScreenSpaceCamera);
        canvas->SetWorldCamera(uiCamera);
        // Added before the branch, so both cases hold the same 400 cubes and differ only in the
        // world camera and the source of the picture.
        AddCubes();
        if (!withWorldCamera) {
            // Integer arithmetic gives 1334 * 3 / 10 = 400 and 768 * 3 / 10 = 230. The
            // multiplication has to come first, since 3 / 10 alone would be 0.
            picture = Engine::Create<Engine::RenderTexture>(kWidth * 3 / 10, kHeight * 3 / 10, 0);
            background->AddComponent<Engine::RawImage>()->SetTexture(Engine::Ref<Engine::Texture>(picture.Get()));
            return;
        }
        const auto eye = Engine::GameObject::Create("world");
        eye->SetTag("MainCamera");
        eye->GetTransform().SetPosition({0, 0, -30});
        const auto camera = eye->AddComponent<Engine::Camera>();
        camera->SetTargetTexture(target);
        // A camera with a lower depth draws earlier, so the world lands in the shared target
        // before the UI.
        camera->depth = -1;
        // The complement of the UI camera's mask, so that a layer belongs to just one of the two
        // cameras.
        camera->cullingMask = ~(1 << 5);
        snapshot = eye->AddComponent<Game::CameraSnapshot>();
        runtime.StepFrame();
        snapshot->SnapShot();
        // The first snapshot lets the camera draw 99 frames; the targets that it drew with go back to the pool later.
        runtime.StepFrames(400);
    }

    // The body runs before the members are destroyed, so the pipeline is shut down while the
    // runtime and the asset still exist.
    ~PanelFrame() { SrpEngine::SRPEngine::DisposeEngine(); }

    // The cubes share one mesh and one material; only their positions differ.
    void AddCubes() {
        auto mesh = Engine::Create<Engine::Mesh>();
        mesh->SetVertices(
            {{-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {-1, 1, 1}, {1, 1, 1}});
        // Twelve triangles, two for each side, over the eight shared corners.
        mesh->SetTriangles({0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 4, 2, 2, 4, 6,
                            1, 3, 5, 5, 3, 7, 2, 6, 3, 3, 6, 7, 0, 1, 4, 1, 5, 4},
                           0);
        const auto material = Engine::Create<Engine::Material>(Engine::Shader::Find("Corvane/Unlit"));
        for (int i = 0; i < kCubes; ++i) {
            const auto cube = Engine::GameObject::Create("cube");
            // Twenty columns by twenty rows, with z cycling through 0 to 6. Cube 47 has column 7
            // and row 2, which puts it at x = -4.5, y = -8, z = 5.
            cube->GetTransform().SetPosition({static_cast<float>(i % 20 - 10) * 1.5f,
                                              static_cast<float>(i / 20 - 10) * 1.0f, static_cast<float>(i % 7)});
            cube->AddComponent<Engine::MeshFilter>()->SetSharedMesh(mesh);
            cube->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(material);
        }
    }

    // Declared first, so it is constructed before the refs below and destroyed after them.
    Engine::Runtime runtime;
    Engine::Ref<SrpEngine::WexRenderPipelineAsset> asset;
    Engine::Ref<Engine::RenderTexture> target;
    Engine::Ref<Engine::RenderTexture> picture;
    Engine::Ref<Game::CameraSnapshot> snapshot;
};

/// Waits for the GPU by reading one pixel of the target.
void Sync(const Engine::Ref<Engine::RenderTexture>& target) {
    std::array<uint8_t, 4> pixel{};
    Engine::Graphics::SetRenderTarget(target);
    // GL may queue commands and return early, but a read into client memory has to wait for the
    // drawing it depends on. Without it, the loop could miss the GPU's share of a frame.
    Engine::Service<Engine::Gl::Device>().ReadPixels({0, 0}, {1, 1}, false, pixel.data());
    benchmark::DoNotOptimize(pixel.data());
}

void Frames(benchmark::State& state, bool withWorldCamera) {
    PanelFrame frame(withWorldCamera);
    // Untimed frames for both cases. The world case has by then run 1 + 400 + 10 = 411 frames, the
    // other just these 10.
    frame.runtime.StepFrames(10);
    for (auto _ : state) {
        frame.runtime.StepFrame();
        Sync(frame.target);
    }
}

void StoppedWorldUnderThePanel(benchmark::State& state) {
    Frames(state, true);
}

void PanelWithoutAWorld(benchmark::State& state) {
    Frames(state, false);
}

void SteadyStoppedWorld(benchmark::State& state) {
    PanelFrame frame(true);
    Bench::MeasureSteadyFrames(state, frame.runtime);
}

const Bench::Goal kStopped(
    "A world camera stopped behind a snapshot, against the same panel and world with no world camera",
    StoppedWorldUnderThePanel, PanelWithoutAWorld, 1.1, 0.5);
// This goal and the next run the same benchmark and differ in the counter that they name.
const Bench::CounterGoal kStoppedAllocations("A steady frame behind a snapshot allocates nothing", SteadyStoppedWorld,
                                             "allocations per frame", 0.0);
const Bench::CounterGoal kStoppedObjects("A steady frame behind a snapshot makes no GL object", SteadyStoppedWorld,
                                         "GL objects per frame", 0.0);

}  // namespace
