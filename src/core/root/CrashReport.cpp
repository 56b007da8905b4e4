/*
 * Collects the player's details in one service and writes them, with a reason, to a new text file
 * on request. Once the handler is enabled, std::terminate leads to the same writing path, and the
 * process then aborts. Details set late are missing from earlier reports, since each report reads
 * them as it is written.
 */
#include "core/root/CrashReport.h"

#include <chrono>
#include <cstdlib>

#include <fmt/format.h>

#include "engine/base/Service.h"
#include "engine/device/Application.h"

namespace Corvane {

using namespace Engine;

CrashReport::CrashReport() = default;

CrashReport::~CrashReport() {
    // Restores the earlier handler only if one was replaced.
    if (handling) {
        std::set_terminate(previous);
    }
}

void CrashReport::Configure(Config config) {
    Service<CrashReport>().config = std::move(config);
}

void CrashReport::Init(std::string appId) {
    Service<CrashReport>().appId = std::move(appId);
}

void CrashReport::SetUserID(std::string userID) {
    // Shares its field with Configure, so a later Configure replaces this user.
    Service<CrashReport>().config.user = std::move(userID);
}

void CrashReport::SetSceneID(int sceneID) {
    Service<CrashReport>().sceneID = sceneID;
}

void CrashReport::EnableUncaughtExceptionHandler() {
    CrashReport& self = Service<CrashReport>();
    // A second installation would save OnTerminate as its own predecessor and lose the handler to
    // restore.
    if (!self.handling) {
        self.previous = std::set_terminate(&CrashReport::OnTerminate);
        self.handling = true;
    }
}

Path CrashReport::Report(std::string_view what) {
    CrashReport& self = Service<CrashReport>();
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The counter separates reports made within one second: crash-1700000000-1.txt, then
    // crash-1700000000-2.txt.
    const Path file =
        Application::PersistentFolder() / kFolder / fmt::format("crash-{}-{}.txt", seconds, ++self.reports);
    Files::WriteAtomically(file,
                           fmt::format("app: {}\nchannel: {}\nversion: {}\nuser: {}\nscene: {}\n\n{}\n", self.appId,
                                       self.config.channel, self.config.version, self.config.user, self.sceneID, what));
    return file;
}

void CrashReport::OnTerminate() {
    std::string what = "terminated";
    // Empty when terminate was reached without an exception, as when a joinable std::thread is
    // destroyed.
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            // Rethrowing is how the stored exception's type and message become reachable.
            std::rethrow_exception(current);
        } catch (const std::exception& exception) {
            what = fmt::format("uncaught exception: {}", exception.what());
        } catch (...) {
            what = "uncaught exception of an unknown type";
        }
    }
    try {
        Report(what);
    } catch (...) {
        // The process ends either way.
    }
    // A terminate handler must not return.
    std::abort();
}

}  // namespace Corvane
