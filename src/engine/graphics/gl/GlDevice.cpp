/*
 * Wraps the OpenGL ES context that the engine draws with: it makes and deletes GPU objects, sends
 * uploads and draws, and reads results back. Much of the bound state is mirrored in members, so a
 * bind or state change that GL already has is skipped; code that touches such state directly must
 * update the mirror or call ResetCache. Compute dispatches leave a barrier pending, which draws,
 * later dispatches, buffer and texture copies and reads issue before they run. Creation and
 * deletion also feed counters of objects and bytes. The constructor acquires the context and
 * learns the driver's limits.
 */
#include "engine/graphics/gl/GlDevice.h"

#include <epoxy/gl.h>

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Service.h"
#include "engine/device/Window.h"

namespace Engine::Gl {
namespace {

// How GL stores a format and how pixels are handed over for it. The traits count bytes on the CPU
// side, which may differ from what the GPU keeps.
struct FormatInfo {
    GLenum internal;
    GLenum format;
    GLenum type;
    PixelTraits traits;
};

// The 16-bit float formats take 32-bit floats from the CPU and leave the narrowing to GL, so
// RGBA16F lists 16 bytes where a texel in video memory takes 8. R11G11B10F likewise takes three
// floats, 12 bytes, for a 4-byte texel. None, or a value outside the enum, gives GL_NONE and zero
// bytes.
FormatInfo InfoOf(PixelFormat format) {
    switch (format) {
        case PixelFormat::R8:
            return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, {1, 1, false, false}};
        case PixelFormat::RG8:
            return {GL_RG8, GL_RG, GL_UNSIGNED_BYTE, {2, 2, false, false}};
        case PixelFormat::RGBA8:
            return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, {4, 4, false, false}};
        case PixelFormat::RGB565:
            return {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, {2, 3, false, false}};
        case PixelFormat::R16F:
            return {GL_R16F, GL_RED, GL_FLOAT, {4, 1, false, true}};
        case PixelFormat::RG16F:
            return {GL_RG16F, GL_RG, GL_FLOAT, {8, 2, false, true}};
        case PixelFormat::RGBA16F:
            return {GL_RGBA16F, GL_RGBA, GL_FLOAT, {16, 4, false, true}};
        case PixelFormat::R32F:
            return {GL_R32F, GL_RED, GL_FLOAT, {4, 1, false, true}};
        case PixelFormat::RG32F:
            return {GL_RG32F, GL_RG, GL_FLOAT, {8, 2, false, true}};
        case PixelFormat::RGBA32F:
            return {GL_RGBA32F, GL_RGBA, GL_FLOAT, {16, 4, false, true}};
        case PixelFormat::R11G11B10F:
            return {GL_R11F_G11F_B10F, GL_RGB, GL_FLOAT, {12, 3, false, true}};
        case PixelFormat::R32I:
            return {GL_R32I, GL_RED_INTEGER, GL_INT, {4, 1, false, false}};
        case PixelFormat::Depth16:
            return {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, {2, 1, true, false}};
        case PixelFormat::Depth24Stencil8:
            return {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, {4, 1, true, false}};
        case PixelFormat::Depth32F:
            return {GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, {4, 1, true, true}};
        case PixelFormat::None:
            break;
    }
    return {GL_NONE, GL_NONE, GL_NONE, {0, 0, false, false}};
}

// Indexed by the enum's value without a range check, so the table and the order of TextureKind
// must change together.
GLenum TargetOf(TextureKind kind) {
    constexpr GLenum kTargets[] = {GL_TEXTURE_2D, GL_TEXTURE_2D_ARRAY, GL_TEXTURE_3D, GL_TEXTURE_CUBE_MAP};
    return kTargets[static_cast<int>(kind)];
}

GLenum WrapOf(Wrap wrap) {
    // Core ES 3.1 has no mirror-once mode, so the last entry repeats the plain mirroring.
    constexpr GLenum kWraps[] = {GL_REPEAT, GL_CLAMP_TO_EDGE, GL_MIRRORED_REPEAT, GL_MIRRORED_REPEAT};
    return kWraps[static_cast<int>(wrap)];
}

GLenum TopologyOf(Topology topology) {
    constexpr GLenum kModes[] = {GL_TRIANGLES, GL_LINES, GL_LINE_STRIP, GL_POINTS, GL_TRIANGLE_STRIP};
    return kModes[static_cast<int>(topology)];
}

