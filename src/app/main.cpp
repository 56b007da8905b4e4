#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <CLI/CLI.hpp>
#include <sys/resource.h>

#include "app/Client.h"
#include "engine/base/Error.h"
#include "engine/base/Text.h"
#include "engine/device/Application.h"

namespace {

Engine::Vector2Int ParseSize(const std::string& text) {
    const auto sides = Engine::Text::Split(text, "xX");
    const auto width = Engine::Text::ParseInt(sides.front());
    const auto height = Engine::Text::ParseInt(sides.back());
    if (sides.size() != 2 || !width || !height) {
        Engine::Throw("--size: expected WIDTHxHEIGHT, not \"{}\"", text);
    }
    return {*width, *height};
}

/// A key is a dotted path of names, as the settings file's nested objects make them. The settings are open: a
/// package's scripts may read keys that no file names, so a well-formed key is taken as it is.
std::pair<std::string, std::string> ParseSetting(const std::string& text) {
    const size_t equals = text.find('=');
    const std::string_view key = std::string_view(text).substr(0, equals);
    const auto names = Engine::Text::Split(key, ".");
    const bool wellFormed = equals != text.npos && key.find_first_of(" \t") == key.npos &&
                            std::none_of(names.begin(), names.end(), [](auto name) { return name.empty(); });
    if (!wellFormed) {
        Engine::Throw("--set: expected key=value with a dotted key, not \"{}\"", text);
    }
    return {std::string(key), text.substr(equals + 1)};
}

void DescribeFlags(CLI::App& flags, Game::Client::Options& options) {
    // Checked after parsing, so that a mistyped flag is what gets reported.
    flags.add_option("--package", options.package, "The folder that corvane-pack wrote (required)")->type_name("DIR");
    flags.add_option("--data", options.data, "The persistent folder (default: corvane in the XDG data folder)")
        ->type_name("DIR");
    flags.add_flag("--headless", options.headless, "Use no display or sound device, and do not throttle frames");
    flags
        .add_option_function<std::string>(
            "--size", [&](const std::string& text) { options.size = ParseSize(text); }, "The screen's size in pixels")
        ->type_name("WxH");
    flags.add_option("--frames", options.frames, "End after this many frames")
        ->check(CLI::Range(0, INT32_MAX).description(""))
        ->type_name("N");
    flags.add_option("--fixed-step", options.fixedStep, "Advance time by exactly this much each frame")
        ->check(CLI::Range(1e-6, 60.0).description(""))
        ->type_name("SECONDS");
    flags.add_option("--screenshot", options.screenshot, "Write a PNG of the last frame drawn")->type_name("FILE.png");
    flags.add_option("--set", "Override a setting of the package")
        ->each([&](const std::string& text) { options.settings.push_back(ParseSetting(text)); })
        ->take_all()
        ->type_name("KEY=VALUE");
}

/// Every open bundle holds a file descriptor, and the usual soft limit is about a thousand.
void RaiseOpenFileLimit() {
    if (rlimit limit{}; getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

/// Opening a bundle converts each entry's time with mktime, which reads the zone file again on every call while TZ
/// is unset; naming that same file once lets the C library keep it. A TZ that is set stays.
void KeepTheTimeZone() {
    setenv("TZ", ":/etc/localtime", 0);
}

}  // namespace

int main(int argc, char** argv) {
    // The console is standard output, also when it is a file or a pipe: each line goes out when it is written, so
    // nothing that a script printed is held back or lost with the process.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    KeepTheTimeZone();
    Game::Client::Options options;
    CLI::App flags("The Corvane game client.", "corvane");
    flags.option_defaults()->take_last();
    DescribeFlags(flags, options);
    try {
        flags.parse(argc, argv);
        if (options.package.empty()) {
            Engine::Throw("--package is required");
        }
        RaiseOpenFileLimit();
        Engine::Application::HandleSignals();
        return Game::Client(std::move(options)).Run();
    } catch (const CLI::Success& request) {
        return flags.exit(request);
    } catch (const std::exception& error) {
        fmt::print(stderr, "corvane: {}\n", error.what());
        return 1;
    }
}
