#pragma once

#include "engine/ui/graphic/MaskableGraphic.h"
#include "engine/ui/image/Sprite.h"
#include "engine/ui/layout/LayoutInterfaces.h"

namespace Engine {

/// How an image lays its sprite over its rectangle.
enum class ImageType {
    Simple = 0,  ///< Stretched over the rectangle.
    Sliced = 1,  ///< Corners kept, edges and centre stretched.
    Tiled = 2,   ///< Corners kept, edges and centre repeated at the sprite's size.
    Filled = 3,  ///< Only a part shown, by the fill method and amount.
};

enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

/// Where a fill starts. Horizontal: left 0, right 1. Vertical: bottom 0, top 1. Radial 90: the corner, bottom left 0,
/// top left 1, top right 2, bottom right 3. Radial 180 and 360: the edge, bottom 0, right 1, top 2, left 3.
using FillOrigin = int;

/// Draws a sprite over its rectangle: simple, sliced, tiled or filled. Without a sprite it is a plain quad of its
/// colour. Its sprite's size is its preferred size in a layout.
class ImageGraphic : public MaskableGraphic, public LayoutSource {
public:
    static void Describe(TypeBuilder<ImageGraphic>& type);

    Sprite* GetSprite() const { return sprite.Get(); }
    void SetSprite(const Ref<Sprite>& value);
    /// Shown in place of the sprite while set, as selectables do for their states.
    Sprite* OverrideSprite() const { return overrideSprite ? overrideSprite.Get() : sprite.Get(); }
    void SetOverrideSprite(const Ref<Sprite>& value);

    ImageType Type() const { return type; }
    void SetType(ImageType value);
    bool PreserveAspect() const { return preserveAspect; }
    void SetPreserveAspect(bool value);
    bool FillCenter() const { return fillCenter; }
    void SetFillCenter(bool value);
    FillMethod GetFillMethod() const { return fillMethod; }
    void SetFillMethod(FillMethod value);
    /// From 0 (nothing) to 1 (all of it); others are clamped.
    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float value);
    bool FillClockwise() const { return fillClockwise; }
    void SetFillClockwise(bool value);
    FillOrigin GetFillOrigin() const { return fillOrigin; }
    void SetFillOrigin(FillOrigin value);
    /// Scales the sprite's pixels per unit, so that borders and tiles draw smaller (above 1) or larger.
    float PixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier; }
    void SetPixelsPerUnitMultiplier(float value);

    /// The sprite's pixels per unit over the canvas's reference pixels per unit, times the multiplier.
    float PixelsPerUnit() const;
    bool HasBorder() const;

    /// Sizes the rectangle to the sprite in units of the canvas.
    void SetNativeSize();

    /// Ray casts hit only where the sprite's alpha under the point is at least this; 0 hits the whole rectangle.
    /// Above 0 the sprite's texture must be readable.
    float AlphaHitTestMinimumThreshold() const { return alphaHitTestMinimumThreshold; }
    void SetAlphaHitTestMinimumThreshold(float value);

    bool Raycast(const Ray& ray) const override;

    Texture* MainTexture() const override;

    float MinWidth() const override { return 0.0f; }
    float PreferredWidth() const override;
    float FlexibleWidth() const override { return -1.0f; }
    float MinHeight() const override { return 0.0f; }
    float PreferredHeight() const override;
    float FlexibleHeight() const override { return -1.0f; }

    /// Beyond this many tiles, tiles grow so that the mesh stays within bounds.
    static constexpr int kMaxTiles = 16384;

protected:
    bool TintsMeshWhole() const override { return true; }

private:
    void OnPopulateMesh(VertexHelper& mesh) override;

    /// The part of the rectangle that the sprite covers; less than all of it when the aspect is preserved.
    Rect DrawingRect() const;
    void SimpleMesh(VertexHelper& mesh, const Sprite* shown) const;
    void SlicedMesh(VertexHelper& mesh, const Sprite& shown) const;
    void TiledMesh(VertexHelper& mesh, const Sprite& shown) const;
    void FilledMesh(VertexHelper& mesh, const Sprite* shown) const;
    void RadialMesh(VertexHelper& mesh, const Rect& area, const Vector4& uv) const;
    /// A radial fill in the unit square of the drawing rectangle: its centre, and the directions (degrees,
    /// anticlockwise from +x) that it sweeps from `from` on.
    struct Sweep {
        Vector2 center;
        float from;
        float sweep;
    };
    Sweep RadialSweep() const;
    /// Whether the fill shows this point of the rectangle; every point of other types.
    bool FillShows(const Vector2& local) const;
    /// The border in units of the rectangle, shrunk in proportion where the rectangle is smaller than it.
    Vector4 FittedBorder(const Sprite& shown, const Rect& area) const;
    /// Where a point of the rectangle samples the sprite, in texture coordinates, as the mesh lays it out.
    Vector2 TextureCoordinateAt(const Sprite& shown, const Vector2& local) const;

    Ref<Sprite> sprite;
    Ref<Sprite> overrideSprite;
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    FillOrigin fillOrigin = 0;
    float pixelsPerUnitMultiplier = 1.0f;
    float alphaHitTestMinimumThreshold = 0.0f;
    mutable bool unreadableReported = false;
};

}  // namespace Engine
