/*
 * Passes log records on to a replaceable list of appenders. Each change builds a new list and
 * stores it in the atomic pointer, while Log works on the list it loaded at the start.
 */
#include "core/logging/LogDestination.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace Corvane {

// Starts with an empty list rather than null, as Log and the editing methods dereference the
// pointer without a test.
LogDestination::LogDestination() : appenders(std::make_shared<const List>()) {}

void LogDestination::Log(const LogItem& item) const {
    // Holding this list keeps its appenders alive; one removed meanwhile may still receive this
    // record.
    const std::shared_ptr<const List> list = appenders.load();
    if (list->empty()) {
        // The engine console has no notion of a context object, so the record's context stops here.
        const Engine::LogType type = item.Severity == LogSeverity::Warning ? Engine::LogType::Warning
                                     : item.Severity == LogSeverity::Error ? Engine::LogType::Error
                                                                           : Engine::LogType::Log;
        Engine::Log::Write(type, item.Message);
        return;
    }
    for (const auto& appender : *list) {
        appender->AppendLog(item);
    }
}

void LogDestination::AddAppender(std::shared_ptr<ILogAppender> appender) {
    if (!appender) {
        return;
    }
    auto list = std::make_shared<List>(*appenders.load());
    list->push_back(std::move(appender));
    appenders.store(std::move(list));
}

bool LogDestination::RemoveAppender(const std::shared_ptr<ILogAppender>& appender) {
    auto list = std::make_shared<List>(*appenders.load());
    const auto found = std::find(list->begin(), list->end(), appender);
    if (found == list->end()) {
        return false;
    }
    // Erases the first match only; an appender added twice stays registered once.
    list->erase(found);
    appenders.store(std::move(list));
    return true;
}

void LogDestination::ClearAppenders() {
    appenders.store(std::make_shared<const List>());
}

size_t LogDestination::AppenderCount() const {
    return appenders.load()->size();
}

}  // namespace Corvane
