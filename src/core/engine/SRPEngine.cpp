#include "core/engine/SRPEngine.h"

#include "core/engine/SRPScheduler.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"

namespace SrpEngine {

using Modules::SRPScheduler;

namespace {

/// The host's process-wide state.
struct EngineState {
    EngineState() {
        modules.push_back({"SRPScheduler", [] { SRPScheduler::Instance().Initialize(); },
                           [] { SRPScheduler::Instance().Dispose(); }});
    }

    Engine::Ref<SRPEngine> impl;
    bool isEngineRunning = false;
    std::vector<SRPEngine::Module> modules;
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
    for (auto module = state.modules.rbegin(); module != state.modules.rend(); ++module) {
        if (module->dispose) {
            Engine::Guarded(module->dispose);
        }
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
    State().modules.push_back(std::move(module));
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
