#include "render/core/util/SpriteAtlasExtensions.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Service.h"

namespace Game {
namespace {

/// The scratch list that a read with gaps builds its answer in, kept for the run so that it keeps its memory.
struct FixSprites {
    std::vector<Engine::Ref<Engine::Sprite>> fixSprites;
};

}  // namespace

std::vector<Engine::Ref<Engine::Sprite>> SpriteAtlasExtensions::GetSprites(const Engine::SpriteAtlas& atlas) {
    const std::vector<Engine::Ref<Engine::Sprite>>& sprites = atlas.GetSprites();
    bool missing = false;
    for (size_t index = 0; index < sprites.size(); ++index) {
        if (!sprites[index]) {
            Engine::Log::Error("图集{} index:{} 为null", atlas.Name(), index);
            missing = true;
        }
    }
    if (!missing) {
        return sprites;
    }
    std::vector<Engine::Ref<Engine::Sprite>>& scratch = Engine::Service<FixSprites>().fixSprites;
    std::copy_if(sprites.begin(), sprites.end(), std::back_inserter(scratch),
                 [](const Engine::Ref<Engine::Sprite>& sprite) { return static_cast<bool>(sprite); });
    std::vector<Engine::Ref<Engine::Sprite>> present(scratch.begin(), scratch.end());
    scratch.clear();
    return present;
}

}  // namespace Game
