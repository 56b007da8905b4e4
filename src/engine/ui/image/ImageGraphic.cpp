/*
 * Builds the quads and triangles that show a sprite over a UI rectangle, and answers ray casts
 * against what is drawn. Setters compare, store and mark vertices or layout dirty; OnPopulateMesh
 * later reads the same fields and picks a mesh builder by image type. Drawing and hit testing
 * share DrawingRect, FittedBorder and RadialSweep, so a change to one of these moves both the
 * picture and the clickable area. Sizes in sprite pixels become canvas units by dividing by
 * PixelsPerUnit. Radial fills are worked out in a unit square and mapped to the rectangle at the
 * end.
 */
#include "engine/ui/image/ImageGraphic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/Texture2D.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/rect/RectTransformUtility.h"

namespace Engine {
namespace {

// Multiplying by this turns degrees into radians; FillShows divides by it to turn the result of
// atan2 back into degrees.
constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;
/// Up to two clipping lines cut a square into at most six corners.
constexpr int kMaxCorners = 8;

// False for zero, negatives, NaN and infinity, so a value that passes can serve as a divisor or a
// step length.
bool Positive(float value) {
    return value > 0.0f && std::isfinite(value);
}

// Interpolates per axis: t.x moves along x and t.y along y. RadialMesh uses this to map a point of
// the unit square to a rectangle.
Vector2 Lerp(const Vector2& a, const Vector2& b, const Vector2& t) {
    return a + (b - a) * t;
}

/// A quad from the bottom-left corner clockwise, as every image gives its quads.
void AddQuad(VertexHelper& mesh, Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, Color32 tint) {
    mesh.AddQuad(min, max, uvMin, uvMax, tint);
}

/// A convex polygon in the unit square, corners in clockwise order.
struct Polygon {
    std::array<Vector2, kMaxCorners> corners{};
    int count = 0;
};

/// Keeps the part of `polygon` where dot(normal, p - origin) is at least 0.
Polygon ClipByLine(const Polygon& polygon, const Vector2& origin, const Vector2& normal) {
    Polygon kept;
    for (int i = 0; i < polygon.count; ++i) {
        const Vector2& a = polygon.corners[static_cast<size_t>(i)];
        const Vector2& b = polygon.corners[static_cast<size_t>((i + 1) % polygon.count)];
        const float da = glm::dot(normal, a - origin);
        const float db = glm::dot(normal, b - origin);
        // A corner exactly on the line counts as inside. If its next corner is outside, the
        // crossing below lands on the same spot, which gives a repeated corner and at worst a
        // triangle without area.
        if (da >= 0.0f) {
            kept.corners[static_cast<size_t>(kept.count++)] = a;
        }
        // The signs differ here, so da - db can't be zero. With da = 1 and db = -3 the crossing
        // lies 1 / (1 + 3) = 0.25 of the way from a to b.
        if ((da < 0.0f) != (db < 0.0f) && kept.count < kMaxCorners) {
            kept.corners[static_cast<size_t>(kept.count++)] = a + (b - a) * (da / (da - db));
        }
    }
    return kept;
}

/// The part of the unit square seen from `center` between the angles `from` and `to` (degrees, counter-clockwise,
/// at most 90 apart).
Polygon Wedge(const Vector2& center, float from, float to) {
    Polygon square;
    square.corners = {Vector2(0.0f, 0.0f), Vector2(0.0f, 1.0f), Vector2(1.0f, 1.0f), Vector2(1.0f, 0.0f)};
    square.count = 4;
    const Vector2 start(std::cos(from * kDegrees), std::sin(from * kDegrees));
    const Vector2 end(std::cos(to * kDegrees), std::sin(to * kDegrees));
    // Left of the start direction, and right of the end direction.
    return ClipByLine(ClipByLine(square, center, {-start.y, start.x}), center, {end.y, -end.x});
}

}  // namespace

// Stored entries name the fields themselves, while Property entries go through the getters and
// setters. A field set directly skips the clamping in its setter, so the code that uses the fill
// amount, fill origin and multiplier checks them again. The override sprite has a property but no
// stored entry.
void ImageGraphic::Describe(TypeBuilder<ImageGraphic>& type) {
    type.Named("Engine.Image").Base<MaskableGraphic>();
    type.Stored<&ImageGraphic::sprite>("sprite");
    type.Stored<&ImageGraphic::type>("type");
    type.Stored<&ImageGraphic::preserveAspect>("preserveAspect");
    type.Stored<&ImageGraphic::fillCenter>("fillCenter");
    type.Stored<&ImageGraphic::fillMethod>("fillMethod");
    type.Stored<&ImageGraphic::fillAmount>("fillAmount");
    type.Stored<&ImageGraphic::fillClockwise>("fillClockwise");
    type.Stored<&ImageGraphic::fillOrigin>("fillOrigin");
    type.Stored<&ImageGraphic::pixelsPerUnitMultiplier>("pixelsPerUnitMultiplier");
    // The lambdas wrap the getter's raw pointer in a Ref, so that reading and writing use the same
    // type.
    type.Property(
        "sprite", [](const ImageGraphic& self) { return Ref<Sprite>(self.GetSprite()); },
        [](ImageGraphic& self, const Ref<Sprite>& value) { self.SetSprite(value); });
    type.Property(
        "overrideSprite", [](const ImageGraphic& self) { return Ref<Sprite>(self.OverrideSprite()); },
        [](ImageGraphic& self, const Ref<Sprite>& value) { self.SetOverrideSprite(value); });
    type.Property<&ImageGraphic::Type, &ImageGraphic::SetType>("type");
    type.Property<&ImageGraphic::PreserveAspect, &ImageGraphic::SetPreserveAspect>("preserveAspect");
    type.Property<&ImageGraphic::FillCenter, &ImageGraphic::SetFillCenter>("fillCenter");
    type.Property<&ImageGraphic::GetFillMethod, &ImageGraphic::SetFillMethod>("fillMethod");
    type.Property<&ImageGraphic::FillAmount, &ImageGraphic::SetFillAmount>("fillAmount");
    type.Property<&ImageGraphic::FillClockwise, &ImageGraphic::SetFillClockwise>("fillClockwise");
    type.Property<&ImageGraphic::GetFillOrigin, &ImageGraphic::SetFillOrigin>("fillOrigin");
    type.Property<&ImageGraphic::PixelsPerUnitMultiplier, &ImageGraphic::SetPixelsPerUnitMultiplier>(
        "pixelsPerUnitMultiplier");
    type.Property<&ImageGraphic::PixelsPerUnit>("pixelsPerUnit");
    type.Property<&ImageGraphic::HasBorder>("hasBorder");
    type.Property<&ImageGraphic::MinWidth>("minWidth");
    type.Property<&ImageGraphic::PreferredWidth>("preferredWidth");
    type.Property<&ImageGraphic::MinHeight>("minHeight");
    type.Property<&ImageGraphic::PreferredHeight>("preferredHeight");
    type.Method<&ImageGraphic::SetNativeSize>("SetNativeSize");
    type.Stored<&ImageGraphic::alphaHitTestMinimumThreshold>("alphaHitTestMinimumThreshold");
    type.Property<&ImageGraphic::AlphaHitTestMinimumThreshold, &ImageGraphic::SetAlphaHitTestMinimumThreshold>(
        "alphaHitTestMinimumThreshold");
}

// NaN and infinity turn the alpha test off. Other values are kept as given: Raycast treats
// negatives like 0, and above 1 it rejects hits while a sprite is shown. The mesh doesn't depend
// on this, so nothing is marked dirty.
void ImageGraphic::SetAlphaHitTestMinimumThreshold(float value) {
    alphaHitTestMinimumThreshold = std::isfinite(value) ? value : 0.0f;
}

// Narrows the base class's hit step by step: first the threshold, then the fill, then the sprite's
// alpha. The fill is looked at only when the threshold is above 0; otherwise the cut away part of
// a filled image still takes hits.
bool ImageGraphic::Raycast(const Ray& ray) const {
    if (!MaskableGraphic::Raycast(ray)) {
        return false;
    }
    const float threshold = alphaHitTestMinimumThreshold;
    const Sprite* shown = OverrideSprite();
    // Written as a negated comparison so that a NaN threshold also ends here, with the whole
    // rectangle hit.
    if (!(threshold > 0.0f) || !shown) {
        return true;
    }
    if (threshold > 1.0f) {
        return false;
    }
    const auto* texture = dynamic_cast<const Texture2D*>(shown->GetTexture());
    const auto local = RectTransformUtility::RayToLocalPoint(GetRectTransform(), ray);
    // Without a Texture2D or a local point there is no alpha to look up, so the base class's hit
    // stands.
    if (!texture || !local) {
        return true;
    }
    // What the fill cuts away is not drawn, so it cannot be hit.
    if (!FillShows(*local)) {
        return false;
    }
    const Vector2 uv = TextureCoordinateAt(*shown, *local);
    try {
        return texture->GetPixelBilinear(uv.x, uv.y).a >= threshold;
    } catch (const std::exception& error) {
        // Without pixels to look at, the whole rectangle hits, as with no threshold.
        if (!unreadableReported) {
            unreadableReported = true;
            Log::Error("\"{}\" tests the alpha of its sprite, but cannot read it: {}", Name(), error.what());
        }
        return true;
    }
}

// Simple and filled images map the drawing rectangle linearly to the outer UVs. A filled mesh cuts
// position and UV in the same proportion, so the mapping of the full rectangle holds for its
// visible part too. Sliced and tiled images are resolved per axis, in three zones.
Vector2 ImageGraphic::TextureCoordinateAt(const Sprite& shown, const Vector2& local) const {
    const Vector4 outer = shown.OuterUV();
    const Vector4 inner = shown.InnerUV();
    const auto fraction = [](float value, float low, float high) {
        // An empty range gives 0 instead of dividing by zero, and points outside the range are
        // clamped to its ends.
        return high > low ? std::clamp((value - low) / (high - low), 0.0f, 1.0f) : 0.0f;
    };
    const auto mix = [](float low, float high, float t) { return low + (high - low) * t; };
    if (type != ImageType::Sliced && type != ImageType::Tiled) {
        const Rect area = DrawingRect();
        return {mix(outer.x, outer.z, fraction(local.x, area.x, area.x + area.width)),
                mix(outer.y, outer.w, fraction(local.y, area.y, area.y + area.height))};
    }
    const Rect area = GetRectTransform().GetRect();
    const Vector4 border = FittedBorder(shown, area);
    // Along one axis: the border at each end keeps its part of the sprite, the middle stretches it or repeats it.
    const auto axis = [&](float value, float start, float length, float lowBorder, float highBorder, float outerLow,
                          float innerLow, float innerHigh, float outerHigh, float tile) {
        const float middleStart = start + lowBorder;
        const float middleEnd = start + length - highBorder;
        if (value < middleStart) {
            return mix(outerLow, innerLow, fraction(value, start, middleStart));
        }
        if (value > middleEnd) {
            return mix(innerHigh, outerHigh, fraction(value, middleEnd, start + length));
        }
        if (type == ImageType::Tiled && tile > 0.0f) {
            // The remainder is the distance into the current tile. With the middle starting at 10
            // and tiles of 30, a point at 55 is 45 in, so 15 into the second tile, and samples
            // halfway between the inner UVs.
            const float into = std::fmod(value - middleStart, tile);
            return mix(innerLow, innerHigh, fraction(into, 0.0f, tile));
        }
        return mix(innerLow, innerHigh, fraction(value, middleStart, middleEnd));
    };
    const Rect pixels = shown.TextureRect();
    const Vector4 spriteBorder = shown.Border();
    const Vector2 tile{(pixels.width - spriteBorder.x - spriteBorder.z) / PixelsPerUnit(),
                       (pixels.height - spriteBorder.y - spriteBorder.w) / PixelsPerUnit()};
    return {axis(local.x, area.x, area.width, border.x, border.z, outer.x, inner.x, inner.z, outer.z, tile.x),
            axis(local.y, area.y, area.height, border.y, border.w, outer.y, inner.y, inner.w, outer.w, tile.y)};
}

// Compares by pointer, so setting the same sprite again costs no rebuild. A new one can change the
// texture, the mesh and the preferred size, hence everything is marked dirty.
void ImageGraphic::SetSprite(const Ref<Sprite>& value) {
    if (value.Get() != sprite.Get()) {
        sprite = value;
        SetAllDirty();
    }
}

// A null reference ends the override, and OverrideSprite falls back to the plain sprite.
void ImageGraphic::SetOverrideSprite(const Ref<Sprite>& value) {
    if (value.Get() != overrideSprite.Get()) {
        overrideSprite = value;
        SetAllDirty();
    }
}

// Layout is marked as well, because sliced and tiled images prefer the size of their borders and
// the other types that of the whole sprite.
void ImageGraphic::SetType(ImageType value) {
    if (value != type) {
        type = value;
        SetVerticesDirty();
        SetLayoutDirty();
    }
}

// The preferred size ignores this flag, so marking the vertices is enough.
void ImageGraphic::SetPreserveAspect(bool value) {
    if (value != preserveAspect) {
        preserveAspect = value;
        SetVerticesDirty();
    }
}

void ImageGraphic::SetFillCenter(bool value) {
    if (value != fillCenter) {
        fillCenter = value;
        SetVerticesDirty();
    }
}

void ImageGraphic::SetFillMethod(FillMethod value) {
    if (value != fillMethod) {
        fillMethod = value;
        // Origin numbers mean different edges or corners under different methods, so the old one
        // is dropped. Callers that set both must set the method first, or their origin is lost.
        fillOrigin = 0;
        SetVerticesDirty();
    }
}

void ImageGraphic::SetFillAmount(float value) {
    // std::clamp passes NaN through, and NaN differs from itself, so without this check it would
    // be stored and mark the vertices dirty on each call. Infinities are clamped to 0 or 1.
    if (std::isnan(value)) {
        return;
    }
    const float kept = std::clamp(value, 0.0f, 1.0f);
    if (kept != fillAmount) {
        fillAmount = kept;
        SetVerticesDirty();
    }
}

void ImageGraphic::SetFillClockwise(bool value) {
    if (value != fillClockwise) {
        fillClockwise = value;
        SetVerticesDirty();
    }
}

// Takes numbers outside the documented range as they are. RadialSweep clamps them to 0 to 3, and
// linear fills look at the lowest bit alone.
void ImageGraphic::SetFillOrigin(FillOrigin value) {
    if (value != fillOrigin) {
        fillOrigin = value;
        SetVerticesDirty();
    }
}

void ImageGraphic::SetPixelsPerUnitMultiplier(float value) {
    // The multiplier ends up in a divisor, so it is held away from zero: 0.001 becomes 0.01, while
    // zero, negatives, NaN and infinity become 1.
    const float kept = Positive(value) ? std::max(value, 0.01f) : 1.0f;
    if (kept != pixelsPerUnitMultiplier) {
        pixelsPerUnitMultiplier = kept;
        SetVerticesDirty();
        SetLayoutDirty();
    }
}

// Divides sprite pixels to give canvas units. A sprite with 100 pixels per unit on a canvas with
// reference 100 and a multiplier of 2 gives 2, so 64 pixels cover 32 units. A missing sprite, or a
// canvas that is missing or has an unusable reference, counts as 100.
float ImageGraphic::PixelsPerUnit() const {
    const Sprite* shown = OverrideSprite();
    const float spritePixels = shown ? shown->PixelsPerUnit() : 100.0f;
    const Canvas* canvas = GetCanvas();
    const float reference =
        canvas && Positive(canvas->ReferencePixelsPerUnit()) ? canvas->ReferencePixelsPerUnit() : 100.0f;
    const float multiplier = Positive(pixelsPerUnitMultiplier) ? pixelsPerUnitMultiplier : 1.0f;
    return spritePixels / reference * multiplier;
}

bool ImageGraphic::HasBorder() const {
    const Sprite* shown = OverrideSprite();
    if (!shown) {
        return false;
    }
    const Vector4 border = shown->Border();
    return border.x + border.y + border.z + border.w > 0.0f;
}

Texture* ImageGraphic::MainTexture() const {
    const Sprite* shown = OverrideSprite();
    return shown ? shown->GetTexture() : nullptr;
}

float ImageGraphic::PreferredWidth() const {
    const Sprite* shown = OverrideSprite();
    if (!shown) {
        return 0.0f;
    }
    // The middle can shrink to nothing, so only the two borders ask for room. Borders of 12 and 8
    // pixels at 2 pixels per unit give 10; a sprite without borders gives 0.
    if (type == ImageType::Sliced || type == ImageType::Tiled) {
        const Vector4 border = shown->Border();
        return (border.x + border.z) / PixelsPerUnit();
    }
    return shown->TextureRect().width / PixelsPerUnit();
}

float ImageGraphic::PreferredHeight() const {
    const Sprite* shown = OverrideSprite();
    if (!shown) {
        return 0.0f;
    }
    if (type == ImageType::Sliced || type == ImageType::Tiled) {
        const Vector4 border = shown->Border();
        return (border.y + border.w) / PixelsPerUnit();
    }
    return shown->TextureRect().height / PixelsPerUnit();
}

void ImageGraphic::SetNativeSize() {
    const Sprite* shown = OverrideSprite();
    if (!shown) {
        return;
    }
    const Rect pixels = shown->TextureRect();
    RectTransform& rect = GetRectTransform();
    // The anchors are brought together first: the size delta is relative to the span between them,
    // and equals the size itself only when that span is zero.
    rect.SetAnchorMax(rect.AnchorMin());
    rect.SetSizeDelta({pixels.width / PixelsPerUnit(), pixels.height / PixelsPerUnit()});
    SetAllDirty();
}

Rect ImageGraphic::DrawingRect() const {
    const RectTransform& rect = GetRectTransform();
    Rect area = rect.GetRect();
    const Sprite* shown = OverrideSprite();
    // Both sides must be usable before the ratios are formed; an empty rectangle comes back
    // unchanged.
    if (!preserveAspect || !shown || !Positive(area.width) || !Positive(area.height)) {
        return area;
    }
    const Rect pixels = shown->TextureRect();
    if (!Positive(pixels.width) || !Positive(pixels.height)) {
        return area;
    }
    const float spriteRatio = pixels.width / pixels.height;
    const Vector2& pivot = rect.Pivot();
    // The side that would overflow stays full and the other shrinks, with the pivot sharing out
    // the free space. A square sprite in a 200 by 100 rectangle gets a width of 100, and with a
    // pivot of 0.5 it moves right by 50.
    if (spriteRatio > area.width / area.height) {
        const float height = area.width / spriteRatio;
        area.y += (area.height - height) * pivot.y;
        area.height = height;
    } else {
        const float width = area.height * spriteRatio;
        area.x += (area.width - width) * pivot.x;
        area.width = width;
    }
    return area;
}

// Cases that break out fall through to the simple mesh: a sliced image without a sprite or border,
// and a tiled one without a sprite. A filled image needs no sprite, since its fill also cuts a
// plain quad.
void ImageGraphic::OnPopulateMesh(VertexHelper& mesh) {
    mesh.Clear();
    const Sprite* shown = OverrideSprite();
    switch (type) {
        case ImageType::Sliced:
            if (shown && HasBorder()) {
                SlicedMesh(mesh, *shown);
                return;
            }
            break;
        case ImageType::Tiled:
            if (shown) {
                TiledMesh(mesh, *shown);
                return;
            }
            break;
        case ImageType::Filled:
            FilledMesh(mesh, shown);
            return;
        case ImageType::Simple:
            break;
    }
    SimpleMesh(mesh, shown);
}

void ImageGraphic::SimpleMesh(VertexHelper& mesh, const Sprite* shown) const {
    const Rect area = DrawingRect();
    const Vector4 uv = shown ? shown->OuterUV() : Vector4(0.0f, 0.0f, 1.0f, 1.0f);
    AddQuad(mesh, area.Min(), area.Max(), {uv.x, uv.y}, {uv.z, uv.w}, Color32::From(GetColor()));
}

// In the result x is left, y bottom, z right and w top. Opposite borders are scaled together, so
// they never overlap: 30 and 10 in a width of 20 become 15 and 5. A negative room counts as 0.
Vector4 ImageGraphic::FittedBorder(const Sprite& shown, const Rect& area) const {
    Vector4 border = shown.Border() / PixelsPerUnit();
    const auto fit = [](float& low, float& high, float room) {
        const float sum = low + high;
        if (sum > room && sum > 0.0f) {
            const float scale = std::max(room, 0.0f) / sum;
            low *= scale;
            high *= scale;
        }
    };
    fit(border.x, border.z, area.width);
    fit(border.y, border.w, area.height);
    return border;
}

void ImageGraphic::SlicedMesh(VertexHelper& mesh, const Sprite& shown) const {
    const Rect area = GetRectTransform().GetRect();
    const Vector4 border = FittedBorder(shown, area);
    const Vector4 outer = shown.OuterUV();
    const Vector4 inner = shown.InnerUV();
    // Four grid lines per axis bound three columns and rows. A width of 100 with borders of 10
    // gives 0, 10, 90 and 100. The UV lines stay at the sprite's own borders, so a shrunken border
    // still shows its whole part of the sprite.
    const std::array<float, 4> xs{area.x, area.x + border.x, area.x + area.width - border.z, area.x + area.width};
    const std::array<float, 4> ys{area.y, area.y + border.y, area.y + area.height - border.w, area.y + area.height};
    const std::array<float, 4> us{outer.x, inner.x, inner.z, outer.z};
    const std::array<float, 4> vs{outer.y, inner.y, inner.w, outer.w};
    const Color32 tint = Color32::From(GetColor());
    for (size_t column = 0; column < 3; ++column) {
        for (size_t row = 0; row < 3; ++row) {
            // Skips the centre cell when it isn't filled, and cells without width or height, such
            // as those of a missing border.
            if ((column == 1 && row == 1 && !fillCenter) || xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row]) {
                continue;
            }
            AddQuad(mesh, {xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}, {us[column], vs[row]},
                    {us[column + 1], vs[row + 1]}, tint);
        }
    }
}

