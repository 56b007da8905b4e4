/*
 * Feeds bone matrices to the GPU for drawing a skinned mesh, and can work out the same pose on the
 * CPU. PrepareDraw() readies the mesh, builds a palette of world-space skin matrices once a frame
 * and puts its buffer into the property block. DrawMatrix() and ExtraKeyword() both ask Skinned(),
 * so the matrix and the shader variant agree on whether vertices arrive in world space. BakeMesh()
 * uses neither palette nor buffer and writes its result in local space.
 */
#include "engine/graphics/SkinnedMeshRenderer.h"

#include "engine/base/Service.h"
#include "engine/base/Time.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/Transform.h"

namespace Engine {

void SkinnedMeshRenderer::Describe(TypeBuilder<SkinnedMeshRenderer>& type) {
    type.Named("Engine.SkinnedMeshRenderer").Base<Renderer>();
    type.Stored<&SkinnedMeshRenderer::mesh>("mesh");
    type.Stored<&SkinnedMeshRenderer::bones>("bones");
    type.Stored<&SkinnedMeshRenderer::rootBone>("rootBone");
    type.Stored<&SkinnedMeshRenderer::updateWhenOffscreen>("updateWhenOffscreen");
    // The property goes through the setter, so assigning it also runs MeshChanged(); the stored
    // entry above names the bare field.
    type.Property<&SkinnedMeshRenderer::SharedMesh, &SkinnedMeshRenderer::SetSharedMesh>("sharedMesh");
    type.Property<&SkinnedMeshRenderer::Bones, &SkinnedMeshRenderer::SetBones>("bones");
    type.Property<&SkinnedMeshRenderer::RootBone, &SkinnedMeshRenderer::SetRootBone>("rootBone");
    type.Method<&SkinnedMeshRenderer::BakeMesh>("BakeMesh");
    type.Property<&SkinnedMeshRenderer::UpdateWhenOffscreen, &SkinnedMeshRenderer::SetUpdateWhenOffscreen>(
        "updateWhenOffscreen");
}

void SkinnedMeshRenderer::SetSharedMesh(const Ref<Mesh>& value) {
    mesh = value;
    MeshChanged();
}

bool SkinnedMeshRenderer::Skinned() const {
    // All three are needed: a mesh without skin data, or a renderer without bones, is drawn as a
    // plain mesh with its own transform.
    return mesh && !bones.empty() && mesh->HasSkin();
}

Matrix4x4 SkinnedMeshRenderer::DrawMatrix() const {
    // Skinned positions are in world space already.
    return Skinned() ? Matrix4x4(1.0f) : GetTransform().LocalToWorld();
}

Matrix4x4 SkinnedMeshRenderer::BoundsMatrix() const {
    return GetTransform().LocalToWorld();
}

int SkinnedMeshRenderer::ExtraKeyword() const {
    // Interned once: this is asked for every draw.
    struct SkinningKeyword {
        int id = PropertyId("_SKINNING");
    };
    return Skinned() ? Service<SkinningKeyword>().id : -1;
}

void SkinnedMeshRenderer::PrepareDraw() {
    if (!mesh) {
        return;
    }
    // Comes before the Skinned() test because the mesh's skin flag arrives with its upload.
    mesh->Prepare();
    // Further calls in the same frame reuse the palette, so bones moved after the first call show
    // from the next frame's call on.
    if (!Skinned() || preparedFrame == Time::FrameCount()) {
        return;
    }
    preparedFrame = Time::FrameCount();
    const size_t count = std::min<size_t>(bones.size(), kMaxBones);
    palette.resize(count);
    const std::vector<Matrix4x4>& bindposes = mesh->Bindposes();
    for (size_t index = 0; index < count; ++index) {
        const Matrix4x4 bindpose = index < bindposes.size() ? bindposes[index] : Matrix4x4(1.0f);
        // The bind pose takes a vertex from mesh space to bone space, then the bone takes it to
        // the world. A null bone falls back to the renderer's own matrix without a bind pose,
        // which places its vertices as an unskinned draw would.
        palette[index] = bones[index] ? bones[index]->LocalToWorld() * bindpose : GetTransform().LocalToWorld();
    }
    // The buffer only grows: going from 20 bones to 30 replaces it, going back to 20 keeps the
    // larger one. An element is 64 bytes, sixteen floats of a matrix.
    if (!boneBuffer || boneBuffer->Count() < static_cast<int>(count)) {
        if (boneBuffer) {
            Destroy(boneBuffer);
        }
        boneBuffer = Create<GraphicsBuffer>(GraphicsBuffer::kStructured, static_cast<int>(count), 64);
    }
    boneBuffer->SetElements(palette);
    block.SetBuffer(ShaderIds::kBones, boneBuffer->Handle());
    // This buffer holds one palette alone, so its bones start at element 0.
    block.SetFloat(ShaderIds::kBoneOffset, 0.0f);
}

void SkinnedMeshRenderer::BakeMesh(Mesh& target) const {
    std::vector<CombineInstance> whole;
    if (mesh) {
        whole.push_back({mesh, -1, Matrix4x4(1.0f)});
    }
    // Copies the bind-pose mesh first; the vertices and normals read back from `target` below are
    // then moved in place. With no mesh the list is empty and there is nothing to pose.
    target.CombineMeshes(whole);
    // The mesh's skin flag comes with its upload, which a bake needs not wait for.
    if (!mesh || bones.empty() || mesh->BoneWeights().empty()) {
        return;
    }
    const std::vector<Matrix4x4>& bindposes = mesh->Bindposes();
    const Matrix4x4 toLocal = GetTransform().WorldToLocal();
    std::vector<Matrix4x4> skins(bones.size());
    for (size_t index = 0; index < bones.size(); ++index) {
        const Matrix4x4 bindpose = index < bindposes.size() ? bindposes[index] : Matrix4x4(1.0f);
        // World-space skinning is brought back under the renderer's transform. For a null bone the
        // two renderer matrices cancel out, so its vertices stay where the mesh has them.
        skins[index] =
            toLocal * (bones[index] ? bones[index]->LocalToWorld() * bindpose : GetTransform().LocalToWorld());
    }
    const auto skinOf = [&](const BoneWeight& weight) {
        const auto bone = [&](int index) {
            // An index outside the bone list counts as an identity matrix instead of reading past
            // the end.
            return index >= 0 && static_cast<size_t>(index) < skins.size() ? skins[static_cast<size_t>(index)]
                                                                           : Matrix4x4(1.0f);
        };
        // Blends the matrices by weight: with weights 0.75 and 0.25, where the first bone has
        // moved 4 units along x and the second has not moved, the vertex moves 3.
        return bone(weight.boneIndex0) * weight.weight0 + bone(weight.boneIndex1) * weight.weight1 +
               bone(weight.boneIndex2) * weight.weight2 + bone(weight.boneIndex3) * weight.weight3;
    };
    const std::vector<BoneWeight>& weights = mesh->BoneWeights();
    std::vector<Vector3> positions = target.Vertices();
    std::vector<Vector3> normals = target.Normals();
    for (size_t index = 0; index < positions.size() && index < weights.size(); ++index) {
        const Matrix4x4 skin = skinOf(weights[index]);
        positions[index] = MultiplyPoint(skin, positions[index]);
        if (index < normals.size()) {
            // A w of 0 keeps the translation out of a direction, and normalizing undoes the length
            // change from scaling and blending.
            normals[index] = Normalized(Vector3(skin * Vector4(normals[index], 0.0f)));
        }
    }
    target.SetVertices(positions);
    if (!normals.empty()) {
        target.SetNormals(normals);
    }
    // Must follow SetVertices(), as the box copied with the mesh fits the bind pose and not the
    // new positions.
    target.RecalculateBounds();
}

void SkinnedMeshRenderer::OnDestroy() {
    Renderer::OnDestroy();
    if (boneBuffer) {
        Destroy(boneBuffer);
    }
}

}  // namespace Engine
