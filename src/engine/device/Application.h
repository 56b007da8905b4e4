#pragma once

#include <optional>
#include <string>

#include "engine/base/Event.h"
#include "engine/base/Files.h"
#include "engine/object/Object.h"

namespace Engine {

/// The process as the game sees it, a service: its folders, identity, focus and end.
class Application {
public:
    static void Describe(TypeBuilder<Application>& type);

    /// Absolute, without a trailing separator. The package is read-only.
    static const Path& PackageFolder();
    static const Path& PersistentFolder();

    /// Makes the persistent folder when it is missing.
    static void SetFolders(const Path& package, const Path& persistent);

    /// The user's data folder for this program, by the XDG rules.
    static Path DefaultPersistentFolder();

    /// From the settings "app.name", "app.version", "app.platform" and "app.debug".
    static std::string ProductName();
    static std::string Version();
    static std::string Platform();
    static bool IsDebugBuild();

    /// The client ends after this frame; the first code given holds.
    static void Quit(int exitCode = 0);

    /// Makes SIGINT and SIGTERM quit, and a broken pipe an ordinary error.
    static void HandleSignals();

    /// Set once the client has been asked to end.
    static std::optional<int> ExitCode();

    /// These tell the components when the state changes.
    static void SetFocused(bool hasFocus);
    static void SetPaused(bool isPaused);
    static void ReportLowMemory();

    bool IsFocused() const { return focused; }

    int targetFrameRate = 60;  ///< For a visible window; 0 or less does not limit it.
    Event<> LowMemory;

private:
    Path packageFolder;
    Path persistentFolder;
    std::optional<int> exitCode;
    bool focused = true;
    bool paused = false;
};

}  // namespace Engine
