#pragma once

#include <vector>

#include "engine/graphics/Texture.h"

namespace Engine {

/// Formats of render targets, by the codes that the pipeline passes as they are.
enum class RenderTextureFormat {
    ARGB32 = 0,
    Depth = 1,
    ARGBHalf = 2,
    Shadowmap = 3,
    RGB565 = 4,
    Default = 7,
    DefaultHDR = 9,
    ARGBFloat = 11,
    RGFloat = 12,
    RGHalf = 13,
    RFloat = 14,
    RHalf = 15,
    R8 = 16,
    RInt = 19,
    RGB111110Float = 22,
    RG16 = 25,
};

/// Everything that makes two render textures interchangeable.
struct RenderTextureDescriptor {
    static void Describe(TypeBuilder<RenderTextureDescriptor>& type);

    bool operator==(const RenderTextureDescriptor&) const = default;

    int width = 0;
    int height = 0;
    RenderTextureFormat colorFormat = RenderTextureFormat::Default;
    /// 0 for none; 1 to 16 give 16 bits, more give 24 with stencil.
    int depthBufferBits = 0;
    TextureDimension dimension = TextureDimension::Tex2D;
    int volumeDepth = 1;
    int msaaSamples = 1;
    bool useMipMap = false;
    int mipCount = -1;  ///< With mip maps, at most this many levels; 0 or less for the whole chain.
    bool autoGenerateMips = true;
    bool enableRandomWrite = false;
    bool sRGB = false;
};

/// A texture that the GPU draws into: a colour texture (none for the depth format) and, with depth bits, a depth
/// texture that shaders can sample. Made on first use, or by Create; a steady frame reuses them through the
/// temporary pool.
class RenderTexture final : public Texture {
public:
    static void Describe(TypeBuilder<RenderTexture>& type);

    RenderTexture() = default;
    explicit RenderTexture(const RenderTextureDescriptor& wanted);
    RenderTexture(int width, int height, int depthBits, RenderTextureFormat format = RenderTextureFormat::Default);
    ~RenderTexture() override;

    const RenderTextureDescriptor& Descriptor() const { return descriptor; }
    RenderTextureFormat ColorFormat() const { return descriptor.colorFormat; }
    int Depth() const { return descriptor.depthBufferBits == 0 ? 0 : (descriptor.depthBufferBits <= 16 ? 16 : 24); }
    bool EnableRandomWrite() const { return descriptor.enableRandomWrite; }
    void SetEnableRandomWrite(bool value);
    void SetSize(int width, int height);

    /// Makes the GPU objects; false with a logged error when the device cannot.
    bool Create();
    bool IsCreated() const { return framebuffer != 0 || (handle != 0 && !hasTarget); }
    void Release();

    uint32_t GpuHandle() override;
    uint32_t DepthHandle();
    /// The framebuffer that draws into `mip` and `layer` (a cube face or slice).
    uint32_t Framebuffer(int mip = 0, int layer = 0);
    /// The framebuffer that draws into this texture's colour with the depth buffer of another target, as a pipeline
    /// binds a shared depth texture beside its ping-pong colour textures. 0 when either cannot be made.
    uint32_t FramebufferWithDepth(RenderTexture& depthSource);
    size_t GpuBytes() const override;
    bool IsFloat() const;

    /// The render target of ReadPixels and of Graphics' draws; none is the screen.
    static Ref<RenderTexture> Active();
    static void SetActive(const Ref<RenderTexture>& target);
    /// Binds the active target for reading, and tells whether it holds floats.
    static bool BindActive();

    /// A target from the pool; give it back with ReleaseTemporary. Targets unused for a few frames are freed.
    static Ref<RenderTexture> GetTemporary(const RenderTextureDescriptor& wanted);
    static Ref<RenderTexture> GetTemporary(int width, int height, int depthBits = 0,
                                           RenderTextureFormat format = RenderTextureFormat::Default);
    static void ReleaseTemporary(const Ref<RenderTexture>& texture);

    /// Whether this device can draw into the format.
    static bool SupportsFormat(RenderTextureFormat format);
    static Gl::PixelFormat PixelFormatOf(RenderTextureFormat format);

    void OnLoaded() override;

private:
    friend class TemporaryTextures;

    void DestroyTargets();

    RenderTextureDescriptor descriptor;
    uint32_t depthTexture = 0;
    struct Target {
        int mip;
        int layer;
        uint32_t framebuffer;
        uint32_t depth = 0;  ///< The foreign depth texture attached, for FramebufferWithDepth.
    };
    std::vector<Target> extraTargets;
    uint32_t framebuffer = 0;
    bool hasTarget = true;
    bool temporary = false;
};

}  // namespace Engine
