/*
 * Records graphics work as a list of tagged commands and plays it back later, in order. The
 * recording methods each append a command and pack their arguments into its general-purpose
 * fields, whose meaning depends on the op, so a recorder and its case in Execute must be changed
 * together. Variable-length data goes to side stores: property values to numbered sheets, arrays
 * to one shared float list, with commands holding positions in them. Targets given by name or as
 * the camera's target are looked up only during Execute, first among the temporaries held by
 * CameraTemporaries, then among the shader globals. CommandBufferPool hands out buffers and takes
 * them back for reuse.
 */
#include "engine/graphics/CommandBuffer.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Service.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/ComputeShader.h"
#include "engine/graphics/DrawSubmitter.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/GraphicsBuffer.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/RenderContext.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/gl/GlDevice.h"
#include "engine/object/TypeBuilder.h"

namespace Engine {

void RenderTargetIdentifier::Describe(TypeBuilder<RenderTargetIdentifier>& type) {
    type.Named("Engine.RenderTargetIdentifier");
    // A nameId of -1 means no name: the lookups below accept only ids from 0 up.
    type.Static("New", [](const Ref<RenderTexture>& texture) { return RenderTargetIdentifier{texture, -1, false}; });
    type.Static("New", [](int nameId) { return RenderTargetIdentifier{{}, nameId, false}; });
    type.Static("New", [](std::string_view name) { return RenderTargetIdentifier::Named(name); });
    type.StaticProperty("CameraTarget", [] { return RenderTargetIdentifier::CameraTarget(); });
}

void CommandBuffer::Describe(TypeBuilder<CommandBuffer>& type) {
    type.Named("Engine.CommandBuffer");
    type.Constructor<>();
    type.Field<&CommandBuffer::name>("name");
    // Backed by SizeInCommands, so scripts read that method's result under this name.
    type.Property<&CommandBuffer::SizeInCommands>("sizeInBytes");
    type.Method<&CommandBuffer::Clear>("Clear");
    // Defaults fill the trailing parameters, here mip and layer.
    type.Method<&CommandBuffer::SetRenderTarget>("SetRenderTarget").Defaults(0, 0);
    type.Method<&CommandBuffer::ClearRenderTarget>("ClearRenderTarget").Defaults(1.0f);
    type.Method<&CommandBuffer::SetViewport>("SetViewport");
    type.Method<&CommandBuffer::SetViewProjectionMatrices>("SetViewProjectionMatrices");
    type.Method<&CommandBuffer::SetGlobalFloat>("SetGlobalFloat");
    type.Method<&CommandBuffer::SetGlobalVector>("SetGlobalVector");
    type.Method<&CommandBuffer::SetGlobalColor>("SetGlobalColor");
    type.Method<&CommandBuffer::SetGlobalMatrix>("SetGlobalMatrix");
    // The cast picks the overload that takes an identifier, which also accepts names looked up at
    // execution.
    type.Method<static_cast<void (CommandBuffer::*)(int, const RenderTargetIdentifier&)>(
        &CommandBuffer::SetGlobalTexture)>("SetGlobalTexture");
    type.Method<&CommandBuffer::SetGlobalVectorArray>("SetGlobalVectorArray");
    type.Method<&CommandBuffer::SetGlobalFloatArray>("SetGlobalFloatArray");
    type.Method<&CommandBuffer::EnableShaderKeyword>("EnableShaderKeyword");
    type.Method<&CommandBuffer::DisableShaderKeyword>("DisableShaderKeyword");
    // The cast picks the overload with separate sizes; the one taking a descriptor is not bound
    // here.
    type.Method<static_cast<void (CommandBuffer::*)(int, int, int, int, FilterMode, RenderTextureFormat)>(
        &CommandBuffer::GetTemporaryRT)>("GetTemporaryRT")
        .Defaults(0, FilterMode::Bilinear, RenderTextureFormat::Default);
    type.Method<&CommandBuffer::ReleaseTemporaryRT>("ReleaseTemporaryRT");
    // The lambda leaves out the property block, so scripts bound to this method draw without one.
    type.Method("DrawMesh",
                [](CommandBuffer& buffer, const Ref<Mesh>& mesh, const Matrix4x4& matrix, const Ref<Material>& material,
                   int subMesh, int pass) { buffer.DrawMesh(mesh, matrix, material, subMesh, pass); })
        .Defaults(0, 0);
    type.Method<&CommandBuffer::DrawRenderer>("DrawRenderer").Defaults(0, 0);
    // Without further arguments a blit has no material and uses pass 0.
    type.Method<&CommandBuffer::Blit>("Blit").Defaults(nullptr, 0);
    type.Method<&CommandBuffer::CopyTexture>("CopyTexture");
}

// Empties the recording but not the name. Used sheets are cleared in place and stay allocated, so
// the next recording can fill them again. Sheet numbers and float positions handed out before this
// call no longer mean anything.
void CommandBuffer::Clear() {
    commands.clear();
    floats.clear();
    for (size_t index = 0; index < sheetsUsed; ++index) {
        sheets[index].Clear();
    }
    sheetsUsed = 0;
}

// Appends a command and returns it for the caller to fill. Finish with the reference before adding
// another command, because the list may move when it grows.
CommandBuffer::Command& CommandBuffer::Add(Op op) {
    Command& command = commands.emplace_back();
    command.op = op;
    return command;
}

// Copies a sheet into the next unused slot and returns the slot's number. With three slots
// allocated and one in use, the copy goes to slot 1, 1 is returned and two are then in use; a new
// slot is made only when all are taken. Commands keep the number rather than a pointer, so it
// stays right as the list grows.
int CommandBuffer::Capture(const PropertySheet& sheet) {
    if (sheetsUsed == sheets.size()) {
        sheets.emplace_back();
    }
    sheets[sheetsUsed].CopyFrom(sheet);
    return static_cast<int>(sheetsUsed++);
}

// Appends the values to the shared list and returns where they start. If the list holds 3 floats
// and 8 are added, the result is 3 and they occupy positions 3 to 10. The count is not stored
// here, so the caller must record it.
int CommandBuffer::CaptureFloats(std::span<const float> values) {
    const auto start = static_cast<int>(floats.size());
    floats.insert(floats.end(), values.begin(), values.end());
    return start;
}

// The identifier is stored unresolved, so it may name a temporary that an earlier command of this
// buffer creates when run.
void CommandBuffer::SetRenderTarget(const RenderTargetIdentifier& target, int mip, int layer) {
    Command& command = Add(Op::SetTarget);
    command.target = target;
    command.a = mip;
    command.b = layer;
}

void CommandBuffer::SetRenderTargetWithDepth(const RenderTargetIdentifier& color, const RenderTargetIdentifier& depth) {
    Command& command = Add(Op::SetTargetWithDepth);
    command.target = color;
    command.other = depth;
}

// Uses flag for depth and a for colour; the clear values travel in matrix[0] and matrix[1].x,
// where Execute reads them back.
void CommandBuffer::ClearRenderTarget(bool clearDepth, bool clearColor, const Color& color, float depth) {
    Command& command = Add(Op::Clear);
    command.flag = clearDepth;
    command.a = clearColor ? 1 : 0;
    command.matrix[0] = color.ToVector();
    command.matrix[1].x = depth;
}

void CommandBuffer::SetViewport(const Rect& pixels) {
    Add(Op::Viewport).matrix[0] = {pixels.x, pixels.y, pixels.width, pixels.height};
}

// Shares its op with DisableScissorRect; flag tells Execute which of the two was meant, and the
// rectangle is read only when it is true.
void CommandBuffer::EnableScissorRect(const Rect& pixels) {
    Command& command = Add(Op::Scissor);
    command.matrix[0] = Vector4(pixels.x, pixels.y, pixels.width, pixels.height);
    command.flag = true;
}

void CommandBuffer::DisableScissorRect() {
    Add(Op::Scissor).flag = false;
}

// The view goes in matrix and the projection in second; Execute hands them over in that order.
void CommandBuffer::SetViewProjectionMatrices(const Matrix4x4& view, const Matrix4x4& projection) {
    Command& command = Add(Op::ViewProjection);
    command.matrix = view;
    command.second = projection;
}

void CommandBuffer::SetInvertCulling(bool invertCulling) {
    Add(Op::InvertCulling).flag = invertCulling;
}

void CommandBuffer::SetGlobalFloat(int id, float value) {
    Command& command = Add(Op::GlobalFloat);
    command.id = id;
    command.matrix[0].x = value;
}

void CommandBuffer::SetGlobalVector(int id, const Vector4& value) {
    Command& command = Add(Op::GlobalVector);
    command.id = id;
    command.matrix[0] = value;
}

void CommandBuffer::SetGlobalMatrix(int id, const Matrix4x4& value) {
    Command& command = Add(Op::GlobalMatrix);
    command.id = id;
    command.matrix = value;
}

// A true flag tells Execute to take the texture from object instead of resolving an identifier.
void CommandBuffer::SetGlobalTexture(int id, const Ref<Texture>& texture) {
    Command& command = Add(Op::GlobalTexture);
    command.id = id;
    command.object = texture;
    command.flag = true;
}

// Leaves flag alone, which sends Execute to ResolveTexture. The texture bound is thus the one the
// identifier names when the command runs, not when it is recorded.
void CommandBuffer::SetGlobalTexture(int id, const RenderTargetIdentifier& texture) {
    Command& command = Add(Op::GlobalTexture);
    command.id = id;
    command.target = texture;
}

// Flattens the vectors to four floats each, so 3 vectors give a count of 12. The kind is kept
// alongside because the float list alone does not say how the values are grouped.
void CommandBuffer::SetGlobalVectorArray(int id, const std::vector<Vector4>& values) {
    Command& command = Add(Op::GlobalFloats);
    command.id = id;
    command.kind = PropertySheet::Kind::VectorArray;
    command.floatsStart = CaptureFloats({&values.data()->x, values.size() * 4});
    command.floatsCount = static_cast<int>(values.size() * 4);
}

// Each matrix is 16 consecutive floats, so 2 matrices give a count of 32.
void CommandBuffer::SetGlobalMatrixArray(int id, const std::vector<Matrix4x4>& values) {
    Command& command = Add(Op::GlobalFloats);
    command.id = id;
    command.kind = PropertySheet::Kind::MatrixArray;
    command.floatsStart = CaptureFloats({&values.data()[0][0][0], values.size() * 16});
    command.floatsCount = static_cast<int>(values.size() * 16);
}

void CommandBuffer::SetGlobalFloatArray(int id, const std::vector<float>& values) {
    Command& command = Add(Op::GlobalFloats);
    command.id = id;
    command.kind = PropertySheet::Kind::FloatArray;
    command.floatsStart = CaptureFloats(values);
    command.floatsCount = static_cast<int>(values.size());
}

// Keeps the buffer object itself; its handle is read only when the command runs.
void CommandBuffer::SetGlobalBuffer(int id, const Ref<GraphicsBuffer>& buffer) {
    Command& command = Add(Op::GlobalBuffer);
    command.id = id;
    command.object = buffer;
}

// The keyword is turned into an id while recording, so the caller's text need not outlive this
// call.
void CommandBuffer::EnableShaderKeyword(std::string_view keyword) {
    Command& command = Add(Op::Keyword);
    command.id = PropertyId(keyword);
    command.flag = true;
}

void CommandBuffer::DisableShaderKeyword(std::string_view keyword) {
    Command& command = Add(Op::Keyword);
    command.id = PropertyId(keyword);
    command.flag = false;
}

void CommandBuffer::SetShaderKeyword(int keywordId, bool enabled) {
    Command& command = Add(Op::Keyword);
    command.id = keywordId;
    command.flag = enabled;
}

// Only records the request: the texture is obtained during Execute. The filter is carried as an
// integer in a and cast back there.
void CommandBuffer::GetTemporaryRT(int id, const RenderTextureDescriptor& descriptor, FilterMode filter) {
    Command& command = Add(Op::GetTemporary);
    command.id = id;
    command.descriptor = descriptor;
    command.a = static_cast<int>(filter);
}

// Packs the separate sizes into a descriptor and forwards to the other overload, so both record
// the same command.
void CommandBuffer::GetTemporaryRT(int id, int width, int height, int depthBits, FilterMode filter,
                                   RenderTextureFormat format) {
    GetTemporaryRT(
        id,
        RenderTextureDescriptor{.width = width, .height = height, .colorFormat = format, .depthBufferBits = depthBits},
        filter);
}

void CommandBuffer::ReleaseTemporaryRT(int id) {
    Add(Op::ReleaseTemporary).id = id;
}

// Records one draw. The mesh and material are referenced, while the material's values and the
// optional block are copied into sheets; -1 marks a sheet that was not given.
void CommandBuffer::DrawMesh(const Ref<Mesh>& mesh, const Matrix4x4& matrix, const Ref<Material>& material, int subMesh,
                             int pass, const PropertySheet* block) {
    Command& command = Add(Op::DrawMesh);
    command.object = mesh;
    command.extra = material;
    command.matrix = matrix;
    command.a = subMesh;
    command.b = pass;
    // The material's values as they are now: later changes do not reach this draw.
    command.sheet = material ? Capture(material->Values()) : -1;
    // The block is copied now, so the caller may change or destroy it once this returns.
    command.c = block ? Capture(*block) : -1;
}

// Records a DrawMesh with an identity matrix and an instance count in floatsCount. Here that field
// is not a length in the float list. A count below 1 records nothing; otherwise Execute would
// raise it to 1 and draw once.
void CommandBuffer::DrawMeshInstancedProcedural(const Ref<Mesh>& mesh, int subMesh, const Ref<Material>& material,
                                                int pass, int count, const PropertySheet* block) {
    if (count < 1) {
        return;
    }
    DrawMesh(mesh, Matrix4x4(1.0f), material, subMesh, pass, block);
    // The last command is the one DrawMesh has just added.
    commands.back().floatsCount = count;
}

// Copies the instance matrices into the float list, so the caller's span need only live for this
// call. Three matrices are stored as 48 floats, and Execute divides by 16 to get 3 instances back.
// An empty span records nothing.
void CommandBuffer::DrawMeshInstanced(const Ref<Mesh>& mesh, int subMesh, const Ref<Material>& material, int pass,
                                      std::span<const Matrix4x4> matrices, const PropertySheet* block) {
    if (matrices.empty()) {
        return;
    }
    Command& command = Add(Op::DrawInstanced);
    command.object = mesh;
    command.extra = material;
    command.a = subMesh;
    command.b = pass;
    command.sheet = material ? Capture(material->Values()) : -1;
    command.c = block ? Capture(*block) : -1;
    const int start = CaptureFloats({&matrices[0][0][0], matrices.size() * 16});
    // Read again: capturing may have moved the list.
    Command& stored = commands.back();
    stored.floatsStart = start;
    stored.floatsCount = static_cast<int>(matrices.size() * 16);
}

// Captures only the material's values. The renderer's mesh, matrix, property block and keyword are
// read when the command runs, so changes made to the renderer before then do show.
void CommandBuffer::DrawRenderer(const Ref<Renderer>& renderer, const Ref<Material>& material, int subMesh, int pass) {
    Command& command = Add(Op::DrawRenderer);
    command.object = renderer;
    command.extra = material;
    command.a = subMesh;
    command.b = pass;
    command.sheet = material ? Capture(material->Values()) : -1;
}

void CommandBuffer::DrawMeshInstancedIndirect(const Ref<Mesh>& mesh, int subMesh, const Ref<Material>& material,
                                              int pass, const Ref<GraphicsBuffer>& arguments, int argumentsOffset,
                                              const PropertySheet* block) {
    Command& command = Add(Op::DrawIndirect);
    command.object = mesh;
    command.extra = material;
    command.a = subMesh;
    command.b = pass;
    command.third = arguments;
    // Holds the offset into the arguments buffer for this op, not a position in the float list.
    command.floatsStart = argumentsOffset;
    command.sheet = material ? Capture(material->Values()) : -1;
    command.c = block ? Capture(*block) : -1;
}

// The source goes in target and the destination in other. A null material is allowed: its sheet is
// -1 and Execute passes null on to Graphics::Blit.
void CommandBuffer::Blit(const RenderTargetIdentifier& source, const RenderTargetIdentifier& destination,
                         const Ref<Material>& material, int pass) {
    Command& command = Add(Op::Blit);
    command.target = source;
    command.other = destination;
    command.extra = material;
    command.b = pass;
    command.sheet = material ? Capture(material->Values()) : -1;
}

void CommandBuffer::CopyTexture(const RenderTargetIdentifier& source, const RenderTargetIdentifier& destination) {
    Command& command = Add(Op::Copy);
    command.target = source;
    command.other = destination;
}

// Records a vector, then lowers the count in a from 4 to 1 so that Execute passes on only the
// first float.
void CommandBuffer::SetComputeFloatParam(const Ref<ComputeShader>& shader, int id, float value) {
    SetComputeVectorParam(shader, id, {value, 0, 0, 0});
    commands.back().a = 1;
}

// The integer travels as a float, which holds whole numbers exactly up to 16777216 in magnitude.
void CommandBuffer::SetComputeIntParam(const Ref<ComputeShader>& shader, int id, int value) {
    SetComputeFloatParam(shader, id, static_cast<float>(value));
}

// For this op a is the number of floats to send from the start of matrix: 1 for a float, 4 for a
// vector, 16 for a matrix.
void CommandBuffer::SetComputeVectorParam(const Ref<ComputeShader>& shader, int id, const Vector4& value) {
    Command& command = Add(Op::ComputeValue);
    command.object = shader;
    command.id = id;
    command.matrix[0] = value;
    command.a = 4;
}

void CommandBuffer::SetComputeMatrixParam(const Ref<ComputeShader>& shader, int id, const Matrix4x4& value) {
    Command& command = Add(Op::ComputeValue);
    command.object = shader;
    command.id = id;
    command.matrix = value;
    command.a = 16;
}

// An empty span still records a command, with count 0. Execute then skips it, so the shader keeps
// the values it had.
void CommandBuffer::SetComputeVectorArrayParam(const Ref<ComputeShader>& shader, int id,
                                               std::span<const Vector4> values) {
    Command& command = Add(Op::ComputeVectors);
    command.object = shader;
    command.id = id;
    command.floatsStart = values.empty() ? 0 : CaptureFloats({&values.data()->x, values.size() * 4});
    command.floatsCount = static_cast<int>(values.size() * 4);
}

// The kernel goes in a and the mip level in b. The identifier is resolved at execution, so a
// temporary can be bound by its name.
void CommandBuffer::SetComputeTextureParam(const Ref<ComputeShader>& shader, int kernel, int id,
                                           const RenderTargetIdentifier& texture, int mipLevel) {
    Command& command = Add(Op::ComputeTexture);
    command.object = shader;
    command.a = kernel;
    command.b = mipLevel;
    command.id = id;
    command.target = texture;
}

void CommandBuffer::SetComputeBufferParam(const Ref<ComputeShader>& shader, int kernel, int id,
                                          const Ref<GraphicsBuffer>& buffer) {
    Command& command = Add(Op::ComputeBuffer);
    command.object = shader;
    command.extra = buffer;
    command.a = kernel;
    command.id = id;
}

// The kernel index is kept in id, since a, b and c are taken by the three dispatch sizes.
void CommandBuffer::DispatchCompute(const Ref<ComputeShader>& shader, int kernel, int x, int y, int z) {
    Command& command = Add(Op::Dispatch);
    command.object = shader;
    command.id = kernel;
    command.a = x;
    command.b = y;
    command.c = z;
}

// Here the sizes come from the arguments buffer when the command runs, and a holds the offset into
// it.
void CommandBuffer::DispatchCompute(const Ref<ComputeShader>& shader, int kernel, const Ref<GraphicsBuffer>& arguments,
                                    int argumentsOffset) {
    Command& command = Add(Op::DispatchIndirect);
    command.object = shader;
    command.extra = arguments;
    command.id = kernel;
    command.a = argumentsOffset;
}

void CommandBuffer::CopyCounterValue(const Ref<GraphicsBuffer>& source, const Ref<GraphicsBuffer>& destination,
                                     int byteOffset) {
    Command& command = Add(Op::CopyCounter);
    command.object = source;
    command.extra = destination;
    command.a = byteOffset;
}

// The cast to int and back in Execute keeps the bits: 4294967295 is stored as -1 and comes out as
// 4294967295 again.
void CommandBuffer::SetBufferCounterValue(const Ref<GraphicsBuffer>& buffer, uint32_t value) {
    Command& command = Add(Op::SetCounter);
    command.object = buffer;
    command.a = static_cast<int>(value);
}

namespace {

/// The texture that an identifier names now, or none.
Ref<RenderTexture> Resolve(const RenderTargetIdentifier& target) {
    // The order decides when several fields are set: an explicit texture first, then the camera's
    // target, then the name.
    if (target.texture) {
        return target.texture;
    }
    if (target.cameraTarget) {
        const Ref<Camera> camera = Camera::Current();
        // Null both when no camera is being drawn and when the current one has no target texture.
        return camera ? camera->TargetTexture() : Ref<RenderTexture>();
    }
    if (target.nameId >= 0) {
        // Held temporaries come before globals, so a name taken with GetTemporaryRT wins over a
        // global set later under the same id.
        if (Ref<RenderTexture> held = Service<CameraTemporaries>().Get(target.nameId)) {
            return held;
        }
        const Ref<Texture> global = Shader::Globals().GetTexture(target.nameId);
        // A global that is not a render texture gives null, because it cannot be drawn into.
        return global ? Ref<RenderTexture>(dynamic_cast<RenderTexture*>(global.Get())) : Ref<RenderTexture>();
    }
    return nullptr;
}

// The lookup for textures that are read. Unlike Resolve, it returns a named global of whatever
// texture type, so an ordinary image can be a blit source; identifiers without a name go through
// Resolve.
Ref<Texture> ResolveTexture(const RenderTargetIdentifier& target) {
    if (target.nameId >= 0 && !target.texture) {
        if (Ref<RenderTexture> held = Service<CameraTemporaries>().Get(target.nameId)) {
            return held;
        }
        return Shader::Globals().GetTexture(target.nameId);
    }
    return Resolve(target);
}

/// A material whose values are the captured ones, for the length of one draw.
struct CapturedMaterial {
    // One material shared by all captured draws, created on first use and refilled by each call of
    // WithValues that has values to apply.
    Ref<Material> scratch;
};

// Combines captured values with the live material. If a colour is red when a draw is recorded and
// blue when it runs, the draw is red; but a shader, queue, keyword or instancing change made in
// between does take effect, as those are copied from the material here. The result may be the
// shared scratch material, so use it before the next call.
const Material* WithValues(const Material* material, const PropertySheet* values) {
    // With no material, or no captured values, the argument is passed through unchanged.
    if (!material || !values) {
        return material;
    }
    CapturedMaterial& captured = Service<CapturedMaterial>();
    if (!captured.scratch) {
        captured.scratch = Create<Material>();
        captured.scratch->SetName("Captured");
    }
    Material& scratch = *captured.scratch;
    scratch.SetShader(material->GetShader());
    scratch.SetRenderQueue(material->RenderQueue());
    scratch.CopyKeywordsFrom(*material);
    scratch.SetEnableInstancing(material->EnableInstancing());
    scratch.MutableValues().CopyFrom(*values);
    return &scratch;
}

}  // namespace

// Runs the commands in recorded order, which matters because targets, viewport, globals and
// keywords set by one command act on those after it. Nothing is put back at the end, and the list
// is kept, so the buffer can be executed again until it is cleared.
void CommandBuffer::Execute(ScriptableRenderContext& /*context*/) {
    DrawSubmitter& submitter = Service<DrawSubmitter>();
    auto& device = Service<Gl::Device>();
    PropertySheet& globals = Shader::Globals();
    for (const Command& command : commands) {
        // The captured material values, or null when the command was recorded without a material.
        const PropertySheet* sheet = command.sheet >= 0 ? &sheets[static_cast<size_t>(command.sheet)] : nullptr;
        switch (command.op) {
            case Op::SetTarget:
                Graphics::SetRenderTarget(Resolve(command.target), command.a, command.b);
                break;
            case Op::SetTargetWithDepth:
                Graphics::SetRenderTarget(Resolve(command.target), Resolve(command.other));
                break;
            case Op::Clear:
                Graphics::ClearRenderTarget(
                    command.flag, command.a != 0,
                    {command.matrix[0].x, command.matrix[0].y, command.matrix[0].z, command.matrix[0].w},
                    command.matrix[1].x);
                break;
            case Op::Viewport:
                device.SetViewport(
                    {command.matrix[0].x, command.matrix[0].y, command.matrix[0].z, command.matrix[0].w});
                break;
            case Op::Scissor:
                if (command.flag) {
                    device.SetScissor(
                        {command.matrix[0].x, command.matrix[0].y, command.matrix[0].z, command.matrix[0].w});
                } else {
                    device.DisableScissor();
                }
                break;
            case Op::ViewProjection:
                Graphics::SetViewProjection(command.matrix, command.second);
                break;
            case Op::InvertCulling:
                Service<Gl::Device>().SetInvertCulling(command.flag);
                break;
            case Op::GlobalFloat:
                globals.SetFloat(command.id, command.matrix[0].x);
                break;
            case Op::GlobalVector:
                globals.SetVector(command.id, command.matrix[0]);
                break;
            case Op::GlobalMatrix:
                globals.SetMatrix(command.id, command.matrix);
                break;
            case Op::GlobalTexture:
                globals.SetTexture(command.id, command.flag ? Ref<Texture>(dynamic_cast<Texture*>(command.object.Get()))
                                                            : ResolveTexture(command.target));
                break;
            case Op::GlobalFloats:
                globals.SetFloats(command.id,
                                  {floats.data() + command.floatsStart, static_cast<size_t>(command.floatsCount)},
                                  command.kind);
                break;
            case Op::GlobalBuffer:
                // If the object is missing or not a GraphicsBuffer, the global keeps its former
                // value.
                if (const auto* buffer = dynamic_cast<const GraphicsBuffer*>(command.object.Get())) {
                    globals.SetBuffer(command.id, buffer->Handle());
                }
                break;
            case Op::Keyword:
                Shader::SetGlobalKeyword(command.id, command.flag);
                break;
            case Op::GetTemporary: {
                Ref<RenderTexture> texture = RenderTexture::GetTemporary(command.descriptor);
                texture->SetFilter(static_cast<FilterMode>(command.a));
                // Take releases whatever the id held before, so that happens only after the new
                // texture has been obtained.
                Service<CameraTemporaries>().Take(command.id, texture);
                break;
            }
            case Op::ReleaseTemporary:
                Service<CameraTemporaries>().Release(command.id);
                break;
            case Op::DrawMesh:
            // Both ops share the mesh, material and block set-up and part only at the submit. An
            // indirect draw also needs its arguments buffer and is skipped without one.
            case Op::DrawIndirect: {
                auto* mesh = dynamic_cast<Mesh*>(command.object.Get());
                const Material* material = WithValues(dynamic_cast<const Material*>(command.extra.Get()), sheet);
                const PropertySheet* block = command.c >= 0 ? &sheets[static_cast<size_t>(command.c)] : nullptr;
                if (!mesh) {
                    break;
                }
                if (command.op == Op::DrawMesh) {
                    // A plain draw records no instance count, an instanced one its count.
                    const auto instances = static_cast<uint32_t>(std::max(command.floatsCount, 1));
                    submitter.Draw(*mesh, command.a, material, command.b, command.matrix, block, instances);
                } else if (auto* arguments = dynamic_cast<GraphicsBuffer*>(command.third.Get())) {
                    submitter.DrawIndirect(*mesh, command.a, material, command.b, *arguments,
                                           static_cast<size_t>(command.floatsStart), block);
                }
                break;
            }
            case Op::DrawInstanced: {
                auto* mesh = dynamic_cast<Mesh*>(command.object.Get());
                const Material* material = WithValues(dynamic_cast<const Material*>(command.extra.Get()), sheet);
                const PropertySheet* block = command.c >= 0 ? &sheets[static_cast<size_t>(command.c)] : nullptr;
                if (!mesh) {
                    break;
                }
                const float* matrices = floats.data() + command.floatsStart;
                const auto instances = static_cast<size_t>(command.floatsCount / 16);
                // A pass of 0 or more draws just that pass; a negative one draws all passes of the
                // material. So pass 2 runs the loop for 2 alone, pass -1 with three passes runs 0,
                // 1 and 2, and pass -1 without a material runs 0 once.
                const int passes = command.b >= 0 || !material ? 1 : material->PassCount();
                for (int pass = command.b >= 0 ? command.b : 0; pass < (command.b >= 0 ? command.b + 1 : passes);
                     ++pass) {
                    submitter.DrawInstanced(*mesh, command.a, material, pass, matrices, instances, block);
                }
                break;
            }
            case Op::DrawRenderer: {
                auto* renderer = dynamic_cast<Renderer*>(command.object.Get());
                Mesh* mesh = renderer ? renderer->DrawnMesh() : nullptr;
                if (mesh) {
                    // Runs before the renderer's matrix, block and keyword are read, so the draw
                    // gets them as they stand after preparation. A renderer with no mesh to draw
                    // is skipped altogether.
                    renderer->PrepareDraw();
                    submitter.Draw(*mesh, command.a,
                                   WithValues(dynamic_cast<const Material*>(command.extra.Get()), sheet), command.b,
                                   renderer->DrawMatrix(), renderer->PropertyBlock(), 1, renderer->ExtraKeyword());
                }
                break;
            }
            case Op::Blit: {
                const Material* material = WithValues(dynamic_cast<const Material*>(command.extra.Get()), sheet);
                // The source may be any texture, while the destination must resolve to a render
                // texture or null.
                Graphics::Blit(ResolveTexture(command.target), Resolve(command.other), material, command.b);
                break;
            }
            case Op::Copy:
                Graphics::CopyTexture(ResolveTexture(command.target), Resolve(command.other));
                break;
            case Op::ComputeValue:
                if (auto* shader = dynamic_cast<ComputeShader*>(command.object.Get())) {
                    // Reads the first a floats of the matrix, whose 16 values lie one after
                    // another.
                    shader->SetFloats(command.id, {&command.matrix[0][0], static_cast<size_t>(command.a)});
                }
                break;
            case Op::ComputeVectors:
                if (auto* shader = dynamic_cast<ComputeShader*>(command.object.Get()); shader && command.floatsCount) {
                    shader->SetFloats(command.id,
                                      {floats.data() + command.floatsStart, static_cast<size_t>(command.floatsCount)},
                                      PropertySheet::Kind::VectorArray);
                }
                break;
            case Op::ComputeTexture:
                if (auto* shader = dynamic_cast<ComputeShader*>(command.object.Get())) {
                    shader->SetTexture(command.a, command.id, ResolveTexture(command.target), command.b);
                }
                break;
            case Op::ComputeBuffer:
                if (auto* shader = dynamic_cast<ComputeShader*>(command.object.Get())) {
                    shader->SetBuffer(command.a, command.id,
                                      Ref<GraphicsBuffer>(dynamic_cast<GraphicsBuffer*>(command.extra.Get())));
                }
                break;
            case Op::Dispatch:
                if (auto* shader = dynamic_cast<ComputeShader*>(command.object.Get())) {
                    shader->Dispatch(command.id, command.a, command.b, command.c);
                }
                break;
            case Op::DispatchIndirect: {
                auto* shader = dynamic_cast<ComputeShader*>(command.object.Get());
                auto* arguments = dynamic_cast<GraphicsBuffer*>(command.extra.Get());
                // Both the shader and the arguments buffer must be present, or nothing is
                // dispatched.
                if (shader && arguments) {
                    shader->DispatchIndirect(command.id, *arguments, static_cast<size_t>(command.a));
                }
                break;
            }
            case Op::CopyCounter: {
                auto* source = dynamic_cast<GraphicsBuffer*>(command.object.Get());
                auto* destination = dynamic_cast<GraphicsBuffer*>(command.extra.Get());
                if (source && destination) {
                    destination->CopyCount(*source, command.a);
                }
                break;
            }
            case Op::SetCounter:
                if (auto* buffer = dynamic_cast<GraphicsBuffer*>(command.object.Get())) {
                    buffer->SetCounterValue(static_cast<uint32_t>(command.a));
                }
                break;
        }
    }
}

void CommandBufferPool::Describe(TypeBuilder<CommandBufferPool>& type) {
    type.Named("Engine.CommandBufferPool");
    type.Static<&CommandBufferPool::Get>("Get").Defaults("");
    type.Static<&CommandBufferPool::Release>("Release");
}

// Reuses the most recently released buffer, or makes one when the pool is empty. The name is set
// each time because Clear leaves the old one in place.
std::shared_ptr<CommandBuffer> CommandBufferPool::Get(std::string_view name) {
    auto& pool = Service<CommandBufferPool>().free;
    std::shared_ptr<CommandBuffer> buffer;
    if (pool.empty()) {
        buffer = std::make_shared<CommandBuffer>();
    } else {
        buffer = std::move(pool.back());
        pool.pop_back();
    }
    buffer->name.assign(name);
    return buffer;
}

// Clears the buffer and returns it to the pool; null is ignored. The caller should drop its own
// pointer, since the next Get may hand the same buffer to someone else.
void CommandBufferPool::Release(const std::shared_ptr<CommandBuffer>& buffer) {
    if (!buffer) {
        return;
    }
    buffer->Clear();
    auto& pool = Service<CommandBufferPool>().free;
    // A buffer released twice is pooled once; two entries would let Get give the same buffer to
    // two users.
    if (std::find(pool.begin(), pool.end(), buffer) == pool.end()) {
        pool.push_back(buffer);
    }
}

Ref<RenderTexture> CameraTemporaries::Get(int id) const {
    // The loop variable named held hides the member, hence the this-> in front. The result is null
    // when the id is not held.
    for (const auto& [held, texture] : this->held) {
        if (held == id) {
            return texture;
        }
    }
    return nullptr;
}

// Holds the texture under the id and also sets it as the shader global of that id, so shaders can
// sample it by name.
void CameraTemporaries::Take(int id, const Ref<RenderTexture>& texture) {
    // Releasing first keeps at most one entry per id. Otherwise Get would go on finding the older
    // texture, as it returns the first match.
    Release(id);
    held.emplace_back(id, texture);
    Shader::Globals().SetTexture(id, texture);
}

// Gives the texture back and forgets the entry; an id that is not held is ignored.
void CameraTemporaries::Release(int id) {
    for (auto entry = held.begin(); entry != held.end(); ++entry) {
        if (entry->first == id) {
            RenderTexture::ReleaseTemporary(entry->second);
            held.erase(entry);
            // Must leave the loop here: erasing invalidates the iterator, and Take ensures there
            // is no second entry to find.
            return;
        }
    }
}

// Gives back what is still held, such as temporaries that no ReleaseTemporaryRT command named. The
// list is emptied after the loop, so a second call releases nothing twice.
void CameraTemporaries::ReleaseAll() {
    for (const auto& [id, texture] : held) {
        RenderTexture::ReleaseTemporary(texture);
    }
    held.clear();
}

}  // namespace Engine