void ImageGraphic::TiledMesh(VertexHelper& mesh, const Sprite& shown) const {
    const Rect area = GetRectTransform().GetRect();
    const Vector4 border = FittedBorder(shown, area);
    const Vector4 outer = shown.OuterUV();
    const Vector4 inner = shown.InnerUV();
    const Rect pixels = shown.TextureRect();
    const Vector4 spriteBorder = shown.Border();
    // A tile is the sprite less its border; a sprite that is all border tiles as a whole.
    Vector2 tile{(pixels.width - spriteBorder.x - spriteBorder.z) / PixelsPerUnit(),
                 (pixels.height - spriteBorder.y - spriteBorder.w) / PixelsPerUnit()};
    Vector4 tileUV = inner;
    if (!Positive(tile.x) || !Positive(tile.y)) {
        tile = Vector2(pixels.width, pixels.height) / PixelsPerUnit();
        tileUV = outer;
    }
    const Vector2 middle{area.width - border.x - border.z, area.height - border.y - border.w};
    // Last resort when even the whole sprite has no usable size: one tile over the middle, at
    // least 1 unit long so that the step isn't zero.
    if (!Positive(tile.x) || !Positive(tile.y)) {
        tile = {std::max(middle.x, 1.0f), std::max(middle.y, 1.0f)};
    }
    // Huge areas or tiny tiles: grow the tiles until the count is bounded.
    const auto across = [](float length, float step) {
        return length > 0.0f && std::isfinite(length) ? std::ceil(static_cast<double>(length) / step) : 0.0;
    };
    // An axis without length counts as 1, so that it doesn't hide a large count on the other axis,
    // whose edges are still tiled. The count is a double, as the product can exceed an int.
    const double count = std::max(across(middle.x, tile.x), 1.0) * std::max(across(middle.y, tile.y), 1.0);
    if (count > kMaxTiles) {
        // Both axes grow by the square root of the excess, plus 1% because the counts are rounded
        // up. 256 by 256 tiles are four times the limit, so tiles grow 2.02 times and 127 by 127
        // remain. This must come before the calls to fill, which reads tile by reference.
        tile *= static_cast<float>(std::sqrt(count / kMaxTiles)) * 1.01f;
    }
    const Color32 tint = Color32::From(GetColor());
    // Repeats the UV rectangle over [from, to) in tiles along the axes that tile, cutting the last one.
    const auto fill = [&](Vector2 from, Vector2 to, Vector2 uvMin, Vector2 uvMax, bool alongX, bool alongY) {
        if (!(to.x > from.x) || !(to.y > from.y)) {
            return;
        }
        // An axis that doesn't tile gets a step as long as its whole span, which makes one row or
        // column with the full UV range.
        const Vector2 step{alongX ? tile.x : to.x - from.x, alongY ? tile.y : to.y - from.y};
        // Capping before the cast keeps the value within the range of int.
        const auto rows = static_cast<int>(std::min(across(to.y - from.y, step.y), double{kMaxTiles}));
        const auto columns = static_cast<int>(std::min(across(to.x - from.x, step.x), double{kMaxTiles}));
        for (int row = 0; row < rows; ++row) {
            const float y = from.y + step.y * static_cast<float>(row);
            const float top = std::min(y + step.y, to.y);
            const float v = uvMin.y + (uvMax.y - uvMin.y) * ((top - y) / step.y);
            for (int column = 0; column < columns; ++column) {
                const float x = from.x + step.x * static_cast<float>(column);
                const float right = std::min(x + step.x, to.x);
                // The UV is cut in the same ratio as the quad, so the last tile is cropped rather
                // than squeezed. Over a length of 70 with a step of 30, the third tile runs from
                // 60 to 70 and shows a third of the UV range.
                const float u = uvMin.x + (uvMax.x - uvMin.x) * ((right - x) / step.x);
                AddQuad(mesh, {x, y}, {right, top}, uvMin, {u, v}, tint);
            }
        }
    };
    const float left = area.x + border.x;
    const float right = area.x + area.width - border.z;
    const float bottom = area.y + border.y;
    const float top = area.y + area.height - border.w;
    const Vector2 min = area.Min();
    const Vector2 max = area.Max();
    if (fillCenter) {
        fill({left, bottom}, {right, top}, {tileUV.x, tileUV.y}, {tileUV.z, tileUV.w}, true, true);
    }
    // Also true when the sprite's inner and outer UVs are equal, as there is then no border part
    // to sample.
    if (tileUV == outer) {
        return;  // No border to draw.
    }
    // The left and right edges repeat upwards, the bottom and top edges repeat sideways, and the
    // four corners are drawn once. Parts whose border is 0 have no extent, and fill drops them.
    fill({min.x, bottom}, {left, top}, {outer.x, inner.y}, {inner.x, inner.w}, false, true);
    fill({right, bottom}, {max.x, top}, {inner.z, inner.y}, {outer.z, inner.w}, false, true);
    fill({left, min.y}, {right, bottom}, {inner.x, outer.y}, {inner.z, inner.y}, true, false);
    fill({left, top}, {right, max.y}, {inner.x, inner.w}, {inner.z, outer.w}, true, false);
    fill(min, {left, bottom}, {outer.x, outer.y}, {inner.x, inner.y}, false, false);
    fill({right, min.y}, {max.x, bottom}, {inner.z, outer.y}, {outer.z, inner.y}, false, false);
    fill({min.x, top}, {left, max.y}, {outer.x, inner.w}, {inner.x, outer.w}, false, false);
    fill({right, top}, max, {inner.z, inner.w}, {outer.z, outer.w}, false, false);
}