GLenum StencilOpOf(uint8_t operation) {
    constexpr GLenum kOperations[] = {GL_KEEP, GL_ZERO,   GL_REPLACE,   GL_INCR,
                                      GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
    // An unknown code falls back to keeping the stencil value.
    return kOperations[operation < std::size(kOperations) ? operation : 0];
}

// Code 0 gives "always", which is how a switched-off depth test is expressed. An unknown code
// falls back to less-or-equal.
GLenum CompareOf(uint8_t function) {
    constexpr GLenum kFunctions[] = {GL_ALWAYS,  GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                     GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return kFunctions[function < std::size(kFunctions) ? function : 4];
}

GLenum BlendOf(uint8_t factor) {
    constexpr GLenum kFactors[] = {GL_ZERO,
                                   GL_ONE,
                                   GL_DST_COLOR,
                                   GL_SRC_COLOR,
                                   GL_ONE_MINUS_DST_COLOR,
                                   GL_SRC_ALPHA,
                                   GL_ONE_MINUS_SRC_COLOR,
                                   GL_DST_ALPHA,
                                   GL_ONE_MINUS_DST_ALPHA,
                                   GL_SRC_ALPHA_SATURATE,
                                   GL_ONE_MINUS_SRC_ALPHA};
    // An unknown code falls back to a factor of one.
    return kFactors[factor < std::size(kFactors) ? factor : 1];
}

// The integer 2D samplers share a kind with the plain one, and the image types share one too.
// Types without a kind of their own come out as Other, which SetUniform ignores.
UniformType UniformTypeOf(GLenum type) {
    switch (type) {
        case GL_FLOAT:
            return UniformType::Float;
        case GL_FLOAT_VEC2:
            return UniformType::Vec2;
        case GL_FLOAT_VEC3:
            return UniformType::Vec3;
        case GL_FLOAT_VEC4:
            return UniformType::Vec4;
        case GL_INT:
        case GL_BOOL:
        case GL_UNSIGNED_INT:
            return UniformType::Int;
        case GL_FLOAT_MAT4:
            return UniformType::Mat4;
        case GL_SAMPLER_2D:
        case GL_INT_SAMPLER_2D:
        case GL_UNSIGNED_INT_SAMPLER_2D:
            return UniformType::Sampler2D;
        case GL_SAMPLER_2D_ARRAY:
            return UniformType::Sampler2DArray;
        case GL_SAMPLER_3D:
            return UniformType::Sampler3D;
        case GL_SAMPLER_CUBE:
            return UniformType::SamplerCube;
        case GL_SAMPLER_2D_SHADOW:
            return UniformType::Sampler2DShadow;
        case GL_IMAGE_2D:
        case GL_IMAGE_3D:
        case GL_IMAGE_2D_ARRAY:
        case GL_INT_IMAGE_2D:
        case GL_UNSIGNED_INT_IMAGE_2D:
            return UniformType::Image;
        default:
            return UniformType::Other;
    }
}

bool IsSampler(UniformType type) {
    // A range test: it holds as long as the sampler kinds stand together in the enum, from
    // Sampler2D to Sampler2DShadow.
    return type >= UniformType::Sampler2D && type <= UniformType::Sampler2DShadow;
}

int GetInt(GLenum name) {
    // GL leaves the variable alone when it rejects the name, so an unknown limit reads as 0.
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

}  // namespace

PixelTraits TraitsOf(PixelFormat format) {
    return InfoOf(format).traits;
}

Device::Device() {
    // The order matters: GL calls need a current context, and the binding caches below are sized
    // from the queried caps.
    Service<Window>().AcquireGlContext();
    QueryCaps();
    // Clockwise triangles are the front faces here, against GL's default; SetInvertCulling flips
    // this.
    glFrontFace(GL_CW);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    // Rows are packed without padding. With GL's default of 4, a row of three R8 pixels would be
    // read as 4 bytes, and the image would come out slanted.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Meshes without colours read white.
    glVertexAttrib4f(3, 1.0f, 1.0f, 1.0f, 1.0f);
    boundTextures.assign(static_cast<size_t>(caps.maxTextureUnits), 0);
    boundSamplers.assign(static_cast<size_t>(caps.maxTextureUnits), 0);
    CheckErrors("starting the device");
}

// Deletes what the device made for its own use, the cached samplers and the shared indirect
// buffer. Objects handed out by the Create functions are left to their callers.
Device::~Device() {
    for (const CachedSampler& sampler : samplers) {
        glDeleteSamplers(1, &sampler.id);
    }
    if (scratchIndirect) {
        glDeleteBuffers(1, &scratchIndirect);
    }
}

void Device::QueryCaps() {
    const auto text = [](GLenum name) {
        const auto* value = reinterpret_cast<const char*>(glGetString(name));
        // glGetString gives null on failure, and a std::string must not be built from null.
        return std::string(value ? value : "");
    };
    caps.renderer = text(GL_RENDERER);
    caps.version = text(GL_VERSION);
    // Epoxy gives version 3.1 as 31. Desktop GL is refused whatever its version.
    if (epoxy_is_desktop_gl() || epoxy_gl_version() < 31) {
        Throw("OpenGL ES 3.1 is needed, but the driver gives \"{}\"", caps.version);
    }
    caps.maxTextureSize = GetInt(GL_MAX_TEXTURE_SIZE);
    caps.maxCubemapSize = GetInt(GL_MAX_CUBE_MAP_TEXTURE_SIZE);
    caps.max3DTextureSize = GetInt(GL_MAX_3D_TEXTURE_SIZE);
    caps.maxArrayLayers = GetInt(GL_MAX_ARRAY_TEXTURE_LAYERS);
    caps.maxColorAttachments = GetInt(GL_MAX_COLOR_ATTACHMENTS);
    // The cap of 64 also bounds the binding caches that the constructor sizes from this.
    caps.maxTextureUnits = std::min(GetInt(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS), 64);
    for (GLuint axis = 0; axis < 3; ++axis) {
        glGetIntegeri_v(GL_MAX_COMPUTE_WORK_GROUP_SIZE, axis, &caps.maxComputeWorkGroupSize[axis]);
    }
    caps.maxComputeWorkGroupInvocations = GetInt(GL_MAX_COMPUTE_WORK_GROUP_INVOCATIONS);
    caps.maxVertexStorageBlocks = GetInt(GL_MAX_VERTEX_SHADER_STORAGE_BLOCKS);
    caps.maxVertexUniformVectors = GetInt(GL_MAX_VERTEX_UNIFORM_VECTORS);
    caps.maxFragmentUniformVectors = GetInt(GL_MAX_FRAGMENT_UNIFORM_VECTORS);
    // At least 1, so that rounding an offset up to a multiple of it cannot divide by zero.
    caps.uniformBufferOffsetAlignment = std::max(GetInt(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT), 1);
    caps.maxStorageBufferBindings = GetInt(GL_MAX_SHADER_STORAGE_BUFFER_BINDINGS);
    caps.supportsCompute = caps.maxComputeWorkGroupInvocations > 0;
    caps.supportsIndirect = true;
    caps.supportsFloatTargets = epoxy_has_gl_extension("GL_EXT_color_buffer_float");
    // Support for full float targets is taken to include half-float ones, so either extension is
    // enough.
    caps.supportsHalfTargets = caps.supportsFloatTargets || epoxy_has_gl_extension("GL_EXT_color_buffer_half_float");
    caps.supportsAnisotropy = epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic");
    caps.supportsTimerQueries = epoxy_has_gl_extension("GL_EXT_disjoint_timer_query");
    // The limit exists only with the extension; asking without it would raise a GL error.
    if (caps.supportsAnisotropy) {
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &caps.maxAnisotropy);
    }
}

// GL keeps errors until they are read and may hold several, so the loop drains them; one left
// behind would be blamed on the next caller. Gives false when there was an error.
bool Device::CheckErrors(std::string_view where) {
    bool clean = true;
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        Log::Error("OpenGL error {:#06x} while {}", error, where);
        clean = false;
    }
    return clean;
}

namespace {

/// What a texel of an internal format takes in video memory.
size_t TexelBytes(GLenum internal) {
    switch (internal) {
        case GL_R8:
            return 1;
        case GL_RG8:
        case GL_RGB565:
        case GL_R16F:
        case GL_DEPTH_COMPONENT16:
            return 2;
        case GL_RGBA16F:
        case GL_RG32F:
            return 8;
        case GL_RGBA32F:
            return 16;
        default:
            return 4;  // The 32-bit formats: RGBA8, RG16F, R32F, R32I, R11F_G11F_B10F and the 32-bit depths.
    }
}

}  // namespace

// The copy-write target serves no draw, so making a buffer does not disturb the index buffer
// recorded in the bound vertex array. With null data the storage is reserved and its contents are
// undefined. The size is recorded by name, for Forget to subtract later.
uint32_t Device::CreateBuffer(size_t size, const void* data, bool dynamic) {
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    ++objectsMade;
    gpuBytes += size;
    objectBytes[buffer] = size;
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer);
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(size), data, dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    return buffer;
}

// The range must lie within the size given to CreateBuffer, as this call does not grow the
// storage.
void Device::UpdateBuffer(uint32_t buffer, size_t offset, size_t size, const void* data) {
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer);
    glBufferSubData(GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size), data);
}

