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
    type.Property<&SkinnedMeshRenderer::SharedMesh, &SkinnedMeshRenderer::SetSharedMesh>("sharedMesh");
    type.Property<&SkinnedMeshRenderer::Bones, &SkinnedMeshRenderer::SetBones>("bones");
    type.Property<&SkinnedMeshRenderer::RootBone, &SkinnedMeshRenderer::SetRootBone>("rootBone");
    type.Property<&SkinnedMeshRenderer::UpdateWhenOffscreen, &SkinnedMeshRenderer::SetUpdateWhenOffscreen>(
        "updateWhenOffscreen");
}

void SkinnedMeshRenderer::SetSharedMesh(const Ref<Mesh>& value) {
    mesh = value;
    MeshChanged();
}

bool SkinnedMeshRenderer::Skinned() const {
    return mesh && !bones.empty() && mesh->HasSkin();
}

Matrix4x4 SkinnedMeshRenderer::DrawMatrix() const {
    // Skinned positions are in world space already.
    return Skinned() ? Matrix4x4(1.0f) : GetTransform().LocalToWorld();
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
    mesh->Prepare();
    if (!Skinned() || preparedFrame == Time::FrameCount()) {
        return;
    }
    preparedFrame = Time::FrameCount();
    const size_t count = std::min<size_t>(bones.size(), kMaxBones);
    palette.resize(count);
    const std::vector<Matrix4x4>& bindposes = mesh->Bindposes();
    for (size_t index = 0; index < count; ++index) {
        const Matrix4x4 bindpose = index < bindposes.size() ? bindposes[index] : Matrix4x4(1.0f);
        palette[index] = bones[index] ? bones[index]->LocalToWorld() * bindpose : GetTransform().LocalToWorld();
    }
    if (!boneBuffer || boneBuffer->Count() < static_cast<int>(count)) {
        if (boneBuffer) {
            Destroy(boneBuffer);
        }
        boneBuffer = Create<GraphicsBuffer>(GraphicsBuffer::kStructured, static_cast<int>(count), 64);
    }
    boneBuffer->SetElements(palette);
    block.SetBuffer(ShaderIds::kBones, boneBuffer->Handle());
    block.SetFloat(ShaderIds::kBoneOffset, 0.0f);
}

void SkinnedMeshRenderer::OnDestroy() {
    Renderer::OnDestroy();
    if (boneBuffer) {
        Destroy(boneBuffer);
    }
}

}  // namespace Engine