// An amount of 0, or one that isn't finite, leaves the mesh empty. Linear fills shrink one quad;
// the radial methods go on to RadialMesh with the full rectangle.
void ImageGraphic::FilledMesh(VertexHelper& mesh, const Sprite* shown) const {
    const float amount = std::isfinite(fillAmount) ? std::clamp(fillAmount, 0.0f, 1.0f) : 0.0f;
    if (amount <= 0.0f) {
        return;
    }
    Rect area = DrawingRect();
    Vector4 uv = shown ? shown->OuterUV() : Vector4(0.0f, 0.0f, 1.0f, 1.0f);
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        const bool horizontal = fillMethod == FillMethod::Horizontal;
        const bool fromFar = (fillOrigin & 1) != 0;
        // References into the local copies let one piece of code serve both directions.
        float& position = horizontal ? area.x : area.y;
        float& size = horizontal ? area.width : area.height;
        float& uvLow = horizontal ? uv.x : uv.y;
        float& uvHigh = horizontal ? uv.z : uv.w;
        // From the far side the start moves instead of the end. With a width of 200, an amount of
        // 0.25 and UVs from 0 to 1, the quad starts at 150 and its UV at 0.75. The position needs
        // the full size, so size is scaled afterwards.
        if (fromFar) {
            position += size * (1.0f - amount);
            uvLow = uvHigh - (uvHigh - uvLow) * amount;
        } else {
            uvHigh = uvLow + (uvHigh - uvLow) * amount;
        }
        size *= amount;
        AddQuad(mesh, area.Min(), area.Max(), {uv.x, uv.y}, {uv.z, uv.w}, Color32::From(GetColor()));
        return;
    }
    RadialMesh(mesh, area, uv);
}

