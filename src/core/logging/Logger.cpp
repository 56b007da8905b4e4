/*
 * Gathers a message, its severity and both clock readings into one record and passes that to the
 * shared destination on the calling thread; exceptions are first flattened into text.
 */
#include "core/logging/Logger.h"

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include <cxxabi.h>

#include "engine/base/Time.h"

namespace Corvane {
namespace {

std::string Demangled(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so std::free has to release it.
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                           &std::free);
    // A failed demangling falls back to the raw type name.
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace

std::string FullText(const std::exception& exception) {
    // typeid on a polymorphic reference gives the dynamic type, so a std::runtime_error appears
    // under its own name.
    return fmt::format("{}: {}", Demangled(typeid(exception)), exception.what());
}

void Logger::Emit(LogSeverity severity, const Context& context, std::string message) const {
    LogItem item;
    item.ModuleName = moduleName;
    item.Severity = severity;
    item.RecordTime = std::chrono::system_clock::now();
    // Other threads may log before the clock exists; they must not be the ones to make it.
    item.RecordTimeSinceStart = Engine::ExistingService<Engine::Time>() ? Engine::Time::RealTime() : 0.0f;
    item.Message = std::move(message);
    item.Context = context;
    destination.Log(item);
}

}  // namespace Corvane
