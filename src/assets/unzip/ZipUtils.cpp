/*
 * Packs files into zip archives and unpacks them, with paths first brought to forward slashes.
 * ZipFile and ZipDirectory collect entries in a ZipWriter and write the archive in one step at the
 * end. UnZip opens the archive and hands it to Unpack, which decides for each entry whether it
 * becomes a folder, a file or nothing. The callback runs last, so an exception on the way skips
 * it.
 */
#include "assets/unzip/ZipUtils.h"

#include <chrono>
#include <filesystem>

#include "engine/base/Error.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/content/Zip.h"
#include "engine/device/Settings.h"

namespace Game {
namespace {

namespace fs = std::filesystem;

constexpr size_t kCopyPiece = 2048;

// The joins and suffix tests below know only "/", so "data\maps" has to become "data/maps" first.
std::string Slashed(std::string path) {
    return Engine::Text::Replace(path, "\\", "/");
}

// "a/b//" becomes "a/b", while a lone "/" is kept. ZipDirectory depends on this for its default
// name, because filename() of a path that ends in a slash is empty.
std::string StripTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.ends_with('/')) {
        path.pop_back();
    }
    return path;
}

void ProtectWhenAsked(Engine::ZipWriter& writer, bool isEncrypt) {
    if (isEncrypt) {
        writer.SetPassword(Engine::Settings::GetText(ZipUtils::kPasswordSetting, "x9"));
    }
}

int64_t SecondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

/// Adds the files below `folder`, in the order that the file system lists them; folders get no entries of their own.
void ZipSetp(const fs::path& folder, Engine::ZipWriter& writer, const std::string& parentPath, int64_t now) {
    // parentPath is empty at the top and otherwise ends in "/". When "maps" is packed, the file
    // maps/a/b.txt becomes the entry "a/b.txt".
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // symlink_status does not follow links, so a link counts as neither folder nor regular
        // file and is left out. This also keeps a link to a parent folder from causing endless
        // recursion.
        const fs::file_status status = entry.symlink_status();
        if (fs::is_directory(status)) {
            ZipSetp(entry.path(), writer, parentPath + name + "/", now);
        } else if (fs::is_regular_file(status)) {
            // The 6 stands where ZipFile passes its compressionLevel; folders have no parameter
            // for it.
            writer.AddFile(parentPath + name, entry.path(), 6, now);
        }
    }
}

[[noreturn]] void MissingFolder(const std::string& folder) {
    Engine::Throw("指定的目录: {} 不存在!", folder);
}

}  // namespace

void ZipUtils::Describe(Engine::TypeBuilder<ZipUtils>& type) {
    type.Named("ZipUtils");
    // These defaults fill the trailing parameters and repeat those declared in the header, so both
    // places must change together.
    type.Static<&ZipUtils::ZipFile>("ZipFile").Defaults("", nullptr, 5, 2048, false);
    type.Static<&ZipUtils::ZipDirectory>("ZipDirectory").Defaults("", nullptr, false);
    type.Static<&ZipUtils::UnZip>("UnZip").Defaults(nullptr, "", true);
}

void ZipUtils::ZipFile(std::string fileToZip, std::string zipedPath, std::string zipedFileName, const Action& action,
                       int compressionLevel, int blockSize, bool isEncrypt) {
    static_cast<void>(blockSize);
    fileToZip = Slashed(std::move(fileToZip));
    zipedPath = Slashed(std::move(zipedPath));
    if (!Engine::Files::IsFile(fileToZip)) {
        Engine::Throw("指定要压缩的文件: {} 不存在!", fileToZip);
    }
    const std::string fileName = fs::path(fileToZip).filename().string();
    if (zipedFileName.empty()) {
        // Only the last extension goes: "level.data.json" gives "level.data".
        const size_t dot = fileName.rfind('.');
        zipedFileName = dot == std::string::npos ? fileName : fileName.substr(0, dot);
    }
    Engine::ZipWriter writer;
    ProtectWhenAsked(writer, isEncrypt);
    writer.AddFile(fileName, fileToZip, compressionLevel, SecondsNow());
    writer.Write(zipedPath + "/" + zipedFileName + ".zip");
    if (action) {
        action();
    }
}

void ZipUtils::ZipDirectory(std::string directoryToZip, std::string zipedPath, std::string zipedFileName,
                            const Action& action, bool isEncrypt) {
    directoryToZip = StripTrailingSlashes(Slashed(std::move(directoryToZip)));
    zipedPath = Slashed(std::move(zipedPath));
    if (!Engine::Files::IsFolder(directoryToZip)) {
        MissingFolder(directoryToZip);
    }
    if (zipedFileName.empty()) {
        zipedFileName = fs::path(directoryToZip).filename().string();
    }
    Engine::ZipWriter writer;
    ProtectWhenAsked(writer, isEncrypt);
    // The time is read once, so all entries share it. The walk ends before Write, so a new archive
    // placed inside the folder does not pick itself up.
    ZipSetp(directoryToZip, writer, {}, SecondsNow());
    writer.Write(zipedPath + "/" + zipedFileName + ".zip");
    if (action) {
        action();
    }
}

void ZipUtils::UnZip(std::string zipFile, std::string targetDirectory, const Action& action,
                     const std::string& password, bool overWrite) {
    zipFile = Slashed(std::move(zipFile));
    targetDirectory = Slashed(std::move(targetDirectory));
    if (!Engine::Files::IsFolder(targetDirectory)) {
        MissingFolder(targetDirectory);
    }
    if (!targetDirectory.ends_with('/')) {
        targetDirectory += '/';
    }
    Engine::ZipReader archive{Engine::Path(zipFile)};
    archive.SetPassword(password);
    Unpack(archive, targetDirectory, {}, overWrite);
    if (action) {
        action();
    }
}

void ZipUtils::Unpack(Engine::ZipReader& archive, const Engine::Path& folder,
                      const std::function<std::string(std::string)>& rename, bool overWrite) {
    for (size_t i = 0; i < archive.EntryCount(); ++i) {
        // rename may be an empty function, as UnZip passes it, and then names are used as stored.
        const std::string name = rename ? rename(archive.EntryName(i)) : archive.EntryName(i);
        // "a/b/" is trimmed to "a/b". For "" or "///" the search returns npos, and npos + 1 wraps
        // to 0, so the result is empty and the entry is skipped. A rename can thus drop an entry
        // by returning an empty name.
        const std::string_view trimmed = std::string_view(name).substr(0, name.find_last_not_of('/') + 1);
        if (trimmed.empty()) {
            continue;
        }
        // Tested after renaming, so the check covers the name that is really used for writing.
        if (!Engine::Files::StaysInside(trimmed)) {
            Engine::Log::Warning("[ZipUtils] {} leads outside {}, left out", name, folder.string());
            continue;
        }
        const fs::path target = folder / fs::path(std::string(trimmed));
        if (name.ends_with('/')) {
            fs::create_directories(target);
            continue;
        }
        // An archive need not have entries for its folders, and those from ZipDirectory have none,
        // so the parents are created here.
        fs::create_directories(target.parent_path());
        if (!overWrite && fs::exists(target)) {
            continue;
        }
        archive.Extract(i, target, kCopyPiece);
    }
}

}  // namespace Game
