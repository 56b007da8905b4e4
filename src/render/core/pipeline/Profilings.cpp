/*
 * Keeps a stack of open CPU samples in one shared service object and forwards their begins and
 * ends to Corvane::CpuSpans. Begin pushes a name index with its level, and the closing methods pop
 * the newest entry, so spans end in the reverse of the order in which they began.
 */
#include "render/core/pipeline/Profilings.h"

#include <algorithm>

#include "core/logging/CpuSpans.h"
#include "engine/base/Log.h"
#include "engine/base/Service.h"

namespace SrpEngine {

Profilings& Profilings::State() {
    return Engine::Service<Profilings>();
}

bool Profilings::Begin(std::string_view name, ProfilingLevel level) {
    Profilings& state = State();
    // With a maximum of 2, Level1 and Level2 open and Level3 is refused; the initial maximum of 0
    // refuses all four levels.
    if (static_cast<int>(level) > state.maxProfillingLevel) {
        return false;
    }
    auto known = std::find(state.knownNames.begin(), state.knownNames.end(), name);
    if (known == state.knownNames.end()) {
        state.knownNames.emplace_back(name);
        // Appending may reallocate the vector and invalidate the iterator, so it is taken again
        // from the new end.
        known = state.knownNames.end() - 1;
    }
    // An index stays valid when knownNames grows later, which a pointer or iterator would not.
    state.samplingStatck.emplace_back(static_cast<size_t>(known - state.knownNames.begin()), static_cast<int>(level));
    Corvane::CpuSpans::Begin(*known, static_cast<int>(level));
    return true;
}

void Profilings::End(std::string_view name, ProfilingLevel level) {
    Profilings& state = State();
    if (static_cast<int>(level) > state.maxProfillingLevel || state.samplingStatck.empty()) {
        return;
    }
    if (std::find(state.knownNames.begin(), state.knownNames.end(), name) == state.knownNames.end()) {
        Engine::Log::Error("[ProfilingSamplers] 提供的名字不匹配");
        return;
    }
    const auto [index, openLevel] = state.samplingStatck.back();
    state.samplingStatck.pop_back();
    Corvane::CpuSpans::End(state.knownNames[index], openLevel);
}

void Profilings::EndInnermost() {
    Profilings& state = State();
    if (state.samplingStatck.empty()) {
        return;
    }
    // The pair is copied, not bound by reference, since pop_back destroys the entry before its
    // values are used.
    const auto [index, openLevel] = state.samplingStatck.back();
    state.samplingStatck.pop_back();
    Corvane::CpuSpans::End(state.knownNames[index], openLevel);
}

void Profilings::CloseOpenSamples() {
    Profilings& state = State();
    while (!state.samplingStatck.empty()) {
        const auto [index, openLevel] = state.samplingStatck.back();
        state.samplingStatck.pop_back();
        Corvane::CpuSpans::End(state.knownNames[index], openLevel);
    }
}

ProfilingLevel Profilings::MaxLevel() {
    return static_cast<ProfilingLevel>(State().maxProfillingLevel);
}

void Profilings::SetMaxLevel(int level) {
    State().maxProfillingLevel = level;
}

int Profilings::OpenSampleCount() {
    return static_cast<int>(State().samplingStatck.size());
}

}  // namespace SrpEngine
