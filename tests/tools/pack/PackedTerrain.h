#pragma once

#include <filesystem>

#include "engine/content/AssetBundle.h"
#include "render/world/terrain/SRPTerrainData.h"

namespace Testing {

/// The terrain "assets/land/hills.terrain.asset" from the bundle "land" of a packed package, which `bundle` keeps open;
/// none when the package has no such bundle.
inline Engine::Ref<SrpEngine::Terrain::SRPTerrainData> LoadPackedHills(const Engine::Path& package,
                                                                       Engine::Ref<Engine::AssetBundle>& bundle) {
    for (const auto& entry : std::filesystem::directory_iterator(package / "AssetBundle")) {
        if (entry.path().filename().string().starts_with("land-")) {
            bundle = Engine::AssetBundle::LoadFromFile(entry.path());
            return bundle->LoadAsset<SrpEngine::Terrain::SRPTerrainData>("assets/land/hills.terrain.asset");
        }
    }
    return nullptr;
}

}  // namespace Testing
