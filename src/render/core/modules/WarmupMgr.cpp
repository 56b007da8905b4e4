/*
 * Keeps one warm-up component reachable through a service slot and drives its work as a coroutine.
 * Instance creates it on demand; Initilize, WarmupShader and WarmupText prepare callbacks and
 * work, and StartWarmUp then runs CoWarmup over whatever was prepared, shaders before texts. At
 * the end the component destroys itself, and OnDestroy empties the slot so that the next Instance
 * call builds a fresh one.
 */
#include "render/core/modules/WarmupMgr.h"

#include "core/root/RootHost.h"
#include "engine/base/Service.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"

namespace Game {
namespace {

struct Current {
    Engine::Ref<WarmupMgr> instance;
};

}  // namespace

void WarmupMgr::Describe(Engine::TypeBuilder<WarmupMgr>& type) {
    type.Named("WarmupMgr").Base<Engine::Component>();
    type.StaticProperty<&WarmupMgr::Instance>("Instance");
    type.Method<&WarmupMgr::Initilize>("Initilize");
    type.Method<&WarmupMgr::WarmupShader>("WarmupShader");
    type.Method<&WarmupMgr::WarmupText>("WarmupText");
    type.Method<&WarmupMgr::StartWarmUp>("StartWarmUp");
    // Starts the routine on the component instead of returning it, so a call by this name acts
    // like StartWarmUp.
    type.Method("CoWarmup", [](WarmupMgr& self) { self.StartRoutine(self.CoWarmup()); });
}

Engine::Ref<WarmupMgr> WarmupMgr::Instance() {
    Current& current = Engine::Service<Current>();
    if (current.instance) {
        return current.instance;
    }
    Engine::Ref<Engine::GameObject> host;
    if (const auto root = Corvane::RootHost::Get()) {
        host = Engine::Ref<Engine::GameObject>(&root->GetGameObject());
    } else {
        host = Engine::GameObject::Create("WarmupMgr");
        host->MakePersistent();
    }
    current.instance = host->AddComponent<WarmupMgr>();
    return current.instance;
}

void WarmupMgr::Initilize(ProgressCallback progress, CompleteCallback complete) {
    progressCB = std::move(progress);
    completeCB = std::move(complete);
}

void WarmupMgr::WarmupShader(const Engine::Ref<Engine::AssetBundle>& bundle) {
    // The object is kept after Dispose, so a second call does nothing even once the shader phase
    // is over.
    if (shaderWarmup) {
        return;
    }
    shaderWarmup = std::make_unique<SrpEngine::Rendering::ShaderWarmup>();
    shaderWarmup->Initialize(bundle);
}

void WarmupMgr::WarmupText(const Engine::Ref<TextWarmupSetting>& setting) {
    if (textWarmup || !setting) {
        return;
    }
    textWarmup = std::make_unique<SrpEngine::TextWarmup>();
    textWarmup->Initialize(*setting);
}

void WarmupMgr::StartWarmUp() {
    StartRoutine(CoWarmup());
}

Engine::Routine WarmupMgr::CoWarmup() {
    float progress = 0.0f;
    if (shaderWarmup) {
        while (!shaderWarmup->IsWamupComplete()) {
            shaderWarmup->Warmup();
            co_await Engine::NextFrame{};
            // Shaders fill the first half of the range: a shader progress of 0.5 is reported as
            // 0.25.
            progress = shaderWarmup->progress() * 0.5f;
            if (progressCB) {
                progressCB(progress);
            }
        }
        shaderWarmup->Dispose();
    }
    // Texts continue from where the shaders stopped: from a base of 0.5, a text progress of 0.5 is
    // reported as 0.75.
    const float base = progress;
    if (textWarmup) {
        while (!textWarmup->IsWamupComplete()) {
            textWarmup->Warmup();
            co_await Engine::NextFrame{};
            progress = base + textWarmup->progress() * 0.5f;
            if (progressCB) {
                progressCB(progress);
            }
        }
        textWarmup->Dispose();
    }
    if (completeCB) {
        completeCB();
    }
    // Destroys the component, not its GameObject, which may be the application root.
    Engine::Destroy(Engine::Ref<Engine::Object>(this));
}

void WarmupMgr::OnDestroy() {
    Current& current = Engine::Service<Current>();
    // Compares first, so that a component no longer in the slot can't clear another one's entry.
    if (current.instance.Get() == this) {
        current.instance = {};
    }
}

}  // namespace Game
