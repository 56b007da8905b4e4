#include "app/Client.h"

#include <chrono>
#include <thread>

#include "app/BootScene.h"
#include "app/Modules.h"
#include "core/engine/SRPEngine.h"
#include "engine/content/Resources.h"
#include "engine/device/Application.h"
#include "engine/device/Input.h"
#include "engine/device/Settings.h"
#include "engine/device/Window.h"
#include "engine/graphics/ScreenCapture.h"
#include "engine/scene/Scenes.h"
#include "platform/PlatformModule.h"
#include "render/core/quality/QualityConfig.h"

namespace Game {

using namespace Engine;

Client::Client(Options startOptions) : options(std::move(startOptions)), runtime({.frameStep = options.fixedStep}) {
    RegisterModules();
    OpenPackage();
    if (options.headless) {
        // Nobody listens: the sound is mixed into memory from the start, and no device is asked for.
        Settings::Set("audio.loopback", "true");
    }
    Corvane::StartSdkBridges();

    Screen::SetResolution(options.size.x, options.size.y, false);
    Service<Input>();
    if (!options.headless) {
        Service<Window>().Show(Application::ProductName());
    }

    Service<Scenes>().bootScene = BuildBootScene;
    StartEngineAfterFirstScene();
    Service<Scenes>().LoadBootScene();
}

void Client::StartEngineAfterFirstScene() {
    // Once: after a restart the application root starts the engine again itself.
    auto started = std::make_shared<bool>(false);
    Service<Scenes>().SceneLoaded.Add([started](Scene&, LoadSceneMode) {
        if (!std::exchange(*started, true)) {
            SrpEngine::SRPEngine::StartUpEngine();
            SrpEngine::SRPEngine::CheckRuntimeInstance();
            // The shipped quality configuration becomes the active one and applies the level that the game starts
            // at; else the first pipeline drew until the scripts changed the level, and asking for that same level
            // changed nothing.
            Corvane::QualityConfig::Instance();
        }
    });
}

void Client::OpenPackage() const {
    const Path settingsFile = options.package / Settings::kFileName;
    if (!Files::IsFile(settingsFile)) {
        Throw("\"{}\" is no package: it has no {}", options.package.string(), Settings::kFileName);
    }
    try {
        Settings::Merge(Files::ReadText(settingsFile));
    } catch (const Error& error) {
        Throw("{}: {}", settingsFile.string(), error.what());
    }
    for (const auto& [key, value] : options.settings) {
        Settings::Set(key, value);
    }
    // Read now, so that a value of the wrong kind ends the start in one line rather than every later read.
    Application::IsDebugBuild();
    Application::SetFolders(options.package,
                            options.data.empty() ? Application::DefaultPersistentFolder() : options.data);
    Resources::Mount(Application::PackageFolder());
}

int Client::Run() {
    using Clock = std::chrono::steady_clock;
    for (int64_t frame = 0; !Application::ExitCode() && (!options.frames || frame < *options.frames); ++frame) {
        const Clock::time_point start = Clock::now();
        StepFrame();
        if (const int rate = Service<Application>().targetFrameRate; rate > 0 && !options.headless) {
            std::this_thread::sleep_until(start + std::chrono::nanoseconds(std::chrono::seconds(1)) / rate);
        }
    }
    if (!options.screenshot.empty()) {
        ScreenCapture::WritePng(options.screenshot);
    }
    return Application::ExitCode().value_or(0);
}

void Client::StepFrame() {
    Service<Window>().PollEvents();
    runtime.StepFrame();
}

}  // namespace Game
