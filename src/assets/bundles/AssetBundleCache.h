#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Hash128.h"
#include "engine/base/OrderedMap.h"
#include "engine/content/AssetBundle.h"

namespace Corvane {

/// Finds a bundle's file: a downloaded copy in the persistent "AssetCache" folder, or a copy in the package, which
/// "file_list.txt" lists. A hashed bundle's file is "<name>-<hash>", the manifest's is its plain name. Text results
/// are empty when nothing is found. Names come from a downloaded manifest, so one that is absolute or climbs out
/// with ".." is never found, written or deleted.
class AssetBundleCache {
public:
    static constexpr std::string_view kFileList = "file_list.txt";
    static constexpr std::string_view kVersionFile = "version.txt";
    static constexpr std::string_view kPackageFolder = "AssetBundle";

    /// Reads the package's file list; a missing list throws.
    AssetBundleCache();

    /// The cache folder, made on first use, when the cut files that a killed process left in it are deleted.
    const std::string& CachePath();

    /// Where a bundle is written; empty for a name that would leave the cache.
    std::string GetCachePath(std::string_view name);
    std::string GetCachePath(std::string_view name, const Engine::Hash128& hash);

    std::string GetLocalPath(std::string_view name, const Engine::Hash128& hash);
    std::string GetLocalPath(std::string_view name);

    /// As GetLocalPath, else a cached or packaged copy of the bundle with any hash.
    std::string GetLocalPathIgnoreHash(std::string_view name, const Engine::Hash128& hash);

    bool IsVersionCached(std::string_view name, const Engine::Hash128& hash) {
        return !GetLocalPath(name, hash).empty();
    }

    /// Empty when there is no file, or it is no readable bundle.
    Engine::Ref<Engine::AssetBundle> LoadFromCacheSync(std::string_view name);
    Engine::Ref<Engine::AssetBundle> LoadFromCacheSync(std::string_view name, const Engine::Hash128& hash,
                                                       bool ignoreHashCheck);

    /// Null when there is no file.
    std::shared_ptr<Engine::AssetBundleCreateRequest> LoadFromCache(std::string_view name);
    std::shared_ptr<Engine::AssetBundleCreateRequest> LoadFromCache(std::string_view name, const Engine::Hash128& hash,
                                                                    bool ignoreHashCheck);

    /// A package path with "/" between its parts; backslashes count as "/".
    bool ExistedInStreaming(std::string_view filePath) const;
    std::string FindStreamingFileStartWith(std::string_view filePrefix) const;

    /// The cached version text, else the package's; a version missing from both throws.
    std::string LoadVersion();
    void SaveVersion(std::string_view version);

    /// Deletes the cache folder and everything in it.
    void ClearCache();

    /// Package files are never touched.
    void DeleteCache(std::string_view name);
    void DeleteCache(std::string_view name, const Engine::Hash128& hash);

private:
    std::string PackagePath(std::string_view packaged) const;
    static void Delete(const std::string& path);

    std::string cachePath;
    std::vector<std::string> streamingFiles;  ///< In the order of the list.
    Engine::StringSet streamingSet;
};

}  // namespace Corvane