void Device::ReadBuffer(uint32_t buffer, size_t offset, size_t size, void* out) {
    // GL refuses to map an empty range, and there is nothing to copy.
    if (size == 0) {
        return;
    }
    // Shader writes from a dispatch are sure to be visible to the mapping only after a barrier.
    if (pendingBarrier) {
        Barrier();
    }
    glBindBuffer(GL_COPY_READ_BUFFER, buffer);
    // Mapping waits until the GPU has finished the commands that write this buffer, so it can
    // stall the caller. If it fails, out is left as it was.
    const void* mapped = glMapBufferRange(GL_COPY_READ_BUFFER, static_cast<GLintptr>(offset),
                                          static_cast<GLsizeiptr>(size), GL_MAP_READ_BIT);
    if (mapped) {
        std::memcpy(out, mapped, size);
    }
    glUnmapBuffer(GL_COPY_READ_BUFFER);
}

void Device::CopyBuffer(uint32_t source, size_t sourceOffset, uint32_t destination, size_t destinationOffset,
                        size_t size) {
    if (pendingBarrier) {
        Barrier();
    }
    glBindBuffer(GL_COPY_READ_BUFFER, source);
    glBindBuffer(GL_COPY_WRITE_BUFFER, destination);
    // GL allows source and destination to be one buffer only when the two ranges do not overlap.
    glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(sourceOffset),
                        static_cast<GLintptr>(destinationOffset), static_cast<GLsizeiptr>(size));
}

void Device::DeleteBuffer(uint32_t buffer) {
    // Name 0 is no object: GL ignores its deletion, so the counter leaves it out as well.
    objectsDeleted += buffer != 0;
    Forget(buffer);
    glDeleteBuffers(1, &buffer);
}

void Device::Forget(uint32_t object, bool texture) {
    // Buffers and textures have separate names in GL, so a buffer 5 and a texture 5 can exist
    // together and need separate maps. A name that is not recorded changes nothing.
    auto& bytes = texture ? textureBytes : objectBytes;
    if (const auto found = bytes.find(object); found != bytes.end()) {
        gpuBytes -= found->second;
        bytes.erase(found);
    }
}

uint32_t Device::CreateVertexArray(uint32_t vertexBuffer, std::span<const VertexAttribute> attributes,
                                   uint32_t indexBuffer) {
    GLuint array = 0;
    glGenVertexArrays(1, &array);
    ++objectsMade;
    // Has to precede the calls below, because GL records attribute pointers and the index buffer
    // in whichever vertex array is bound. The new array is still bound on return.
    BindVertexArray(array);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    for (const VertexAttribute& attribute : attributes) {
        glEnableVertexAttribArray(attribute.location);
        // With a buffer bound, GL takes this pointer as a byte offset into it.
        const auto* offset = reinterpret_cast<const void*>(static_cast<uintptr_t>(attribute.offset));
        const auto stride = static_cast<GLsizei>(attribute.stride);
        const auto components = static_cast<GLint>(attribute.components);
        // Integer attributes reach the shader as whole numbers, while the byte case below is
        // normalised, so 255 arrives there as 1.0. isInteger wins when both flags are set.
        if (attribute.isInteger) {
            glVertexAttribIPointer(attribute.location, components, GL_UNSIGNED_BYTE, stride, offset);
        } else if (attribute.isByte) {
            glVertexAttribPointer(attribute.location, components, GL_UNSIGNED_BYTE, GL_TRUE, stride, offset);
        } else {
            glVertexAttribPointer(attribute.location, components, GL_FLOAT, GL_FALSE, stride, offset);
        }
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    return array;
}

void Device::DeleteVertexArray(uint32_t array) {
    // GL falls back to array 0 when the bound one is deleted. Going through the setter keeps the
    // cache in step, which matters once GL gives the same name out again.
    if (vertexArray == array) {
        BindVertexArray(0);
    }
    objectsDeleted += array != 0;
    glDeleteVertexArrays(1, &array);
}

uint32_t Device::CreateTexture(TextureKind kind, PixelFormat format, Vector3Int size, int mipCount) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    ++objectsMade;
    const GLenum target = TargetOf(kind);
    // Texture work is done on the scratch unit. Its cache slot is written by hand, since this goes
    // past BindTexture, which would otherwise trust a stale entry for that unit.
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(ScratchUnit()));
    glBindTexture(target, texture);
    boundTextures[ScratchUnit()] = texture;
    const GLenum internal = InfoOf(format).internal;
    const int mips = std::max(mipCount, 1);
    // The storage is immutable: size, format and level count are fixed from here on, and ES
    // demands that of textures used for image access, as in BindImage. A cube takes the 2D call,
    // which reserves all six faces.
    if (kind == TextureKind::Texture2D || kind == TextureKind::Cube) {
        glTexStorage2D(target, mips, internal, size.x, size.y);
    } else {
        glTexStorage3D(target, mips, internal, size.x, size.y, size.z);
    }
    // Ends the level range at the last level that exists.
    glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, mips - 1);
    size_t bytes = 0;
    Vector3Int level = size;
    for (int mip = 0; mip < mips; ++mip) {
        const size_t depth = kind == TextureKind::Cube        ? 6
                             : kind == TextureKind::Texture2D ? 1
                                                              : static_cast<size_t>(level.z);
        // Sums the levels: a 4x4 RGBA8 texture with three levels counts 64 + 16 + 4 = 84 bytes.
        // Cubes count six faces at each level.
        bytes += static_cast<size_t>(level.x) * static_cast<size_t>(level.y) * depth * TexelBytes(internal);
        // No side drops below 1, so an 8x2 texture goes on as 4x1, 2x1 and 1x1. A volume halves in
        // depth as well.
        level = glm::max(level / 2, Vector3Int(1));
        if (kind == TextureKind::Array) {
            level.z = size.z;  // The layers of an array keep their count down the chain.
        }
    }
    gpuBytes += bytes;
    textureBytes[texture] = bytes;
    return texture;
}

void Device::CopyTextureLevel(uint32_t source, TextureKind sourceKind, int sourceMip, int sourceLayer,
                              uint32_t destination, TextureKind destinationKind, int destinationMip,
                              int destinationLayer, Vector2Int size) {
    if (pendingBarrier) {
        Barrier();
    }
    // Image copies move texels without the need for framebuffers. They are core from ES 3.2, given
    // here as 32, and an extension before that.
    if (epoxy_gl_version() >= 32 || epoxy_has_gl_extension("GL_EXT_copy_image")) {
        glCopyImageSubData(source, TargetOf(sourceKind), sourceMip, 0, 0, sourceLayer, destination,
                           TargetOf(destinationKind), destinationMip, 0, 0, destinationLayer, size.x, size.y, 1);
        return;
    }
    // Without image copies: a blit between two framebuffers that each hold one level of one layer.
    GLuint framebuffers[2] = {0, 0};
    glGenFramebuffers(2, framebuffers);
    objectsMade += 2;
    // Each kind is attached in its own way: a cube face has its own target, while arrays and
    // volumes take a layer index.
    const auto attach = [](GLenum point, GLuint texture, TextureKind kind, int mip, int layer) {
        if (kind == TextureKind::Texture2D) {
            glFramebufferTexture2D(point, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, mip);
        } else if (kind == TextureKind::Cube) {
            glFramebufferTexture2D(point, GL_COLOR_ATTACHMENT0,
                                   GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(layer), texture, mip);
        } else {
            glFramebufferTextureLayer(point, GL_COLOR_ATTACHMENT0, texture, mip, layer);
        }
    };
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffers[0]);
    attach(GL_READ_FRAMEBUFFER, source, sourceKind, sourceMip, sourceLayer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffers[1]);
    attach(GL_DRAW_FRAMEBUFFER, destination, destinationKind, destinationMip, destinationLayer);
    // A blit is clipped by the scissor rectangle, so the test has to be off. It stays off
    // afterwards.
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // The two binds above went past the cache, so the framebuffer it records is put back for both
    // reading and drawing.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glDeleteFramebuffers(2, framebuffers);
    objectsDeleted += 2;
}

