/*
 * Unpacks listed archives into a persistent folder, spread over frames. Start reads the list into
 * a queue, makes the folders and registers Step, which takes archives off the queue until it is
 * empty or one fails; both endings remove the listener before any callback. The marker is written
 * only after the last archive, so an interrupted run begins again from the first.
 */
#include "assets/unzip/UnzipAssetBundle.h"

#include <filesystem>

#include "assets/unzip/ZipUtils.h"
#include "core/content/EncryptMgr.h"
#include "core/content/StreamingAssets.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/content/Zip.h"
#include "engine/device/Application.h"

namespace Game {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kBundlePrefix = "AssetBundle/";
constexpr int kArchivesPerFrame = 2;

// "AssetBundle/ui/a" becomes "ui/a". Unpack receives this function too, so the folders made from
// the list match the unpacked paths.
std::string WithoutBundlePrefix(std::string path) {
    return Engine::Text::Replace(path, kBundlePrefix, "");
}

}  // namespace

void UnzipAssetBundle::Start(Callback finishCallback, Callback onFail) {
    unzipFinishCallback = std::move(finishCallback);
    failCallback = std::move(onFail);
    unzipDir = (Engine::Application::PersistentFolder() / EncryptMgr::GetEncryptPath("BundleCache")).string();
    fs::create_directories(unzipDir);
    // The marker is tested first, so a finished cache does not read the list. An empty list also
    // finishes at once but writes no marker, so the next start reads it again.
    if (Engine::Files::IsFile(fs::path(unzipDir) / kMarker) || !ReadZipList()) {
        if (unzipFinishCallback) {
            unzipFinishCallback();
        }
        return;
    }
    CrateDirectorys();
    StartUnZipAllFile();
}

void UnzipAssetBundle::Dispose() {
    if (updateHandle) {
        Corvane::Scheduler::RemoveFrameListener(updateHandle);
        updateHandle = {};
    }
}

bool UnzipAssetBundle::ReadZipList() {
    zipDic.clear();
    // A second reading must not queue every archive twice.
    zipQueue.clear();
    const std::string list = Corvane::StreamingAssets::ReadAllText(kListFile);
    for (const std::string_view line : Engine::Text::Split(list, "\n")) {
        const std::vector<std::string_view> fields = Engine::Text::Split(line, " ");
        // A line counts only with exactly two fields, an archive and an entry. Blank lines are
        // skipped, and so is a path containing a space.
        if (fields.size() != 2) {
            continue;
        }
        const std::string archive(fields[0]);
        // This test must come before the indexing below, which creates the key. The lines "a.zip
        // x", "a.zip y" and "b.zip z" queue a.zip and b.zip once each, and listed becomes 2.
        if (!zipDic.Contains(archive)) {
            zipQueue.push_back(archive);
        }
        zipDic[archive].push_back(WithoutBundlePrefix(std::string(fields[1])));
    }
    listed = static_cast<int>(zipQueue.size());
    return !zipQueue.empty();
}

void UnzipAssetBundle::CrateDirectorys() {
    Engine::Log::Info("[UnzipAssetBundle] Start CrateFolders: {}", unzipDir);
    for (const auto& [archive, entries] : zipDic) {
        for (const std::string& entry : entries) {
            const fs::path folder = fs::path(entry).parent_path();
            if (folder.empty() || !Engine::Files::StaysInside(folder.string())) {
                continue;
            }
            std::error_code error;
            // The error is dropped, so a folder that cannot be made does not stop the others.
            fs::create_directories(fs::path(unzipDir) / folder, error);
        }
    }
}

void UnzipAssetBundle::StartUnZipAllFile() {
    Engine::Log::Info("[UnzipAssetBundle] start unzip all file");
    view.Open();
    view.SetProgress(0, 100);
    // Removes the listener of an earlier start, so that a frame never runs Step twice. The new one
    // captures this, which is why the destructor calls Dispose as well.
    Dispose();
    updateHandle = Corvane::Scheduler::AddFrameListener([this] { Step(); });
}

void UnzipAssetBundle::Step() {
    for (int round = 0; round < kArchivesPerFrame; ++round) {
        // Tested before each archive: three archives finish in the second frame, after the third
        // one, while four finish at the start of the third frame.
        if (zipQueue.empty()) {
            OnUnZipAllFileSucc();
            return;
        }
        const std::string archive = std::move(zipQueue.front());
        zipQueue.pop_front();
        bool isSucc = false;
        // An archive name that leads out of the package folder counts as a failed archive and ends
        // the run.
        if (Engine::Files::StaysInside(archive)) {
            UnzipFile((Engine::Application::PackageFolder() / archive).string(), unzipDir, {}, isSucc);
        } else {
            Engine::Log::Error("[UnzipAssetBundle] {} is not a packaged file", archive);
        }
        // The archive is already off the queue, so with 5 listed and 3 left the view shows 2 of 5,
        // even if this one failed.
        view.SetProgress(listed - static_cast<int>(zipQueue.size()), listed);
        if (!isSucc) {
            OnUnZipFileFail(archive);
            return;
        }
    }
}

void UnzipAssetBundle::UnzipFile(const std::string& zipFile, const std::string& folder, const std::string& passWord,
                                 bool& isSucc) {
    isSucc = false;
    try {
        Engine::ZipReader archive{Engine::Path(zipFile)};
        archive.SetPassword(passWord);
        ZipUtils::Unpack(archive, folder, &WithoutBundlePrefix, true);
        // Reached only when Unpack returns normally; an exception is logged and leaves isSucc
        // false.
        isSucc = true;
    } catch (const std::exception& exception) {
        Engine::Log::Error("{}", exception.what());
    }
}

void UnzipAssetBundle::OnUnZipFileFail(const std::string& zipFile) {
    Engine::Log::Error("[UnZipAllFile] unzip fail {}", zipFile);
    Dispose();
    if (failCallback) {
        view.Close();
        // Moved to a local, so a callback that calls Start again can replace the member while it
        // runs.
        const Callback callback = std::move(failCallback);
        callback();
    }
}

void UnzipAssetBundle::OnUnZipAllFileSucc() {
    Engine::Log::Info("[UnZipAllFile] unzip succ");
    Dispose();
    try {
        // Start tests only that the marker exists; the number in it is not read here. A failed
        // write still lets the finish callback come.
        Engine::Files::WriteAtomically(fs::path(unzipDir) / kMarker, std::to_string(listed));
    } catch (const std::exception& exception) {
        // Without the marker the next start unpacks again, which is safe.
        Engine::Log::Error("{}", exception.what());
    }
    view.Close();
    if (unzipFinishCallback) {
        const Callback callback = std::move(unzipFinishCallback);
        callback();
    }
}

}  // namespace Game
