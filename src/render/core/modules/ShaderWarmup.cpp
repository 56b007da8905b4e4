/*
 * Loads the shader-variant collections that a bundle's config names, then warms one per call, with
 * a single counter serving as both the next index and the progress.
 */
#include "render/core/modules/ShaderWarmup.h"

#include <algorithm>
#include <cctype>

#include "engine/object/TypeBuilder.h"

namespace SrpEngine::Rendering {

void ShaderWarmupConfig::Describe(Engine::TypeBuilder<ShaderWarmupConfig>& type) {
    type.Named("SrpEngine.Rendering.ShaderWarmupConfig").Base<Engine::SettingsAsset>();
    type.Stored<&ShaderWarmupConfig::variantCollections>("variantCollections");
}

void ShaderWarmup::Initialize(const Engine::Ref<Engine::AssetBundle>& bundle) {
    warmupCount = 0;
    if (!bundle) {
        return;
    }
    const auto config = bundle->LoadAsset<ShaderWarmupConfig>(kConfigName);
    if (!config) {
        return;
    }
    for (std::string name : config->variantCollections) {
        // The loop works on a copy of each name, so the config keeps its own spelling; the
        // unsigned cast keeps negative char values out of tolower, where they are undefined.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
        if (auto collection = bundle->LoadAsset<Engine::ShaderVariantCollection>(name)) {
            collectionList.push_back(std::move(collection));
        }
    }
}

float ShaderWarmup::progress() const {
    // One of four collections warmed gives 0.25; an empty list counts as done and avoids a
    // division by zero.
    return collectionList.empty() ? 1.0f : static_cast<float>(warmupCount) / static_cast<float>(collectionList.size());
}

void ShaderWarmup::Warmup() {
    if (IsWamupComplete()) {
        return;
    }
    if (const auto& collection = collectionList[static_cast<size_t>(warmupCount)]) {
        collection->WarmUp();
    }
    // The count advances even past an empty reference, so such an entry cannot stall the warm-up.
    ++warmupCount;
}

}  // namespace SrpEngine::Rendering
