#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/OrderedMap.h"
#include "engine/graphics/GraphicsBuffer.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/graphics/Renderer.h"
#include "render/core/util/ObjectPool.h"

namespace Engine {
class CommandBuffer;
}

namespace SrpEngine {

class PipelineContext;

namespace Modules {

/// One baked group of identical static meshes, drawn with one instanced draw: the instances' matrices and lightmap
/// scale-offsets, the group's lightmap, and its light probes sampled once per instance.
class GPUInstancing {
public:
    /// Builds the GPU data of a group that is new, or has left the pool.
    void TryUpdate(const std::vector<Engine::LightmapData>& lightmaps);
    void UpdateBuffer();
    void UpdateMaterialProperty(const std::vector<Engine::LightmapData>& lightmaps);
    void DrawForwardPass(Engine::CommandBuffer& cmd);
    /// Back to the pool's state: dirty, no block, no scale-offsets, no buffer.
    void Clear();

    bool IsDirty() const { return isDirty; }
    const Engine::MaterialPropertyBlock& PropertyBlock() const { return propertyBlock; }
    const Engine::Ref<Engine::GraphicsBuffer>& Buffer() const { return computeBuffer; }

    Engine::Ref<Engine::Mesh> mesh;
    Engine::Ref<Engine::Material> material;
    std::vector<Engine::Matrix4x4> matrices;
    int32_t lightmapIndex = -1;
    std::vector<Engine::Vector4> lightmapScaleOffset;
    bool oddNegativeScaling = false;

private:
    Engine::MaterialPropertyBlock propertyBlock;
    Engine::Ref<Engine::GraphicsBuffer> computeBuffer;
    bool isDirty = true;
};

/// Draws the scenes' baked groups of identical static meshes with instanced draws, in the main opaque stage of the
/// main camera and of edit-mode cameras. Groups are registered under keys that are never reused, and pooled.
class GPUInstances {
public:
    /// Made and initialised on first use.
    static GPUInstances& Instance();

    GPUInstances();

    void Initialize() { isInitialized = true; }
    void Dispose() { isInitialized = false; }
    bool IsInitialized() const { return isInitialized; }

    /// The group's key; the first is 1.
    int32_t AddInstancing(const Engine::Ref<Engine::Mesh>& mesh, const Engine::Ref<Engine::Material>& material,
                          std::vector<Engine::Matrix4x4> matrices, bool oddNegativeScaling, int32_t lightmapIndex,
                          std::vector<Engine::Vector4> lightmapScaleOffsets);
    /// An unknown key is ignored.
    void RemoveInstancing(int32_t key);

    void TryUpdate(PipelineContext& context);
    void Draw(PipelineContext& context);
    void DrawForwardPass(PipelineContext& context);

    const GPUInstancing* Find(int32_t key) const;
    size_t Count() const { return instancingInfoDic.size(); }

private:
    bool isInitialized = false;
    ObjectPool<GPUInstancing> pool;
    Engine::OrderedMap<int32_t, std::shared_ptr<GPUInstancing>> instancingInfoDic;
    int32_t incKey = 0;
    std::vector<Engine::LightmapData> lightmaps;
};

}  // namespace Modules
}  // namespace SrpEngine
