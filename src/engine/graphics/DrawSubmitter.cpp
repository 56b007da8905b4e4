/*
 * Turns a mesh, a material and a pass into backend draw calls. Direct, instanced and indirect
 * draws first check the mesh and then go through one shared step that picks the shader variant,
 * sets the render state and rebinds values only when something they come from has changed. That
 * step compares pointers and version numbers kept from the draw before, so code that changes the
 * backend's bindings elsewhere has to call Invalidate before the next draw. Values that differ per
 * draw, such as the object's matrices, are sent after it and stay outside the comparison. Each
 * successful path also adds to the shared statistics.
 */
#include "engine/graphics/DrawSubmitter.h"

#include <cstring>

#include "engine/base/Service.h"
#include "engine/graphics/GraphicsBuffer.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/Texture.h"
#include "engine/object/TypeBuilder.h"

namespace Engine {

void RenderStatistics::Describe(TypeBuilder<RenderStatistics>& type) {
    type.Named("Engine.RenderStatistics");
    type.Field<&RenderStatistics::drawCalls>("drawCalls");
    type.Field<&RenderStatistics::batches>("batches");
    type.Field<&RenderStatistics::setPassCalls>("setPassCalls");
    type.Field<&RenderStatistics::triangles>("triangles");
    type.Field<&RenderStatistics::vertices>("vertices");
    type.Field<&RenderStatistics::gpuBytes>("gpuBytes");
}

void DrawSubmitter::SetViewProjection(const Matrix4x4& view, const Matrix4x4& projection, const Vector3& cameraPosition,
                                      Vector2Int targetSize, float nearPlane, float farPlane) {
    PropertySheet& globals = Shader::Globals();
    // The projection stands on the left because vectors are columns: a position is multiplied by
    // the view first.
    const Matrix4x4 viewProjection = projection * view;
    globals.SetMatrix(ShaderIds::kMatrixV, view);
    globals.SetMatrix(ShaderIds::kMatrixP, projection);
    globals.SetMatrix(ShaderIds::kMatrixVP, viewProjection);
    globals.SetMatrix(ShaderIds::kMatrixInvV, Inverse(view));
    globals.SetMatrix(ShaderIds::kMatrixInvVP, Inverse(viewProjection));
    globals.SetVector(ShaderIds::kWorldSpaceCameraPos, Vector4(cameraPosition, 0.0f));
    // A target of zero width or height counts as one pixel, so the divisions below stay finite.
    const Vector2 size = glm::max(Vector2(targetSize), Vector2(1.0f));
    // The last two values are one plus the size of a texel: a 200 by 100 target gives (200, 100,
    // 1.005, 1.01).
    globals.SetVector(ShaderIds::kScreenParams, {size.x, size.y, 1.0f + 1.0f / size.x, 1.0f + 1.0f / size.y});
    // The far plane must not be zero, as its reciprocal is sent too: planes 0.3 and 1000 give (1,
    // 0.3, 1000, 0.001).
    globals.SetVector(ShaderIds::kProjectionParams, {1.0f, nearPlane, farPlane, 1.0f / farPlane});
}

// Clearing the variant is enough to force a full rebind, because Prepare compares it with a
// variant that is never null. The stored versions can stay as they are: the next Prepare
// overwrites them together with the pointers.
void DrawSubmitter::Invalidate() {
    lastVariant = nullptr;
    lastMaterial = nullptr;
    lastBlock = nullptr;
    lastObject = nullptr;
}

// Makes the program current, then walks the variant's uniforms, storage buffers and uniform blocks
// and looks up each one's property by id. It does not update the record that Prepare compares
// with, so a caller that uses it directly has to call Invalidate before the next ordinary draw.
void DrawSubmitter::BindVariant(const Shader::Variant& variant, const Shader* shader, const PropertySheet* material,
                                const PropertySheet* block, const PropertySheet* objectValues) {
    auto& device = Service<Gl::Device>();
    device.UseProgram(variant.program);
    const PropertySheet& globals = Shader::Globals();
    const PropertySheet* defaults = shader ? &shader->Defaults() : nullptr;
    // The first sheet that holds the id wins, whatever kind of value it holds. The owning sheet is
    // handed back too, since floats and buffers are read through the sheet that the value was
    // found in.
    const auto find = [&](int id, const PropertySheet*& owner) -> const PropertySheet::Value* {
        for (const PropertySheet* sheet : {block, objectValues, material, &globals, defaults}) {
            if (sheet) {
                if (const PropertySheet::Value* value = sheet->Find(id)) {
                    owner = sheet;
                    return value;
                }
            }
        }
        return nullptr;
    };
    // A missing or empty texture draws the shader's default for the property.
    const auto textureOf = [&](int id, Gl::UniformType sampler) -> Texture& {
        // Indexed by the distance from Sampler2D, so the entries must follow the order of the
        // sampler types in their enum. A shadow sampler reads an ordinary 2D texture, hence the
        // second Tex2D at the end.
        constexpr TextureDimension kKinds[] = {TextureDimension::Tex2D, TextureDimension::Tex2DArray,
                                               TextureDimension::Tex3D, TextureDimension::Cube,
                                               TextureDimension::Tex2D};
        // Images and texel sizes are not samplers: they accept a texture of whatever dimension,
        // and fall back to a 2D default.
        const bool isSampler = sampler >= Gl::UniformType::Sampler2D && sampler <= Gl::UniformType::Sampler2DShadow;
        const TextureDimension wanted =
            isSampler ? kKinds[static_cast<int>(sampler) - static_cast<int>(Gl::UniformType::Sampler2D)]
                      : TextureDimension::Tex2D;
        // An unsuitable texture does not end the search. If the block holds a cube map for a 2D
        // sampler, the object's values, the material and the globals are still tried before the
        // default. The shader's default sheet is left out here because defaults for textures come
        // by name below.
        for (const PropertySheet* sheet : {block, objectValues, material, &globals}) {
            const PropertySheet::Value* value = sheet ? sheet->Find(id) : nullptr;
            if (value && value->kind == PropertySheet::Kind::Texture) {
                const Ref<Texture>& texture = sheet->TextureOf(*value);
                // A texture of another kind than the sampler reads as the default.
                if (texture && (!isSampler || texture->Dimension() == wanted)) {
                    return *texture;
                }
            }
        }
        return Texture::Builtin(shader ? shader->DefaultTexture(id) : "white", wanted);
    };
    for (const Shader::Variant::Binding& binding : variant.bindings) {
        switch (binding.type) {
            case Gl::UniformType::Sampler2D:
            case Gl::UniformType::Sampler2DArray:
            case Gl::UniformType::Sampler3D:
            case Gl::UniformType::SamplerCube:
            case Gl::UniformType::Sampler2DShadow: {
                Texture& texture = textureOf(binding.property, binding.type);
                Gl::Sampling sampling = texture.Sampling();
                // The comparison mode follows the sampler in the shader, not the texture, so one
                // depth texture can be compared through a shadow sampler and read plainly through
                // another. The change is made on a local copy of the texture's sampling.
                sampling.depthCompare = binding.type == Gl::UniformType::Sampler2DShadow;
                device.BindTexture(binding.unit, texture.GpuHandle(), texture.Kind(), sampling);
                continue;
            }
            case Gl::UniformType::Image: {
                Texture& texture = textureOf(binding.property, binding.type);
                device.BindImage(binding.unit, texture.GpuHandle(), texture.GpuFormat(), 0,
                                 texture.Kind() != Gl::TextureKind::Texture2D);
                continue;
            }
            default:
                break;
        }
        // The property here names the texture, not the uniform. The size comes from the texture
        // that the lookup settles on, so a fallback reports its own size: 256 by 128 gives (1/256,
        // 1/128, 256, 128).
        if (binding.source == Shader::Variant::Source::TexelSize) {
            Texture& texture = textureOf(binding.property, Gl::UniformType::Other);
            const auto width = static_cast<float>(texture.Width());
            const auto height = static_cast<float>(texture.Height());
            const Vector4 texel{1.0f / width, 1.0f / height, width, height};
            device.SetUniform(binding.location, Gl::UniformType::Vec4, 1, &texel.x);
            continue;
        }
        const PropertySheet* owner = nullptr;
        const PropertySheet::Value* value = find(binding.property, owner);
        // Nothing is sent for an id that no sheet holds, nor for a texture or buffer value that
        // meets a plain uniform, as neither has floats to read.
        if (!value || value->kind == PropertySheet::Kind::Texture || value->kind == PropertySheet::Kind::Buffer) {
            continue;
        }
        // Floats in one element of each uniform type, indexed by the enum up to Mat4, so the order
        // must match it. Types beyond Mat4 get size 0 and are skipped.
        static constexpr int kFloats[] = {1, 2, 3, 4, 1, 16};
        const int size = binding.type <= Gl::UniformType::Mat4 ? kFloats[static_cast<int>(binding.type)] : 0;
        if (size == 0) {
            continue;
        }
        const float* floats = owner->Floats(*value);
        // A float property feeds a vector uniform and the other way round: only what exists is sent.
        if (static_cast<int>(value->count) >= size) {
            // Counts are in whole elements and never exceed the shader's array. A property of 40
            // floats fills 8 elements of a Vec4 array of 8, not 10; a four-float property on a
            // single Vec2 gives min(1, 4 / 2) = 1 and sends its first two floats.
            const int count = std::min(binding.count, static_cast<int>(value->count) / size);
            device.SetUniform(binding.location, binding.type, count, floats);
        } else {
            // Too few floats for even one element are padded with zeros: a single 0.5 reaches a
            // Vec4 as (0.5, 0, 0, 0). The copy fits, since the count is below the element size,
            // which is at most 16.
            float padded[16] = {};
            std::copy(floats, floats + value->count, padded);
            device.SetUniform(binding.location, binding.type, 1, padded);
        }
    }
    // Buffers use the same order of sheets as uniforms. If the first value found is not a buffer,
    // the binding point is left as it was.
    for (const Shader::Variant::StorageBinding& storage : variant.storage) {
        const PropertySheet* owner = nullptr;
        const PropertySheet::Value* value = find(storage.property, owner);
        if (value && value->kind == PropertySheet::Kind::Buffer) {
            device.BindStorageBuffer(storage.binding, owner->BufferOf(*value));
        }
    }
    for (const Shader::Variant::StorageBinding& block : variant.uniformBlocks) {
        const PropertySheet* owner = nullptr;
        const PropertySheet::Value* value = find(block.property, owner);
        if (value && value->kind == PropertySheet::Kind::Buffer) {
            device.BindUniformBlockBuffer(block.binding, owner->BufferOf(*value));
        }
    }
}

// The override is only recorded here and takes effect at the next Prepare. Null switches it off,
// and so does a block whose own overrideDepth is false, whatever depth values it carries.
void DrawSubmitter::SetDepthOverride(const RenderStateBlock* block) {
    overrideDepth = block && block->overrideDepth;
    depthWrite = block ? block->depthWrite : true;
    depthTest = block ? block->depthTest : 4;
}

// The common step before each kind of draw. It resolves the variant, sets the render state and
// then decides whether the values must be bound again. The returned variant tells the caller where
// the per-draw uniforms go.
const Shader::Variant* DrawSubmitter::Prepare(const Material* material, int pass, const PropertySheet* block,
                                              int extraKeyword, const PropertySheet* objectValues) {
    Shader* shader = material ? material->GetShader().Get() : nullptr;
    const Shader::Variant* variant = nullptr;
    Gl::RenderState state;
    if (shader && pass >= 0 && pass < shader->PassCount()) {
        variant = &shader->GetVariant(pass, material->KeywordMask(pass, extraKeyword));
        state = material->RenderStateOf(pass, block);
    } else {
        // A missing material, a missing shader or a pass outside the shader's range, such as -1,
        // draws with the error program and the default render state.
        variant = &Shader::ErrorVariant();
    }
    // Leaving before the state is touched keeps the record of the last bindings valid for the next
    // draw.
    if (variant->program == 0) {
        return nullptr;
    }
    // Applied after the material's own state, so that the override wins.
    if (overrideDepth) {
        state.zWrite = depthWrite;
        state.zTest = depthTest;
    }
    // Sent for each draw, even when no values are rebound: the depth override can change the state
    // while the variant and material stay the same.
    Service<Gl::Device>().SetRenderState(state);
    const PropertySheet& globals = Shader::Globals();
    const uint64_t materialVersion = material ? material->Values().Version() : 0;
    // A pointer shows that another sheet is in use, a version that the same sheet was edited. Both
    // are needed, because a caller may change a block in place and draw with it again. The null
    // checks keep an absent sheet from being asked for its version.
    const bool rebind = variant != lastVariant || material != lastMaterial || materialVersion != lastMaterialVersion ||
                        globals.Version() != lastGlobalsVersion || block != lastBlock ||
                        (block && block->Version() != lastBlockVersion) || objectValues != lastObject ||
                        (objectValues && objectValues->Version() != lastObjectVersion);
    if (rebind) {
        BindVariant(*variant, shader, material ? &material->Values() : nullptr, block, objectValues);
        lastVariant = variant;
        lastMaterial = material;
        lastMaterialVersion = materialVersion;
        lastGlobalsVersion = globals.Version();
        lastBlock = block;
        lastBlockVersion = block ? block->Version() : 0;
        lastObject = objectValues;
        lastObjectVersion = objectValues ? objectValues->Version() : 0;
        // Counts every rebind, so a changed property block or an edited global adds to it as well
        // as a new program or material.
        ++statistics.setPassCalls;
    }
    return variant;
}

namespace {

// The first three mesh topologies are all drawn as triangles. The clamp keeps the table read in
// bounds: a value of 9 reads the last entry, points.
Gl::Topology TopologyOf(MeshTopology topology) {
    constexpr Gl::Topology kTopologies[] = {Gl::Topology::Triangles, Gl::Topology::Triangles, Gl::Topology::Triangles,
                                            Gl::Topology::Lines,     Gl::Topology::LineStrip, Gl::Topology::Points};
    return kTopologies[Clamp(static_cast<int>(topology), 0, 5)];
}

}  // namespace

bool DrawSubmitter::Draw(Mesh& mesh, int subMesh, const Material* material, int pass, const Matrix4x4& objectToWorld,
                         const PropertySheet* block, uint32_t instances, int extraKeyword,
                         const PropertySheet* objectValues) {
    // The mesh is checked before Prepare, so a refused draw leaves the bindings and the statistics
    // alone.
    if (subMesh < 0 || subMesh >= mesh.SubMeshCount() || !mesh.Prepare()) {
        return false;
    }
    const Shader::Variant* variant = Prepare(material, pass, block, extraKeyword, objectValues);
    if (!variant) {
        return false;
    }
    auto& device = Service<Gl::Device>();
    // The matrices change from object to object, so they are sent on every draw rather than
    // through BindVariant. A negative location means that the program does not take the matrix,
    // which also spares the inverse below.
    if (variant->objectToWorld >= 0) {
        device.SetUniform(variant->objectToWorld, Gl::UniformType::Mat4, 1, &objectToWorld[0][0]);
    }
    if (variant->worldToObject >= 0) {
        const Matrix4x4 inverse = Inverse(objectToWorld);
        device.SetUniform(variant->worldToObject, Gl::UniformType::Mat4, 1, &inverse[0][0]);
    }
    const SubMeshDescriptor& sub = mesh.GetSubMesh(subMesh);
    device.BindVertexArray(mesh.VertexArray());
    device.DrawIndexed(TopologyOf(sub.topology), static_cast<uint32_t>(sub.indexCount), mesh.GpuIndexType(),
                       static_cast<uint32_t>(sub.indexStart), sub.baseVertex, instances);
    ++statistics.drawCalls;
    ++statistics.batches;
    statistics.triangles += static_cast<int64_t>(mesh.TriangleCount(subMesh)) * instances;
    // Counts indices, not distinct vertices: a quad of four vertices and six indices adds 60 for
    // ten instances.
    statistics.vertices += static_cast<int64_t>(sub.indexCount) * instances;
    return true;
}

namespace {

/// Property ids of instanced draws, interned once.
struct InstancingIds {
    int matrices = PropertyId("_InstanceMatrices");
    int probes = PropertyId("_InstanceProbes");
    int idOffset = PropertyId("_InstanceIdOffset");
    int perDraw = PropertyId("InstancingPerDraw");
    int keyword = PropertyId("INSTANCING_ON");
};

constexpr int kProbeVectors = 7;      ///< Packed harmonics, per instance.
constexpr size_t kPerDrawBytes = 16;  ///< One four-float entry per instance.

// The lookup order of BindVariant without object values, which instanced draws do not take, and
// without the shader's defaults. The owner is set only when a value is found.
const PropertySheet::Value* FindValue(int id, const PropertySheet* block, const Material* material,
                                      const PropertySheet*& owner) {
    const PropertySheet* globals = &Shader::Globals();
    for (const PropertySheet* sheet : {block, material ? &material->Values() : nullptr, globals}) {
        if (const PropertySheet::Value* value = sheet ? sheet->Find(id) : nullptr) {
            owner = sheet;
            return value;
        }
    }
    return nullptr;
}

}  // namespace

// Prepare binds the values common to all instances, then the loop overwrites the matrices, probes
// and block range for each piece. The pointer must cover 16 floats for every instance.
bool DrawSubmitter::DrawInstanced(Mesh& mesh, int subMesh, const Material* material, int pass, const float* matrices,
                                  size_t instances, const PropertySheet* block) {
    if (instances == 0 || !matrices || subMesh < 0 || subMesh >= mesh.SubMeshCount() || !mesh.Prepare()) {
        return false;
    }
    const InstancingIds& ids = Service<InstancingIds>();
    // A material with instancing on takes its shader's instanced form.
    const int keyword = material && material->EnableInstancing() ? ids.keyword : -1;
    const Shader::Variant* variant = Prepare(material, pass, block, keyword, nullptr);
    if (!variant) {
        return false;
    }
    const Shader::Variant::Binding* matrixArray = nullptr;
    const Shader::Variant::Binding* probeArray = nullptr;
    const Shader::Variant::Binding* idOffset = nullptr;
    // The instancing uniforms are found by property id. The type is checked for matrices and
    // probes, because the loop below sends them as Mat4 and Vec4 without looking again.
    for (const Shader::Variant::Binding& binding : variant->bindings) {
        if (binding.property == ids.matrices && binding.type == Gl::UniformType::Mat4) {
            matrixArray = &binding;
        } else if (binding.property == ids.probes && binding.type == Gl::UniformType::Vec4) {
            probeArray = &binding;
        } else if (binding.property == ids.idOffset) {
            idOffset = &binding;
        }
    }
    if (!matrixArray) {
        bool drawn = false;
        for (size_t instance = 0; instance < instances; ++instance) {
            Matrix4x4 matrix;
            // Copied out because the input is a plain float array, not Matrix4x4 objects.
            std::memcpy(&matrix[0][0], matrices + instance * 16, sizeof(matrix));
            // Draw stands before the "or" so that it runs for every instance; the other way round,
            // the first success would skip the rest. No instancing keyword is passed, so these
            // draws use the material's ordinary variant.
            drawn = Draw(mesh, subMesh, material, pass, matrix, block) || drawn;
        }
        return drawn;
    }
    auto& device = Service<Gl::Device>();
    size_t piece = static_cast<size_t>(std::max(matrixArray->count, 1));
    // The per-draw block is read in ranges that start on the device's alignment.
    const Shader::Variant::StorageBinding* perDraw = nullptr;
    uint32_t perDrawBuffer = 0;
    size_t perDrawBytes = 0;
    for (const Shader::Variant::StorageBinding& uniformBlock : variant->uniformBlocks) {
        const PropertySheet* owner = nullptr;
        const PropertySheet::Value* value =
            uniformBlock.property == ids.perDraw ? FindValue(uniformBlock.property, block, material, owner) : nullptr;
        if (value && value->kind == PropertySheet::Kind::Buffer) {
            perDraw = &uniformBlock;
            perDrawBuffer = owner->BufferOf(*value);
            perDrawBytes = device.BufferSize(perDrawBuffer);
        }
    }
    if (perDraw) {
        const size_t alignment = static_cast<size_t>(device.Caps().uniformBufferOffsetAlignment);
        // Instances per alignment unit: with an alignment of 256 bytes and 16 bytes per instance,
        // a range can start at every 16th instance.
        const size_t step = std::max<size_t>(alignment / kPerDrawBytes, 1);
        piece = std::min(piece, std::max<size_t>(static_cast<size_t>(perDraw->size) / kPerDrawBytes, 1));
        // Rounds the piece down to whole steps. With a step of 16, a matrix array of 100 and a
        // block of 2048 bytes (128 entries), the piece is 100 and becomes 96, so the second range
        // starts at byte 1536, a multiple of 256.
        piece = std::max<size_t>(piece / step * step, std::min(step, piece));
    }
    const PropertySheet* probeOwner = nullptr;
    const PropertySheet::Value* probes = probeArray ? FindValue(ids.probes, block, material, probeOwner) : nullptr;
    const SubMeshDescriptor& sub = mesh.GetSubMesh(subMesh);
    device.BindVertexArray(mesh.VertexArray());
    // With 200 instances and pieces of 96, the draws start at 0, 96 and 192 and hold 96, 96 and 8
    // instances.
    for (size_t first = 0; first < instances; first += piece) {
        const size_t count = std::min(piece, instances - first);
        device.SetUniform(matrixArray->location, Gl::UniformType::Mat4, static_cast<int>(count), matrices + first * 16);
        if (idOffset) {
            // The shader's instance index starts again at zero in each piece; this offset lets it
            // recover the number within the whole call.
            device.SetUniformInt(idOffset->location, static_cast<int>(first));
        }
        if (probes && probes->kind == PropertySheet::Kind::VectorArray) {
            // Counted in floats, as the value's own count is: seven vectors of four make 28 per
            // instance, so a piece starting at instance 96 begins at float 2688.
            const size_t start = first * kProbeVectors * 4;
            if (start < probes->count) {
                const size_t available = (probes->count - start) / 4;
                // Limited by the vectors left in the data, those this piece needs and those the
                // shader's array holds, so neither the source nor the uniform array is overrun.
                const auto vectors = static_cast<int>(
                    std::min({available, count * kProbeVectors, static_cast<size_t>(probeArray->count)}));
                device.SetUniform(probeArray->location, Gl::UniformType::Vec4, vectors,
                                  probeOwner->Floats(*probes) + start);
            }
        }
        if (perDraw) {
            const size_t offset = first * kPerDrawBytes;
            if (offset >= perDrawBytes) {
                break;  // No data for these instances: drawing them would read past the buffer.
            }
            // The last range is cut to the bytes that remain, so it does not reach past the end of
            // the buffer.
            device.BindUniformBlockRange(perDraw->binding, perDrawBuffer, offset,
                                         std::min(static_cast<size_t>(perDraw->size), perDrawBytes - offset));
        }
        device.DrawIndexed(TopologyOf(sub.topology), static_cast<uint32_t>(sub.indexCount), mesh.GpuIndexType(),
                           static_cast<uint32_t>(sub.indexStart), sub.baseVertex, static_cast<uint32_t>(count));
        ++statistics.drawCalls;
        ++statistics.batches;
        statistics.triangles += static_cast<int64_t>(mesh.TriangleCount(subMesh)) * static_cast<int64_t>(count);
        statistics.vertices += static_cast<int64_t>(sub.indexCount) * static_cast<int64_t>(count);
    }
    // The whole block again, as the next plain bind expects.
    if (perDraw) {
        // Needed because Prepare skips binding when the next draw uses the same variant and
        // values; that draw would otherwise still see only the last range.
        device.BindUniformBlockBuffer(perDraw->binding, perDrawBuffer);
    }
    return true;
}

bool DrawSubmitter::DrawIndirect(Mesh& mesh, int subMesh, const Material* material, int pass,
                                 const GraphicsBuffer& arguments, size_t offset, const PropertySheet* block) {
    // A record is five values of four bytes, so 20 bytes must fit from the offset on. In a buffer
    // of 40 bytes, offset 20 is accepted and 24 is refused.
    if (subMesh < 0 || subMesh >= mesh.SubMeshCount() || !mesh.Prepare() || !arguments.IsValid() || offset % 4 != 0 ||
        offset + 20 > arguments.GpuBytes()) {
        return false;
    }
    const Shader::Variant* variant = Prepare(material, pass, block, -1, nullptr);
    if (!variant) {
        return false;
    }
    auto& device = Service<Gl::Device>();
    // The record carries no transform, so the object's space is taken as world space. The identity
    // is its own inverse and serves both uniforms.
    const Matrix4x4 identity(1.0f);
    if (variant->objectToWorld >= 0) {
        device.SetUniform(variant->objectToWorld, Gl::UniformType::Mat4, 1, &identity[0][0]);
    }
    if (variant->worldToObject >= 0) {
        device.SetUniform(variant->worldToObject, Gl::UniformType::Mat4, 1, &identity[0][0]);
    }
    device.BindVertexArray(mesh.VertexArray());
    device.DrawIndexedIndirect(TopologyOf(mesh.GetSubMesh(subMesh).topology), mesh.GpuIndexType(), arguments.Handle(),
                               offset);
    // Triangles and vertices are not added, since the index and instance counts are in the buffer
    // and are not read back here.
    ++statistics.drawCalls;
    ++statistics.batches;
    return true;
}

}  // namespace Engine
