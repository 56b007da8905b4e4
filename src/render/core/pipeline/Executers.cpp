/*
 * Holds the registered steps in one ordered list and calls them in turn for each process step of
 * the frame. The list does not own the steps: it keeps raw pointers, so whoever adds a step must
 * remove it before destroying it. The two name helpers turn C++ type information into dotted class
 * names, used here to label steps that were added without a name.
 */
#include "render/core/pipeline/Executers.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <cxxabi.h>

#include "engine/base/Log.h"
#include "engine/base/Service.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/Profilings.h"

namespace SrpEngine {

std::string FullClassName(const std::type_info& type) {
    int status = 0;
    // The demangler returns a buffer from malloc, hence the deleter std::free. If it fails, the
    // raw type name is used instead.
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                          &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    std::string dotted;
    dotted.reserve(name.size());
    for (size_t index = 0; index < name.size(); ++index) {
        // Only a double colon becomes a dot, and both characters are consumed:
        // "SrpEngine::DrawPass" gives "SrpEngine.DrawPass". A single colon is copied as it is.
        if (name[index] == ':' && index + 1 < name.size() && name[index + 1] == ':') {
            dotted += '.';
            ++index;
        } else {
            dotted += name[index];
        }
    }
    return dotted;
}

std::string ShortClassName(const void* /*object*/, const std::type_info& type) {
    std::string full = FullClassName(type);
    const size_t dot = full.rfind('.');
    return dot == std::string::npos ? full : full.substr(dot + 1);
}

Executers& Executers::Instance() {
    if (Executers* existing = Engine::ExistingService<Executers>()) {
        return *existing;
    }
    Executers& executers = Engine::Service<Executers>();
    executers.Initialize();
    return executers;
}

// Dispose only lowers the flag, so the old rows stay in the list until the next initialisation
// clears them. A call while already initialised keeps the registrations.
void Executers::Initialize() {
    if (isInitialized) {
        return;
    }
    isInitialized = true;
    list.clear();
}

void Executers::AddExecuter(IExecute* executer, bool isExecuteInEditMode, std::string name) {
    if (!executer) {
        return;
    }
    if (std::any_of(list.begin(), list.end(), [&](const ExecuterItem& item) { return item.executer == executer; })) {
        Engine::Log::Error("[Executers] AddExecuter，不允许重复添加Executer");
        return;
    }
    if (name.empty()) {
        // Applying typeid to a reference yields the run-time class of the step; applied to the
        // pointer it would yield only the pointer's type.
        const IExecute& step = *executer;
        name = ShortClassName(executer, typeid(step));
    }
    list.push_back({executer, isExecuteInEditMode, std::move(name)});
}

void Executers::RemoveExectuter(IExecute* executer) {
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const ExecuterItem& item) { return item.executer == executer; });
    if (found != list.end()) {
        list.erase(found);
    }
}

void Executers::Execute(ProcessStep processStep, PipelineContext& pipelineContext) {
    const bool perCameraEdge =
        processStep == ProcessStep::CameraRenderBegin || processStep == ProcessStep::CamerRenderEnd;
    // By index: a step that (against the rules) removes itself must not leave the walk on a dead iterator.
    for (size_t index = 0; index < list.size(); ++index) {
        // The size is read afresh on each round, so a step added during the walk still runs in
        // this process step.
        const ExecuterItem& item = list[index];
        // The edit-mode switch matters at the begin and end of a camera only; at other process
        // steps the step runs whatever its switch says.
        if (perCameraEdge && !item.isExecuteInEditMode && pipelineContext.isEditModeCamera) {
            continue;
        }
        IExecute* executer = item.executer;
        ProfilingScope sample(item.name, ProfilingLevel::Level3);
        executer->Execute(processStep, pipelineContext);
    }
}

}  // namespace SrpEngine