// layer means a cube face or an array layer; for a volume it is ignored and size.z slices are sent
// at once. The data must have the CPU layout that InfoOf gives for the format, with rows packed
// tightly, and the copy starts at the corner of the level.
void Device::UploadTexture(uint32_t texture, TextureKind kind, PixelFormat format, int mip, int layer, Vector3Int size,
                           const void* data) {
    const FormatInfo info = InfoOf(format);
    const GLenum target = TargetOf(kind);
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(ScratchUnit()));
    glBindTexture(target, texture);
    boundTextures[ScratchUnit()] = texture;
    switch (kind) {
        case TextureKind::Texture2D:
            glTexSubImage2D(target, mip, 0, 0, size.x, size.y, info.format, info.type, data);
            break;
        case TextureKind::Cube:
            glTexSubImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(layer), mip, 0, 0, size.x, size.y,
                            info.format, info.type, data);
            break;
        case TextureKind::Array:
            glTexSubImage3D(target, mip, 0, 0, layer, size.x, size.y, 1, info.format, info.type, data);
            break;
        case TextureKind::Texture3D:
            glTexSubImage3D(target, mip, 0, 0, 0, size.x, size.y, size.z, info.format, info.type, data);
            break;
    }
}

void Device::GenerateMips(uint32_t texture, TextureKind kind) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(ScratchUnit()));
    glBindTexture(TargetOf(kind), texture);
    boundTextures[ScratchUnit()] = texture;
    // Rebuilds the levels after the base level from its contents, so the base must be uploaded
    // first.
    glGenerateMipmap(TargetOf(kind));
}

void Device::SetSampling(uint32_t texture, TextureKind kind, const Sampling& sampling, int mipCount) {
    // Samplers carry the state when bound; the texture's own parameters serve image loads and blits.
    const GLenum target = TargetOf(kind);
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(ScratchUnit()));
    glBindTexture(target, texture);
    boundTextures[ScratchUnit()] = texture;
    // A mipmapping filter is chosen only where there is more than one level to filter between.
    const bool mips = mipCount > 1 && sampling.filter != Filter::Point;
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER,
                    sampling.filter == Filter::Point ? GL_NEAREST : (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, sampling.filter == Filter::Point ? GL_NEAREST : GL_LINEAR);
}

// Sampling starts at this level and leaves out the finer ones: with level 2, a 256-pixel texture
// is sampled as if its largest image were 64 pixels.
void Device::SetBaseLevel(uint32_t texture, TextureKind kind, int level) {
    const GLenum target = TargetOf(kind);
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(ScratchUnit()));
    glBindTexture(target, texture);
    boundTextures[ScratchUnit()] = texture;
    glTexParameteri(target, GL_TEXTURE_BASE_LEVEL, level);
}

