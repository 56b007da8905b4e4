/*
 * Reads the two folders from the command line, sets up the engine and runs the packer, turning the
 * outcome into an exit code.
 */
#include <cstdio>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "app/Modules.h"
#include "engine/scene/Runtime.h"
#include "pack/Packer.h"

int main(int argc, char** argv) {
    Engine::Path source;
    Engine::Path output;
    CLI::App flags("Turns a source folder into a package for the Corvane client.", "corvane-pack");
    flags.add_option("SOURCE", source, "A folder with lua/, and any of assets/, resources/, files/ and settings.json")
        ->required()
        ->type_name("DIR");
    flags.add_option("OUT", output, "The package's folder; an earlier package there is replaced")
        ->required()
        ->type_name("DIR");
    try {
        flags.parse(argc, argv);
        // The runtime is a named local so that it lives until Run has finished.
        const Engine::Runtime runtime({.frameStep = 0.02});
        Game::RegisterModules();
        Pack::Packer(source, output).Run();
        return 0;
    } catch (const CLI::Success& request) {
        // Help requests arrive as this exception, which derives from std::exception and so has to
        // be caught first.
        return flags.exit(request);
    } catch (const std::exception& error) {
        fmt::print(stderr, "corvane-pack: {}\n", error.what());
        return 1;
    }
}
