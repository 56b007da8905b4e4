#pragma once

#include <functional>
#include <string>
#include <vector>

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

    /// Appends a module to the table. The scheduler is in it from the start; higher layers add theirs around it.
    static void AddModule(Module module);
    static const std::vector<Module>& Modules();

    /// Empty, or nothing done, when there is no host component.
    static Engine::RoutineHandle ExecuteStartCoroutine(Engine::Routine routine);
    static void ExecuteStopCoroutine(const Engine::RoutineHandle& handle);
    static void ExecuteStopAllCoroutines();

private:
    void OnUpdate() override;
};

}  // namespace SrpEngine
