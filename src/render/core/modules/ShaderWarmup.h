#pragma once

#include <string>
#include <vector>

#include "engine/content/AssetBundle.h"
#include "engine/graphics/ShaderVariantCollection.h"

namespace SrpEngine::Rendering {

/// Names the shader-variant collections of a bundle that the warm-up compiles.
class ShaderWarmupConfig final : public Engine::SettingsAsset {
public:
    static void Describe(Engine::TypeBuilder<ShaderWarmupConfig>& type);

    std::vector<std::string> variantCollections;
};

/// Compiles the collections that a bundle's "warmupconfig.asset" names, one collection a step.
class ShaderWarmup {
public:
    static constexpr const char* kConfigName = "warmupconfig.asset";

    /// Missing collections, or a bundle without the config, leave nothing to warm for them.
    void Initialize(const Engine::Ref<Engine::AssetBundle>& bundle);
    float progress() const;
    bool IsWamupComplete() const { return warmupCount >= static_cast<int>(collectionList.size()); }
    void Warmup();
    void Dispose() { collectionList.clear(); }

    int WarmupCount() const { return warmupCount; }

private:
    std::vector<Engine::Ref<Engine::ShaderVariantCollection>> collectionList;
    int warmupCount = 0;
};

}  // namespace SrpEngine::Rendering