// For alpha-only formats, whose value is kept in the red channel. A shader then reads white with
// that value as alpha, just as DecodePixel does on the CPU.
void Device::SetAlphaSwizzle(uint32_t texture, TextureKind kind) {
    const GLenum target = TargetOf(kind);
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(ScratchUnit()));
    glBindTexture(target, texture);
    boundTextures[ScratchUnit()] = texture;
    glTexParameteri(target, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(target, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(target, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(target, GL_TEXTURE_SWIZZLE_A, GL_RED);
}

void Device::DeleteTexture(uint32_t texture) {
    Forget(texture, true);
    // GL unbinds a deleted texture and may reuse its name. A stale entry would make BindTexture
    // skip the bind of a new texture with the same name.
    std::replace(boundTextures.begin(), boundTextures.end(), texture, 0u);
    objectsDeleted += texture != 0;
    glDeleteTextures(1, &texture);
}

// Looks for a sampler with the same settings before it makes one, so the list grows with distinct
// settings and not with textures. The samplers live until the device is destroyed, so callers must
// not delete them.
uint32_t Device::Sampler(const Sampling& sampling, int mipCount) {
    const bool mips = mipCount > 1;
    for (const CachedSampler& sampler : samplers) {
        if (sampler.sampling == sampling && sampler.mips == mips) {
            return sampler.id;
        }
    }
    GLuint id = 0;
    glGenSamplers(1, &id);
    ++objectsMade;
    GLint minFilter = GL_NEAREST;
    if (sampling.filter != Filter::Point) {
        // With mips, bilinear picks the nearest level and filters within it; trilinear also blends
        // between two levels.
        minFilter = !mips ? GL_LINEAR
                          : (sampling.filter == Filter::Trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    }
    glSamplerParameteri(id, GL_TEXTURE_MIN_FILTER, minFilter);
    glSamplerParameteri(id, GL_TEXTURE_MAG_FILTER, sampling.filter == Filter::Point ? GL_NEAREST : GL_LINEAR);
    glSamplerParameteri(id, GL_TEXTURE_WRAP_S, static_cast<GLint>(WrapOf(sampling.u)));
    glSamplerParameteri(id, GL_TEXTURE_WRAP_T, static_cast<GLint>(WrapOf(sampling.v)));
    glSamplerParameteri(id, GL_TEXTURE_WRAP_R, static_cast<GLint>(WrapOf(sampling.w)));
    // A lookup then gives the result of comparing a reference with the stored depth, as shadow
    // samplers need, rather than the depth itself.
    if (sampling.depthCompare) {
        glSamplerParameteri(id, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glSamplerParameteri(id, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    // An anisotropy of 1 is GL's default and needs no call. Larger values are capped at the
    // driver's maximum.
    if (caps.supportsAnisotropy && sampling.anisotropy > 1) {
        glSamplerParameterf(id, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                            std::min(static_cast<float>(sampling.anisotropy), caps.maxAnisotropy));
    }
    samplers.push_back({sampling, mips, id});
    return id;
}

// The new framebuffer is left bound. An incomplete one is logged and its id returned all the same,
// so the caller still has to delete it.
uint32_t Device::CreateFramebuffer(std::span<const Attachment> colors, const Attachment& depth, bool depthHasStencil) {
    GLuint id = 0;
    glGenFramebuffers(1, &id);
    ++objectsMade;
    BindFramebuffer(id);
    const auto attach = [](GLenum point, const Attachment& attachment) {
        if (attachment.kind == TextureKind::Texture2D) {
            glFramebufferTexture2D(GL_FRAMEBUFFER, point, GL_TEXTURE_2D, attachment.texture, attachment.mip);
        } else if (attachment.kind == TextureKind::Cube) {
            glFramebufferTexture2D(GL_FRAMEBUFFER, point,
                                   GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(attachment.layer),
                                   attachment.texture, attachment.mip);
        } else {
            glFramebufferTextureLayer(GL_FRAMEBUFFER, point, attachment.texture, attachment.mip, attachment.layer);
        }
    };
    std::array<GLenum, 8> buffers{};
    for (size_t index = 0; index < colors.size() && index < buffers.size(); ++index) {
        // ES demands that output i go to attachment i, hence the same index in both places.
        // Colours past the eighth are not attached.
        buffers[index] = GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(index);
        attach(buffers[index], colors[index]);
    }
    if (depth.texture) {
        // A depth format with stencil has to fill both points at once, or the stencil test would
        // have no buffer to work on.
        attach(depthHasStencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT, depth);
    }
    if (colors.empty()) {
        // With depth alone there is no colour to write or read, and GL is told so for this
        // framebuffer.
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    } else {
        glDrawBuffers(static_cast<GLsizei>(std::min(colors.size(), buffers.size())), buffers.data());
    }
    if (const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER); status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("A render target is incomplete ({:#06x})", status);
    }
    return id;
}

void Device::DeleteFramebuffer(uint32_t id) {
    // Brings the cache back to 0 along with GL, which drops the bound framebuffer when it is
    // deleted.
    if (framebuffer == id) {
        BindFramebuffer(0);
    }
    objectsDeleted += id != 0;
    glDeleteFramebuffers(1, &id);
}

void Device::BindFramebuffer(uint32_t id) {
    if (framebuffer != id) {
        glBindFramebuffer(GL_FRAMEBUFFER, id);
        framebuffer = id;
    }
}

// Waits until the GPU has done everything queued, whereas Flush hands the queue over and returns.
void Device::Finish() {
    glFinish();
}

void Device::Flush() {
    glFlush();
}

void Device::SetViewport(const Rect& pixels) {
    // The comparison uses the rectangle as given, while GL gets it with the fractions cut off.
    if (pixels != viewport) {
        viewport = pixels;
        glViewport(static_cast<GLint>(pixels.x), static_cast<GLint>(pixels.y), static_cast<GLsizei>(pixels.width),
                   static_cast<GLsizei>(pixels.height));
    }
}

// The scissor has no mirror in the cache. Clear and BlitFramebuffer turn the test off, so it has
// to be set again after them.
void Device::SetScissor(const Rect& pixels) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(pixels.x), static_cast<GLint>(pixels.y), static_cast<GLsizei>(pixels.width),
              static_cast<GLsizei>(pixels.height));
}

void Device::DisableScissor() {
    glDisable(GL_SCISSOR_TEST);
}

void Device::Clear(bool color, bool depth, bool stencil, const Vector4& colorValue, float depthValue,
                   int stencilValue) {
    GLbitfield mask = 0;
    if (color) {
        // Write masks limit glClear too, so a mask left closed by an earlier draw would keep old
        // values in place. Each mask is opened before its buffer is cleared.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(colorValue.r, colorValue.g, colorValue.b, colorValue.a);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        glDepthMask(GL_TRUE);
        glClearDepthf(depthValue);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (stencil) {
        glStencilMask(0xFF);
        glClearStencil(stencilValue);
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    if (mask) {
        // The scissor would cut the clear to its rectangle, but the whole target is meant.
        glDisable(GL_SCISSOR_TEST);
        glClear(mask);
        state.reset();  // The masks were changed behind the cached state.
    }
}

// Reads from the bound framebuffer and waits for the result. out must hold 16 bytes a pixel as
// floats, 4 otherwise.
void Device::ReadPixels(Vector2Int origin, Vector2Int size, bool asFloat, void* out) {
    if (pendingBarrier) {
        Barrier();
    }
    // While a pack buffer is bound, GL takes the last argument as an offset into it instead of a
    // memory address.
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glReadPixels(origin.x, origin.y, size.x, size.y, GL_RGBA, asFloat ? GL_FLOAT : GL_UNSIGNED_BYTE, out);
}

void Device::BlitFramebuffer(uint32_t source, uint32_t destination, Vector2Int sourceSize, Vector2Int destinationSize,
                             bool color, bool depth, bool linear) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination);
    const GLbitfield mask = (color ? GL_COLOR_BUFFER_BIT : 0u) | (depth ? GL_DEPTH_BUFFER_BIT : 0u);
    glDisable(GL_SCISSOR_TEST);
    // GL refuses linear filtering when depth is part of the copy, so depth forces the nearest
    // pixel.
    glBlitFramebuffer(0, 0, sourceSize.x, sourceSize.y, 0, 0, destinationSize.x, destinationSize.y, mask,
                      linear && !depth ? GL_LINEAR : GL_NEAREST);
    // Both binds went past the cache; this restores the framebuffer it records.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

// Starts a copy that the CPU collects later. A 64x32 read reserves 8192 bytes, or 32768 as floats.
// The caller must end it with FinishRead or CancelRead, which free the buffer and the fence.
Device::PendingRead Device::StartRead(Vector2Int origin, Vector2Int size, bool asFloat) {
    PendingRead read;
    read.size = static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * (asFloat ? 16u : 4u);
    glGenBuffers(1, &read.pixelBuffer);
    ++objectsMade;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, read.pixelBuffer);
    glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(read.size), nullptr, GL_STREAM_READ);
    if (pendingBarrier) {
        Barrier();
    }
    // With a pack buffer bound, null means offset 0 in it, and the call need not wait for the
    // pixels.
    glReadPixels(origin.x, origin.y, size.x, size.y, GL_RGBA, asFloat ? GL_FLOAT : GL_UNSIGNED_BYTE, nullptr);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    // Queued behind the read, so it signals once the pixels have arrived in the buffer.
    read.fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    return read;
}

Device::PendingRead Device::StartBufferRead(uint32_t buffer, size_t offset, size_t size) {
    PendingRead read;
    read.size = size;
    // At least one byte, so that an empty read still has a buffer with storage. FinishRead copies
    // nothing in that case, since read.size stays 0.
    read.pixelBuffer = CreateBuffer(std::max<size_t>(size, 1), nullptr, false);
    CopyBuffer(buffer, offset, read.pixelBuffer, 0, size);
    read.fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    return read;
}

// Asks without waiting or flushing. The fence can signal only once the commands before it have
// gone to the GPU, which Flush sees to.
bool Device::IsReadDone(const PendingRead& read) {
    GLint status = GL_UNSIGNALED;
    glGetSynciv(static_cast<GLsync>(read.fence), GL_SYNC_STATUS, 1, nullptr, &status);
    return status == GL_SIGNALED;
}

// May be called before IsReadDone gives true, but then waits for the GPU. out needs room for
// read.size bytes.
void Device::FinishRead(PendingRead& read, void* out) {
    ReadBuffer(read.pixelBuffer, 0, read.size, out);
    CancelRead(read);
}

void Device::CancelRead(PendingRead& read) {
    if (read.fence) {
        glDeleteSync(static_cast<GLsync>(read.fence));
    }
    if (read.pixelBuffer) {
        ++objectsDeleted;
        glDeleteBuffers(1, &read.pixelBuffer);
    }
    // Emptied, so that a second cancel finds nothing to delete.
    read = {};
}

// Compiles and links the stages, then lists what the program expects to be bound. On failure the
// result is empty and log holds the driver's text; failedStage is the index of the stage that did
// not compile, or -1 when linking failed.
std::optional<ProgramInfo> Device::CreateProgram(std::span<const StageSource> stages, std::string& log,
                                                 int& failedStage) {
    constexpr GLenum kKinds[] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER, GL_COMPUTE_SHADER};
    const GLuint id = glCreateProgram();
    ++objectsMade;
    std::vector<GLuint> shaders;
    failedStage = -1;
    for (size_t index = 0; index < stages.size(); ++index) {
        const StageSource& stage = stages[index];
        const GLuint shader = glCreateShader(kKinds[stage.kind]);
        std::vector<const GLchar*> parts;
        std::vector<GLint> lengths;
        // The parts go to GL with their lengths, so they need not be joined first.
        for (const std::string& part : stage.parts) {
            parts.push_back(part.data());
            lengths.push_back(static_cast<GLint>(part.size()));
        }
        glShaderSource(shader, static_cast<GLsizei>(parts.size()), parts.data(), lengths.data());
        glCompileShader(shader);
        shaders.push_back(shader);
        GLint compiled = GL_FALSE;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        if (!compiled) {
            GLint length = 0;
            glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
            // The reported length includes the closing null character, which the resize below cuts
            // off. At least one character is kept so that a length of 0 still gives a valid
            // buffer.
            log.assign(static_cast<size_t>(std::max(length, 1)), '\0');
            glGetShaderInfoLog(shader, length, nullptr, log.data());
            log.resize(log.find('\0') == std::string::npos ? log.size() : log.find('\0'));
            failedStage = static_cast<int>(index);
            break;
        }
        glAttachShader(id, shader);
    }
    if (failedStage < 0) {
        glLinkProgram(id);
    }
    // GL keeps an attached shader until its program goes, so the shaders can be given up here,
    // after success and failure alike.
    for (const GLuint shader : shaders) {
        glDeleteShader(shader);
    }
    GLint linked = GL_FALSE;
    if (failedStage < 0) {
        glGetProgramiv(id, GL_LINK_STATUS, &linked);
    }
    if (!linked) {
        if (failedStage < 0) {
            GLint length = 0;
            glGetProgramiv(id, GL_INFO_LOG_LENGTH, &length);
            log.assign(static_cast<size_t>(std::max(length, 1)), '\0');
            glGetProgramInfoLog(id, length, nullptr, log.data());
            log.resize(log.find('\0') == std::string::npos ? log.size() : log.find('\0'));
        }
        ++objectsDeleted;
        glDeleteProgram(id);
        return std::nullopt;
    }

    ProgramInfo info{.id = id};
    // glUniform1i below writes to the program in use, so the new one has to be current. It stays
    // in use on return.
    UseProgram(id);
    GLint count = 0;
    glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
    int unit = 0;
    int imageUnit = 0;
    for (GLint index = 0; index < count; ++index) {
        std::array<GLchar, 256> name{};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(id, static_cast<GLuint>(index), name.size(), nullptr, &size, &type, name.data());
        const GLint location = glGetUniformLocation(id, name.data());
        if (location < 0) {
            continue;  // A member of a uniform block.
        }
        std::string text = name.data();
        // GL names an array by its first element, so "weights[0]" is recorded as "weights".
        if (text.ends_with("[0]")) {
            text.resize(text.size() - 3);
        }
        UniformInfo uniform{std::move(text), location, UniformTypeOf(type), size};
        // Samplers get units 0, 1, 2 and so on, in the order GL lists them. The unit is stored in
        // the program, so setting it once is enough.
        if (IsSampler(uniform.type)) {
            uniform.unit = unit++;
            glUniform1i(location, uniform.unit);
        } else if (uniform.type == UniformType::Image) {
            // ES fixes an image's unit in the shader source, so it is read back rather than
            // assigned.
            GLint binding = 0;
            glGetUniformiv(id, location, &binding);
            uniform.unit = binding;
            imageUnit = std::max(imageUnit, binding + 1);
        }
        info.uniforms.push_back(std::move(uniform));
    }
    glGetProgramiv(id, GL_ACTIVE_UNIFORM_BLOCKS, &count);
    for (GLint index = 0; index < count; ++index) {
        std::array<GLchar, 256> name{};
        glGetActiveUniformBlockName(id, static_cast<GLuint>(index), name.size(), nullptr, name.data());
        // A block's binding point is its own index, the same number that goes into the record
        // below.
        glUniformBlockBinding(id, static_cast<GLuint>(index), static_cast<GLuint>(index));
        GLint size = 0;
        glGetActiveUniformBlockiv(id, static_cast<GLuint>(index), GL_UNIFORM_BLOCK_DATA_SIZE, &size);
        info.uniformBlocks.push_back({name.data(), index, size});
    }
    glGetProgramInterfaceiv(id, GL_SHADER_STORAGE_BLOCK, GL_ACTIVE_RESOURCES, &count);
    for (GLint index = 0; index < count; ++index) {
        std::array<GLchar, 256> name{};
        glGetProgramResourceName(id, GL_SHADER_STORAGE_BLOCK, static_cast<GLuint>(index), name.size(), nullptr,
                                 name.data());
        // ES has no call that moves a storage block, so the binding written in the shader is asked
        // for.
        const GLenum property = GL_BUFFER_BINDING;
        GLint binding = 0;
        glGetProgramResourceiv(id, GL_SHADER_STORAGE_BLOCK, static_cast<GLuint>(index), 1, &property, 1, nullptr,
                               &binding);
        info.storageBlocks.push_back({name.data(), binding});
    }
    return info;
}

// The program must be linked and hold a compute stage; otherwise GL reports an error and the sizes
// stay 0.
Vector3Int Device::LocalSizeOf(uint32_t id) {
    GLint size[3] = {};
    glGetProgramiv(id, GL_COMPUTE_WORK_GROUP_SIZE, size);
    return {size[0], size[1], size[2]};
}

void Device::DeleteProgram(uint32_t id) {
    // GL keeps a deleted program alive while it is in use, so it is let go first. That also clears
    // the cached name, which GL may give out again.
    if (program == id) {
        UseProgram(0);
    }
    objectsDeleted += id != 0;
    glDeleteProgram(id);
}

void Device::UseProgram(uint32_t id) {
    if (program != id) {
        glUseProgram(id);
        program = id;
    }
}

// Writes to the program in use, so UseProgram comes first. count is in array elements, not floats:
// a Mat4 element takes 16 floats, column by column. Samplers are among the kinds ignored here, as
// they keep the unit that CreateProgram gave them.
void Device::SetUniform(int location, UniformType type, int count, const float* values) {
    switch (type) {
        case UniformType::Float:
            return glUniform1fv(location, count, values);
        case UniformType::Vec2:
            return glUniform2fv(location, count, values);
        case UniformType::Vec3:
            return glUniform3fv(location, count, values);
        case UniformType::Vec4:
            return glUniform4fv(location, count, values);
        case UniformType::Mat4:
            return glUniformMatrix4fv(location, count, GL_FALSE, values);
        case UniformType::Int:
            // Values arrive as floats and the cast cuts the fraction, so 2.9 sets 2.
            return glUniform1i(location, static_cast<GLint>(values[0]));
        default:
            return;
    }
}

void Device::SetUniformInt(int location, int value) {
    glUniform1i(location, value);
}

void Device::BindTexture(int unit, uint32_t texture, TextureKind kind, const Sampling& sampling) {
    const auto slot = static_cast<size_t>(unit);
    // A unit beyond the cache is ignored. A negative one turns into a huge slot and is caught here
    // as well.
    if (slot >= boundTextures.size()) {
        return;
    }
    if (boundTextures[slot] != texture) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(TargetOf(kind), texture);
        boundTextures[slot] = texture;
    }
    // The texture's level count is not known here, so a filtered texture gets a mipmapping
    // sampler. One level alone still works, because CreateTexture ends the level range at the last
    // level.
    const uint32_t sampler = Sampler(sampling, sampling.filter == Filter::Point ? 1 : 2);
    if (boundSamplers[slot] != sampler) {
        glBindSampler(static_cast<GLuint>(unit), sampler);
        boundSamplers[slot] = sampler;
    }
}

