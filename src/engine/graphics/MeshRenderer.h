#pragma once

#include "engine/graphics/Mesh.h"
#include "engine/graphics/Renderer.h"

namespace Engine {

/// Holds the mesh that a sibling MeshRenderer draws.
class MeshFilter final : public Component {
public:
    static void Describe(TypeBuilder<MeshFilter>& type);

    const Ref<Mesh>& SharedMesh() const { return mesh; }
    /// O(1): the sibling renderer only marks its box stale.
    void SetSharedMesh(const Ref<Mesh>& value);

private:
    Ref<Mesh> mesh;
};

/// Draws its sibling MeshFilter's mesh, one material per sub-mesh.
class MeshRenderer final : public Renderer {
public:
    static void Describe(TypeBuilder<MeshRenderer>& type);

    Mesh* DrawnMesh() const override;

private:
    friend class MeshFilter;

    void OnCreate() override;

    mutable Ref<MeshFilter> filter;
};

}  // namespace Engine
