#pragma once

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/graphics/PropertySheet.h"
#include "engine/graphics/RenderTexture.h"

namespace Engine {

class ComputeShader;
class GraphicsBuffer;
class Material;
class Mesh;
class Renderer;
class ScriptableRenderContext;
class Texture;

/// A render target named in a command: a render texture, a named texture (a temporary or a global), or the camera's
/// own target.
struct RenderTargetIdentifier {
    static void Describe(TypeBuilder<RenderTargetIdentifier>& type);

    static RenderTargetIdentifier CameraTarget() { return {{}, -1, true}; }
    static RenderTargetIdentifier Named(std::string_view name) { return {{}, PropertyId(name), false}; }

    Ref<RenderTexture> texture;
    int nameId = -1;
    bool cameraTarget = false;
};

/// A list of rendering commands. Values, property blocks and material values are captured when a command is
/// recorded; Execute runs them at once and in order. Buffers come from CommandBufferPool and go back to it; their
/// memory is reused, so a steady frame allocates nothing.
class CommandBuffer {
public:
    static void Describe(TypeBuilder<CommandBuffer>& type);

    CommandBuffer() = default;
    explicit CommandBuffer(std::string bufferName) : name(std::move(bufferName)) {}

    std::string name;

    void Clear();
    int SizeInCommands() const { return static_cast<int>(commands.size()); }

    void SetRenderTarget(const RenderTargetIdentifier& target, int mip = 0, int layer = 0);
    void SetRenderTargetWithDepth(const RenderTargetIdentifier& color, const RenderTargetIdentifier& depth);
    void ClearRenderTarget(bool clearDepth, bool clearColor, const Color& color, float depth = 1.0f);
    void SetViewport(const Rect& pixels);
    void EnableScissorRect(const Rect& pixels);
    void DisableScissorRect();
    void SetViewProjectionMatrices(const Matrix4x4& view, const Matrix4x4& projection);
    /// Culls the faces that face the viewer instead of those that face away, as a mirrored view needs; the
    /// camera's end turns it off again.
    void SetInvertCulling(bool invertCulling);

    void SetGlobalFloat(int id, float value);
    void SetGlobalVector(int id, const Vector4& value);
    void SetGlobalColor(int id, const Color& value) { SetGlobalVector(id, value.ToVector()); }
    void SetGlobalMatrix(int id, const Matrix4x4& value);
    void SetGlobalTexture(int id, const RenderTargetIdentifier& texture);
    /// Any texture, a plain picture too, and not only a render target.
    void SetGlobalTexture(int id, const Ref<Texture>& texture);
    void SetGlobalVectorArray(int id, const std::vector<Vector4>& values);
    void SetGlobalMatrixArray(int id, const std::vector<Matrix4x4>& values);
    void SetGlobalFloatArray(int id, const std::vector<float>& values);
    void SetGlobalBuffer(int id, const Ref<GraphicsBuffer>& buffer);
    void EnableShaderKeyword(std::string_view keyword);
    void DisableShaderKeyword(std::string_view keyword);
    /// By the keyword's interned id, for buffers recorded every frame.
    void SetShaderKeyword(int keywordId, bool enabled);

    /// A temporary target that is also the global texture of that name until released, at the camera's end at the
    /// latest.
    void GetTemporaryRT(int id, const RenderTextureDescriptor& descriptor, FilterMode filter = FilterMode::Bilinear);
    void GetTemporaryRT(int id, int width, int height, int depthBits = 0, FilterMode filter = FilterMode::Bilinear,
                        RenderTextureFormat format = RenderTextureFormat::Default);
    void ReleaseTemporaryRT(int id);

    /// The material's values as they are now travel with the command.
    void DrawMesh(const Ref<Mesh>& mesh, const Matrix4x4& matrix, const Ref<Material>& material, int subMesh = 0,
                  int pass = 0, const PropertySheet* block = nullptr);
    /// `count` instances of the mesh with one matrix; the shader finds each instance's data by gl_InstanceID.
    /// Nothing for a count below 1.
    void DrawMeshInstancedProcedural(const Ref<Mesh>& mesh, int subMesh, const Ref<Material>& material, int pass,
                                     int count, const PropertySheet* block = nullptr);
    /// One instance per matrix, of any number: the draw splits where the pass's room runs out (see
    /// DrawSubmitter::DrawInstanced). The matrices are copied. Pass -1 draws every pass of the material.
    void DrawMeshInstanced(const Ref<Mesh>& mesh, int subMesh, const Ref<Material>& material, int pass,
                           std::span<const Matrix4x4> matrices, const PropertySheet* block = nullptr);
    void DrawRenderer(const Ref<Renderer>& renderer, const Ref<Material>& material, int subMesh = 0, int pass = 0);
    void DrawMeshInstancedIndirect(const Ref<Mesh>& mesh, int subMesh, const Ref<Material>& material, int pass,
                                   const Ref<GraphicsBuffer>& arguments, int argumentsOffset = 0,
                                   const PropertySheet* block = nullptr);
    /// Binds "_MainTex" to the source and leaves the destination bound. Pass -1 draws every pass of the material.
    void Blit(const RenderTargetIdentifier& source, const RenderTargetIdentifier& destination,
              const Ref<Material>& material = nullptr, int pass = 0);
    void CopyTexture(const RenderTargetIdentifier& source, const RenderTargetIdentifier& destination);