// layered opens all layers of an array, volume or cube to the shader; otherwise layer 0 alone is
// bound.
void Device::BindImage(int unit, uint32_t texture, PixelFormat format, int mip, bool layered) {
    glBindImageTexture(static_cast<GLuint>(unit), texture, mip, layered ? GL_TRUE : GL_FALSE, 0, GL_READ_WRITE,
                       InfoOf(format).internal);
}

// offset must be a multiple of caps.uniformBufferOffsetAlignment: where that is 256, GL takes 512
// and rejects 300.
void Device::BindUniformBuffer(int binding, uint32_t buffer, size_t offset, size_t size) {
    glBindBufferRange(GL_UNIFORM_BUFFER, static_cast<GLuint>(binding), buffer, static_cast<GLintptr>(offset),
                      static_cast<GLsizeiptr>(size));
}

void Device::BindUniformBlockBuffer(int binding, uint32_t buffer) {
    glBindBufferBase(GL_UNIFORM_BUFFER, static_cast<GLuint>(binding), buffer);
}

void Device::BindUniformBlockRange(int binding, uint32_t buffer, size_t offset, size_t size) {
    glBindBufferRange(GL_UNIFORM_BUFFER, static_cast<GLuint>(binding), buffer, static_cast<GLintptr>(offset),
                      static_cast<GLsizeiptr>(size));
}

