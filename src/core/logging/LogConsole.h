#pragma once

#include "core/logging/LogItem.h"

namespace Corvane {

/// Writes each record as one line, "[module][time]: message", to the engine console: Debug and Info at its plain
/// level, Warning at its warning level, Error at its error level. The context is not passed on.
class LogConsole final : public ILogAppender {
public:
    void AppendLog(const LogItem& item) override;
};

}  // namespace Corvane
