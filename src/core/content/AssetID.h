#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/object/TypeBuilder.h"

namespace Corvane {

/// Names one asset: the bundle that holds it and its name inside that bundle. A value, compared by content; the
/// pools key their caches by it. Templates and settings assets store it as "bundleName", "assetName" and "assetGUID".
struct AssetID {
    static void Describe(Engine::TypeBuilder<AssetID>& type);

    AssetID() = default;
    AssetID(std::string bundle, std::string asset) : bundleName(std::move(bundle)), assetName(std::move(asset)) {}

    /// Both names are the empty text.
    static AssetID Empty() { return {"", ""}; }

    /// Bundle name, colon, asset name, split at the first colon. The empty text gives an identity whose names are
    /// unset, which is empty but unequal to Empty(). Throws "Can not parse AssetID." without a colon.
    static AssetID Parse(std::optional<std::string_view> text);

    const std::optional<std::string>& BundleName() const { return bundleName; }
    const std::optional<std::string>& AssetName() const { return assetName; }
    void SetBundleName(std::optional<std::string> name) { bundleName = std::move(name); }
    void SetAssetName(std::optional<std::string> name) { assetName = std::move(name); }

    /// Either name unset or empty.
    bool IsEmpty() const;

    /// Bundle name, a colon and a blank, asset name: the form that messages show, not the one Parse reads.
    std::string ToString() const;

    /// Always empty.
    std::string GetAssetPath() const { return {}; }

    /// By both names, exactly; an unset name equals only an unset one. The GUID takes no part.
    bool Equals(const AssetID& other) const { return *this == other; }
    bool operator==(const AssetID& other) const {
        return bundleName == other.bundleName && assetName == other.assetName;
    }

    /// The bundle name's hash times 397, XOR the asset name's, wrapping at 32 bits.
    int32_t GetHashCode() const;

    std::optional<std::string> bundleName;
    std::optional<std::string> assetName;
    std::string assetGUID;  ///< Never read or compared at run time.
};

/// The equality and hash of AssetID for hashed containers.
struct AssetIDComparer {
    static const AssetIDComparer& Default() {
        static constexpr AssetIDComparer kDefault;
        return kDefault;
    }

    bool Equals(const AssetID& x, const AssetID& y) const { return x.Equals(y); }
    int32_t GetHashCode(const AssetID& id) const { return id.GetHashCode(); }
    size_t operator()(const AssetID& id) const { return static_cast<uint32_t>(id.GetHashCode()); }
};

}  // namespace Corvane

template <>
struct std::hash<Corvane::AssetID> : Corvane::AssetIDComparer {};