// Asks GL and not the size records, then puts the earlier binding back, so the caller's state is
// unchanged.
size_t Device::BufferSize(uint32_t buffer) {
    GLint previous = 0;
    glGetIntegerv(GL_COPY_READ_BUFFER_BINDING, &previous);
    glBindBuffer(GL_COPY_READ_BUFFER, buffer);
    GLint64 size = 0;
    glGetBufferParameteri64v(GL_COPY_READ_BUFFER, GL_BUFFER_SIZE, &size);
    glBindBuffer(GL_COPY_READ_BUFFER, static_cast<GLuint>(previous));
    return static_cast<size_t>(std::max<GLint64>(size, 0));
}

void Device::BindStorageBuffer(int binding, uint32_t buffer) {
    glBindBufferBase(GL_SHADER_STORAGE_BUFFER, static_cast<GLuint>(binding), buffer);
}

// Mirroring reverses the winding of triangles on screen; swapping the front face makes culling
// remove the same side of a surface as before.
void Device::SetInvertCulling(bool inverted) {
    if (invertCulling != inverted) {
        invertCulling = inverted;
        glFrontFace(inverted ? GL_CCW : GL_CW);
    }
}

// Sends the differences from the last state. After Clear or ResetCache there is no cached state,
// so force is set and the settings go out without comparison.
void Device::SetRenderState(const RenderState& next) {
    if (state && *state == next) {
        return;
    }
    const RenderState previous = state.value_or(RenderState{.cull = 255, .zTest = 255, .srcBlend = 255});
    const bool force = !state;
    if (force || previous.cull != next.cull) {
        // 0 turns culling off, 1 culls front faces and other values cull back faces.
        if (next.cull == 0) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(next.cull == 1 ? GL_FRONT : GL_BACK);
        }
    }
    if (force || previous.zTest != next.zTest) {
        // A disabled test also stops depth writes in GL, so "always" stands for it.
        glDepthFunc(CompareOf(next.zTest));
    }
    if (force || previous.zWrite != next.zWrite) {
        glDepthMask(next.zWrite ? GL_TRUE : GL_FALSE);
    }
    // Source times one plus target times zero just replaces the pixel, so blending is turned off
    // for that case.
    const bool blend =
        !(next.srcBlend == 1 && next.dstBlend == 0 && next.srcBlendAlpha == 1 && next.dstBlendAlpha == 0);
    const bool wasBlend = !(previous.srcBlend == 1 && previous.dstBlend == 0 && previous.srcBlendAlpha == 1 &&
                            previous.dstBlendAlpha == 0);
    if (force || blend != wasBlend) {
        blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    }
    // Factors need no tracking while blending is off: off means one and zero for both colour and
    // alpha, so a blended state that follows differs in some factor and gets sent.
    if (blend && (force || previous.srcBlend != next.srcBlend || previous.dstBlend != next.dstBlend ||
                  previous.srcBlendAlpha != next.srcBlendAlpha || previous.dstBlendAlpha != next.dstBlendAlpha)) {
        glBlendFuncSeparate(BlendOf(next.srcBlend), BlendOf(next.dstBlend), BlendOf(next.srcBlendAlpha),
                            BlendOf(next.dstBlendAlpha));
    }
    if (force || previous.colorMask != next.colorMask) {
        // Bit 8 is red, 4 green, 2 blue and 1 alpha, so 15 writes all channels and 14 leaves alpha
        // alone.
        glColorMask((next.colorMask & 8) != 0, (next.colorMask & 4) != 0, (next.colorMask & 2) != 0,
                    (next.colorMask & 1) != 0);
    }
    if (force || previous.offsetFactor != next.offsetFactor || previous.offsetUnits != next.offsetUnits) {
        if (next.offsetFactor != 0.0f || next.offsetUnits != 0.0f) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(next.offsetFactor, next.offsetUnits);
        } else {
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
    }
    const bool stencil = next.stencilComp != 0;
    if (force || stencil != (previous.stencilComp != 0)) {
        stencil ? glEnable(GL_STENCIL_TEST) : glDisable(GL_STENCIL_TEST);
    }
    // Reference and read mask may change unsent while the test is off. Turning it on changes
    // stencilComp from 0, which sends them along.
    if (stencil && (force || previous.stencilComp != next.stencilComp || previous.stencilRef != next.stencilRef ||
                    previous.stencilReadMask != next.stencilReadMask)) {
        glStencilFunc(CompareOf(next.stencilComp), next.stencilRef, next.stencilReadMask);
    }
    if (stencil && (force || previous.stencilPass != next.stencilPass)) {
        glStencilOp(GL_KEEP, GL_KEEP, StencilOpOf(next.stencilPass));
    }
    if (force || previous.stencilWriteMask != next.stencilWriteMask) {
        glStencilMask(next.stencilWriteMask);
    }
    state = next;
}