// Gives the fill as a start angle and a non-negative anticlockwise sweep, even for clockwise
// fills. Angles are measured in the unit square, so 45 degrees from a corner points at the
// opposite corner whatever the rectangle's proportions. The start may be negative or the end above
// 360, which callers must allow for.
ImageGraphic::Sweep ImageGraphic::RadialSweep() const {
    const float amount = std::isfinite(fillAmount) ? std::clamp(fillAmount, 0.0f, 1.0f) : 0.0f;
    const int origin = std::clamp(fillOrigin, 0, 3);
    Vector2 center;
    float range = 0.0f;
    float middle = 0.0f;  ///< The direction, in degrees, halfway through the full range.
    switch (fillMethod) {
        case FillMethod::Radial90: {
            static constexpr std::array<Vector2, 4> kCorners{Vector2(0.0f, 0.0f), Vector2(0.0f, 1.0f),
                                                             Vector2(1.0f, 1.0f), Vector2(1.0f, 0.0f)};
            // Directions from each corner into the square, in the order of kCorners: the bottom
            // left looks along 45 degrees, the top left along 315.
            static constexpr std::array<float, 4> kMiddles{45.0f, 315.0f, 225.0f, 135.0f};
            center = kCorners[static_cast<size_t>(origin)];
            middle = kMiddles[static_cast<size_t>(origin)];
            range = 90.0f;
            break;
        }
        case FillMethod::Radial180: {
            static constexpr std::array<Vector2, 4> kEdges{Vector2(0.5f, 0.0f), Vector2(1.0f, 0.5f),
                                                           Vector2(0.5f, 1.0f), Vector2(0.0f, 0.5f)};
            static constexpr std::array<float, 4> kMiddles{90.0f, 180.0f, 270.0f, 0.0f};
            center = kEdges[static_cast<size_t>(origin)];
            middle = kMiddles[static_cast<size_t>(origin)];
            range = 180.0f;
            break;
        }
        default: {
            // The fill starts pointing at the origin's edge, so it ends opposite at half.
            static constexpr std::array<float, 4> kStarts{270.0f, 0.0f, 90.0f, 180.0f};
            center = {0.5f, 0.5f};
            // Half a turn from the start, so that the formula at the end leads back to it.
            // Clockwise from the bottom, the middle is 270 - 180 = 90; at an amount of 0.25 the
            // fill starts at 90 + 180 - 90 = 180 and ends at 270, the bottom left quarter.
            middle = kStarts[static_cast<size_t>(origin)] + (fillClockwise ? -180.0f : 180.0f);
            range = 360.0f;
            break;
        }
    }
    // Clockwise fills run from the end of the range backwards.
    const float sweep = range * amount;
    // For a 90 degree fill from the bottom left at half, clockwise gives 45 + 45 - 45 = 45, so it
    // covers 45 to 90. Anticlockwise gives 45 - 45 = 0 and covers 0 to 45.
    return {center, fillClockwise ? middle + range * 0.5f - sweep : middle - range * 0.5f, sweep};
}

