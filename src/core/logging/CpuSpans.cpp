/*
 * Forwards span starts and ends to the installed recorder, which the service holds; without a
 * service or recorder, both calls do nothing.
 */
#include "core/logging/CpuSpans.h"

#include "engine/base/Service.h"

namespace Corvane {

void CpuSpans::Begin(std::string_view name, int level) {
    // Looks for an existing service only, so that opening a span never creates one.
    if (const auto* spans = Engine::ExistingService<CpuSpans>(); spans && spans->recorder) {
        spans->recorder->Begin(name, level);
    }
}

void CpuSpans::End(std::string_view name, int level) {
    if (const auto* spans = Engine::ExistingService<CpuSpans>(); spans && spans->recorder) {
        spans->recorder->End(name, level);
    }
}

void CpuSpans::SetRecorder(std::shared_ptr<CpuSpanRecorder> recorder) {
    Engine::Service<CpuSpans>().recorder = std::move(recorder);
}

}  // namespace Corvane
