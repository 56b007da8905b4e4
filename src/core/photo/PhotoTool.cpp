/*
 * Builds the framed picture in two passes over a new texture: the photo is copied in whole, 10
 * pixels from each edge, then the skin is blended over it pixel by pixel. The blending reads back
 * what the result already holds, so the photo must be written first. Corners keep their size, and
 * only the strips between them depend on the photo's size.
 */
#include "core/photo/PhotoTool.h"

#include "engine/object/Asset.h"

namespace Corvane {

using namespace Engine;

namespace {

/// Lays the colour over what the result holds there, by its own alpha, in all four channels.
void BlendOnto(Texture2D& result, int x, int y, const Color& c) {
    const Color below = result.GetPixel(x, y);
    // Alpha is weighted like the colours: 0.5 over an opaque pixel gives 0.5 * 0.5 + 1 * 0.5 =
    // 0.75.
    result.SetPixel(x, y, c * c.a + below * (1.0f - c.a));
}

}  // namespace

Ref<Texture2D> PhotoTool::PhotoAddFrame(const Ref<Texture2D>& source, const Ref<Texture2D>& frame) {
    constexpr int kEdge = kCorner + 1;  // the row and column of the skin that the sides repeat
    // The 200-pixel minimum also keeps index kEdge, 101, inside the skin. A null source comes back
    // as null.
    if (!source || !frame || frame->Width() < 2 * kCorner || frame->Height() < 2 * kCorner) {
        return source;
    }
    const int a = source->Width();
    const int b = source->Height();
    const int w = frame->Width();
    const int h = frame->Height();
    // First column of the right-hand corners: a photo 300 wide gives a result 320 wide, so they
    // cover 220 to 319.
    const int right = a + 2 * kMargin - kCorner;
    const int top = b + 2 * kMargin - kCorner;

    Ref<Texture2D> framed = Create<Texture2D>(a + 2 * kMargin, b + 2 * kMargin);
    Texture2D& r = *framed;
    {
        std::vector<Color> pixels = r.GetPixels();
        const std::vector<Color> photo = source->GetPixels();
        for (int y = 0; y < b; ++y) {
            std::copy_n(photo.begin() + static_cast<ptrdiff_t>(y) * a, a,
                        pixels.begin() + static_cast<ptrdiff_t>(y + kMargin) * r.Width() + kMargin);
        }
        r.SetPixels(pixels);
    }

    for (int i = 0; i < kCorner; ++i) {
        for (int j = 0; j < kCorner; ++j) {
            BlendOnto(r, i, j, frame->GetPixel(i, j));
            BlendOnto(r, right + i, j, frame->GetPixel(w - kCorner + i, j));
            BlendOnto(r, right + i, top + j, frame->GetPixel(w - kCorner + i, h - kCorner + j));
            BlendOnto(r, i, top + j, frame->GetPixel(i, h - kCorner + j));
        }
    }
    if (top > kCorner) {
        for (int y = kCorner; y < top; ++y) {
            for (int i = 0; i < kCorner; ++i) {
                BlendOnto(r, i, y, frame->GetPixel(i, kEdge));
            }
            for (int x = right; x < a + 2 * kMargin; ++x) {
                // Maps the result's right edge to the skin's: with a = 300 and w = 200, x = 220
                // reads column 100 and x = 319 reads 199.
                BlendOnto(r, x, y, frame->GetPixel(x + w - a - 2 * kMargin, kEdge));
            }
        }
    }
    // Photos up to 180 wide leave no columns between the left and right corners, so there is
    // nothing to stretch.
    if (right <= kCorner) {
        return framed;
    }
    for (int x = kCorner; x < right; ++x) {
        for (int j = 0; j < kCorner; ++j) {
            BlendOnto(r, x, j, frame->GetPixel(kEdge, j));
            BlendOnto(r, x, top + j, frame->GetPixel(kEdge, h - kCorner + j));
        }
    }
    return framed;
}

Ref<Texture2D> PhotoTool::PhotoAddText(const Ref<Texture2D>& source, std::string_view) {
    return source;
}

}  // namespace Corvane
