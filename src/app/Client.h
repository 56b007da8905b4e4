#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Files.h"
#include "engine/device/Screen.h"
#include "engine/scene/Runtime.h"

namespace Game {

/// The whole client: a runtime with every module, started on a package.
class Client {
public:
    struct Options {
        Engine::Path package;
        Engine::Path data;  ///< The persistent folder; empty for the user's own.
        bool headless = false;
        Engine::Vector2Int size = Engine::Screen::kDefaultSize;
        std::optional<int> frames;
        std::optional<double> fixedStep;
        std::vector<std::pair<std::string, std::string>> settings;  ///< These override the package's.
        Engine::Path screenshot;  ///< A PNG of the last frame is written here, unless empty.
    };

    /// Throws when the package, its settings or the window cannot be had.
    explicit Client(Options startOptions);

    /// Steps frames until the client is asked to quit or the frames are done, and gives the exit code.
    int Run();

    void StepFrame();

private:
    void OpenPackage() const;
    static void StartEngineAfterFirstScene();

    Options options;
    Engine::Runtime runtime;
};

}  // namespace Game
