#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/logging/LogItem.h"
#include "core/scheduling/Scheduler.h"
#include "engine/base/Files.h"

namespace Corvane {

/// Collects "[severity][module][time]: message" lines and rewrites its file with all of them at most once a second of
/// game time, from a scheduler frame listener; a scheduler Clear ends the writing. Lines are kept in memory for the
/// whole run. A failed write is reported by the scheduler and tried again next frame.
class LogFile final : public ILogAppender {
public:
    /// Writes "Log/DiagnosisLog.txt" below the platform's base folder: the persistent folder on phones, the package
    /// folder on desktop builds, its parent in the editor, and the file system's root elsewhere.
    LogFile();

    /// Writes the given file.
    explicit LogFile(Engine::Path filePath);

    const Engine::Path& FilePath() const { return lines->filePath; }

    /// Any thread may log.
    void AppendLog(const LogItem& item) override;

    /// Empties the file now; the lines stay, and the next write brings them back.
    void ClearLog();

private:
    struct Lines {
        void Flush();

        Engine::Path filePath;
        std::mutex lock;
        std::vector<std::string> messageList;
        float lastWriteTime = 0.0f;
    };

    void ListenForFrames();

    std::shared_ptr<Lines> lines;  ///< Shared with the frame listener, which does nothing once the appender is gone.
};

}  // namespace Corvane
