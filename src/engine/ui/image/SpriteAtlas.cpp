/*
 * Finds sprites in the atlas's list by name or by reference, scanning it from the front on each
 * call.
 */
#include "engine/ui/image/SpriteAtlas.h"

#include <algorithm>

#include "engine/object/TypeBuilder.h"

namespace Engine {

void SpriteAtlas::Describe(TypeBuilder<SpriteAtlas>& type) {
    type.Named("Engine.SpriteAtlas").Base<Asset>();
    type.Stored<&SpriteAtlas::sprites>("sprites");
    type.Property<&SpriteAtlas::SpriteCount>("spriteCount");
    type.Method<&SpriteAtlas::GetSprites>("GetSprites");
    type.Method<&SpriteAtlas::GetSprite>("GetSprite");
    type.Method<&SpriteAtlas::CanBindTo>("CanBindTo");
}

Ref<Sprite> SpriteAtlas::GetSprite(std::string_view spriteName) const {
    // Empty entries are passed over before their name is read. Of several sprites with one name,
    // the earliest in the list wins.
    const auto found = std::find_if(sprites.begin(), sprites.end(),
                                    [&](const Ref<Sprite>& sprite) { return sprite && sprite->Name() == spriteName; });
    return found == sprites.end() ? Ref<Sprite>() : *found;
}

bool SpriteAtlas::CanBindTo(const Ref<Sprite>& sprite) const {
    // The first test matters because an empty reference could otherwise match an empty entry.
    return sprite && std::find(sprites.begin(), sprites.end(), sprite) != sprites.end();
}

}  // namespace Engine
