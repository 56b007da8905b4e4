/*
 * Keeps downloaded bundles as files in a cache folder and finds each bundle again there or among
 * the files shipped in the package. The constructor reads the package's list once; lookups then
 * test the cache folder on disk first and the list held in memory second. The GetLocalPath methods
 * turn a name, with or without a hash, into a full path, and the load methods open what they
 * return. Writers and deleters go through GetCachePath, which answers with an empty string for a
 * refused name, so that string must be tested before use. ClearCache also resets the remembered
 * folder path.
 */
#include "assets/bundles/AssetBundleCache.h"

#include "core/content/StreamingAssets.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/device/Application.h"

namespace Corvane {
namespace {

namespace fs = std::filesystem;

// Only the paths asked for are converted. List entries are stored as read, so the list itself has
// to be written with "/" to be matched.
std::string Slashed(std::string_view path) {
    return Engine::Text::Replace(path, "\\", "/");
}

// The length test rejects longer tails: for the bundle "ui", the file "ui-main-<hash>" leaves
// "main-<hash>", which is 37 characters and not 32.
bool IsHashText(std::string_view text) {
    return text.size() == 32 && Engine::Hash128::Parse(text).has_value();
}

}  // namespace

AssetBundleCache::AssetBundleCache() {
    const std::string list = StreamingAssets::ReadAllText(kFileList);
    for (const std::string_view entry : Engine::Text::Split(list, "\n")) {
        // An empty line names no file.
        if (!entry.empty() && streamingSet.emplace(entry).second) {
            // Reached only for a path not seen before, so a repeated line adds nothing. The set
            // answers exact lookups, while the vector keeps the order for prefix searches.
            streamingFiles.emplace_back(entry);
        }
    }
}

const std::string& AssetBundleCache::CachePath() {
    // An empty string means that the folder has not been prepared yet; ClearCache relies on this
    // to have it made again.
    if (cachePath.empty()) {
        cachePath = (Engine::Application::PersistentFolder() / "AssetCache").string();
        std::error_code ignored;
        fs::create_directories(cachePath, ignored);
        // What a process killed in the middle of a write left aside.
        Engine::Files::SweepAsideFiles(cachePath);
    }
    // The caller gets a reference to the member, and ClearCache empties the string behind it. Copy
    // it if it must outlive that call.
    return cachePath;
}

std::string AssetBundleCache::GetCachePath(std::string_view name) {
    if (!Engine::Files::StaysInside(name)) {
        return {};
    }
    return fmt::format("{}/{}", CachePath(), name);
}

std::string AssetBundleCache::GetCachePath(std::string_view name, const Engine::Hash128& hash) {
    const std::string path = GetCachePath(name);
    // The hash follows the whole relative name, so "ui/main" gives "<cache>/ui/main-<hash>". A
    // refused name stays empty here; otherwise the result would be "-<hash>", which no longer
    // looks refused.
    return path.empty() ? path : fmt::format("{}-{}", path, hash.ToString());
}

std::string AssetBundleCache::GetLocalPath(std::string_view name, const Engine::Hash128& hash) {
    // A cached copy wins over a packaged one with the same name and hash.
    if (const std::string cached = GetCachePath(name, hash); !cached.empty() && Engine::Files::IsFile(cached)) {
        return cached;
    }
    const std::string packaged = fmt::format("{}/{}-{}", kPackageFolder, name, hash.ToString());
    // The name is tested again because an empty cache path above only skips the cache and does not
    // end the search.
    return ExistedInStreaming(packaged) && Engine::Files::StaysInside(name) ? PackagePath(packaged) : std::string();
}

std::string AssetBundleCache::GetLocalPath(std::string_view name) {
    if (const std::string cached = GetCachePath(name); !cached.empty() && Engine::Files::IsFile(cached)) {
        return cached;
    }
    const std::string packaged = fmt::format("{}/{}", kPackageFolder, name);
    return ExistedInStreaming(packaged) && Engine::Files::StaysInside(name) ? PackagePath(packaged) : std::string();
}

std::string AssetBundleCache::GetLocalPathIgnoreHash(std::string_view name, const Engine::Hash128& hash) {
    // The exact hash is tried in both places first, so another build is taken only when neither
    // has the wanted one.
    if (std::string exact = GetLocalPath(name, hash); !exact.empty()) {
        return exact;
    }
    // Without this exit a refused name would become an empty path, and the search below would run
    // with the bare prefix "-".
    if (!Engine::Files::StaysInside(name)) {
        return {};
    }
    // Only "<name>-<hash>" counts: the bundle "ui" must not take the file of "ui-main".
    const fs::path cached = GetCachePath(name);
    // Only the last part of the name goes into the prefix, as the folder part selects where to
    // look: "ui/main" searches "<cache>/ui" for "main-" and a hash.
    const std::string prefix = cached.filename().string() + "-";
    std::error_code error;
    if (Engine::Files::IsFolder(cached.parent_path())) {
        // The iteration order is unspecified, so when several hashes of one bundle are cached,
        // whichever comes first is returned.
        for (const auto& entry : fs::directory_iterator(cached.parent_path(), error)) {
            const std::string file = entry.path().filename().string();
            if (entry.is_regular_file() && file.starts_with(prefix) && IsHashText(file.substr(prefix.size()))) {
                return entry.path().string();
            }
        }
    }
    // List entries are whole relative paths, so here the prefix keeps the folders, as in
    // "AssetBundle/ui/main-". The first match in list order wins.
    const std::string packagedPrefix = fmt::format("{}/{}-", kPackageFolder, name);
    for (const std::string& packaged : streamingFiles) {
        if (packaged.starts_with(packagedPrefix) &&
            IsHashText(std::string_view(packaged).substr(packagedPrefix.size()))) {
            return PackagePath(packaged);
        }
    }
    return {};
}

Engine::Ref<Engine::AssetBundle> AssetBundleCache::LoadFromCacheSync(std::string_view name) {
    const std::string path = GetLocalPath(name);
    return path.empty() ? nullptr : Engine::AssetBundle::LoadFromFile(path);
}

Engine::Ref<Engine::AssetBundle> AssetBundleCache::LoadFromCacheSync(std::string_view name, const Engine::Hash128& hash,
                                                                     bool ignoreHashCheck) {
    const std::string path = ignoreHashCheck ? GetLocalPathIgnoreHash(name, hash) : GetLocalPath(name, hash);
    return path.empty() ? nullptr : Engine::AssetBundle::LoadFromFile(path);
}

std::shared_ptr<Engine::AssetBundleCreateRequest> AssetBundleCache::LoadFromCache(std::string_view name) {
    const std::string path = GetLocalPath(name);
    return path.empty() ? nullptr : Engine::AssetBundle::LoadFromFileAsync(path);
}

std::shared_ptr<Engine::AssetBundleCreateRequest> AssetBundleCache::LoadFromCache(std::string_view name,
                                                                                  const Engine::Hash128& hash,
                                                                                  bool ignoreHashCheck) {
    const std::string path = ignoreHashCheck ? GetLocalPathIgnoreHash(name, hash) : GetLocalPath(name, hash);
    return path.empty() ? nullptr : Engine::AssetBundle::LoadFromFileAsync(path);
}

bool AssetBundleCache::ExistedInStreaming(std::string_view filePath) const {
    return streamingSet.contains(Slashed(filePath));
}

// Gives the entry as it stands in the list, relative to the package and not a full path. An empty
// prefix matches the first entry.
std::string AssetBundleCache::FindStreamingFileStartWith(std::string_view filePrefix) const {
    const std::string prefix = Slashed(filePrefix);
    for (const std::string& packaged : streamingFiles) {
        if (packaged.starts_with(prefix)) {
            return packaged;
        }
    }
    return {};
}

// The two texts are not compared: a cached version is used whenever its file exists. After
// ClearCache the package's version counts again, because the cached file lies in the cleared
// folder.
std::string AssetBundleCache::LoadVersion() {
    const std::string cached = fmt::format("{}/{}", CachePath(), kVersionFile);
    if (Engine::Files::IsFile(cached)) {
        return Engine::Files::ReadText(cached);
    }
    return StreamingAssets::ReadAllText(fmt::format("{}/{}", kPackageFolder, kVersionFile));
}

void AssetBundleCache::SaveVersion(std::string_view version) {
    Engine::Files::WriteAtomically(fmt::format("{}/{}", CachePath(), kVersionFile), version);
}

void AssetBundleCache::ClearCache() {
    std::error_code error;
    // remove_all takes links away without following them.
    fs::remove_all(CachePath(), error);
    if (error) {
        // The message needs the folder path, so the member is cleared only after this.
        Engine::Log::Error("Cannot clear the bundle cache {}: {}", cachePath, error.message());
    }
    // The next use makes the folder again.
    cachePath.clear();
}

void AssetBundleCache::DeleteCache(std::string_view name) {
    // Removes only the file with the plain name; copies stored under a hash need the overload
    // below.
    Delete(GetCachePath(name));
}

void AssetBundleCache::DeleteCache(std::string_view name, const Engine::Hash128& hash) {
    Delete(GetCachePath(name, hash));
}

std::string AssetBundleCache::PackagePath(std::string_view packaged) const {
    // The entry already begins with the bundle folder, so only the package root is put in front.
    return (Engine::Application::PackageFolder() / packaged).string();
}

// An empty path, from a refused name, and a file that does not exist both count as nothing to do
// and are not logged.
void AssetBundleCache::Delete(const std::string& path) {
    std::error_code error;
    if (!path.empty() && Engine::Files::IsFile(path) && !fs::remove(path, error)) {
        Engine::Log::Error("Cannot delete {}: {}", path, error.message());
    }
}

}  // namespace Corvane
