#pragma once

#include <string_view>
#include <vector>

#include "engine/object/Asset.h"
#include "engine/ui/image/Sprite.h"

namespace Engine {

/// A named set of sprites that share their textures, authored as an asset document that lists its sprites. An entry
/// whose sprite is missing from the content, or was destroyed since, stays in the list as an empty reference.
class SpriteAtlas final : public Asset {
public:
    static void Describe(TypeBuilder<SpriteAtlas>& type);

    /// The number of entries, the missing ones included.
    int SpriteCount() const { return static_cast<int>(sprites.size()); }
    /// Every entry in order, the missing ones as empty references.
    const std::vector<Ref<Sprite>>& GetSprites() const { return sprites; }
    /// The first present sprite of that name, or none.
    Ref<Sprite> GetSprite(std::string_view spriteName) const;
    /// Whether the sprite is one of the entries.
    bool CanBindTo(const Ref<Sprite>& sprite) const;

    std::vector<Ref<Sprite>> sprites;
};

}  // namespace Engine
