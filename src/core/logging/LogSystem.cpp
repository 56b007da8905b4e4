/*
 * Gives out one logger per module name and keeps the shared destination and the activity flags in
 * the LogSystem service. Appender calls are passed straight to the destination.
 */
#include "core/logging/LogSystem.h"

#include "engine/base/Log.h"

namespace Corvane {

LogSystem::LogSystem() {
    // The bare records of an empty destination go to the console, which must outlive this.
    Engine::Service<Engine::Console>();
}

Logger& LogSystem::GetLogger(std::string_view moduleName) {
    auto& system = Engine::Service<LogSystem>();
    // Held across search and insertion, so that two threads asking for one new name get the same
    // logger.
    const std::lock_guard lock(system.loggersLock);
    auto found = system.loggers.find(moduleName);
    if (found == system.loggers.end()) {
        // Each logger has its own allocation, so the returned reference survives the map's growth.
        found =
            system.loggers
                .emplace(std::string(moduleName), std::make_unique<Logger>(system.destination, std::string(moduleName)))
                .first;
    }
    return *found->second;
}

void LogSystem::AddAppender(std::shared_ptr<ILogAppender> appender) {
    Destination().AddAppender(std::move(appender));
}

bool LogSystem::RemoveAppender(const std::shared_ptr<ILogAppender>& appender) {
    return Destination().RemoveAppender(appender);
}

void LogSystem::ClearAppenders() {
    Destination().ClearAppenders();
}

bool LogSystem::IsLogAct(LogActType type) {
    return (Engine::Service<LogSystem>().logFlag.load() & BitOf(type)) != 0;
}

void LogSystem::SetLogAct(LogActType type, bool on) {
    auto& flag = Engine::Service<LogSystem>().logFlag;
    // Atomic bit operations change just this type's bits, without losing a concurrent change to
    // another type.
    on ? flag.fetch_or(BitOf(type)) : flag.fetch_and(~BitOf(type));
}

void LogSystem::UnActAllLog() {
    Engine::Service<LogSystem>().logFlag = 0;
}

}  // namespace Corvane
