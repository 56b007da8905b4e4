/*
 * Parses, prints and hashes asset identities, and registers their stored fields and members with
 * the type builder. Unset and empty names stay distinct in the hash, as they do in equality,
 * though IsEmpty treats them alike.
 */
#include "core/content/AssetID.h"

#include "engine/base/Error.h"

namespace Corvane {
namespace {

/// FNV-1a over the bytes; an unset text hashes as 0, the empty text as the basis.
uint32_t TextHash(const std::optional<std::string>& text) {
    if (!text) {
        return 0;
    }
    uint32_t hash = 2166136261u;
    for (const char c : *text) {
        // The cast keeps a byte above 127 from being sign-extended where char is signed, which
        // would change the upper hash bits.
        hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    }
    return hash;
}

}  // namespace

void AssetID::Describe(Engine::TypeBuilder<AssetID>& type) {
    type.Named("Corvane.AssetID");
    type.Stored<&AssetID::bundleName>("bundleName");
    type.Stored<&AssetID::assetName>("assetName");
    type.Stored<&AssetID::assetGUID>("assetGUID");
    type.Constructor<std::string, std::string>();
    type.Property<&AssetID::BundleName, &AssetID::SetBundleName>("BundleName");
    type.Property<&AssetID::AssetName, &AssetID::SetAssetName>("AssetName");
    type.Property<&AssetID::IsEmpty>("IsEmpty");
    type.StaticProperty<&AssetID::Empty>("Empty");
    type.Static<&AssetID::Parse>("Parse");
    type.Method<&AssetID::ToString>("ToString");
    type.Method<&AssetID::Equals>("Equals");
    type.Method<&AssetID::GetHashCode>("GetHashCode");
    type.Method<&AssetID::GetAssetPath>("GetAssetPath");
}

AssetID AssetID::Parse(std::optional<std::string_view> text) {
    if (!text || text->empty()) {
        return {};
    }
    const size_t colon = text->find(':');
    if (colon == text->npos) {
        Engine::Throw("Can not parse AssetID.");
    }
    // Only the first colon splits: "a:b:c" gives bundle "a" and asset "b:c". Blanks are kept, so
    // "a: b" gives the asset " b".
    return {std::string(text->substr(0, colon)), std::string(text->substr(colon + 1))};
}

bool AssetID::IsEmpty() const {
    return !bundleName || bundleName->empty() || !assetName || assetName->empty();
}

std::string AssetID::ToString() const {
    return bundleName.value_or("") + ": " + assetName.value_or("");
}

int32_t AssetID::GetHashCode() const {
    // Multiplying one side makes the order count, so swapped names usually differ; unsigned
    // arithmetic makes the wrap well defined.
    return static_cast<int32_t>((TextHash(bundleName) * 397u) ^ TextHash(assetName));
}

}  // namespace Corvane
