#pragma once

#include <vector>

#include "engine/ui/image/SpriteAtlas.h"

namespace Game {

/// Reads a sprite atlas's sprites for code that cannot cope with gaps.
struct SpriteAtlasExtensions {
    /// Every present sprite of the atlas in its order. Each missing entry logs an error that names the atlas and the
    /// entry's index, and is left out.
    static std::vector<Engine::Ref<Engine::Sprite>> GetSprites(const Engine::SpriteAtlas& atlas);
};

}  // namespace Game
