#pragma once

#include <string>

#include "engine/scene/GameObject.h"

namespace SrpEngine::Terrain {

struct TerrainUtility {
    /// The names from the root down to the object, joined by `splitter`; empty for no object.
    static std::string GetGameObjectPath(const Engine::GameObject* object, std::string_view splitter);
};

/// Texture helpers of the terrain authoring side; the run time needs none.
struct TerrainTextureUtility {};

}  // namespace SrpEngine::Terrain
