#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"

namespace Engine::Gl {

/// How texels are stored on the GPU.
enum class PixelFormat : uint8_t {
    None,
    R8,
    RG8,
    RGBA8,
    RGB565,
    R16F,
    RG16F,
    RGBA16F,
    R32F,
    RG32F,
    RGBA32F,
    R11G11B10F,
    R32I,
    Depth16,
    Depth24Stencil8,
    Depth32F,
};

struct PixelTraits {
    uint32_t bytes;     ///< Of one texel as it is uploaded and read back.
    uint32_t channels;  ///< As read back.
    bool isDepth;
    bool isFloat;  ///< Read back as 32-bit floats.
};

PixelTraits TraitsOf(PixelFormat format);

enum class TextureKind : uint8_t { Texture2D, Array, Texture3D, Cube };
enum class Filter : uint8_t { Point, Bilinear, Trilinear };
enum class Wrap : uint8_t { Repeat, Clamp, Mirror, MirrorOnce };

struct Sampling {
    Filter filter = Filter::Bilinear;
    Wrap u = Wrap::Repeat;
    Wrap v = Wrap::Repeat;
    Wrap w = Wrap::Repeat;
    int anisotropy = 1;
    bool depthCompare = false;  ///< For shadow maps: sampled with a less-or-equal comparison.
    bool operator==(const Sampling&) const = default;
};

/// Fixed-function state of one draw. The numbers follow the material conventions: cull 0 off, 1 front, 2 back; a
/// compare function 0 disabled, 1 never, 2 less, 3 equal, 4 less-or-equal, 5 greater, 6 not equal, 7
/// greater-or-equal, 8 always; blend factors 0 zero, 1 one, 2 dst colour, 3 src colour, 4 one minus dst colour, 5 src
/// alpha, 6 one minus src colour, 7 dst alpha, 8 one minus dst alpha, 9 src alpha saturate, 10 one minus src alpha;
/// stencil operations 0 keep, 1 zero, 2 replace, 3 increment and clamp, 4 decrement and clamp, 5 invert, 6 increment
/// and wrap, 7 decrement and wrap. A stencil compare of 0 leaves the test off.
struct RenderState {
    uint8_t cull = 2;
    uint8_t zTest = 4;
    bool zWrite = true;
    uint8_t srcBlend = 1;
    uint8_t dstBlend = 0;
    uint8_t srcBlendAlpha = 1;
    uint8_t dstBlendAlpha = 0;
    uint8_t colorMask = 15;
    float offsetFactor = 0.0f;
    float offsetUnits = 0.0f;
    uint8_t stencilComp = 0;
    uint8_t stencilPass = 0;
    uint8_t stencilRef = 0;
    uint8_t stencilReadMask = 255;
    uint8_t stencilWriteMask = 255;
    bool operator==(const RenderState&) const = default;
};

/// What the device can do. Tests may change the fields after the first query.
struct Capabilities {
    std::string renderer;
    std::string version;
    int maxTextureSize = 0;
    int maxCubemapSize = 0;
    int max3DTextureSize = 0;
    int maxArrayLayers = 0;
    int maxColorAttachments = 0;
    int maxTextureUnits = 0;
    int maxComputeWorkGroupSize[3] = {};
    int maxComputeWorkGroupInvocations = 0;
    int maxVertexStorageBlocks = 0;
    int maxVertexUniformVectors = 256;    ///< Four-float uniforms a vertex shader may declare.
    int maxFragmentUniformVectors = 224;  ///< The same for a fragment shader.
    int maxStorageBufferBindings = 0;
    int uniformBufferOffsetAlignment = 256;  ///< Of a range bound to a uniform block.
    bool supportsCompute = false;
    bool supportsFloatTargets = false;  ///< 16- and 32-bit float colour attachments.
    bool supportsHalfTargets = false;
    bool supportsIndirect = false;
    bool supportsAnisotropy = false;
    float maxAnisotropy = 1.0f;
    bool supportsInstancing = true;
    bool supportsAsyncReadback = true;    ///< Fenced pixel-pack reads.
    bool supportsAsyncCompute = false;    ///< One queue: compute waits for the draws before it.
    bool honoursLoadStoreActions = true;  ///< Attachments not kept are invalidated.
    bool usesReversedDepth = false;       ///< GL clip space: depth grows away from the camera.
    bool supportsDynamicScale = false;    ///< Render targets cannot be rescaled on the fly.
    bool supportsTimerQueries = false;    ///< The GPU can time a span of its commands.
};

enum class UniformType : uint8_t {
    Float,
    Vec2,
    Vec3,
    Vec4,
    Int,
    Mat4,
    Sampler2D,
    Sampler2DArray,
    Sampler3D,
    SamplerCube,
    Sampler2DShadow,
    Image,
    Other
};

struct UniformInfo {
    std::string name;  ///< Without "[0]".
    int location;
    UniformType type;
    int count;
    int unit = -1;  ///< For samplers and images, the unit that the program reads.
};

struct BlockInfo {
    std::string name;
    int binding;
    int size = 0;  ///< Bytes that the block declares.
};

struct ProgramInfo {
    uint32_t id = 0;
    std::vector<UniformInfo> uniforms;
    std::vector<BlockInfo> uniformBlocks;
    std::vector<BlockInfo> storageBlocks;
};

/// One shader stage's source, as parts that the driver joins.
struct StageSource {
    enum Kind : uint8_t { Vertex, Fragment, Compute } kind;
    std::vector<std::string> parts;
};

enum class IndexType : uint8_t { UInt16, UInt32 };
enum class Topology : uint8_t { Triangles, Lines, LineStrip, Points, TriangleStrip };

struct VertexAttribute {
    uint32_t location;
    uint32_t components;
    bool isByte;  ///< Four normalised unsigned bytes, else floats.
    bool isInteger = false;
    uint32_t offset;
    uint32_t stride;
};

/// The backend: the only code that speaks OpenGL ES. A service; the context is made when it is first used. It caches
/// bound state so that repeated binds cost nothing, and checks for errors where asked.
class Device {
public:
    Device();
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    const Capabilities& Caps() const { return caps; }
    Capabilities& MutableCaps() { return caps; }

