/*
 * Answers questions about the `bundles` map: one bundle's hash, what it depends on, and a version
 * text for the whole set. The Describe functions hand the fields and methods to the type builder
 * under their text names. The queries are const and return copies, so a result outlives later
 * changes to the map.
 */
#include "engine/content/AssetBundleManifest.h"

namespace Engine {

void AssetBundleManifest::Entry::Describe(TypeBuilder<Entry>& type) {
    type.Named("Engine.AssetBundleManifest.Entry");
    type.Stored<&Entry::hash>("hash");
    type.Stored<&Entry::dependencies>("dependencies");
}

void AssetBundleManifest::Describe(TypeBuilder<AssetBundleManifest>& type) {
    type.Named("Engine.AssetBundleManifest").Base<Asset>();
    type.Stored<&AssetBundleManifest::bundles>("bundles");
    type.Method<&AssetBundleManifest::GetAssetBundleHash>("GetAssetBundleHash");
    type.Method<&AssetBundleManifest::GetAllAssetBundles>("GetAllAssetBundles");
    type.Method<&AssetBundleManifest::GetDirectDependencies>("GetDirectDependencies");
    type.Method<&AssetBundleManifest::GetAllDependencies>("GetAllDependencies");
    type.Method<&AssetBundleManifest::CalculateVersion>("CalculateVersion");
}

Hash128 AssetBundleManifest::GetAssetBundleHash(std::string_view bundleName) const {
    const Entry* entry = bundles.Find(bundleName);
    return entry ? entry->hash : Hash128();
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> names;
    for (const auto& bundle : bundles) {
        names.push_back(bundle.first);
    }
    return names;
}

std::vector<std::string> AssetBundleManifest::GetDirectDependencies(std::string_view bundleName) const {
    const Entry* entry = bundles.Find(bundleName);
    return entry ? entry->dependencies : std::vector<std::string>();
}

std::vector<std::string> AssetBundleManifest::GetAllDependencies(std::string_view bundleName) const {
    // The list is both the result and the work queue, walked by index because it grows meanwhile.
    // If A needs B and C, and B needs D and A, it becomes A, B, C, D, and the answer drops the
    // leading A. A dependency that is not listed still appears, but leads no further.
    std::vector<std::string_view> reached{bundleName};
    std::unordered_set<std::string_view> seen{bundleName};
    for (size_t i = 0; i < reached.size(); ++i) {
        if (const Entry* entry = bundles.Find(reached[i])) {
            for (const std::string& dependency : entry->dependencies) {
                if (seen.insert(dependency).second) {
                    reached.push_back(dependency);
                }
            }
        }
    }
    return {reached.begin() + 1, reached.end()};
}

std::string AssetBundleManifest::CalculateVersion() const {
    constexpr uint32_t kFactor = 397;
    uint32_t version = kFactor;
    // Each step feeds on the one before, so the map's order counts too. With no bundles the result
    // is "018D", which is 397 in hexadecimal.
    for (const auto& bundle : bundles) {
        version = static_cast<uint32_t>(bundle.second.hash.HashCode()) ^ (version * kFactor);
    }
    return fmt::format("{:04X}", version);
}

}  // namespace Engine
