#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "core/logging/LogItem.h"

namespace Corvane {

/// Hands each record to every registered appender, in the order registered. Logging may happen on any thread; the
/// list is replaced as a whole when it changes, so a record always meets a complete list.
class LogDestination {
public:
    LogDestination();

    /// With no appender, the bare message goes to the engine console at the record's level. An exception from an
    /// appender reaches the caller, and the appenders after it miss the record.
    void Log(const LogItem& item) const;

    void AddAppender(std::shared_ptr<ILogAppender> appender);

    /// True when it was registered.
    bool RemoveAppender(const std::shared_ptr<ILogAppender>& appender);
    void ClearAppenders();

    size_t AppenderCount() const;

private:
    using List = std::vector<std::shared_ptr<ILogAppender>>;

    std::atomic<std::shared_ptr<const List>> appenders;
};

}  // namespace Corvane
