/*
 * Maps a cube face, an array layer or a depth slice to the layer index that CpuTexture's shared
 * pixel methods take. The three classes therefore add almost no pixel code, and their edits follow
 * the base's rules for readability and Apply. Cubemap and Texture3D also carry stored fields,
 * which OnLoaded turns into a real allocation.
 */
#pragma once

#include "engine/graphics/CpuTexture.h"

namespace Engine {

// The values are used directly as layer indices, so PositiveY reads layer 2. Renumbering them
// would make existing pixel data show up on other faces.
enum class CubemapFace { PositiveX = 0, NegativeX = 1, PositiveY = 2, NegativeY = 3, PositiveZ = 4, NegativeZ = 5 };

/// Six square faces with CPU pixel access, sampled by direction.
class Cubemap final : public CpuTexture {
public:
    static void Describe(TypeBuilder<Cubemap>& type);

    // A default cube is a valid 1x1 texture without mips; OnLoaded replaces that size with the
    // stored one.
    Cubemap() : Cubemap(1, TextureFormat::RGBA32, false) {}
    Cubemap(int width, TextureFormat pixelFormat, bool mipChain);

    Color GetPixel(CubemapFace face, int x, int y) const { return Read(x, y, static_cast<int>(face)); }
    void SetPixel(CubemapFace face, int x, int y, const Color& color) { Write(x, y, static_cast<int>(face), color); }
    std::vector<Color> GetPixels(CubemapFace face) const { return ReadLayer(static_cast<int>(face)); }
    void SetPixels(const std::vector<Color>& colors, CubemapFace face) { WriteLayer(static_cast<int>(face), colors); }

    void OnLoaded() override;

private:
    // Input for OnLoaded; the pixel methods never read these fields.
    int storedWidth = 1;
    TextureFormat storedFormat = TextureFormat::RGBA32;
    bool storedMips = false;
    std::vector<uint8_t> storedPixels;
};

/// Layers of 2D images of one size, sampled with a layer index.
class Texture2DArray final : public CpuTexture {
public:
    static void Describe(TypeBuilder<Texture2DArray>& type);

    Texture2DArray() : Texture2DArray(1, 1, 1, TextureFormat::RGBA32, false) {}
    Texture2DArray(int width, int height, int depth, TextureFormat pixelFormat, bool mipChain);

    // Taken from the allocated layer count, so it needs no field of its own.
    int Depth() const { return Layers(); }
    Color GetPixel(int x, int y, int layer) const { return Read(x, y, layer); }
    void SetPixel(int x, int y, int layer, const Color& color) { Write(x, y, layer, color); }
    std::vector<Color> GetPixels(int layer) const { return ReadLayer(layer); }
    void SetPixels(const std::vector<Color>& colors, int layer) { WriteLayer(layer, colors); }
};

/// A volume of pixels; slices are the layers of the CPU copy.
class Texture3D final : public CpuTexture {
public:
    static void Describe(TypeBuilder<Texture3D>& type);

    Texture3D() : Texture3D(1, 1, 1, TextureFormat::RGBA32, false) {}
    Texture3D(int width, int height, int depth, TextureFormat pixelFormat, bool mipChain);

    // Reports the allocated slices rather than storedDepth, which matters between loading the
    // fields and OnLoaded.
    int Depth() const { return Layers(); }
    Color GetPixel(int x, int y, int z) const { return Read(x, y, z); }
    void SetPixel(int x, int y, int z, const Color& color) { Write(x, y, z, color); }

    void OnLoaded() override;

private:
    int storedWidth = 1;
    int storedHeight = 1;
    int storedDepth = 1;
    TextureFormat storedFormat = TextureFormat::RGBA32;
    bool storedMips = false;
    std::vector<uint8_t> storedPixels;  ///< Slice after slice, each bottom row first.
};

}  // namespace Engine
