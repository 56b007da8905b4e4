/*
 * Buffers formatted log lines in memory and periodically rewrites the whole log file from them.
 * AppendLog adds to the shared Lines under its lock from whichever thread logs, while the frame
 * listener calls Flush, which joins the lines into one text and writes it. Both constructors set
 * the path before registering that listener.
 */
#include "core/logfile/LogFile.h"

#include "engine/base/Format.h"
#include "engine/base/Time.h"
#include "engine/device/Application.h"

namespace Corvane {
namespace {

Engine::Path BaseFolder() {
    const std::string platform = Engine::Application::Platform();
    if (platform == "Android" || platform == "IPhonePlayer" || platform == "iOS") {
        return Engine::Application::PersistentFolder();
    }
    if (platform == "WindowsPlayer") {
        return Engine::Application::PackageFolder();
    }
    if (platform == "WindowsEditor" || platform == "OSXEditor") {
        return Engine::Application::PackageFolder().parent_path();
    }
    return {};
}

}  // namespace

LogFile::LogFile() : lines(std::make_shared<Lines>()) {
    const Engine::Path folder = std::filesystem::absolute(BaseFolder().string() + "/Log");
    std::filesystem::create_directories(folder);
    lines->filePath = folder.string() + "/DiagnosisLog.txt";
    ListenForFrames();
}

LogFile::LogFile(Engine::Path filePath) : lines(std::make_shared<Lines>()) {
    lines->filePath = std::move(filePath);
    ListenForFrames();
}

void LogFile::ListenForFrames() {
    // A weak pointer, as a strong one would keep the lines alive for as long as the scheduler
    // holds the listener.
    Scheduler::AddFrameListener([weak = std::weak_ptr(lines)] {
        if (const auto held = weak.lock()) {
            held->Flush();
        }
    });
}

void LogFile::AppendLog(const LogItem& item) {
    std::string line = Engine::FormatPattern("[{0}][{1}][{2}]: {3}", {SeverityName(item.Severity), item.ModuleName,
                                                                      RecordTimeText(item.RecordTime), item.Message});
    const std::lock_guard guard(lines->lock);
    lines->messageList.push_back(std::move(line));
}

void LogFile::ClearLog() {
    Engine::Files::WriteAtomically(lines->filePath, std::string_view());
}

void LogFile::Lines::Flush() {
    // After a write at 10.0, calls before 11.0 return here; the first write waits until the clock
    // reaches 1.0.
    if (Engine::Time::Now() < lastWriteTime + 1.0f) {
        return;
    }
    std::string text;
    {
        // The lock covers only the copying, so logging threads need not wait for the disk.
        const std::lock_guard guard(lock);
        size_t size = 0;
        for (const std::string& line : messageList) {
            size += line.size() + 1;
        }
        text.reserve(size);
        for (const std::string& line : messageList) {
            text += line;
            text += '\n';
        }
    }
    Engine::Files::WriteAtomically(filePath, text);
    // Set last: an exception from the write skips it, and the one-second test above stays open.
    lastWriteTime = Engine::Time::Now();
}

}  // namespace Corvane
