#pragma once

#include <cstdint>

#include "engine/graphics/gl/GlDevice.h"
#include "engine/object/Asset.h"

namespace Engine {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2, MirrorOnce = 3 };
enum class TextureDimension { Tex2D = 2, Tex3D = 3, Cube = 4, Tex2DArray = 5 };

/// The formats of textures that the CPU fills, by their stored codes.
enum class TextureFormat {
    Alpha8 = 1,
    RGB24 = 3,
    RGBA32 = 4,
    ARGB32 = 5,
    RGB565 = 7,
    RHalf = 15,
    RGHalf = 16,
    RGBAHalf = 17,
    RFloat = 18,
    RGFloat = 19,
    RGBAFloat = 20,
    R8 = 63,
};

/// An image on the GPU, sampled by shaders: the base of the texture kinds and of render textures.
class Texture : public Asset {
public:
    static void Describe(TypeBuilder<Texture>& type);

    ~Texture() override;

    int Width() const { return size.x; }
    int Height() const { return size.y; }
    TextureDimension Dimension() const { return dimension; }
    int MipmapCount() const { return mipCount; }

    FilterMode Filter() const { return filterMode; }
    void SetFilter(FilterMode mode);
    TextureWrapMode WrapU() const { return wrapU; }
    void SetWrapMode(TextureWrapMode mode);
    void SetWrapModeU(TextureWrapMode mode);
    void SetWrapModeV(TextureWrapMode mode);
    void SetWrapModeW(TextureWrapMode mode);
    int AnisoLevel() const { return anisoLevel; }
    void SetAnisoLevel(int level);
    /// Added to the level of detail that sampling picks; below 0 for finer levels. GL ES samplers have no bias of
    /// their own, so it is the shaders that sample with one that read it.
    float MipMapBias() const { return mipMapBias; }
    void SetMipMapBias(float bias) { mipMapBias = bias; }

    /// Bytes held on the GPU, for the statistics.
    virtual size_t GpuBytes() const;

    /// What the backend needs to bind it; made on demand by the kinds that upload lazily.
    virtual uint32_t GpuHandle() { return handle; }
    Gl::TextureKind Kind() const;
    Gl::PixelFormat GpuFormat() const { return gpuFormat; }
    Gl::Sampling Sampling() const;

    /// A texture of one colour, 4x4 pixels, made on first use: "white", "black", "grey", "bump" or "red".
    static Texture& Builtin(std::string_view name);
    /// The same for another kind: a cube, an array of one layer, or a volume of one texel.
    static Texture& Builtin(std::string_view name, TextureDimension kind);

protected:
    void ReleaseGpu();

    Vector3Int size{0, 0, 1};
    TextureDimension dimension = TextureDimension::Tex2D;
    Gl::PixelFormat gpuFormat = Gl::PixelFormat::RGBA8;
    int mipCount = 1;
    uint32_t handle = 0;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapU = TextureWrapMode::Repeat;
    TextureWrapMode wrapV = TextureWrapMode::Repeat;
    TextureWrapMode wrapW = TextureWrapMode::Repeat;
    int anisoLevel = 1;
    float mipMapBias = 0.0f;
};

/// How CPU pixels are laid out and what the GPU keeps of them.
struct PixelLayout {
    Gl::PixelFormat gpu;
    uint32_t bytes;  ///< Per pixel on the CPU, as uploaded.
    uint32_t channels;
    bool isFloat;
    bool alphaOnly;
};

/// Throws for a code that names no supported format.
PixelLayout LayoutOf(TextureFormat format);

/// Reads and writes one pixel of a CPU image in `layout`.
Color DecodePixel(const PixelLayout& layout, const uint8_t* pixel);
void EncodePixel(const PixelLayout& layout, const Color& color, uint8_t* pixel);

}  // namespace Engine
