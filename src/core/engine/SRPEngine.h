#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/graphics/RenderPipeline.h"
#include "engine/scene/Component.h"

namespace SrpEngine {

/// The host of the render engine: brings its modules up in a fixed order and down in the reverse one, and lives on
/// the persistent object "SRPEngine", whose frame callback ticks the engine scheduler while the engine runs. Modules
/// run their routines on it. All of it is for the main thread.
class SRPEngine final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<SRPEngine>& type);

    /// One row of the module table.
    struct Module {
        std::string name;
        std::function<void()> initialize;
        std::function<void()> dispose;
    };

    static constexpr const char* kObjectName = "SRPEngine";

    /// Initialises the modules in their order; does nothing while running.
    static void StartUpEngine();

    /// Disposes the modules in the reverse order.
    static void DisposeEngine();

    static bool IsEngineRunning();

    /// Finds or makes the persistent host object.
    static void CheckRuntimeInstance();

    /// Puts a module into the table at its place in the engine's fixed order (modules of other names go last, in
    /// the order added). The scheduler is in it from the start; higher layers add theirs around it. A second module
    /// of the same name replaces the first.
    static void AddModule(Module module);
    static const std::vector<Module>& Modules();

    /// Empty, or nothing done, when there is no host component.
    static Engine::RoutineHandle ExecuteStartCoroutine(Engine::Routine routine);
    static void ExecuteStopCoroutine(const Engine::RoutineHandle& handle);
    static void ExecuteStopAllCoroutines();

    /// Unloads every object of both asset sets, and empties them.
    static void UnloadAllAssets();
    /// Unloads the objects registered for unloading at a scene change.
    static void OnPrepareChangeScene();
    static void AddAsset(const Engine::Ref<Engine::Object>& object, bool unloadWhenSceneChange);
    static void RemoveAsset(const Engine::Ref<Engine::Object>& object);

    /// The active pipeline asset of the engine.
    static Engine::Ref<Engine::RenderPipelineAsset> GetPipelineAsset();
    /// The asset that was active when the host was first made; it is put back after every shut-down.
    static Engine::Ref<Engine::RenderPipelineAsset> DefaultPipelineAsset();
    /// Drops the active pipeline, which disposes it.
    static void EnsureDisposePipeline();
    /// Clears the screen to black at once, outside any camera.
    static void ClearColor();

private:
    void OnCreate() override;
    void OnUpdate() override;
};

}  // namespace SrpEngine
