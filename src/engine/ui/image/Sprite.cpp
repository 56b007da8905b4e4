/*
 * Keeps the sprite's values as they were authored and cleans most of them on each read.
 * TextureRect clamps the rectangle to the texture, Border clamps to that result, and OuterUV and
 * InnerUV turn both into fractions of the texture's size. Nothing derived is cached, so a new
 * texture size shows in the next call. The pivot differs: its getter returns the stored value,
 * which only Activate repairs.
 */
#include "engine/ui/image/Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/Texture.h"

namespace Engine {
namespace {

float Finite(float value, float otherwise) {
    return std::isfinite(value) ? value : otherwise;
}

}  // namespace

// The stored entries expose the raw fields, while the properties of the same names go through the
// getters and so give cleaned values. "rect" and "textureRect" both read TextureRect.
void Sprite::Describe(TypeBuilder<Sprite>& type) {
    type.Named("Engine.Sprite").Base<Asset>();
    type.Stored<&Sprite::texture>("texture");
    type.Stored<&Sprite::rect>("rect");
    type.Stored<&Sprite::pivot>("pivot");
    type.Stored<&Sprite::pixelsPerUnit>("pixelsPerUnit");
    type.Stored<&Sprite::border>("border");
    type.Static<&Sprite::Create>("Create");
    type.Property("texture", [](const Sprite& self) { return Ref<Texture>(self.GetTexture()); });
    type.Property<&Sprite::TextureRect>("rect");
    type.Property<&Sprite::TextureRect>("textureRect");
    type.Property<&Sprite::Border>("border");
    type.Property<&Sprite::Pivot>("pivot");
    type.Property<&Sprite::PixelsPerUnit>("pixelsPerUnit");
    type.Property<&Sprite::OuterUV>("outerUV");
    type.Property<&Sprite::InnerUV>("innerUV");
}

Ref<Sprite> Sprite::Create(const Ref<Texture>& texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit,
                           const Vector4& border) {
    // The namespace is spelled out because a plain Create here would find Sprite::Create first.
    Ref<Sprite> sprite = Engine::Create<Sprite>();
    sprite->texture = texture;
    sprite->rect = rect;
    sprite->pivot = pivot;
    sprite->pixelsPerUnit = pixelsPerUnit;
    sprite->border = border;
    // Sprites made from one texture all take its name, which matters to lookups by name such as
    // SpriteAtlas::GetSprite.
    if (texture) {
        sprite->SetName(texture->Name());
    }
    return sprite;
}

Texture* Sprite::GetTexture() const {
    return texture.Get();
}

void Sprite::Activate() {
    // Each component is repaired alone, and finite values outside 0 to 1 are kept.
    pivot = {Finite(pivot.x, 0.5f), Finite(pivot.y, 0.5f)};
}

Rect Sprite::TextureRect() const {
    const Vector2 size = texture ? Vector2(static_cast<float>(texture->Width()), static_cast<float>(texture->Height()))
                                 : Vector2(0.0f, 0.0f);
    // Written as a negated test so that a NaN side also selects the whole texture. Without a
    // texture the size is 0 by 0, and every path gives an empty rectangle.
    if (!(rect.width > 0.0f && rect.height > 0.0f)) {
        return {0.0f, 0.0f, size.x, size.y};
    }
    // Edges are clamped rather than sizes, so a part hanging outside is cut off: x -10 with width
    // 50 on a wide texture gives left 0, right 40 and width 40.
    const float left = std::clamp(Finite(rect.x, 0.0f), 0.0f, size.x);
    const float bottom = std::clamp(Finite(rect.y, 0.0f), 0.0f, size.y);
    // The lower bound of left keeps the width from going negative. With x 300 on a texture 256
    // wide, both edges land on 256 and the width is 0.
    const float right = std::clamp(Finite(rect.x + rect.width, 0.0f), left, size.x);
    const float top = std::clamp(Finite(rect.y + rect.height, 0.0f), bottom, size.y);
    return {left, bottom, right - left, top - bottom};
}

Vector4 Sprite::Border() const {
    const Rect area = TextureRect();
    const auto side = [](float value, float room) { return std::clamp(Finite(value, 0.0f), 0.0f, room); };
    const float left = side(border.x, area.width);
    const float bottom = side(border.y, area.height);
    // Right and top get only the room that left and bottom leave, so opposite borders can't cross:
    // in a width of 100, left 70 and right 50 become 70 and 30.
    return {left, bottom, side(border.z, area.width - left), side(border.w, area.height - bottom)};
}

float Sprite::PixelsPerUnit() const {
    // NaN fails the comparison and infinity the second test; both give 100, as do 0 and negative
    // values.
    return pixelsPerUnit > 0.0f && std::isfinite(pixelsPerUnit) ? pixelsPerUnit : 100.0f;
}

Vector4 Sprite::OuterUV() const {
    // Guards the divisions below against a size of 0.
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) {
        return {0.0f, 0.0f, 1.0f, 1.0f};
    }
    const Rect area = TextureRect();
    const Vector2 size(static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
    return {area.x / size.x, area.y / size.y, (area.x + area.width) / size.x, (area.y + area.height) / size.y};
}

Vector4 Sprite::InnerUV() const {
    const Vector4 outer = OuterUV();
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) {
        return outer;
    }
    const Vector4 inset = Border();
    const Vector2 size(static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
    // Left and bottom move inwards by adding, right and top by subtracting. For a texture 256 wide
    // with the rectangle from 64 to 192 and side borders of 16, the outer 0.25 and 0.75 become
    // 0.3125 and 0.6875.
    return {outer.x + inset.x / size.x, outer.y + inset.y / size.y, outer.z - inset.z / size.x,
            outer.w - inset.w / size.y};
}

}  // namespace Engine
