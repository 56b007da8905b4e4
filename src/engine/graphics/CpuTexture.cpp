/*
 * Holds a texture's pixels in main memory, encoded in its own format, and copies them to the GPU
 * on request. Allocate must come first, as it fixes the size, layout and level count that the
 * other methods rely on. Writes change only the memory copy and set `dirty`; Apply uploads it and
 * builds the mip chain. GpuHandle calls Apply by itself only while no GPU texture exists, so later
 * edits need an explicit Apply. Once the pixels are given up, reading, writing and Apply throw.
 */
#include "engine/graphics/CpuTexture.h"

#include "engine/base/Error.h"
#include "engine/base/Service.h"
#include "engine/graphics/QualitySettings.h"
#include "engine/object/TypeBuilder.h"

namespace Engine {

// Called without arguments, Apply updates the mip levels and keeps the pixels readable.
void CpuTexture::Describe(TypeBuilder<CpuTexture>& type) {
    type.Named("Engine.CpuTexture").Base<Texture>();
    type.Property<&CpuTexture::Format>("format");
    type.Property<&CpuTexture::IsReadable>("isReadable");
    type.Method<&CpuTexture::Apply>("Apply").Defaults(true, false);
}

// Every size check comes before ReleaseGpu, so a refused size leaves the present texture as it
// was. The GPU texture is not created here but at the first Apply, GpuHandle or MakeGpuOnly.
void CpuTexture::Allocate(TextureDimension kind, Vector2Int side, int layers, TextureFormat pixelFormat,
                          bool mipChain) {
    const Gl::Capabilities& caps = Service<Gl::Device>().Caps();
    const int limit = kind == TextureDimension::Cube    ? caps.maxCubemapSize
                      : kind == TextureDimension::Tex3D ? caps.max3DTextureSize
                                                        : caps.maxTextureSize;
    if (side.x < 1 || side.y < 1 || side.x > limit || side.y > limit) {
        Throw("A texture of {}x{} pixels is beyond this device, which allows 1 to {}", side.x, side.y, limit);
    }
    const int layerLimit = kind == TextureDimension::Tex3D ? caps.max3DTextureSize : caps.maxArrayLayers;
    if (layers < 1 || layers > layerLimit) {
        Throw("A texture of {} layers is beyond this device, which allows 1 to {}", layers, layerLimit);
    }
    if (kind == TextureDimension::Cube && side.x != side.y) {
        Throw("The faces of a cube map must be square, not {}x{}", side.x, side.y);
    }
    ReleaseGpu();
    format = pixelFormat;
    layout = LayoutOf(pixelFormat);
    dimension = kind;
    // The depth is above 1 only for volumes and arrays. A cube keeps depth 1 and counts its faces
    // in `layerCount` alone.
    size = {side, kind == TextureDimension::Tex3D || kind == TextureDimension::Tex2DArray ? layers : 1};
    layerCount = layers;
    gpuFormat = layout.gpu;
    wantsMips = mipChain;
    // Halving the longer side down to 1 gives the count: 256x64 has 1 + log2(256) = 9 levels, and
    // 5x3 has 1 + 2 = 3.
    mipCount = mipChain ? 1 + static_cast<int>(std::floor(std::log2(std::max(side.x, side.y)))) : 1;
    pixels.assign(LayerSize() * static_cast<size_t>(layers), 0);
    // Transparent black, as a fresh texture reads.
    for (size_t offset = 0; offset < pixels.size(); offset += layout.bytes) {
        EncodePixel(layout, kClear, &pixels[offset]);
    }
    readable = true;
    dirty = true;
}

// Bytes of one layer, rows packed without padding: 4x2 pixels of 4 bytes take 32, so layer 3
// starts at byte 96.
size_t CpuTexture::LayerSize() const {
    return static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * layout.bytes;
}

uint8_t* CpuTexture::LayerBytes(int layer) {
    return pixels.data() + LayerSize() * static_cast<size_t>(layer);
}

void CpuTexture::RequireReadable() const {
    if (!readable) {
        Throw("The pixels of texture \"{}\" are not readable", Name());
    }
}

// Accepts any coordinate, and clamps the layer to the valid range.
Color CpuTexture::Read(int x, int y, int layer) const {
    RequireReadable();
    // Outside the image, coordinates wrap or clamp as the texture samples.
    const auto place = [](int value, int side, TextureWrapMode mode) {
        // The remainder of a negative number is negative in C++, so the side is added before a
        // second remainder: for -1 in a side of 4, (-1 + 4) % 4 = 3, the last pixel.
        return mode == TextureWrapMode::Repeat ? ((value % side) + side) % side : Clamp(value, 0, side - 1);
    };
    const size_t index = static_cast<size_t>(place(y, size.y, wrapV)) * static_cast<size_t>(size.x) +
                         static_cast<size_t>(place(x, size.x, wrapU));
    return DecodePixel(layout, pixels.data() + LayerSize() * static_cast<size_t>(Clamp(layer, 0, layerCount - 1)) +
                                   index * layout.bytes);
}

// Unlike Read, a place outside the image is ignored, not wrapped or clamped.
void CpuTexture::Write(int x, int y, int layer, const Color& color) {
    RequireReadable();
    if (x < 0 || y < 0 || x >= size.x || y >= size.y || layer < 0 || layer >= layerCount) {
        return;
    }
    const size_t index = static_cast<size_t>(y) * static_cast<size_t>(size.x) + static_cast<size_t>(x);
    EncodePixel(layout, color, LayerBytes(layer) + index * layout.bytes);
    dirty = true;
}

// Decodes row by row, so pixel (x, y) is at y * width + x. A layer out of range throws here, where
// Read would clamp it.
std::vector<Color> CpuTexture::ReadLayer(int layer) const {
    RequireReadable();
    if (layer < 0 || layer >= layerCount) {
        Throw("Texture \"{}\" has no layer {}", Name(), layer);
    }
    std::vector<Color> colors(static_cast<size_t>(size.x) * static_cast<size_t>(size.y));
    const uint8_t* source = pixels.data() + LayerSize() * static_cast<size_t>(layer);
    for (size_t index = 0; index < colors.size(); ++index) {
        colors[index] = DecodePixel(layout, source + index * layout.bytes);
    }
    return colors;
}

void CpuTexture::WriteLayer(int layer, std::span<const Color> colors) {
    RequireReadable();
    const size_t count = static_cast<size_t>(size.x) * static_cast<size_t>(size.y);
    // Checked before the first pixel is written, so a wrong count leaves the layer untouched.
    if (layer < 0 || layer >= layerCount || colors.size() != count) {
        Throw("Texture \"{}\" takes {} pixels a layer in layers 0 to {}, not {} in layer {}", Name(), count,
              layerCount - 1, colors.size(), layer);
    }
    uint8_t* target = LayerBytes(layer);
    for (size_t index = 0; index < count; ++index) {
        EncodePixel(layout, colors[index], target + index * layout.bytes);
    }
    dirty = true;
}

// Takes bytes already encoded in this texture's format, with all layers one after another. The
// length must match exactly what Allocate reserved.
void CpuTexture::LoadedPixels(ByteView bytes) {
    if (bytes.size() != pixels.size()) {
        Throw("Texture \"{}\" needs {} bytes of pixels, not {}", Name(), pixels.size(), bytes.size());
    }
    std::copy(bytes.begin(), bytes.end(), pixels.begin());
    dirty = true;
}

void CpuTexture::Apply(bool updateMipmaps, bool makeNoLongerReadable) {
    RequireReadable();
    auto& device = Service<Gl::Device>();
    // The GPU texture is created once and reused by later uploads, until ReleaseGpu drops it.
    if (!handle) {
        handle = device.CreateTexture(Kind(), gpuFormat, size, mipCount);
        baseLevel = 0;
        if (layout.alphaOnly) {
            device.SetAlphaSwizzle(handle, Kind());
        }
    }
    // A volume goes up in one call with its full depth; the other kinds go up one layer at a time,
    // each with depth 1.
    const Vector3Int layerSize{size.x, size.y, dimension == TextureDimension::Tex3D ? size.z : 1};
    if (dimension == TextureDimension::Tex3D) {
        device.UploadTexture(handle, Kind(), gpuFormat, 0, 0, layerSize, pixels.data());
    } else {
        for (int layer = 0; layer < layerCount; ++layer) {
            device.UploadTexture(handle, Kind(), gpuFormat, 0, layer, layerSize, LayerBytes(layer));
        }
    }
    // Changed pixels rebuild the chain even when the caller passes false, so the smaller levels
    // never lag behind level 0.
    if (mipCount > 1 && (updateMipmaps || dirty)) {
        // The chain grows from the base level, which must be the level just uploaded; the next bind lowers it again.
        if (baseLevel != 0) {
            device.SetBaseLevel(handle, Kind(), 0);
            baseLevel = 0;
        }
        device.GenerateMips(handle, Kind());
    }
    device.CheckErrors("uploading a texture");
    dirty = false;
    if (makeNoLongerReadable) {
        readable = false;
        pixels = {};
    }
}

// For textures whose content is produced on the GPU: storage is created but the memory pixels are
// not uploaded. Clearing `readable` also keeps GpuHandle from calling Apply.
void CpuTexture::MakeGpuOnly() {
    if (!handle) {
        handle = Service<Gl::Device>().CreateTexture(Kind(), gpuFormat, size, mipCount);
        baseLevel = 0;
        if (layout.alphaOnly) {
            Service<Gl::Device>().SetAlphaSwizzle(handle, Kind());
        }
    }
    readable = false;
    dirty = false;
    pixels = {};
}

// Uploads lazily at the first use, then adjusts the base level, which needs an existing texture
// with more than one level.
uint32_t CpuTexture::GpuHandle() {
    if (readable && !handle) {
        Apply(wantsMips, false);
    }
    if (handle && mipCount > 1) {
        FollowTextureLimit();
    }
    return handle;
}

void CpuTexture::FollowTextureLimit() {
    // The limit skips that many of the largest levels but leaves at least the smallest: a limit of
    // 5 on a texture of 3 levels gives base level 2.
    const int wanted = std::min(Service<QualitySettings>().MasterTextureLimit(), mipCount - 1);
    if (wanted != baseLevel) {
        Service<Gl::Device>().SetBaseLevel(handle, Kind(), wanted);
        baseLevel = wanted;
    }
}

// Zero until GPU storage exists, whatever the memory copy takes.
size_t CpuTexture::GpuBytes() const {
    return handle ? Texture::GpuBytes() : 0;
}

}  // namespace Engine
