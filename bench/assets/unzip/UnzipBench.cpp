#include <cstdlib>
#include <filesystem>

#include "assets/unzip/ZipUtils.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/content/Zip.h"
#include "engine/scene/Runtime.h"
#include "support/Goal.h"
#include "support/TempFolder.h"

namespace Game {
namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 2000;

/// An archive of 2,000 small deflated files in 20 folders, made once.
const fs::path& Archive() {
    static Testing::TempFolder folder;
    static const fs::path archive = [] {
        Engine::ZipWriter writer;
        for (int i = 0; i < kFiles; ++i) {
            std::string contents = fmt::format("file {} ", i);
            while (contents.size() < 4000) {
                contents += contents.substr(0, 97) + std::to_string(i * 7919 % 1000);
            }
            writer.Add(fmt::format("d{}/f{}.bin", i % 20, i), Engine::ToBytes(contents), true);
        }
        const fs::path path = folder / "files.zip";
        writer.Write(path);
        return path;
    }();
    return archive;
}

void ThroughZipUtils(benchmark::State& state) {
    Engine::Runtime runtime{{}};
    Engine::Service<Engine::Console>().enabled = false;
    Testing::TempFolder folder;
    const fs::path target = folder / "out";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(target);
        fs::create_directories(target);
        state.ResumeTiming();
        ZipUtils::UnZip(Archive().string(), target.string());
    }
}

void RealUnzip(benchmark::State& state) {
    Engine::Runtime runtime{{}};
    Engine::Service<Engine::Console>().enabled = false;
    Testing::TempFolder folder;
    const fs::path target = folder / "out";
    const std::string command = fmt::format("unzip -q -o '{}' -d '{}'", Archive().string(), target.string());
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(target);
        fs::create_directories(target);
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("unzip failed");
        }
    }
}

const Bench::Goal kUnzipGoal("Unzip of 2,000 files, against unzip -q", &ThroughZipUtils, &RealUnzip, 1.2);

}  // namespace
}  // namespace Game