bool ImageGraphic::FillShows(const Vector2& local) const {
    if (type != ImageType::Filled) {
        return true;
    }
    const float amount = std::isfinite(fillAmount) ? std::clamp(fillAmount, 0.0f, 1.0f) : 0.0f;
    if (amount <= 0.0f) {
        return false;
    }
    const Rect area = DrawingRect();
    // A full fill needs no angle test, and an empty rectangle must leave here before the division
    // by its size.
    if (amount >= 1.0f || !(area.width > 0.0f) || !(area.height > 0.0f)) {
        return true;
    }
    const Vector2 at = (local - area.Min()) / area.Size();
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        const float along = fillMethod == FillMethod::Horizontal ? at.x : at.y;
        return (fillOrigin & 1) != 0 ? along >= 1.0f - amount : along <= amount;
    }
    const Sweep fill = RadialSweep();
    const Vector2 offset = at - fill.center;
    // The centre itself has no direction, so it counts as shown. The limit applies to the squared
    // distance, about 1e-6 in the unit square.
    if (glm::dot(offset, offset) < 1e-12f) {
        return true;
    }
    const float direction = std::atan2(offset.y, offset.x) / kDegrees;
    // The two fmod calls bring the angle past the start into 0 to 360, whatever the signs. For a
    // fill from 180 with a sweep of 90, a point straight down has direction -90: the difference of
    // -270 becomes 90, which is just inside.
    return std::fmod(std::fmod(direction - fill.from, 360.0f) + 360.0f, 360.0f) <= fill.sweep;
}

