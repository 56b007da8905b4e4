#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/graphics/CpuTexture.h"

namespace Engine {

/// A 2D texture with CPU pixel access, bottom row first. Made at run time, decoded from PNG or JPEG bytes, or loaded
/// from a bundle with its pixels as a blob.
class Texture2D final : public CpuTexture {
public:
    static void Describe(TypeBuilder<Texture2D>& type);

    Texture2D() : Texture2D(1, 1, TextureFormat::RGBA32, false) {}
    Texture2D(int width, int height, TextureFormat pixelFormat = TextureFormat::RGBA32, bool mipChain = true);

    Color GetPixel(int x, int y) const { return Read(x, y, 0); }
    void SetPixel(int x, int y, const Color& color) { Write(x, y, 0, color); }
    /// Bilinear, at texture coordinates from 0 to 1.
    Color GetPixelBilinear(float u, float v) const;
    std::vector<Color> GetPixels() const { return ReadLayer(0); }
    void SetPixels(const std::vector<Color>& colors) { WriteLayer(0, colors); }
    std::vector<Color32> GetPixels32() const;
    void SetPixels32(const std::vector<Color32>& colors);
    void Fill(const Color& color);

    /// The raw pixels in the texture's layout.
    ByteView RawData() const;
    void LoadRawData(ByteView bytes) { LoadedPixels(bytes); }

    /// Replaces size and pixels by a decoded PNG or JPEG; false, and unchanged, when the bytes are no such image.
    bool LoadImage(ByteView bytes, bool makeNoLongerReadable = false);
    Bytes EncodeToPNG() const;
    /// Quality from 1 to 100; alpha is dropped.
    Bytes EncodeToJPG(int quality = 75) const;

    /// Copies pixels of the active render target (the screen when there is none) into this texture at (x, y).
    void ReadPixels(const Rect& source, int destX, int destY, bool recalculateMipMaps = true);

    /// A new size and format, with transparent black pixels.
    bool Reinitialize(int width, int height, TextureFormat pixelFormat, bool mipChain);

    /// Resizes this texture to a square atlas of at most `maximumAtlasSize` pixels a side and copies the readable
    /// textures into it, `padding` pixels apart. Gives each texture's rectangle, in their order, in atlas coordinates
    /// from 0 to 1. Throws when they do not fit.
    std::vector<Rect> PackTextures(const std::vector<Ref<Texture2D>>& textures, int padding, int maximumAtlasSize,
                                   bool makeNoLongerReadable);

    void OnLoaded() override;

private:
    int storedWidth = 1;
    int storedHeight = 1;
    TextureFormat storedFormat = TextureFormat::RGBA32;
    bool storedMips = false;  ///< A mip chain was asked for, also where the texture is too small for a second level.
    std::vector<uint8_t> storedPixels;
};

}  // namespace Engine
