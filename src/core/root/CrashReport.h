#pragma once

#include <exception>
#include <string>

#include "engine/base/Files.h"

namespace Corvane {

/// The crash-reporting service: who and where the player was, and a report of what ended the process. This build
/// writes each report as a text file into the folder "CrashReports" of the persistent folder.
class CrashReport {
public:
    struct Config {
        std::string channel;
        std::string version;
        std::string user;
        float delaySeconds = 0;
    };

    static constexpr std::string_view kFolder = "CrashReports";
    static constexpr std::string_view kAppIdSetting = "crash.appId";

    CrashReport();
    CrashReport(const CrashReport&) = delete;
    CrashReport& operator=(const CrashReport&) = delete;
    ~CrashReport();

    static void Configure(Config config);
    /// The application's id with the service: ten lower-case hexadecimal characters.
    static void Init(std::string appId);
    static void SetUserID(std::string userID);
    static void SetSceneID(int sceneID);
    /// From then on an exception that nothing caught is reported before the process ends.
    static void EnableUncaughtExceptionHandler();

    /// Writes a report and gives its file.
    static Engine::Path Report(std::string_view what);

private:
    static void OnTerminate();

    Config config;
    std::string appId;
    int sceneID = 0;
    int reports = 0;
    std::terminate_handler previous = nullptr;
    bool handling = false;
};

}  // namespace Corvane