void ImageGraphic::RadialMesh(VertexHelper& mesh, const Rect& area, const Vector4& uv) const {
    const auto [center, from, sweep] = RadialSweep();
    const Vector2 areaMin = area.Min();
    const Vector2 areaMax = area.Max();
    const Vector2 uvMin{uv.x, uv.y};
    const Vector2 uvMax{uv.z, uv.w};
    const Color32 tint = Color32::From(GetColor());
    // Steps of at most 90 degrees, as Wedge requires: a sweep of 225 gives pieces of 90, 90 and
    // 45. The small tolerance stops rounding from adding a last sliver.
    for (float start = from; start < from + sweep - 1e-4f; start += 90.0f) {
        const Polygon piece = Wedge(center, start, std::min(start + 90.0f, from + sweep));
        if (piece.count < 3) {
            continue;
        }
        // Indices count from the start of the mesh, so the offset must be taken before this piece
        // adds its corners.
        const int first = mesh.CurrentVertCount();
        for (int i = 0; i < piece.count; ++i) {
            const Vector2& at = piece.corners[static_cast<size_t>(i)];
            // Position and UV come from the same unit point, so the sprite keeps its place and the
            // fill merely uncovers it.
            const Vector2 position = Lerp(areaMin, areaMax, at);
            const Vector2 texture = Lerp(uvMin, uvMax, at);
            mesh.AddVert({position.x, position.y, 0.0f}, tint, {texture.x, texture.y, 0.0f, 0.0f});
        }
        // Fans out from the first corner, which works because the piece is convex: five corners
        // give three triangles, in the polygon's clockwise order.
        for (int i = 1; i + 1 < piece.count; ++i) {
            mesh.AddTriangle(first, first + i, first + i + 1);
        }
    }
}

}  // namespace Engine
