/*
 * Keeps the process-wide state in one service object, which the static methods reach through Self.
 * A signal only sets a flag, and ExitCode turns it into a quit request when it is next called.
 * Changes of focus and pause are stored here and passed on to Runtime.
 */
#include "engine/device/Application.h"

#include <atomic>
#include <csignal>
#include <cstdlib>

#include "engine/device/Settings.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/Runtime.h"

namespace Engine {
namespace {

// A signal handler can reach nothing but a static.
std::atomic<bool> quitSignalled = false;

Application& Self() {
    return Service<Application>();
}

}  // namespace

void Application::Describe(TypeBuilder<Application>& type) {
    type.Named("Engine.Application");
    type.StaticProperty<&Application::PackageFolder>("streamingAssetsPath");
    type.StaticProperty<&Application::PersistentFolder>("persistentDataPath");
    type.StaticProperty<&Application::ProductName>("productName");
    type.StaticProperty<&Application::Version>("version");
    type.StaticProperty<&Application::Platform>("platform");
    type.StaticProperty<&Application::IsDebugBuild>("isDebugBuild");
    type.StaticProperty("isFocused", [] { return Self().focused; });
    type.StaticProperty(
        "targetFrameRate", [] { return Self().targetFrameRate; }, [](int rate) { Self().targetFrameRate = rate; });
    type.Static<&Application::Quit>("Quit").Defaults(0);
}

const Path& Application::PackageFolder() {
    return Self().packageFolder;
}

const Path& Application::PersistentFolder() {
    return Self().persistentFolder;
}

// Making the parent of an invented "file" creates the persistent folder itself, but no such file.
// This has to come first, because canonical throws on a path that does not exist; the package
// folder must therefore exist already.
void Application::SetFolders(const Path& package, const Path& persistent) {
    Files::MakeParentFolder(persistent / "file");
    Self().packageFolder = std::filesystem::canonical(package);
    Self().persistentFolder = std::filesystem::canonical(persistent);
}

Path Application::DefaultPersistentFolder() {
    // An empty or relative XDG_DATA_HOME is treated as unset, and HOME decides.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && Path(data).is_absolute()) {
        return Path(data) / "corvane";
    }
    const char* home = std::getenv("HOME");
    if (!home) {
        Throw("There is no home folder to keep data in; name one with --data");
    }
    return Path(home) / ".local/share/corvane";
}

std::string Application::ProductName() {
    return Settings::GetText("app.name", "Corvane");
}

std::string Application::Version() {
    return Settings::GetText("app.version", "1.0.0");
}

std::string Application::Platform() {
    return Settings::GetText("app.platform", "Android");
}

bool Application::IsDebugBuild() {
    return Settings::GetBool("app.debug");
}

// Only records the request and returns, so the caller runs on. After Quit(3), a Quit(0) leaves the
// code at 3.
void Application::Quit(int exitCode) {
    Self().exitCode = Self().exitCode.value_or(exitCode);
}

void Application::HandleSignals() {
    std::signal(SIGPIPE, SIG_IGN);
    struct sigaction action {};
    action.sa_handler = [](int) { quitSignalled = true; };
    // A second signal ends a client that is stuck in a script.
    action.sa_flags = static_cast<int>(SA_RESETHAND | SA_RESTART);
    // SA_RESETHAND works per signal: a SIGTERM after a SIGINT still reaches the handler, while a
    // second SIGINT gets the default action.
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

std::optional<int> Application::ExitCode() {
    // The exchange consumes the signal, so it counts once. It asks for code 0, which does not
    // replace a code set earlier.
    if (quitSignalled.exchange(false)) {
        Quit();
    }
    return Self().exitCode;
}

// The new state is stored before the notice goes out, so a listener that asks already sees it;
// repeating the same state notifies nobody.
void Application::SetFocused(bool hasFocus) {
    if (std::exchange(Self().focused, hasFocus) != hasFocus) {
        Runtime::NotifyFocus(hasFocus);
    }
}

// Works like SetFocused. The state starts as not paused, so a first call with false has no effect.
void Application::SetPaused(bool isPaused) {
    if (std::exchange(Self().paused, isPaused) != isPaused) {
        Runtime::NotifyPause(isPaused);
    }
}

// Subscribers to the event are told before Runtime passes the notice on.
void Application::ReportLowMemory() {
    Self().LowMemory.RaiseGuarded();
    Runtime::NotifyLowMemory();
}

}  // namespace Engine