    /// Logs every pending error with `where`; false when there was one.
    bool CheckErrors(std::string_view where);

    // Buffers. A buffer is one GL buffer object used for any binding.
    uint32_t CreateBuffer(size_t size, const void* data, bool dynamic);
    void UpdateBuffer(uint32_t buffer, size_t offset, size_t size, const void* data);
    void ReadBuffer(uint32_t buffer, size_t offset, size_t size, void* out);
    void CopyBuffer(uint32_t source, size_t sourceOffset, uint32_t destination, size_t destinationOffset, size_t size);
    void DeleteBuffer(uint32_t buffer);

    // Vertex arrays.
    uint32_t CreateVertexArray(uint32_t vertexBuffer, std::span<const VertexAttribute> attributes,
                               uint32_t indexBuffer);
    void DeleteVertexArray(uint32_t vertexArray);

    // Textures.
    uint32_t CreateTexture(TextureKind kind, PixelFormat format, Vector3Int size, int mipCount);
    /// Writes one mip level of one layer (a cube face 0 to 5, an array layer) or of the whole 3D texture.
    void UploadTexture(uint32_t texture, TextureKind kind, PixelFormat format, int mip, int layer, Vector3Int size,
                       const void* data);
    void GenerateMips(uint32_t texture, TextureKind kind);
    /// Copies one mip level of one layer (0 for a plain 2D texture) into a level and layer of another texture of
    /// the same format, on the GPU: for textures whose pixels the CPU no longer holds. `size` is the level's.
    void CopyTextureLevel(uint32_t source, TextureKind sourceKind, int sourceMip, int sourceLayer, uint32_t destination,
                          TextureKind destinationKind, int destinationMip, int destinationLayer, Vector2Int size);
    void SetSampling(uint32_t texture, TextureKind kind, const Sampling& sampling, int mipCount);
    /// The first mip level that sampling and mip generation read; levels below it are kept but not seen.
    void SetBaseLevel(uint32_t texture, TextureKind kind, int level);
    /// Makes one channel read as alpha, for alpha-only textures.
    void SetAlphaSwizzle(uint32_t texture, TextureKind kind);
    void DeleteTexture(uint32_t texture);

    // Render targets.
    struct Attachment {
        uint32_t texture = 0;
        TextureKind kind = TextureKind::Texture2D;
        int mip = 0;
        int layer = 0;  ///< A cube face, array layer or 3D slice.
    };
    uint32_t CreateFramebuffer(std::span<const Attachment> colors, const Attachment& depth, bool depthHasStencil);
    void DeleteFramebuffer(uint32_t framebuffer);
    /// Zero binds the window.
    void BindFramebuffer(uint32_t framebuffer);
    uint32_t BoundFramebuffer() const { return framebuffer; }
    /// How many GL objects (buffers, vertex arrays, textures, samplers, framebuffers, programs) were made so far.
    uint64_t ObjectsMade() const { return objectsMade; }
    /// How many of those are still there.
    uint64_t LiveObjects() const { return objectsMade - objectsDeleted; }
    /// The video memory that the live buffers and textures take, in bytes.
    size_t GpuBytes() const { return gpuBytes; }
    void SetViewport(const Rect& pixels);
    /// Draws touch only the rectangle until disabled; clears and blits ignore it.
    void SetScissor(const Rect& pixels);
    void DisableScissor();
    void Clear(bool color, bool depth, bool stencil, const Vector4& colorValue, float depthValue, int stencilValue);
    /// Reads from the bound framebuffer's first colour attachment, as RGBA bytes or RGBA floats.
    void ReadPixels(Vector2Int origin, Vector2Int size, bool asFloat, void* out);
    /// Hands the queued commands to the driver, as showing a frame does; with no window nothing else would.
    void Flush();
    /// Waits until the GPU has done every command sent so far.
    void Finish();
    /// Copies a rectangle between framebuffers, colour and/or depth.
    void BlitFramebuffer(uint32_t source, uint32_t destination, Vector2Int sourceSize, Vector2Int destinationSize,
                         bool color, bool depth, bool linear);

