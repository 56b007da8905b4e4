/*
 * Translates flag names to masks and writes them into a material's post-effect type and keyword.
 * Enabling an asset makes it the shared instance and builds its two lookup tables from the stored
 * list. The static calls that take a name go through that instance and then to the overload that
 * takes a mask, which needs no asset at all.
 */
#include "game/presentation/materials/OptimizeShaderKeywordAsset.h"

#include "core/logging/LogSystem.h"
#include "engine/base/Service.h"
#include "engine/object/TypeBuilder.h"

namespace Game {
namespace {

const Corvane::Logger& TheLogger() {
    return Corvane::LogSystem::GetLogger("OptimizeShaderKeywordAsset");
}

/// The asset enabled last.
struct EnabledKeywordAsset {
    Engine::Ref<OptimizeShaderKeywordAsset> asset;
};

// The property ids are looked up once, when the service is made, instead of by name on each call.
struct PostEffectIds {
    int type = Engine::PropertyId("_PostEffectType");
    int keyword = Engine::PropertyId(OptimizeShaderKeywordAsset::kPostEffectKeyword);
};

const PostEffectIds& Ids() {
    return Engine::Service<PostEffectIds>();
}

}  // namespace

void OptimizeShaderKeywordAsset::Keyword::Describe(Engine::TypeBuilder<Keyword>& type) {
    type.Named("OptimizeShaderKeywordAsset.Keyword");
    type.Constructor<>();
    type.Stored<&Keyword::mask>("mask").Scripted();
    type.Stored<&Keyword::key>("key").Scripted();
}

void OptimizeShaderKeywordAsset::Describe(Engine::TypeBuilder<OptimizeShaderKeywordAsset>& type) {
    type.Named("OptimizeShaderKeywordAsset").Base<Engine::SettingsAsset>();
    type.Constructor<>();
    type.Stored<&OptimizeShaderKeywordAsset::keywords>("keywords");
    type.StaticProperty<&OptimizeShaderKeywordAsset::Instance, &OptimizeShaderKeywordAsset::SetInstance>("Instance");
    // The registered calls take a material reference, while the static methods take a raw pointer,
    // so these lambdas unwrap it. They also settle which overload is meant.
    type.Static("EnableKeyword", [](const Engine::Ref<Engine::Material>& material, std::string_view key,
                                    bool isSingle) { EnableKeyword(material.Get(), key, isSingle); });
    type.Static("EnableKeyword", [](const Engine::Ref<Engine::Material>& material, int32_t mask, bool isSingle) {
        EnableKeyword(material.Get(), mask, isSingle);
    });
    type.Static("DisableKeyword", [](const Engine::Ref<Engine::Material>& material, std::string_view key) {
        DisableKeyword(material.Get(), key);
    });
    type.Static("DisableKeyword", [](const Engine::Ref<Engine::Material>& material, int32_t mask) {
        DisableKeyword(material.Get(), mask);
    });
    type.Method<&OptimizeShaderKeywordAsset::GetKeyword>("GetKeyword");
    type.Method<&OptimizeShaderKeywordAsset::GetKeywordMask>("GetKeywordMask");
}

// Null until an asset has been set, and again after the current one is disabled, so callers have
// to check it.
Engine::Ref<OptimizeShaderKeywordAsset> OptimizeShaderKeywordAsset::Instance() {
    const EnabledKeywordAsset* enabled = Engine::ExistingService<EnabledKeywordAsset>();
    return enabled ? enabled->asset : nullptr;
}

void OptimizeShaderKeywordAsset::SetInstance(const Engine::Ref<OptimizeShaderKeywordAsset>& asset) {
    Engine::Service<EnabledKeywordAsset>().asset = asset;
}

void OptimizeShaderKeywordAsset::OnEnable() {
    SetInstance(this);
    // Cleared first, or enabling the asset again would report each of its own entries as a repeat.
    key2IndexMap.clear();
    index2Keymap.clear();
    for (const Keyword& keyword : keywords) {
        // The first of a repeated name or mask holds, so that a careless edit cannot move a flag the shaders read.
        if (key2IndexMap.contains(keyword.key) || index2Keymap.contains(keyword.mask)) {
            TheLogger().LogError("[OptimizeShaderKeywordAsset] 重复的Keyword:{0} mask:{1}", keyword.key, keyword.mask);
            // The whole entry is skipped, which keeps the two tables exact inverses. With (A, 1)
            // followed by (B, 1), mask 1 stays A, and B is unknown to both lookups by name and
            // EnableKeyword.
            continue;
        }
        key2IndexMap.emplace(keyword.key, keyword.mask);
        index2Keymap.emplace(keyword.mask, keyword.key);
    }
}

void OptimizeShaderKeywordAsset::OnDisable() {
    // An older asset going away leaves a newer one in place.
    if (EnabledKeywordAsset* enabled = Engine::ExistingService<EnabledKeywordAsset>();
        enabled && enabled->asset.Get() == this) {
        enabled->asset = nullptr;
    }
}

const std::string& OptimizeShaderKeywordAsset::GetKeyword(int32_t mask) const {
    // Static because the method returns a reference, which has to outlive the call when the mask
    // is not found.
    static const std::string kNone;
    const auto found = index2Keymap.find(mask);
    return found == index2Keymap.end() ? kNone : found->second;
}

int32_t OptimizeShaderKeywordAsset::GetKeywordMask(std::string_view key) const {
    const auto found = key2IndexMap.find(key);
    return found == key2IndexMap.end() ? 0 : found->second;
}

void OptimizeShaderKeywordAsset::EnableKeyword(Engine::Material* material, std::string_view key, bool isSingle) {
    const Engine::Ref<OptimizeShaderKeywordAsset> asset = Instance();
    if (!asset) {
        return;
    }
    const auto found = asset->key2IndexMap.find(key);
    if (found == asset->key2IndexMap.end()) {
        // An unknown name is logged and changes nothing, unlike GetKeywordMask, which gives 0
        // without a message.
        TheLogger().LogError("EnableKeyword Fail! Not Exist Key:{0}", key);
        return;
    }
    EnableKeyword(material, found->second, isSingle);
}

void OptimizeShaderKeywordAsset::EnableKeyword(Engine::Material* material, int32_t mask, bool isSingle) {
    if (!material) {
        return;
    }
    const PostEffectIds& ids = Ids();
    // Set before the property check, so a material without the type property still gets the
    // keyword.
    material->SetKeyword(ids.keyword, true);
    if (!material->HasProperty(ids.type)) {
        return;
    }
    // The shader value is a float, so it is turned into an integer to join the bits. With 3 stored
    // and mask 4, the result is 7; with isSingle it is 4.
    const int32_t value = isSingle ? mask : (mask | Engine::ToInt(material->GetFloat(ids.type)));
    material->SetFloat(ids.type, static_cast<float>(value));
}

void OptimizeShaderKeywordAsset::DisableKeyword(Engine::Material* material, std::string_view key) {
    const Engine::Ref<OptimizeShaderKeywordAsset> asset = Instance();
    if (!asset) {
        return;
    }
    const auto found = asset->key2IndexMap.find(key);
    if (found == asset->key2IndexMap.end()) {
        TheLogger().LogError("DisableKeyword Fail! Not Exist Key:{0}", key);
        return;
    }
    DisableKeyword(material, found->second);
}

void OptimizeShaderKeywordAsset::DisableKeyword(Engine::Material* material, int32_t mask) {
    if (!material) {
        return;
    }
    const PostEffectIds& ids = Ids();
    if (!material->HasProperty(ids.type)) {
        return;
    }
    // Tests what would be left without the mask. A stored 6 with mask 2 leaves 4, so the keyword
    // stays on; a stored 2 with mask 2 leaves 0 and switches it off.
    if ((Engine::ToInt(material->GetFloat(ids.type)) & ~mask) <= 0) {
        material->SetKeyword(ids.keyword, false);
    }
}

}  // namespace Game
