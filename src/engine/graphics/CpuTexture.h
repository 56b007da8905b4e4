#pragma once

#include <vector>

#include "engine/base/Bytes.h"
#include "engine/base/Color.h"
#include "engine/graphics/Texture.h"

namespace Engine {

/// A texture whose pixels the CPU holds and edits until it is made unreadable: the base of the 2D, array, 3D and cube
/// kinds. Edits reach the GPU at Apply. Sizes beyond the device's limits throw.
class CpuTexture : public Texture {
public:
    static void Describe(TypeBuilder<CpuTexture>& type);

    TextureFormat Format() const { return format; }
    bool IsReadable() const { return readable; }

    /// Uploads the edits and, when asked, remakes the mip chain. Unreadable afterwards, the CPU copy is freed.
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);

    /// Frees the CPU pixels and makes the GPU storage, whose contents are left to GPU copies. Unreadable afterwards.
    void MakeGpuOnly();

    /// Uploads on first use, and makes sampling start at the level that the quality's texture limit leaves.
    uint32_t GpuHandle() override;
    size_t GpuBytes() const override;

protected:
    /// Sizes the pixels; `layers` is the array length, 6 for a cube, or the depth of a 3D texture.
    void Allocate(TextureDimension kind, Vector2Int side, int layers, TextureFormat pixelFormat, bool mipChain);

    Color Read(int x, int y, int layer) const;
    void Write(int x, int y, int layer, const Color& color);
    std::vector<Color> ReadLayer(int layer) const;
    void WriteLayer(int layer, std::span<const Color> colors);
    uint8_t* LayerBytes(int layer);
    size_t LayerSize() const;
    int Layers() const { return layerCount; }
    void RequireReadable() const;
    void LoadedPixels(ByteView bytes);
    void FollowTextureLimit();

    Bytes pixels;  ///< All layers, bottom row first.
    TextureFormat format = TextureFormat::RGBA32;
    PixelLayout layout = LayoutOf(TextureFormat::RGBA32);
    int layerCount = 1;
    bool readable = true;
    bool dirty = true;
    bool wantsMips = false;
    int baseLevel = 0;  ///< The first mip level that the GPU texture samples.
};

}  // namespace Engine
