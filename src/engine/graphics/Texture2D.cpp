/*
 * Implements a 2D image with pixels on the CPU: whole-image and filtered access, loading and
 * saving as PNG or JPEG, copying from the render target, and packing many textures into one atlas.
 * The paths that change the size go through Allocate, which sets the size and layout that the
 * later steps use, and then fill the pixels. The Color32 functions convert through the float
 * colour ones. The stored fields serve loading from a bundle, where OnLoaded turns them into a
 * live texture.
 */
#include "engine/graphics/Texture2D.h"

#include <algorithm>

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Service.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/object/TypeBuilder.h"

namespace Engine {

void Texture2D::Describe(TypeBuilder<Texture2D>& type) {
    type.Named("Engine.Texture2D").Base<CpuTexture>();
    type.Stored<&Texture2D::storedWidth>("width");
    type.Stored<&Texture2D::storedHeight>("height");
    type.Stored<&Texture2D::storedFormat>("format");
    type.Stored<&Texture2D::storedMips>("mipChain");
    type.Stored<&Texture2D::storedPixels>("pixels");
    type.Constructor<int, int>();
    type.Constructor<int, int, TextureFormat, bool>();
    type.Method<&Texture2D::GetPixel>("GetPixel");
    type.Method<&Texture2D::SetPixel>("SetPixel");
    type.Method<&Texture2D::GetPixelBilinear>("GetPixelBilinear");
    type.Method<&Texture2D::GetPixels>("GetPixels");
    type.Method<&Texture2D::SetPixels>("SetPixels");
    type.Method<&Texture2D::GetPixels32>("GetPixels32");
    type.Method<&Texture2D::SetPixels32>("SetPixels32");
    type.Method<&Texture2D::LoadImage>("LoadImage").Defaults(false);
    type.Method<&Texture2D::EncodeToPNG>("EncodeToPNG");
    type.Method<&Texture2D::EncodeToJPG>("EncodeToJPG").Defaults(75);
    type.Method<&Texture2D::ReadPixels>("ReadPixels").Defaults(true);
    type.Method<&Texture2D::Reinitialize>("Reinitialize").Defaults(false);
}

Texture2D::Texture2D(int width, int height, TextureFormat pixelFormat, bool mipChain) : storedMips(mipChain) {
    Allocate(TextureDimension::Tex2D, {width, height}, 1, pixelFormat, mipChain);
}

// Expects the stored fields to be filled already. The storage must be allocated first, since
// LoadedPixels fills it; without a stored blob the texture stays as Allocate left it.
void Texture2D::OnLoaded() {
    Allocate(TextureDimension::Tex2D, {storedWidth, storedHeight}, 1, storedFormat, storedMips);
    if (!storedPixels.empty()) {
        LoadedPixels(storedPixels);
        storedPixels = {};
    }
}

bool Texture2D::Reinitialize(int width, int height, TextureFormat pixelFormat, bool mipChain) {
    Allocate(TextureDimension::Tex2D, {width, height}, 1, pixelFormat, mipChain);
    // Keeps the request itself, which PackTextures reads back, as the level count alone cannot
    // show that a tiny texture asked for a chain.
    storedMips = mipChain;
    return true;
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    // Beyond 2^24 a float holds no fraction to blend by, and the texel to the right would overflow.
    constexpr float kLimit = 16777216.0f;
    // Texel centres lie at half steps, hence the 0.5. With a width of 4, u = 0.5 gives x = 1.5, so
    // texels 1 and 2 mix evenly; u = 0 gives -0.5, which mixes in texel -1 and leaves it to
    // GetPixel to resolve.
    const float x = Clamp(u * static_cast<float>(size.x) - 0.5f, -kLimit, kLimit);
    const float y = Clamp(v * static_cast<float>(size.y) - 0.5f, -kLimit, kLimit);
    const int left = FloorToInt(x);
    const int bottom = FloorToInt(y);
    const float fx = x - static_cast<float>(left);
    const float fy = y - static_cast<float>(bottom);
    const auto mix = [](const Color& a, const Color& b, float t) { return a * (1.0f - t) + b * t; };
    return mix(mix(GetPixel(left, bottom), GetPixel(left + 1, bottom), fx),
               mix(GetPixel(left, bottom + 1), GetPixel(left + 1, bottom + 1), fx), fy);
}

std::vector<Color32> Texture2D::GetPixels32() const {
    const std::vector<Color> colors = GetPixels();
    std::vector<Color32> result(colors.size());
    std::transform(colors.begin(), colors.end(), result.begin(), &Color32::From);
    return result;
}

void Texture2D::SetPixels32(const std::vector<Color32>& colors) {
    std::vector<Color> converted(colors.size());
    std::transform(colors.begin(), colors.end(), converted.begin(), [](Color32 color) { return color.ToColor(); });
    SetPixels(converted);
}

void Texture2D::Fill(const Color& color) {
    RequireReadable();
    for (size_t offset = 0; offset < pixels.size(); offset += layout.bytes) {
        EncodePixel(layout, color, &pixels[offset]);
    }
    dirty = true;
}

// The view points into this texture's own buffer, so it must not be kept across a call that
// reallocates the pixels, such as Reinitialize or LoadImage.
ByteView Texture2D::RawData() const {
    RequireReadable();
    return pixels;
}

bool Texture2D::LoadImage(ByteView bytes, bool makeNoLongerReadable) {
    PixelImage image;
    try {
        // Decoding comes before any change to the texture, so bytes that fail to decode leave it
        // as it was.
        image = ImageCodec::Decode(bytes);
    } catch (const Error& error) {
        Log::Warning("Texture \"{}\": {}", Name(), error.what());
        return false;
    }
    Allocate(TextureDimension::Tex2D, {image.width, image.height}, 1,
             image.channels == 1 ? TextureFormat::R8 : TextureFormat::RGBA32, wantsMips);
    // layout belongs to the new format by now: one channel for a grey image, four for anything
    // else.
    LoadedPixels(image.ToChannels(layout.channels).pixels);
    Apply(true, makeNoLongerReadable);
    return true;
}

Bytes Texture2D::EncodeToPNG() const {
    // Each pixel passes through Color32, so float formats are cut to 8 bits a channel in the file.
    // The copy below relies on Color32 being four tightly packed bytes.
    const std::vector<Color32> colors = GetPixels32();
    PixelImage image{size.x, size.y, 4, Bytes(colors.size() * 4)};
    std::memcpy(image.pixels.data(), colors.data(), image.pixels.size());
    return ImageCodec::EncodePng(image);
}

Bytes Texture2D::EncodeToJPG(int quality) const {
    const std::vector<Color32> colors = GetPixels32();
    PixelImage image{size.x, size.y, 4, Bytes(colors.size() * 4)};
    std::memcpy(image.pixels.data(), colors.data(), image.pixels.size());
    return ImageCodec::EncodeJpeg(image, quality);
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY, bool recalculateMipMaps) {
    RequireReadable();
    const Vector2Int origin{FloorToInt(source.x), FloorToInt(source.y)};
    // Clips the copy to what fits right of and above the destination point: a source 100 wide
    // going to x = 10 in a texture 64 wide copies 54 columns. The source side is not clipped
    // against the render target.
    const Vector2Int extent = glm::min(Vector2Int(FloorToInt(source.width), FloorToInt(source.height)),
                                       Vector2Int(size.x - destX, size.y - destY));
    if (extent.x <= 0 || extent.y <= 0 || destX < 0 || destY < 0) {
        Log::Error("ReadPixels: the rectangle lies outside texture \"{}\"", Name());
        return;
    }
    // Has to come before the device's read, which takes its pixels from the bound framebuffer. The
    // result also decides which one of the two buffers gets any memory.
    const bool isFloat = RenderTexture::BindActive();
    const size_t count = static_cast<size_t>(extent.x) * static_cast<size_t>(extent.y);
    std::vector<Vector4> floats(isFloat ? count : 0);
    std::vector<Color32> bytes(isFloat ? 0 : count);
    Service<Gl::Device>().ReadPixels(origin, extent, isFloat,
                                     isFloat ? static_cast<void*>(floats.data()) : static_cast<void*>(bytes.data()));
    for (int y = 0; y < extent.y; ++y) {
        for (int x = 0; x < extent.x; ++x) {
            const auto index = static_cast<size_t>(y * extent.x + x);
            const Color color = isFloat ? Color{floats[index].r, floats[index].g, floats[index].b, floats[index].a}
                                        : bytes[index].ToColor();
            Write(destX + x, destY + y, 0, color);
        }
    }
    Service<Gl::Device>().CheckErrors("reading pixels");
    // Only notes the wish for mips; no level is computed here.
    if (recalculateMipMaps) {
        wantsMips = wantsMips || mipCount > 1;
    }
}

std::vector<Rect> Texture2D::PackTextures(const std::vector<Ref<Texture2D>>& textures, int padding,
                                          int maximumAtlasSize, bool makeNoLongerReadable) {
    struct Placed {
        int x = 0;
        int y = 0;
    };
    // Checked up front, so a missing entry throws before this texture is changed.
    for (const Ref<Texture2D>& texture : textures) {
        if (!texture) {
            Throw("An atlas cannot hold a missing texture");
        }
    }
    // Shelves, tallest textures first, in the smallest power-of-two square that holds them all.
    std::vector<size_t> order(textures.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // Stable, so textures of equal height keep their list order and the same input gives the same
    // layout.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return textures[a]->Height() > textures[b]->Height(); });
    // Lays everything out for one side length and gives false at the first texture that does not
    // fit. Take sizes 2x3, 2x2 and 2x2 without padding: at side 4 the third opens a shelf at y = 3
    // and would end at 5, so side 8 is tried, where all three share the first shelf. Positions
    // from a failed try are overwritten by the one that succeeds.
    const auto place = [&](int side, std::vector<Placed>& placed) {
        int x = 0;
        int y = 0;
        int shelf = 0;
        for (const size_t i : order) {
            const int width = textures[i]->Width();
            const int height = textures[i]->Height();
            if (x > 0 && x + width > side) {
                x = 0;
                y += shelf + padding;
                shelf = 0;
            }
            if (width > side || y + height > side) {
                return false;
            }
            placed[i] = {x, y};
            x += width + padding;
            shelf = std::max(shelf, height);
        }
        return true;
    };
    std::vector<Placed> placed(textures.size());
    int side = 1;
    while (!place(side, placed)) {
        if (side >= maximumAtlasSize) {
            Throw("{} textures do not fit in an atlas of {} pixels a side", textures.size(), maximumAtlasSize);
        }
        // A limit that is no power of two is still tried as the last size: with 100, the sides go
        // 64, then 100.
        side = std::min(side * 2, maximumAtlasSize);
    }
    // A texture too small for a second level still asked for a chain, and the atlas keeps that wish.
    Reinitialize(side, side, Format(), storedMips);
    // Starts transparent, so padding and unused space stay so. This local hides the member of the
    // same name until SetPixels hands it over.
    std::vector<Color> pixels(static_cast<size_t>(side) * static_cast<size_t>(side), Color{0, 0, 0, 0});
    std::vector<Rect> rects;
    rects.reserve(textures.size());
    const float scale = 1.0f / static_cast<float>(side);
    for (size_t i = 0; i < textures.size(); ++i) {
        const Texture2D& texture = *textures[i];
        // Read after this texture has been resized, so the atlas itself must not be in the list.
        const std::vector<Color> source = texture.GetPixels();
        const int width = texture.Width();
        for (int row = 0; row < texture.Height(); ++row) {
            std::copy_n(source.begin() + static_cast<std::ptrdiff_t>(row) * width, width,
                        pixels.begin() + static_cast<std::ptrdiff_t>(placed[i].y + row) * side + placed[i].x);
        }
        // At side 8, a 2x2 texture placed at (2, 0) gets the rectangle (0.25, 0, 0.25, 0.25).
        rects.push_back({static_cast<float>(placed[i].x) * scale, static_cast<float>(placed[i].y) * scale,
                         static_cast<float>(width) * scale, static_cast<float>(texture.Height()) * scale});
    }
    SetPixels(pixels);
    Apply(true, makeNoLongerReadable);
    return rects;
}

}  // namespace Engine
