#pragma once

#include <cstdint>
#include <span>

#include "engine/base/Geometry.h"
#include "engine/graphics/PropertySheet.h"
#include "engine/graphics/RenderContext.h"
#include "engine/graphics/Shader.h"

namespace Engine {

class GraphicsBuffer;
class Material;
class Mesh;

/// What the frame has drawn so far; reset when a frame's cameras begin.
struct RenderStatistics {
    static void Describe(TypeBuilder<RenderStatistics>& type);

    int drawCalls = 0;
    int batches = 0;
    int setPassCalls = 0;  ///< Program or material changes.
    int64_t triangles = 0;
    int64_t vertices = 0;
    int64_t gpuBytes = 0;  ///< Video memory that the live buffers and textures take, as the frame's drawing began.
};

/// Issues draws to the backend: picks the pass's variant, sets its render state, and binds each uniform from the
/// property block, the material, the globals and the shader's defaults, in that order. Uniforms are sent again only
/// when the program, the material or its values, the globals or the block change. A service.
class DrawSubmitter {
public:
    /// The matrices and screen values of a camera, as the globals that shaders read.
    void SetViewProjection(const Matrix4x4& view, const Matrix4x4& projection, const Vector3& cameraPosition,
                           Vector2Int targetSize, float nearPlane, float farPlane);

    /// False when nothing could be drawn: no mesh data or no such sub-mesh. A missing material draws magenta.
    /// `extraKeyword` is one more keyword that this draw turns on, or -1. `objectValues` are the object's own values
    /// that no property block set, looked up after the block and before the material (a renderer's baked light).
    bool Draw(Mesh& mesh, int subMesh, const Material* material, int pass, const Matrix4x4& objectToWorld,
              const PropertySheet* block = nullptr, uint32_t instances = 1, int extraKeyword = -1,
              const PropertySheet* objectValues = nullptr);
    /// One instance per matrix, with the "INSTANCING_ON" form of a material that enables instancing, in pieces of as
    /// many as the pass's "_InstanceMatrices" array and the range of its
    /// "InstancingPerDraw" block hold: each piece gets its matrices, its range of that block and of the
    /// "_InstanceProbes" values, and "_InstanceIdOffset" = its first instance. A pass without the matrices draws each
    /// instance alone. False when nothing was drawn.
    bool DrawInstanced(Mesh& mesh, int subMesh, const Material* material, int pass, std::span<const Matrix4x4> matrices,
                       const PropertySheet* block = nullptr) {
        return DrawInstanced(mesh, subMesh, material, pass, matrices.empty() ? nullptr : &matrices[0][0][0],
                             matrices.size(), block);
    }
    /// The matrices as 16 floats each, columns first.
    bool DrawInstanced(Mesh& mesh, int subMesh, const Material* material, int pass, const float* matrices, size_t count,
                       const PropertySheet* block = nullptr);
    /// Instanced and indirect: the five-value record (index count, instances, first index, base vertex, first
    /// instance) at a byte offset of the buffer.
    bool DrawIndirect(Mesh& mesh, int subMesh, const Material* material, int pass, const GraphicsBuffer& arguments,
                      size_t offset, const PropertySheet* block = nullptr);

    /// Binds a program and its values without drawing, for compute and custom draws.
    void BindVariant(const Shader::Variant& variant, const Shader* shader, const PropertySheet* material,
                     const PropertySheet* block, const PropertySheet* objectValues = nullptr);

    /// Depth writing and testing that replace the materials' own until cleared with none.
    void SetDepthOverride(const RenderStateBlock* block);

    /// Forgets what was bound, after the backend's state changed elsewhere.
    void Invalidate();

    RenderStatistics& Statistics() { return statistics; }

private:
    /// Picks the program and state and binds what changed; null when there is nothing to draw with.
    const Shader::Variant* Prepare(const Material* material, int pass, const PropertySheet* block, int extraKeyword,
                                   const PropertySheet* objectValues);

    const Shader::Variant* lastVariant = nullptr;
    const Material* lastMaterial = nullptr;
    uint64_t lastMaterialVersion = 0;
    uint64_t lastGlobalsVersion = 0;
    const PropertySheet* lastBlock = nullptr;
    uint64_t lastBlockVersion = 0;
    const PropertySheet* lastObject = nullptr;
    uint64_t lastObjectVersion = 0;
    RenderStatistics statistics;
    bool overrideDepth = false;
    bool depthWrite = true;
    uint8_t depthTest = 4;
};

}  // namespace Engine