void Device::BindVertexArray(uint32_t array) {
    if (vertexArray != array) {
        glBindVertexArray(array);
        vertexArray = array;
    }
}

void Device::DrawIndexed(Topology topology, uint32_t count, IndexType type, uint32_t firstIndex, int baseVertex,
                         uint32_t instances) {
    if (pendingBarrier) {
        Barrier();
    }
    const size_t indexSize = type == IndexType::UInt16 ? 2 : 4;
    // GL wants a byte offset: with 16-bit indices, a first index of 6 starts at byte 12.
    const auto* offset = reinterpret_cast<const void*>(static_cast<uintptr_t>(firstIndex * indexSize));
    const GLenum glType = type == IndexType::UInt16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    if (baseVertex == 0 && instances == 1) {
        glDrawElements(TopologyOf(topology), static_cast<GLsizei>(count), glType, offset);
    } else if (baseVertex == 0) {
        glDrawElementsInstanced(TopologyOf(topology), static_cast<GLsizei>(count), glType, offset,
                                static_cast<GLsizei>(instances));
    } else {
        // ES 3.1 has no base vertex without an extension; an indirect record carries one.
        const std::array<GLuint, 5> record = {count, instances, firstIndex, static_cast<GLuint>(baseVertex), 0};
        // Made on first need and then reused. GL keeps updates and draws in order, so rewriting
        // the record does not disturb a draw already issued.
        if (!scratchIndirect) {
            scratchIndirect = CreateBuffer(sizeof(record), nullptr, true);
        }
        glBindBuffer(GL_DRAW_INDIRECT_BUFFER, scratchIndirect);
        glBufferSubData(GL_DRAW_INDIRECT_BUFFER, 0, sizeof(record), record.data());
        // Null is offset 0 in the indirect buffer, where the record was just written.
        glDrawElementsIndirect(TopologyOf(topology), glType, nullptr);
    }
}

void Device::DrawArrays(Topology topology, uint32_t first, uint32_t count, uint32_t instances) {
    if (pendingBarrier) {
        Barrier();
    }
    glDrawArraysInstanced(TopologyOf(topology), static_cast<GLint>(first), static_cast<GLsizei>(count),
                          static_cast<GLsizei>(instances));
}

// The GPU reads index count, instance count, first index, base vertex and a reserved zero from the
// buffer. offset must be a multiple of 4. A dispatch may have written these numbers, which is one
// reason for the barrier.
void Device::DrawIndexedIndirect(Topology topology, IndexType type, uint32_t argumentBuffer, size_t offset) {
    if (pendingBarrier) {
        Barrier();
    }
    glBindBuffer(GL_DRAW_INDIRECT_BUFFER, argumentBuffer);
    glDrawElementsIndirect(TopologyOf(topology), type == IndexType::UInt16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<uintptr_t>(offset)));
}

void Device::Dispatch(Vector3Int groups) {
    if (pendingBarrier) {
        Barrier();
    }
    glDispatchCompute(static_cast<GLuint>(groups.x), static_cast<GLuint>(groups.y), static_cast<GLuint>(groups.z));
    // Sets a flag and leaves the barrier to the next command that checks it, so dispatches that
    // nothing follows cost none.
    pendingBarrier = true;
}

void Device::DispatchIndirect(uint32_t argumentBuffer, size_t offset) {
    if (pendingBarrier) {
        Barrier();
    }
    glBindBuffer(GL_DISPATCH_INDIRECT_BUFFER, argumentBuffer);
    glDispatchComputeIndirect(static_cast<GLintptr>(offset));
    pendingBarrier = true;
}

void Device::Barrier() {
    // Covers all kinds of access, so no caller has to say how the results will be used.
    glMemoryBarrier(GL_ALL_BARRIER_BITS);
    pendingBarrier = false;
}

// 0 stands for no query, and BeginTimer, TimerDone, TimerResult and DeleteQuery accept it as such,
// so callers need no check of their own.
uint32_t Device::CreateTimerQuery() {
    if (!caps.supportsTimerQueries) {
        return 0;
    }
    GLuint query = 0;
    glGenQueries(1, &query);
    ++objectsMade;
    return query;
}

void Device::DeleteQuery(uint32_t query) {
    if (query != 0) {
        glDeleteQueries(1, &query);
    }
}

// GL allows one elapsed-time query at a time, so timed sections must not nest; EndTimer closes the
// one that is open.
void Device::BeginTimer(uint32_t query) {
    if (query != 0) {
        glBeginQuery(GL_TIME_ELAPSED_EXT, query);
    }
}

void Device::EndTimer() {
    if (caps.supportsTimerQueries) {
        glEndQuery(GL_TIME_ELAPSED_EXT);
    }
}

// No query counts as done, so a caller that polls for it does not wait for ever; TimerResult then
// gives no value.
bool Device::TimerDone(uint32_t query) {
    if (query == 0) {
        return true;
    }
    GLuint available = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT_AVAILABLE, &available);
    return available != 0;
}

// Asking before TimerDone gives true makes GL wait for the result.
std::optional<uint64_t> Device::TimerResult(uint32_t query) {
    if (query == 0) {
        return std::nullopt;
    }
    // Set when something such as a change of clock speed has spoiled the timings. Reading it also
    // resets it.
    GLint disjoint = 0;
    glGetIntegerv(GL_GPU_DISJOINT_EXT, &disjoint);
    GLuint64 nanoseconds = 0;
    glGetQueryObjectui64vEXT(query, GL_QUERY_RESULT, &nanoseconds);
    // A clock that ran backwards reads as a huge span: no frame takes a minute of GPU time.
    if (disjoint != 0 || nanoseconds > 60'000'000'000ull) {
        return std::nullopt;
    }
    return nanoseconds;
}

// For use after other code has changed GL state behind the cache. The framebuffer is really bound
// to 0; the program, vertex array, textures and samplers are just forgotten, so the next bind of a
// non-zero object is sent. The negative viewport matches no real one and has the same effect.
void Device::ResetCache() {
    framebuffer = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    program = 0;
    vertexArray = 0;
    state.reset();
    viewport = {-1, -1, -1, -1};
    std::fill(boundTextures.begin(), boundTextures.end(), 0u);
    std::fill(boundSamplers.begin(), boundSamplers.end(), 0u);
}

}  // namespace Engine::Gl
