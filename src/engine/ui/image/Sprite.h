#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Math.h"
#include "engine/object/Asset.h"

namespace Engine {

class Texture;

/// A rectangle of a texture that images show, with a border that sliced and tiled images keep unstretched. Authored
/// as an asset document, or made by scripts with `Create`.
class Sprite final : public Asset {
public:
    static void Describe(TypeBuilder<Sprite>& type);

    /// A sprite over `rect` of `texture` in pixels. The rectangle is kept inside the texture; the border (left,
    /// bottom, right, top, in pixels) inside the rectangle; pixels per unit above 0.
    static Ref<Sprite> Create(const Ref<Texture>& texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit,
                              const Vector4& border);

    Texture* GetTexture() const;
    /// In pixels of the texture, clamped to it.
    Rect TextureRect() const;
    /// Left, bottom, right and top, in pixels, clamped to the rectangle.
    Vector4 Border() const;
    /// The pivot as a fraction of the rectangle.
    const Vector2& Pivot() const { return pivot; }
    /// Above 0: pixels of the texture in one unit of the world.
    float PixelsPerUnit() const;

    /// The rectangle in texture coordinates: left, bottom, right, top.
    Vector4 OuterUV() const;
    /// The rectangle less its border in texture coordinates.
    Vector4 InnerUV() const;

    void Activate() override;

private:
    Ref<Texture> texture;
    Rect rect{0.0f, 0.0f, 0.0f, 0.0f};  ///< Empty: the whole texture.
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
    Vector4 border{0.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace Engine
