#include "core/engine/SRPEngine.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/engine/SRPScheduler.h"
#include "engine/base/Log.h"
#include "engine/graphics/CommandBuffer.h"
#include "engine/scene/GameObject.h"

namespace SrpEngine {

using Modules::SRPScheduler;

namespace {

/// The engine's modules in the order they start; they stop in the reverse one.
constexpr std::array<std::string_view, 17> kModuleOrder{
    "Executers",
    "Features",
    "Loaders",
    "Effects",
    "BoundsCullings",
    "SceneObjBoundsCullings",
    "GPUInstances",
    "StaticSortingOrders",
    "DynamicSortingOrders",
    "SRPScheduler",
    "AssetRecycleBin",
    "LODs",
    "Actors",
    "Terrains",
    "Clusters",
    "AdaptivePerformances",
    "ExtraShaderTag",
};

size_t RankOf(std::string_view name) {
    const auto found = std::find(kModuleOrder.begin(), kModuleOrder.end(), name);
    return static_cast<size_t>(found - kModuleOrder.begin());
}

/// A set of objects by identity, in the order added.
using AssetSet = std::vector<Engine::Ref<Engine::Object>>;

void AddTo(AssetSet& set, const Engine::Ref<Engine::Object>& object) {
    if (object && std::find(set.begin(), set.end(), object) == set.end()) {
        set.push_back(object);
    }
}

void Unload(AssetSet& set) {
    // Moved out first: an unload may register or remove other assets.
    AssetSet unloading = std::move(set);
    set.clear();
    for (const auto& object : unloading) {
        if (object) {
            Engine::DestroyImmediate(object);
        }
    }
}

/// The host's process-wide state.
struct EngineState {
    EngineState() {
        modules.push_back({"SRPScheduler", [] { SRPScheduler::Instance().Initialize(); },
                           [] { SRPScheduler::Instance().Dispose(); }});
    }

    Engine::Ref<SRPEngine> impl;
    bool isEngineRunning = false;
    std::vector<SRPEngine::Module> modules;
    Engine::Ref<Engine::RenderPipelineAsset> defaultRenderPipleineAsset;
    bool savedDefault = false;
    AssetSet assetsNeedUnloadWhenGameRestart;
    AssetSet assetsNeedUnloadWhenSceneChange;
};

EngineState& State() {
    return Engine::Service<EngineState>();
}

}  // namespace

void SRPEngine::Describe(Engine::TypeBuilder<SRPEngine>& type) {
    type.Named("SrpEngine.SRPEngine").Base<Engine::Component>();
}

void SRPEngine::StartUpEngine() {
    EngineState& state = State();
    if (state.isEngineRunning) {
        return;
    }
    state.isEngineRunning = true;
    for (const Module& module : state.modules) {
        if (module.initialize) {
            Engine::Guarded(module.initialize);
        }
    }
}

void SRPEngine::DisposeEngine() {
    EngineState& state = State();
    state.isEngineRunning = false;
    EnsureDisposePipeline();
    ClearColor();
    for (auto module = state.modules.rbegin(); module != state.modules.rend(); ++module) {
        if (module->dispose) {
            Engine::Guarded(module->dispose);
        }
    }
    if (state.defaultRenderPipleineAsset) {
        // A fresh pipeline from it, which draws black until the engine starts again.
        Engine::Service<Engine::RenderPipelines>().SetAsset(state.defaultRenderPipleineAsset);
    }
}

void SRPEngine::UnloadAllAssets() {
    EngineState& state = State();
    Unload(state.assetsNeedUnloadWhenGameRestart);
    Unload(state.assetsNeedUnloadWhenSceneChange);
}

void SRPEngine::OnPrepareChangeScene() {
    Unload(State().assetsNeedUnloadWhenSceneChange);
}

void SRPEngine::AddAsset(const Engine::Ref<Engine::Object>& object, bool unloadWhenSceneChange) {
    EngineState& state = State();
    AddTo(unloadWhenSceneChange ? state.assetsNeedUnloadWhenSceneChange : state.assetsNeedUnloadWhenGameRestart,
          object);
}

void SRPEngine::RemoveAsset(const Engine::Ref<Engine::Object>& object) {
    EngineState& state = State();
    for (AssetSet* set : {&state.assetsNeedUnloadWhenGameRestart, &state.assetsNeedUnloadWhenSceneChange}) {
        set->erase(std::remove(set->begin(), set->end(), object), set->end());
    }
}

Engine::Ref<Engine::RenderPipelineAsset> SRPEngine::GetPipelineAsset() {
    return Engine::Service<Engine::RenderPipelines>().Asset();
}

Engine::Ref<Engine::RenderPipelineAsset> SRPEngine::DefaultPipelineAsset() {
    return State().defaultRenderPipleineAsset;
}

void SRPEngine::EnsureDisposePipeline() {
    Engine::RenderPipelines& pipelines = Engine::Service<Engine::RenderPipelines>();
    if (pipelines.Active() && pipelines.Asset()) {
        pipelines.SetAsset(nullptr);
    }
}

void SRPEngine::ClearColor() {
    auto cmd = Engine::CommandBufferPool::Get("ClearColor");
    cmd->SetRenderTarget(Engine::RenderTargetIdentifier::CameraTarget());
    cmd->ClearRenderTarget(true, true, Engine::Color{0, 0, 0, 1});
    Engine::ScriptableRenderContext context;
    cmd->Execute(context);
    Engine::CommandBufferPool::Release(cmd);
}

void SRPEngine::OnCreate() {
    EngineState& state = State();
    if (!state.savedDefault) {
        state.savedDefault = true;
        state.defaultRenderPipleineAsset = GetPipelineAsset();
    }
}

bool SRPEngine::IsEngineRunning() {
    return State().isEngineRunning;
}

void SRPEngine::CheckRuntimeInstance() {
    EngineState& state = State();
    if (state.impl) {
        return;
    }
    Engine::Ref<Engine::GameObject> object = Engine::GameObject::Find(kObjectName);
    if (!object) {
        object = Engine::GameObject::Create(kObjectName);
    }
    object->MakePersistent();
    Engine::Ref<SRPEngine> host = object->GetComponent<SRPEngine>();
    state.impl = host ? host : object->AddComponent<SRPEngine>();
}

void SRPEngine::AddModule(Module module) {
    auto& modules = State().modules;
    for (Module& existing : modules) {
        if (existing.name == module.name) {
            existing = std::move(module);
            return;
        }
    }
    const size_t rank = RankOf(module.name);
    const auto place = std::find_if(modules.begin(), modules.end(),
                                    [&](const Module& existing) { return RankOf(existing.name) > rank; });
    modules.insert(place, std::move(module));
}

const std::vector<SRPEngine::Module>& SRPEngine::Modules() {
    return State().modules;
}

Engine::RoutineHandle SRPEngine::ExecuteStartCoroutine(Engine::Routine routine) {
    const Engine::Ref<SRPEngine>& host = State().impl;
    return host ? host->StartRoutine(std::move(routine)) : Engine::RoutineHandle();
}

void SRPEngine::ExecuteStopCoroutine(const Engine::RoutineHandle& handle) {
    if (State().impl) {
        handle.Stop();
    }
}

void SRPEngine::ExecuteStopAllCoroutines() {
    if (const Engine::Ref<SRPEngine>& host = State().impl) {
        host->StopAllRoutines();
    }
}

void SRPEngine::OnUpdate() {
    if (State().isEngineRunning) {
        SRPScheduler::Instance().Update();
    }
}

}  // namespace SrpEngine
