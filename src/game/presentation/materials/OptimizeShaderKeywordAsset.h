#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/OrderedMap.h"
#include "engine/graphics/Material.h"
#include "engine/object/Asset.h"

namespace Game {

/// Names the flags of the actor and effect shaders' post-effect stage ("Dissolve", "ClipRect", "HDTexture" ...) by
/// the masks that the shaders read from `_PostEffectType`. The asset enabled last is `Instance`; its static calls
/// switch one flag of one material on or off, and do nothing while no asset is enabled.
class OptimizeShaderKeywordAsset final : public Engine::SettingsAsset {
public:
    static void Describe(Engine::TypeBuilder<OptimizeShaderKeywordAsset>& type);

    struct Keyword {
        static void Describe(Engine::TypeBuilder<Keyword>& type);
        int32_t mask = 0;
        std::string key;
    };

    static constexpr std::string_view kPostEffectKeyword = "ENABLE_POST_EFFECT";

    static Engine::Ref<OptimizeShaderKeywordAsset> Instance();
    static void SetInstance(const Engine::Ref<OptimizeShaderKeywordAsset>& asset);

    static void EnableKeyword(Engine::Material* material, std::string_view key, bool isSingle);
    /// Switches the stage on; with `isSingle` the type becomes `mask` alone, else `mask` joins the current bits.
    static void EnableKeyword(Engine::Material* material, int32_t mask, bool isSingle);
    static void DisableKeyword(Engine::Material* material, std::string_view key);
    /// Switches the stage off once no other bit is left; the type's value itself stays as it is.
    static void DisableKeyword(Engine::Material* material, int32_t mask);

    /// The name of a mask, or "".
    const std::string& GetKeyword(int32_t mask) const;
    /// The mask of a name, or 0.
    int32_t GetKeywordMask(std::string_view key) const;

    std::vector<Keyword> keywords;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::StringMap<int32_t> key2IndexMap;
    std::unordered_map<int32_t, std::string> index2Keymap;
};

}  // namespace Game