    void SetComputeFloatParam(const Ref<ComputeShader>& shader, int id, float value);
    void SetComputeIntParam(const Ref<ComputeShader>& shader, int id, int value);
    void SetComputeVectorParam(const Ref<ComputeShader>& shader, int id, const Vector4& value);
    void SetComputeMatrixParam(const Ref<ComputeShader>& shader, int id, const Matrix4x4& value);
    void SetComputeVectorArrayParam(const Ref<ComputeShader>& shader, int id, std::span<const Vector4> values);
    void SetComputeTextureParam(const Ref<ComputeShader>& shader, int kernel, int id,
                                const RenderTargetIdentifier& texture) {
        SetComputeTextureParam(shader, kernel, id, texture, 0);
    }
    /// An image of the kernel at one mip level of the texture.
    void SetComputeTextureParam(const Ref<ComputeShader>& shader, int kernel, int id,
                                const RenderTargetIdentifier& texture, int mipLevel);
    void SetComputeBufferParam(const Ref<ComputeShader>& shader, int kernel, int id, const Ref<GraphicsBuffer>& buffer);
    void DispatchCompute(const Ref<ComputeShader>& shader, int kernel, int x, int y, int z);
    void DispatchCompute(const Ref<ComputeShader>& shader, int kernel, const Ref<GraphicsBuffer>& arguments,
                         int argumentsOffset);
    void CopyCounterValue(const Ref<GraphicsBuffer>& source, const Ref<GraphicsBuffer>& destination, int byteOffset);
    void SetBufferCounterValue(const Ref<GraphicsBuffer>& buffer, uint32_t value);

    /// Runs every command now.
    void Execute(ScriptableRenderContext& context);

private:
    enum class Op : uint8_t {
        SetTarget,
        SetTargetWithDepth,
        Clear,
        Viewport,
        Scissor,
        ViewProjection,
        InvertCulling,
        GlobalFloat,
        GlobalVector,
        GlobalMatrix,
        GlobalTexture,
        GlobalFloats,
        GlobalBuffer,
        Keyword,
        GetTemporary,
        ReleaseTemporary,
        DrawMesh,
        DrawInstanced,
        DrawRenderer,
        DrawIndirect,
        Blit,
        Copy,
        ComputeValue,
        ComputeTexture,
        ComputeBuffer,
        Dispatch,
        DispatchIndirect,
        CopyCounter,
        SetCounter,
        ComputeVectors,
    };

    struct Command {
        Op op;
        int id = -1;
        int a = 0;
        int b = 0;
        int c = 0;
        bool flag = false;
        Matrix4x4 matrix{1.0f};
        Matrix4x4 second{1.0f};
        RenderTargetIdentifier target;
        RenderTargetIdentifier other;
        Ref<Object> object;
        Ref<Object> extra;
        Ref<Object> third;
        int sheet = -1;       ///< A captured property sheet.
        int floatsStart = 0;  ///< Into `floats`.
        int floatsCount = 0;
        RenderTextureDescriptor descriptor;
        PropertySheet::Kind kind = PropertySheet::Kind::Float;
    };

    Command& Add(Op op);
    int Capture(const PropertySheet& sheet);
    int CaptureFloats(std::span<const float> values);

    std::vector<Command> commands;
    std::vector<PropertySheet> sheets;
    size_t sheetsUsed = 0;
    std::vector<float> floats;
};

/// Command buffers by the name of their operation, reused. A service.
class CommandBufferPool {
public:
    static void Describe(TypeBuilder<CommandBufferPool>& type);

    static std::shared_ptr<CommandBuffer> Get(std::string_view name = {});
    static void Release(const std::shared_ptr<CommandBuffer>& buffer);

private:
    std::vector<std::shared_ptr<CommandBuffer>> free;
};

/// The named temporaries of the camera being drawn.
class CameraTemporaries {
public:
    Ref<RenderTexture> Get(int id) const;
    void Take(int id, const Ref<RenderTexture>& texture);
    void Release(int id);
    /// At the camera's end: every temporary still held goes back.
    void ReleaseAll();

private:
    std::vector<std::pair<int, Ref<RenderTexture>>> held;
};

}  // namespace Engine
