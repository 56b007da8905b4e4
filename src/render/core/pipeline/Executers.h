#pragma once

#include <string>
#include <typeinfo>
#include <vector>

#include "render/core/pipeline/PipelineTypes.h"

namespace SrpEngine {

/// The step registry: the engine's modules add themselves here as further steps of the frame road, and it runs them
/// in registration order at every process step. It is the first step of the forward renderer's list. A service,
/// initialised on first use; the engine host starts it first and disposes it last.
class Executers final : public IExecute {
public:
    struct ExecuterItem {
        IExecute* executer;
        bool isExecuteInEditMode;  ///< Also runs its per-camera begin and end for edit-mode cameras.
        std::string name;          ///< The class name without namespace; the profiling name.
    };

    /// Made and initialised on first use; after a shut-down only the engine host initialises it again, in its turn.
    static Executers& Instance();

    void Initialize();
    void Dispose() { isInitialized = false; }
    bool IsInitialized() const { return isInitialized; }

    /// Refuses, with a logged error, an object that is already registered. `name` is the profiling name; empty
    /// takes the class name of the object.
    void AddExecuter(IExecute* executer, bool isExecuteInEditMode = false, std::string name = {});
    void RemoveExectuter(IExecute* executer);

    void Execute(ProcessStep processStep, PipelineContext& pipelineContext) override;

    const std::vector<ExecuterItem>& Items() const { return list; }

private:
    bool isInitialized = false;
    std::vector<ExecuterItem> list;
};

/// The class name of an object without its namespace, for profiling names and feature rows.
std::string ShortClassName(const void* object, const std::type_info& type);
/// The class name with its namespace, dotted: "SrpEngine.DrawPass".
std::string FullClassName(const std::type_info& type);

}  // namespace SrpEngine
