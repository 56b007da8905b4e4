#pragma once

#include <utility>
#include <vector>

#include "engine/graphics/GraphicsBuffer.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/Renderer.h"

namespace Engine {

/// Draws a mesh bent by bones on the GPU: each frame it is drawn, the bones' matrices times the mesh's bind poses go
/// into a storage buffer that the shaders' "_SKINNING" variant reads. Without bones it draws the mesh as it is.
class SkinnedMeshRenderer final : public Renderer {
public:
    static void Describe(TypeBuilder<SkinnedMeshRenderer>& type);

    static constexpr int kMaxBones = 255;

    const Ref<Mesh>& SharedMesh() const { return mesh; }
    void SetSharedMesh(const Ref<Mesh>& value);
    const std::vector<Ref<Transform>>& Bones() const { return bones; }
    void SetBones(const std::vector<Ref<Transform>>& value) { bones = value; }
    /// Takes `value` without copying it and hands back the array it held, so that callers can pool bone arrays.
    std::vector<Ref<Transform>> ExchangeBones(std::vector<Ref<Transform>>&& value) {
        std::swap(bones, value);
        return std::move(value);
    }
    const Ref<Transform>& RootBone() const { return rootBone; }
    void SetRootBone(const Ref<Transform>& value) { rootBone = value; }
    bool UpdateWhenOffscreen() const { return updateWhenOffscreen; }
    void SetUpdateWhenOffscreen(bool value) { updateWhenOffscreen = value; }

    /// Writes the mesh in its current pose, worked out on the CPU, into `target`, in the renderer's local space.
    void BakeMesh(Mesh& target) const;

    Mesh* DrawnMesh() const override { return mesh.Get(); }
    Matrix4x4 DrawMatrix() const override;
    /// The bind-pose box goes with the renderer's node, so that a skin is culled where its figure stands.
    Matrix4x4 BoundsMatrix() const override;
    void PrepareDraw() override;
    int ExtraKeyword() const override;

private:
    bool Skinned() const;
    /// The bones' buffer is the renderer's own, so it goes with it.
    void OnDestroy() override;

    Ref<Mesh> mesh;
    std::vector<Ref<Transform>> bones;
    Ref<Transform> rootBone;
    bool updateWhenOffscreen = false;
    Ref<GraphicsBuffer> boneBuffer;
    std::vector<Matrix4x4> palette;
    int32_t preparedFrame = -1;
};

}  // namespace Engine
