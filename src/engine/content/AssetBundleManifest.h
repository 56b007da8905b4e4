#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Hash128.h"
#include "engine/base/OrderedMap.h"
#include "engine/object/Asset.h"

namespace Engine {

/// Lists a package's bundles with their hashes and dependencies.
class AssetBundleManifest final : public Asset {
public:
    static void Describe(TypeBuilder<AssetBundleManifest>& type);

    /// The packer writes it as the asset kAssetName of the file "AssetBundle/<kBundleName>".
    static constexpr std::string_view kBundleName = "AssetBundle";
    static constexpr std::string_view kAssetName = "AssetBundleManifest";

    struct Entry {
        static void Describe(TypeBuilder<Entry>& type);

        Hash128 hash;
        std::vector<std::string> dependencies;  ///< The direct ones.
    };

    /// All zero for a name that is not listed.
    Hash128 GetAssetBundleHash(std::string_view bundleName) const;
    std::vector<std::string> GetAllAssetBundles() const;
    std::vector<std::string> GetDirectDependencies(std::string_view bundleName) const;

    /// Direct or not, each once, the nearest first; never the bundle itself, even in a cycle.
    std::vector<std::string> GetAllDependencies(std::string_view bundleName) const;

    /// A short text that changes with any bundle's hash.
    std::string CalculateVersion() const;

    OrderedMap<std::string, Entry> bundles;
};

}  // namespace Engine
