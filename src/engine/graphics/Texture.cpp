#include "engine/graphics/Texture.h"

#include <cstring>
#include <map>

#include "engine/base/Color.h"
#include "engine/base/Error.h"
#include "engine/base/Service.h"
#include "engine/graphics/Cubemap.h"
#include "engine/graphics/Texture2D.h"
#include "engine/object/TypeBuilder.h"

namespace Engine {

void Texture::Describe(TypeBuilder<Texture>& type) {
    type.Named("Engine.Texture").Base<Asset>();
    type.Stored<&Texture::filterMode>("filterMode");
    type.Stored<&Texture::wrapU>("wrapModeU");
    type.Stored<&Texture::wrapV>("wrapModeV");
    type.Stored<&Texture::wrapW>("wrapModeW");
    type.Stored<&Texture::anisoLevel>("anisoLevel");
    type.Stored<&Texture::mipMapBias>("mipMapBias");
    type.Property<&Texture::Width>("width");
    type.Property<&Texture::Height>("height");
    type.Property<&Texture::Dimension>("dimension");
    type.Property<&Texture::MipmapCount>("mipmapCount");
    type.Property<&Texture::Filter, &Texture::SetFilter>("filterMode");
    type.Property<&Texture::WrapU, &Texture::SetWrapMode>("wrapMode");
    type.Property<&Texture::WrapU, &Texture::SetWrapModeU>("wrapModeU");
    type.Property<nullptr, &Texture::SetWrapModeV>("wrapModeV");
    type.Property<nullptr, &Texture::SetWrapModeW>("wrapModeW");
    type.Property<&Texture::AnisoLevel, &Texture::SetAnisoLevel>("anisoLevel");
    type.Property<&Texture::MipMapBias, &Texture::SetMipMapBias>("mipMapBias");
}

Texture::~Texture() {
    ReleaseGpu();
}

// Zeroing the handle turns a second call into a no-op, which matters because the destructor calls
// this too. When no device exists the handle is simply forgotten, without a GL call.
void Texture::ReleaseGpu() {
    if (handle) {
        if (auto* device = ExistingService<Gl::Device>()) {
            device->DeleteTexture(handle);
        }
        handle = 0;
    }
}

void Texture::SetFilter(FilterMode mode) {
    filterMode = mode;
}

void Texture::SetWrapMode(TextureWrapMode mode) {
    wrapU = wrapV = wrapW = mode;
}

void Texture::SetWrapModeU(TextureWrapMode mode) {
    wrapU = mode;
}

void Texture::SetWrapModeV(TextureWrapMode mode) {
    wrapV = mode;
}

void Texture::SetWrapModeW(TextureWrapMode mode) {
    wrapW = mode;
}

void Texture::SetAnisoLevel(int level) {
    // 0 is kept as a setting of its own; Sampling() raises it to 1 when it builds the sampler
    // state.
    anisoLevel = Clamp(level, 0, 16);
}

// An estimate, with the mip chain counted as one third on top. A 256x256 RGBA8 texture counts
// 262144 bytes alone and 349525 with mips; a cube counts six faces whatever size.z holds.
size_t Texture::GpuBytes() const {
    const size_t layers = dimension == TextureDimension::Cube ? 6 : static_cast<size_t>(size.z);
    const size_t base =
        static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * layers * Gl::TraitsOf(gpuFormat).bytes;
    return mipCount > 1 ? base * 4 / 3 : base;
}

Gl::TextureKind Texture::Kind() const {
    switch (dimension) {
        case TextureDimension::Tex3D:
            return Gl::TextureKind::Texture3D;
        case TextureDimension::Cube:
            return Gl::TextureKind::Cube;
        case TextureDimension::Tex2DArray:
            return Gl::TextureKind::Array;
        case TextureDimension::Tex2D:
            // Leaves the switch for the shared return, which also serves a value outside the enum.
            break;
    }
    return Gl::TextureKind::Texture2D;
}

Gl::Sampling Texture::Sampling() const {
    // Indexed by the FilterMode value, so the order here must follow that enum.
    constexpr Gl::Filter kFilters[] = {Gl::Filter::Point, Gl::Filter::Bilinear, Gl::Filter::Trilinear};
    // The cast relies on both wrap enums sharing their order, and the clamp keeps a stored code
    // such as 7 within it, as 3.
    const auto wrap = [](TextureWrapMode mode) { return static_cast<Gl::Wrap>(Clamp(static_cast<int>(mode), 0, 3)); };
    return {kFilters[Clamp(static_cast<int>(filterMode), 0, 2)],
            wrap(wrapU),
            wrap(wrapV),
            wrap(wrapW),
            std::max(anisoLevel, 1),
            false};
}

namespace {

/// The textures of one colour that stand in for missing ones.
struct BuiltinTextures {
    // std::less<> lets find() take a string_view without building a string first.
    std::map<std::string, Ref<Texture2D>, std::less<>> textures;
};

/// The colour of a stand-in by its name; white for a name it does not know.
Color BuiltinColor(std::string_view name) {
    // "bump" is the flat normal: 2c - 1 turns (0.5, 0.5, 1) into (0, 0, 1), so a missing normal
    // map leaves the surface unbent.
    static constexpr std::pair<std::string_view, Color> kColors[] = {{"white", {1, 1, 1, 1}},
                                                                     {"black", {0, 0, 0, 1}},
                                                                     {"grey", {0.5f, 0.5f, 0.5f, 0.5f}},
                                                                     {"gray", {0.5f, 0.5f, 0.5f, 0.5f}},
                                                                     {"bump", {0.5f, 0.5f, 1, 0.5f}},
                                                                     {"red", {1, 0, 0, 1}},
                                                                     {"clear", {0, 0, 0, 0}}};
    for (const auto& [colorName, value] : kColors) {
        if (colorName == name) {
            return value;
        }
    }
    return kWhite;
}

}  // namespace

// A name outside the colour table still gets a texture of its own, white and cached under that
// name. The service keeps a Ref to each one, so the returned reference does not depend on the
// caller holding it.
Texture& Texture::Builtin(std::string_view name) {
    auto& textures = Service<BuiltinTextures>().textures;
    if (auto found = textures.find(name); found != textures.end() && found->second) {
        return *found->second;
    }
    const Color color = BuiltinColor(name);
    Ref<Texture2D> texture = Create<Texture2D>(4, 4, TextureFormat::RGBA32, false);
    texture->SetName(fmt::format("Default-{}", name));
    texture->Fill(color);
    // The fill needs CPU pixels, so it has to come before this call, which gives them up after the
    // upload.
    texture->Apply(false, true);
    return *(textures[std::string(name)] = texture);
}

Texture& Texture::Builtin(std::string_view name, TextureDimension kind) {
    if (kind == TextureDimension::Tex2D) {
        return Builtin(name);
    }
    struct OtherKinds {
        std::vector<std::pair<std::string, Ref<CpuTexture>>> textures;
    };
    auto& textures = Service<OtherKinds>().textures;
    // The kind's number is part of the key, so a white cube is "white4" and a white array
    // "white5".
    const std::string key = fmt::format("{}{}", name, static_cast<int>(kind));
    for (const auto& [known, texture] : textures) {
        if (known == key && texture) {
            return *texture;
        }
    }
    // The 2D stand-ins drop their pixels once uploaded, so the colour comes from the name.
    const Color fill = BuiltinColor(name);
    Ref<CpuTexture> made;
    if (kind == TextureDimension::Cube) {
        auto cube = Create<Cubemap>(1, TextureFormat::RGBA32, false);
        // All six faces are written, since a lookup may land on any of them.
        for (int face = 0; face < 6; ++face) {
            cube->SetPixel(static_cast<CubemapFace>(face), 0, 0, fill);
        }
        made = cube;
    } else if (kind == TextureDimension::Tex2DArray) {
        auto array = Create<Texture2DArray>(1, 1, 1, TextureFormat::RGBA32, false);
        array->SetPixel(0, 0, 0, fill);
        made = array;
    } else {
        auto volume = Create<Texture3D>(1, 1, 1, TextureFormat::RGBA32, false);
        volume->SetPixel(0, 0, 0, fill);
        made = volume;
    }
    made->SetName(fmt::format("Default-{}", key));
    made->Apply(false, false);
    textures.emplace_back(key, made);
    return *made;
}

// Half formats are held on the CPU as full 32-bit floats, which is why RGBAHalf takes 16 bytes a
// pixel. The 8-bit colour formats all widen to RGBA8, so RGB24 takes 4 bytes, not 3. Alpha8 and R8
// share a GPU format and differ in the alphaOnly flag.
PixelLayout LayoutOf(TextureFormat format) {
    using P = Gl::PixelFormat;
    switch (format) {
        case TextureFormat::Alpha8:
            return {P::R8, 1, 1, false, true};
        case TextureFormat::R8:
            return {P::R8, 1, 1, false, false};
        case TextureFormat::RGB24:
        case TextureFormat::RGBA32:
        case TextureFormat::ARGB32:
        case TextureFormat::RGB565:
            return {P::RGBA8, 4, 4, false, false};
        case TextureFormat::RHalf:
            return {P::R16F, 4, 1, true, false};
        case TextureFormat::RGHalf:
            return {P::RG16F, 8, 2, true, false};
        case TextureFormat::RGBAHalf:
            return {P::RGBA16F, 16, 4, true, false};
        case TextureFormat::RFloat:
            return {P::R32F, 4, 1, true, false};
        case TextureFormat::RGFloat:
            return {P::RG32F, 8, 2, true, false};
        case TextureFormat::RGBAFloat:
            return {P::RGBA32F, 16, 4, true, false};
    }
    // Reached by a code outside the enum, for instance one cast from stored data.
    Throw("There is no texture format {}", static_cast<int>(format));
}

Color DecodePixel(const PixelLayout& layout, const uint8_t* pixel) {
    // Channels the layout lacks keep these values, so a two-channel pixel reads with blue 0 and
    // alpha 1.
    float channels[4] = {0, 0, 0, 1};
    for (uint32_t index = 0; index < layout.channels; ++index) {
        if (layout.isFloat) {
            // Copied by bytes because the pixel pointer need not be aligned for a float.
            std::memcpy(&channels[index], pixel + index * 4, 4);
        } else {
            channels[index] = pixel[index] / 255.0f;
        }
    }
    if (layout.alphaOnly) {
        return {1, 1, 1, channels[0]};
    }
    if (layout.channels == 1) {
        return {channels[0], 0, 0, 1};
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

// Channels beyond the layout's count are dropped. Float layouts store the value as it is, so
// colours above 1 or below 0 survive; byte layouts clamp first.
void EncodePixel(const PixelLayout& layout, const Color& color, uint8_t* pixel) {
    const float channels[4] = {layout.alphaOnly ? color.a : color.r, color.g, color.b, color.a};
    for (uint32_t index = 0; index < layout.channels; ++index) {
        if (layout.isFloat) {
            std::memcpy(pixel + index * 4, &channels[index], 4);
        } else {
            // Adding a half rounds to the nearest step: 0.5 becomes 128, and 1 stays 255.
            pixel[index] = ToInt<uint8_t>(Clamp01(channels[index]) * 255.0f + 0.5f);
        }
    }
}

}  // namespace Engine