    // Asynchronous read-back of the bound framebuffer through a pixel buffer and a fence.
    struct PendingRead {
        uint32_t pixelBuffer = 0;
        void* fence = nullptr;
        size_t size = 0;
    };
    PendingRead StartRead(Vector2Int origin, Vector2Int size, bool asFloat);
    PendingRead StartBufferRead(uint32_t buffer, size_t offset, size_t size);
    bool IsReadDone(const PendingRead& read);
    void FinishRead(PendingRead& read, void* out);
    void CancelRead(PendingRead& read);

    // Programs.
    std::optional<ProgramInfo> CreateProgram(std::span<const StageSource> stages, std::string& log, int& failedStage);
    void DeleteProgram(uint32_t program);
    /// The local size that a compute program declares.
    Vector3Int LocalSizeOf(uint32_t program);
    void UseProgram(uint32_t program);
    void SetUniform(int location, UniformType type, int count, const float* values);
    void SetUniformInt(int location, int value);
    void BindTexture(int unit, uint32_t texture, TextureKind kind, const Sampling& sampling);
    void BindImage(int unit, uint32_t texture, PixelFormat format, int mip, bool layered);
    void BindUniformBuffer(int binding, uint32_t buffer, size_t offset, size_t size);
    void BindStorageBuffer(int binding, uint32_t buffer);
    /// The whole buffer at a uniform-block binding point.
    void BindUniformBlockBuffer(int binding, uint32_t buffer);
    /// A byte range of the buffer; the offset a multiple of the capability's alignment.
    void BindUniformBlockRange(int binding, uint32_t buffer, size_t offset, size_t size);
    /// The bytes that a buffer holds.
    size_t BufferSize(uint32_t buffer);

    // Drawing.
    void SetRenderState(const RenderState& state);
    /// Swaps which winding faces the viewer, for drawing through a mirror: a state's culled side then culls the
    /// other faces.
    void SetInvertCulling(bool inverted);
    bool InvertCulling() const { return invertCulling; }
    void BindVertexArray(uint32_t vertexArray);
    void DrawIndexed(Topology topology, uint32_t count, IndexType type, uint32_t firstIndex, int baseVertex,
                     uint32_t instances);
    void DrawArrays(Topology topology, uint32_t first, uint32_t count, uint32_t instances);
    void DrawIndexedIndirect(Topology topology, IndexType type, uint32_t argumentBuffer, size_t offset);
    void Dispatch(Vector3Int groups);
    void DispatchIndirect(uint32_t argumentBuffer, size_t offset);
    /// Makes writes of compute shaders visible to every later use.
    void Barrier();

    // GPU timing, where the device has timer queries; without them no query is made and none gives a result.
    /// A query that times the GPU's work between BeginTimer and EndTimer; 0 without timer queries.
    uint32_t CreateTimerQuery();
    void DeleteQuery(uint32_t query);
    /// One timing runs at a time.
    void BeginTimer(uint32_t query);
    void EndTimer();
    /// Whether the GPU has finished the timing; asking does not wait.
    bool TimerDone(uint32_t query);
    /// The nanoseconds that a finished timing took; none when the device lost track of time meanwhile (a disjoint
    /// event), which spoils the timings still running too.
    std::optional<uint64_t> TimerResult(uint32_t query);

    /// Drops the cached bindings, for after foreign code has touched the context.
    void ResetCache();

private:
    void QueryCaps();
    void Forget(uint32_t object, bool texture = false);
    uint32_t Sampler(const Sampling& sampling, int mipCount);

    Capabilities caps;
    uint32_t framebuffer = 0;
    uint64_t objectsMade = 0;
    uint64_t objectsDeleted = 0;
    uint32_t program = 0;
    uint32_t vertexArray = 0;
    std::optional<RenderState> state;
    bool invertCulling = false;
    Rect viewport{-1, -1, -1, -1};
    /// Texture work outside draws (making, uploading, sampling state) binds here, the last unit, so that it never
    /// replaces what a draw has bound to the units that its samplers read.
    size_t ScratchUnit() const { return boundTextures.empty() ? 0 : boundTextures.size() - 1; }

    std::vector<uint32_t> boundTextures;
    std::vector<uint32_t> boundSamplers;
    struct CachedSampler {
        Sampling sampling;
        bool mips;
        uint32_t id;
    };
    std::vector<CachedSampler> samplers;
    bool pendingBarrier = false;
    uint32_t scratchIndirect = 0;
    size_t gpuBytes = 0;
    std::unordered_map<uint32_t, size_t> objectBytes;   ///< Of each buffer, by its GL name.
    std::unordered_map<uint32_t, size_t> textureBytes;  ///< Of each texture.
};

}  // namespace Engine::Gl
