/*
 * Manages textures that the GPU draws into. OnLoaded derives the plain fields from the descriptor;
 * Create makes the colour and depth textures, either when called or on first use through
 * Framebuffer, GpuHandle or DepthHandle; Release gives them up and leaves the texture ready to be
 * made again. For a depth-only format the main handle and the depth handle are one texture, and
 * much of the code turns on comparing the two. Framebuffers for other levels, layers and borrowed
 * depth are cached in extraTargets until the targets are destroyed. The active target lives in a
 * service.
 */
#include "engine/graphics/RenderTexture.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Service.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/TemporaryTextures.h"
#include "engine/object/TypeBuilder.h"

namespace Engine {

void RenderTextureDescriptor::Describe(TypeBuilder<RenderTextureDescriptor>& type) {
    type.Named("Engine.RenderTextureDescriptor");
    type.Constructor<>();
    type.Stored<&RenderTextureDescriptor::width>("width").Scripted();
    type.Stored<&RenderTextureDescriptor::height>("height").Scripted();
    type.Stored<&RenderTextureDescriptor::colorFormat>("colorFormat").Scripted();
    type.Stored<&RenderTextureDescriptor::depthBufferBits>("depthBufferBits").Scripted();
    type.Stored<&RenderTextureDescriptor::dimension>("dimension").Scripted();
    type.Stored<&RenderTextureDescriptor::volumeDepth>("volumeDepth").Scripted();
    type.Stored<&RenderTextureDescriptor::msaaSamples>("msaaSamples").Scripted();
    type.Stored<&RenderTextureDescriptor::useMipMap>("useMipMap").Scripted();
    type.Stored<&RenderTextureDescriptor::mipCount>("mipCount").Scripted();
    type.Stored<&RenderTextureDescriptor::autoGenerateMips>("autoGenerateMips").Scripted();
    type.Stored<&RenderTextureDescriptor::enableRandomWrite>("enableRandomWrite").Scripted();
    type.Stored<&RenderTextureDescriptor::sRGB>("sRGB").Scripted();
}

void RenderTexture::Describe(TypeBuilder<RenderTexture>& type) {
    type.Named("Engine.RenderTexture").Base<Texture>();
    // Size, format and mip count are not registered here, as OnLoaded derives them from the
    // descriptor.
    type.Stored<&RenderTexture::descriptor>("descriptor");
    type.Constructor<int, int, int>();
    type.Constructor<int, int, int, RenderTextureFormat>();
    type.Property<&RenderTexture::Depth>("depth");
    type.Property<&RenderTexture::ColorFormat>("format");
    type.Property<&RenderTexture::Descriptor>("descriptor");
    type.Property<&RenderTexture::EnableRandomWrite, &RenderTexture::SetEnableRandomWrite>("enableRandomWrite");
    type.Method<&RenderTexture::Create>("Create");
    type.Method<&RenderTexture::IsCreated>("IsCreated");
    type.Method<&RenderTexture::Release>("Release");
    type.StaticProperty<&RenderTexture::Active, &RenderTexture::SetActive>("active");
    type.Static<static_cast<Ref<RenderTexture> (*)(const RenderTextureDescriptor&)>(&RenderTexture::GetTemporary)>(
        "GetTemporary");
    type.Static<static_cast<Ref<RenderTexture> (*)(int, int, int, RenderTextureFormat)>(&RenderTexture::GetTemporary)>(
            "GetTemporary")
        .Defaults(0, RenderTextureFormat::Default);
    type.Static<&RenderTexture::ReleaseTemporary>("ReleaseTemporary");
    type.Static<&RenderTexture::SupportsFormat>("SupportsFormat");
}

RenderTexture::RenderTexture(const RenderTextureDescriptor& wanted) : descriptor(wanted) {
    OnLoaded();
}

RenderTexture::RenderTexture(int width, int height, int depthBits, RenderTextureFormat format)
    : RenderTexture(RenderTextureDescriptor{
          .width = width, .height = height, .colorFormat = format, .depthBufferBits = depthBits}) {}

RenderTexture::~RenderTexture() {
    DestroyTargets();
}

// Brings the texture's fields in line with the descriptor, whose sizes are first raised to at
// least 1. Filter and wrap modes return to bilinear and clamp each time, also after SetSize.
void RenderTexture::OnLoaded() {
    descriptor.width = std::max(descriptor.width, 1);
    descriptor.height = std::max(descriptor.height, 1);
    descriptor.volumeDepth = std::max(descriptor.volumeDepth, 1);
    size = {descriptor.width, descriptor.height,
            descriptor.dimension == TextureDimension::Cube ? 1 : descriptor.volumeDepth};
    dimension = descriptor.dimension;
    gpuFormat = PixelFormatOf(descriptor.colorFormat);
    hasTarget = true;
    // The levels down to 1x1: for 1920x1080 the floor of log2(1920) is 10, so there are 11. Depth
    // and layers do not count.
    const int chain = 1 + static_cast<int>(std::floor(std::log2(std::max({size.x, size.y, 1}))));
    // A requested count of 4 gives 4, 20 is cut to the 11 of that example, and 0 means the full
    // chain.
    mipCount = descriptor.useMipMap ? (descriptor.mipCount > 0 ? std::min(chain, descriptor.mipCount) : chain) : 1;
    filterMode = FilterMode::Bilinear;
    wrapU = wrapV = wrapW = TextureWrapMode::Clamp;
}

void RenderTexture::SetEnableRandomWrite(bool value) {
    if (IsCreated()) {
        Log::Error("Render texture \"{}\": random write can only change before it is created", Name());
        return;
    }
    descriptor.enableRandomWrite = value;
}

void RenderTexture::SetSize(int width, int height) {
    // The old storage goes first, while the fields still describe it; the new one is made on the
    // next use. Sizes below 1 become 1 in OnLoaded.
    Release();
    descriptor.width = width;
    descriptor.height = height;
    OnLoaded();
}

Gl::PixelFormat RenderTexture::PixelFormatOf(RenderTextureFormat format) {
    using P = Gl::PixelFormat;
    switch (format) {
        case RenderTextureFormat::ARGB32:
        case RenderTextureFormat::Default:
            return P::RGBA8;
        case RenderTextureFormat::Depth:
        case RenderTextureFormat::Shadowmap:
            // None marks a depth-only format: Create makes no colour texture for it and uses the
            // depth texture instead.
            return P::None;
        case RenderTextureFormat::ARGBHalf:
        case RenderTextureFormat::DefaultHDR:
            return P::RGBA16F;
        case RenderTextureFormat::RGB565:
            return P::RGB565;
        case RenderTextureFormat::ARGBFloat:
            return P::RGBA32F;
        case RenderTextureFormat::RGFloat:
            return P::RG32F;
        case RenderTextureFormat::RGHalf:
            return P::RG16F;
        case RenderTextureFormat::RFloat:
            return P::R32F;
        case RenderTextureFormat::RHalf:
            return P::R16F;
        case RenderTextureFormat::R8:
            return P::R8;
        case RenderTextureFormat::RInt:
            return P::R32I;
        case RenderTextureFormat::RGB111110Float:
            return P::R11G11B10F;
        case RenderTextureFormat::RG16:
            // The 16 counts both channels: two of 8 bits each.
            return P::RG8;
    }
    return P::RGBA8;
}

bool RenderTexture::SupportsFormat(RenderTextureFormat format) {
    const Gl::Capabilities& caps = Service<Gl::Device>().Caps();
    switch (format) {
        case RenderTextureFormat::ARGBHalf:
        case RenderTextureFormat::DefaultHDR:
        case RenderTextureFormat::RGHalf:
        case RenderTextureFormat::RHalf:
        case RenderTextureFormat::RGB111110Float:
            return caps.supportsHalfTargets;
        case RenderTextureFormat::ARGBFloat:
        case RenderTextureFormat::RGFloat:
        case RenderTextureFormat::RFloat:
            return caps.supportsFloatTargets;
        case RenderTextureFormat::ARGB32:
        case RenderTextureFormat::Default:
        case RenderTextureFormat::Depth:
        case RenderTextureFormat::Shadowmap:
        case RenderTextureFormat::RGB565:
        case RenderTextureFormat::R8:
        case RenderTextureFormat::RInt:
        case RenderTextureFormat::RG16:
            return true;
    }
    return false;
}

bool RenderTexture::IsFloat() const {
    return gpuFormat != Gl::PixelFormat::None && Gl::TraitsOf(gpuFormat).isFloat;
}

// Succeeds at once when the storage exists. Size limits and format support are checked before any
// GPU object is made, so those failures leave nothing to undo.
bool RenderTexture::Create() {
    if (IsCreated()) {
        return true;
    }
    auto& device = Service<Gl::Device>();
    const Gl::Capabilities& caps = device.Caps();
    const int limit = descriptor.dimension == TextureDimension::Cube ? caps.maxCubemapSize : caps.maxTextureSize;
    if (size.x > limit || size.y > limit) {
        Log::Error("Render texture \"{}\" of {}x{} is beyond this device's {}", Name(), size.x, size.y, limit);
        return false;
    }
    if (!SupportsFormat(descriptor.colorFormat)) {
        Log::Error("Render texture \"{}\": this device cannot draw into format {}", Name(),
                   static_cast<int>(descriptor.colorFormat));
        return false;
    }
    const Vector3Int storage{size.x, size.y, descriptor.dimension == TextureDimension::Cube ? 1 : size.z};
    if (gpuFormat != Gl::PixelFormat::None) {
        handle = device.CreateTexture(Kind(), gpuFormat, storage, mipCount);
        device.SetSampling(handle, Kind(), Sampling(), mipCount);
    }
    const bool wantsDepth = descriptor.depthBufferBits > 0 || gpuFormat == Gl::PixelFormat::None;
    if (wantsDepth) {
        // Above 16 bits, and for the 0 that only a depth-only format can bring here, the format
        // has stencil; 1 to 16 bits give Depth16 without it.
        const Gl::PixelFormat depthFormat = descriptor.depthBufferBits > 16 || descriptor.depthBufferBits == 0
                                                ? Gl::PixelFormat::Depth24Stencil8
                                                : Gl::PixelFormat::Depth16;
        // A depth-only format keeps its depth for sampling; a 2D depth suffices for the other kinds' first layer.
        const bool depthLikeColor = descriptor.dimension != TextureDimension::Tex3D;
        // An array gets one depth layer per colour layer, and a 3D texture a single 2D depth
        // shared by its slices; there is one mip level in each case.
        depthTexture = device.CreateTexture(
            depthLikeColor ? Kind() : Gl::TextureKind::Texture2D, depthFormat,
            {size.x, size.y, descriptor.dimension == TextureDimension::Tex2DArray ? size.z : 1}, 1);
        device.SetSampling(depthTexture, depthLikeColor ? Kind() : Gl::TextureKind::Texture2D,
                           {.filter = Gl::Filter::Point, .u = Gl::Wrap::Clamp, .v = Gl::Wrap::Clamp}, 1);
        // From here on handle and depthTexture name the same texture, which the other methods test
        // to recognise a depth-only target. gpuFormat no longer says None, so Release has to
        // restore it.
        if (gpuFormat == Gl::PixelFormat::None) {
            handle = depthTexture;
            gpuFormat = depthFormat;
            hasTarget = true;
        }
    }
    // Built now and not at the first bind, so that the error check below covers it too.
    Framebuffer(0, 0);
    const bool created = device.CheckErrors("creating a render texture");
    if (!created) {
        // Gives up whatever was made, so that a later call starts afresh.
        Release();
    }
    return created;
}

// Creates the storage if needed and returns 0 if that fails. The framebuffer for level 0, layer 0
// has its own field; others are made when first asked for and found again in extraTargets.
uint32_t RenderTexture::Framebuffer(int mip, int layer) {
    if (!handle && !depthTexture && !Create()) {
        return 0;
    }
    auto& device = Service<Gl::Device>();
    const bool depthOnly = handle == depthTexture;
    const auto make = [&](int targetMip, int targetLayer) {
        Gl::Device::Attachment color{handle, Kind(), targetMip, targetLayer};
        Gl::Device::Attachment depth{
            depthTexture, descriptor.dimension == TextureDimension::Tex3D ? Gl::TextureKind::Texture2D : Kind(), 0,
            descriptor.dimension == TextureDimension::Tex3D ? 0 : targetLayer};
        // Mirrors Create's choice of depth format: 24 or 0 bits mean stencil, 16 does not. The two
        // must change together.
        const bool stencil = Gl::TraitsOf(depthOnly ? gpuFormat : Gl::PixelFormat::Depth24Stencil8).bytes == 4 &&
                             (descriptor.depthBufferBits > 16 || descriptor.depthBufferBits == 0);
        // A depth-only texture passes no colour attachment, since handle is then the depth
        // texture.
        return device.CreateFramebuffer(
            depthOnly ? std::span<const Gl::Device::Attachment>() : std::span<const Gl::Device::Attachment>(&color, 1),
            depthTexture ? depth : Gl::Device::Attachment{}, stencil);
    };
    if (mip == 0 && layer == 0) {
        if (!framebuffer) {
            framebuffer = make(0, 0);
        }
        return framebuffer;
    }
    for (const Target& target : extraTargets) {
        if (target.mip == mip && target.layer == layer) {
            return target.framebuffer;
        }
    }
    extraTargets.push_back({mip, layer, make(mip, layer)});
    return extraTargets.back().framebuffer;
}

// Combines this texture's colour with another's depth. Returns 0 for a depth-only texture, which
// has no colour to attach, and the plain framebuffer when the source has no depth.
uint32_t RenderTexture::FramebufferWithDepth(RenderTexture& depthSource) {
    if (&depthSource == this) {
        return Framebuffer();
    }
    if ((!handle && !Create()) || handle == depthTexture) {
        return 0;
    }
    const uint32_t foreignDepth = depthSource.DepthHandle();
    if (!foreignDepth) {
        return Framebuffer();
    }
    // Keyed by the other texture's id, which is never reused; a remade depth texture gets a new framebuffer.
    const int key = depthSource.InstanceId();
    auto& device = Service<Gl::Device>();
    for (Target& target : extraTargets) {
        // A mip of -1 marks these entries; real levels start at 0, so Framebuffer does not mistake
        // an instance id for a layer.
        if (target.mip == -1 && target.layer == key) {
            if (target.depth == foreignDepth) {
                return target.framebuffer;
            }
            // The source's depth texture was remade since. The entry is emptied, not removed, and
            // filled again by the loop further down, so the list does not grow with each remake.
            device.DeleteFramebuffer(target.framebuffer);
            target.framebuffer = 0;
        }
    }
    const Gl::Device::Attachment color{handle, Kind(), 0, 0};
    const Gl::Device::Attachment depth{foreignDepth, Gl::TextureKind::Texture2D, 0, 0};
    const bool sourceDepthOnly = depthSource.handle == depthSource.depthTexture;
    // The depth belongs to the source, so its descriptor decides about stencil, not this one's.
    const bool stencil =
        Gl::TraitsOf(sourceDepthOnly ? depthSource.gpuFormat : Gl::PixelFormat::Depth24Stencil8).bytes == 4 &&
        (depthSource.descriptor.depthBufferBits > 16 || depthSource.descriptor.depthBufferBits == 0);
    const uint32_t made = device.CreateFramebuffer(std::span<const Gl::Device::Attachment>(&color, 1), depth, stencil);
    for (Target& target : extraTargets) {
        if (target.mip == -1 && target.layer == key) {
            target.framebuffer = made;
            target.depth = foreignDepth;
            return made;
        }
    }
    extraTargets.push_back({-1, key, made, foreignDepth});
    return made;
}

// Asking for the handle creates the storage, so a texture can be sampled before anything was drawn
// into it; 0 means creation failed.
uint32_t RenderTexture::GpuHandle() {
    if (!handle) {
        Create();
    }
    return handle;
}

uint32_t RenderTexture::DepthHandle() {
    if (!handle) {
        Create();
    }
    return depthTexture;
}

size_t RenderTexture::GpuBytes() const {
    if (!handle) {
        return 0;
    }
    // For a depth-only texture the two handles are one, so only the depth part is counted:
    // 1024x1024 gives 4194304 bytes, at 4 bytes a pixel.
    size_t bytes = handle == depthTexture ? 0 : Texture::GpuBytes();
    if (depthTexture) {
        bytes += static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4;
    }
    return bytes;
}

void RenderTexture::DestroyTargets() {
    // When no device exists any more, there is nothing to delete through and the fields are just
    // reset.
    auto* device = ExistingService<Gl::Device>();
    if (device) {
        if (framebuffer) {
            device->DeleteFramebuffer(framebuffer);
        }
        for (const Target& target : extraTargets) {
            device->DeleteFramebuffer(target.framebuffer);
        }
        // When the two are one texture, deleting it is left to ReleaseGpu below.
        if (depthTexture && depthTexture != handle) {
            device->DeleteTexture(depthTexture);
        }
    }
    if (handle == depthTexture) {
        depthTexture = 0;
    }
    framebuffer = 0;
    extraTargets.clear();
    depthTexture = 0;
    ReleaseGpu();
}

void RenderTexture::Release() {
    DestroyTargets();
    // Create overwrote the None of a depth-only format. Without this, a second Create would take
    // the depth format for a colour one and make a colour texture with it.
    gpuFormat = PixelFormatOf(descriptor.colorFormat);
}

namespace {

struct ActiveTarget {
    // Empty means the screen, which BindActive looks up at the time of binding.
    Ref<RenderTexture> texture;
};

}  // namespace

Ref<RenderTexture> RenderTexture::Active() {
    return Service<ActiveTarget>().texture;
}

void RenderTexture::SetActive(const Ref<RenderTexture>& target) {
    // Only recorded here; the device is told at the next BindActive.
    Service<ActiveTarget>().texture = target;
}

bool RenderTexture::BindActive() {
    auto& device = Service<Gl::Device>();
    const Ref<RenderTexture> target =
        Service<ActiveTarget>().texture ? Service<ActiveTarget>().texture : Graphics::ScreenBuffer();
    device.BindFramebuffer(target->Framebuffer());
    return target->IsFloat();
}

Ref<RenderTexture> RenderTexture::GetTemporary(const RenderTextureDescriptor& wanted) {
    return Service<TemporaryTextures>().Get(wanted);
}

Ref<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBits, RenderTextureFormat format) {
    return GetTemporary(
        RenderTextureDescriptor{.width = width, .height = height, .colorFormat = format, .depthBufferBits = depthBits});
}

void RenderTexture::ReleaseTemporary(const Ref<RenderTexture>& texture) {
    // An empty reference is ignored, as the pool's Release takes the texture itself.
    if (texture) {
        Service<TemporaryTextures>().Release(*texture);
    }
}

}  // namespace Engine
