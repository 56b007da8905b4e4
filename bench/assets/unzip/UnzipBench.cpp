/*
 * Times the unpacking of one archive by `ZipUtils::UnZip` and by a plain loop over libzip. Both
 * benchmarks read the same archive, which is built on first use and kept for the rest of the run.
 * Each iteration empties and recreates its target folder with the timer paused, so neither side
 * pays for deleting the last round's files.
 */
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <vector>

#include <zip.h>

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
    // Must come before `archive`, whose initializer writes the zip into this folder.
    static Testing::TempFolder folder;
    static const fs::path archive = [] {
        Engine::ZipWriter writer;
        for (int i = 0; i < kFiles; ++i) {
            std::string contents = fmt::format("file {} ", i);
            while (contents.size() < 4000) {
                // Appends up to 97 characters from the start and a number of one to three digits,
                // giving 4,000 to 4,099 bytes. File 0 grows 7, 15, 31, 63, 127 and then by 98 a
                // round, to 4,047.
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

/// Whether an entry's name stays inside the folder that it is unpacked into.
bool StaysInside(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) {
        return false;
    }
    // Compares whole components, so "a/../b" is refused while "a..b" passes. With `<=`, a name
    // ending in a slash yields one last empty component, which is harmless.
    for (size_t start = 0; start <= name.size();) {
        const size_t end = std::min(name.find('/', start), name.size());
        if (name.substr(start, end - start) == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

/// The same unpacking as a careful hand-written loop over libzip in this process: each entry's name checked, its
/// folders made, its bytes read (libzip checks their CRC) and written.
bool UnzipWithLibzip(const fs::path& archive, const fs::path& target, std::vector<char>& buffer) {
    // Stops at the first failure and leaves the files already unpacked in place. The buffer must
    // not be empty, or reads would return 0 and look like the end of an entry.
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, &error);
    if (!zip) {
        return false;
    }
    bool ok = true;
    const zip_int64_t entries = zip_get_num_entries(zip, 0);
    for (zip_int64_t index = 0; ok && index < entries; ++index) {
        zip_stat_t stat;
        if (zip_stat_index(zip, static_cast<zip_uint64_t>(index), 0, &stat) != 0 || !StaysInside(stat.name)) {
            ok = false;
            break;
        }
        const fs::path path = target / stat.name;
        if (std::string_view(stat.name).ends_with('/')) {
            fs::create_directories(path);
            continue;
        }
        // An archive need not list its folders as entries, so the parent is made for every file;
        // one that exists already is no error.
        fs::create_directories(path.parent_path());
        zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(index), 0);
        // The output is opened only if the entry did, so an unreadable entry leaves no empty file.
        std::FILE* out = file ? std::fopen(path.c_str(), "wb") : nullptr;
        ok = out != nullptr;
        // `zip_fread` returns 0 at the end, which leaves `ok` true, and a negative value on an
        // error, which the body turns into a failure.
        for (zip_int64_t read = 0; ok && (read = zip_fread(file, buffer.data(), buffer.size())) != 0;) {
            ok = read > 0 && std::fwrite(buffer.data(), 1, static_cast<size_t>(read), out) == static_cast<size_t>(read);
        }
        if (out) {
            // `fclose` stands first so that it runs even after a failure; it can also report a
            // buffered write that only now fails.
            ok = std::fclose(out) == 0 && ok;
        }
        if (file) {
            zip_fclose(file);
        }
    }
    // Closes the archive without trying to write anything back.
    zip_discard(zip);
    return ok;
}

void LibzipLoop(benchmark::State& state) {
    Testing::TempFolder folder;
    const fs::path target = folder / "out";
    std::vector<char> buffer(64u << 10);
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(target);
        fs::create_directories(target);
        state.ResumeTiming();
        if (!UnzipWithLibzip(Archive(), target, buffer)) {
            state.SkipWithError("libzip failed");
        }
    }
}

const Bench::Goal kUnzipGoal("Unzip of 2,000 files, against a loop over libzip", &ThroughZipUtils, &LibzipLoop, 1.2);

}  // namespace
}  // namespace Game
