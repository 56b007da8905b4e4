/*
 * Draws blob shadows as quads on the ground, batched into one mesh per material. An enabled
 * SimpleShadow joins its material's SimpleShadowMesh through the manager; its late update looks
 * for the ground below, tests the quad against the main camera's view and raises Dirty when
 * something changed. The mesh updates after the shadows, packs the visible quads into shared
 * arrays and uploads them only if its list or one of its shadows changed. The ray and plane
 * buffers are common to all shadows, so their contents hold only within one call.
 */
#include "game/presentation/ground/SimpleShadow.h"

#include <array>

#include "engine/base/Service.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/RenderPipeline.h"
#include "engine/object/TypeBuilder.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/presentation/scene/GeometryUtilityHelper.h"
#include "render/core/pipeline/WexRenderPipelineAsset.h"

namespace Corvane {
namespace {

// Rays start this far above the object, so ground that lies higher than its pivot is still found.
constexpr float kRayHeight = 10000.0f;
// Gives the flat quad some thickness for the view test.
constexpr float kBoxHeight = 0.1f;

/// The buffers that every shadow shares.
struct ShadowScratch {
    std::array<Engine::RaycastHit, SimpleShadow::kMaxHits> hits;
    std::array<Engine::Plane, 6> planes{};
    uint64_t rays = 0;
};

ShadowScratch& Scratch() {
    return Engine::Service<ShadowScratch>();
}

// Positions match within about 0.00001 units, since the squared distance is compared. The absolute
// dot product treats q and -q as the same rotation. An all-zero quaternion matches nothing, so the
// initial lastRotation makes a shadow's first check count as a move.
bool SamePose(const Engine::Vector3& a, const Engine::Vector3& b, const Engine::Quaternion& p,
              const Engine::Quaternion& q) {
    const Engine::Vector3 between = a - b;
    return glm::dot(between, between) < 1e-10f && std::abs(glm::dot(p, q)) > 1.0f - 1e-6f;
}

}  // namespace

// Runs only when a shadow joins, so the mesh of a lost material stays until then. Erasing returns
// the next entry, which is why only the kept entries advance the iterator.
void SimpleShadowManager::DropMeshesOfLostMaterials() {
    for (auto entry = shadowMeshs.begin(); entry != shadowMeshs.end();) {
        if (entry->first) {
            ++entry;
            continue;
        }
        if (entry->second) {
            Engine::Destroy(Engine::Ref<Engine::GameObject>(&entry->second->GetGameObject()));
        }
        entry = shadowMeshs.erase(entry);
    }
}

// The shadow must have a material, which Join checks, because its name is read for a new holder.
SimpleShadowManager::ShadowID SimpleShadowManager::AddShadow(SimpleShadow& shadow) {
    DropMeshesOfLostMaterials();
    const Engine::Ref<Engine::Material>& material = shadow.ShadowMaterial();
    Engine::Ref<SimpleShadowMesh>& mesh = shadowMeshs[material];
    if (!mesh) {
        const auto holder = Engine::GameObject::Create("ShadowMesh: " + material->Name());
        // The map outlives scenes, so the holder must too.
        holder->MakePersistent();
        mesh = holder->AddComponent<SimpleShadowMesh>();
        mesh->SetShadowMaterial(material);
    }
    return {mesh, mesh->AddShadow(shadow), true};
}

// The node belongs to the mesh's list, so it is erased only while that mesh exists; otherwise the
// ID is just cleared.
void SimpleShadowManager::RemoveShadow(ShadowID& shadowID) {
    if (shadowID.IsValid()) {
        shadowID.ShadowMesh->RemoveShadow(shadowID.Node);
    }
    shadowID.Reset();
}

Engine::Ref<SimpleShadowMesh> SimpleShadowManager::MeshOf(const Engine::Ref<Engine::Material>& material) const {
    const auto found = shadowMeshs.find(material);
    return found == shadowMeshs.end() ? nullptr : found->second;
}

void SimpleShadow::Describe(Engine::TypeBuilder<SimpleShadow>& type) {
    type.Named("Corvane.SimpleShadow").Base<Engine::Component>();
    type.Stored<&SimpleShadow::shadowMaterial>("shadowMaterial");
    type.Stored<&SimpleShadow::shadowSize>("shadowSize");
    type.Stored<&SimpleShadow::groundMask>("groundMask");
    type.Stored<&SimpleShadow::offset>("offset");
    type.Stored<&SimpleShadow::scaleDistance>("scaleDistance");
    type.Stored<&SimpleShadow::staticEnvironment>("staticEnvironment");
    type.Stored<&SimpleShadow::checkRealtimeShadow>("checkRealtimeShadow");
    type.Stored<&SimpleShadow::relativeRenderer>("relativeRenderer");
    type.Property<&SimpleShadow::ShadowMaterial, &SimpleShadow::SetShadowMaterial>("ShadowMaterial");
    type.Field<&SimpleShadow::shadowSize>("ShadowSize");
    type.Field<&SimpleShadow::groundMask>("GroundMask");
    type.Field<&SimpleShadow::offset>("Offset");
    type.Field<&SimpleShadow::scaleDistance>("ScaleDistance");
    type.Method<&SimpleShadow::RawSetShadowMaterial>("RawSetShadowMaterial");
}

uint64_t SimpleShadow::RayCount() {
    return Scratch().rays;
}

// On an inactive shadow this only stores the material, and OnEnable joins later. A null material
// leaves the shadow without a mesh, as Join refuses it.
void SimpleShadow::SetShadowMaterial(const Engine::Ref<Engine::Material>& material) {
    if (material == shadowMaterial) {
        return;
    }
    Leave();
    shadowMaterial = material;
    if (IsActiveAndEnabled()) {
        Join();
    }
}

// Does nothing when already registered, so the late update can call it every frame. Dirty makes
// the mesh draw the newcomer.
void SimpleShadow::Join() {
    if (shadowID.IsValid() || !shadowMaterial) {
        return;
    }
    shadowID = SimpleShadowManager::Instance().AddShadow(*this);
    Dirty = true;
}

void SimpleShadow::Leave() {
    if (shadowID.IsValid()) {
        SimpleShadowManager::Instance().RemoveShadow(shadowID);
    }
    shadowID.Reset();
}

// Leaving first drops any older registration, so Join goes by the material stored now, even one
// set by RawSetShadowMaterial.
void SimpleShadow::OnEnable() {
    Leave();
    Join();
}

void SimpleShadow::OnDisable() {
    Leave();
}

// Without a relative renderer the pipeline's support alone decides. With one, it must cast shadows
// and share a layer bit with the pipeline: masks 6 and 4 share bit 4, masks 2 and 4 share none.
bool SimpleShadow::RealtimeShadowFalls() const {
    const auto* asset = dynamic_cast<const SrpEngine::WexRenderPipelineAsset*>(
        Engine::Service<Engine::RenderPipelines>().Asset().Get());
    if (!asset || !asset->shadow.isSupportShadow) {
        return false;
    }
    if (!relativeRenderer) {
        return true;
    }
    return relativeRenderer->ShadowCasting() != Engine::ShadowCastingMode::Off &&
           (relativeRenderer->RenderingLayerMask() & asset->shadow.renderingLayerMask) != 0;
}

void SimpleShadow::OnLateUpdate() {
    const Engine::Ref<Engine::Camera> camera = Engine::Camera::Main();
    if (!camera) {
        return;
    }
    if (checkRealtimeShadow) {
        if (RealtimeShadowFalls()) {
            Leave();
            return;
        }
        Join();
    }
    const Engine::Transform& transform = GetTransform();
    const Engine::Vector3 position = transform.Position();
    const Engine::Quaternion rotation = transform.Rotation();
    if (SamePose(position, lastPosition, rotation, lastRotation)) {
        // The ground under a resting shadow over a static scene stays; the camera may still have turned to it.
        if (staticEnvironment) {
            TestVisibility(*camera);
            return;
        }
        // Where the scene may move, the ground can change under a resting shadow, so the ray is
        // still cast.
        CheckGround(position, *camera);
        return;
    }
    // Needed even if the ground point stays the same: turning the object turns the quad, and a
    // change of height resizes it.
    Dirty = true;
    lastPosition = position;
    lastRotation = rotation;
    CheckGround(position, *camera);
}

void SimpleShadow::CheckGround(const Engine::Vector3& position, const Engine::Camera& camera) {
    ShadowScratch& scratch = Scratch();
    ++scratch.rays;
    const int count = Engine::Physics::RaycastNonAlloc(position + Engine::kUp * kRayHeight, -Engine::kUp, scratch.hits,
                                                       Engine::kInfinity, groundMask);
    if (count <= 0) {
        Leave();
        return;
    }
    // The highest hit wins whatever order the hits come in. Hits at 1.2 and 3.0 with an offset of
    // 0.01 put the quad at 3.01.
    float highest = -Engine::kInfinity;
    for (int index = 0; index < count; ++index) {
        highest = std::max(highest, scratch.hits[static_cast<size_t>(index)].point.y);
    }
    const Engine::Vector3 ground{position.x, highest + offset, position.z};
    if (ground != groundPos) {
        groundPos = ground;
        Dirty = true;
    }
    TestVisibility(camera);
}

void SimpleShadow::TestVisibility(const Engine::Camera& camera) {
    ShadowScratch& scratch = Scratch();
    GeometryUtilityHelper::ExtractPlanes(scratch.planes, camera);
    const Engine::Bounds box{groundPos, Engine::Vector3(shadowSize.x, kBoxHeight, shadowSize.y) * 0.5f};
    const bool visible = Engine::TestPlanes(scratch.planes, box);
    // Only entering or leaving the view raises Dirty, so a camera turn that changes no shadow's
    // visibility causes no rebuild.
    if (visible != Visible) {
        Visible = visible;
        Dirty = true;
    }
}

// The arrays must already hold four entries for the slot, which MakeSureMeshCapacity provides for
// the mesh's own calls.
void SimpleShadow::UpdateShadowMesh(std::vector<Engine::Vector3>& vertices, std::vector<Engine::Vector2>& uvs,
                                    int index) const {
    const Engine::Transform& transform = GetTransform();
    const float height = std::abs(transform.Position().y - groundPos.y);
    // At height 1 and scaleDistance 1 the factor is 0.5, so a quad 0.5 wide shrinks to 0.25. At
    // height 0 it keeps its full size.
    const float k = std::min(1.0f, 1.0f / (height * scaleDistance + 1.0f));
    const Engine::Vector3 right = transform.Rotation() * Engine::kRight * (k * shadowSize.x * 0.5f);
    const Engine::Vector3 forward = transform.Rotation() * Engine::kForward * (k * shadowSize.y * 0.5f);
    const auto first = static_cast<size_t>(index) * 4;
    vertices[first] = groundPos - right + forward;
    vertices[first + 1] = groundPos + right + forward;
    vertices[first + 2] = groundPos - right - forward;
    vertices[first + 3] = groundPos + right - forward;
    uvs[first] = {0, 0};
    uvs[first + 1] = {1, 0};
    uvs[first + 2] = {0, 1};
    uvs[first + 3] = {1, 1};
}

void SimpleShadowMesh::Describe(Engine::TypeBuilder<SimpleShadowMesh>& type) {
    // After the shadows, whose late updates mark what changed.
    type.Named("Corvane.SimpleShadowMesh").Base<Engine::Component>().Priority(100);
    type.Property<&SimpleShadowMesh::ShadowMaterial, &SimpleShadowMesh::SetShadowMaterial>("ShadowMaterial");
}

void SimpleShadowMesh::OnCreate() {
    const auto filter = GetGameObject().GetOrAddComponent<Engine::MeshFilter>();
    mesh = filter->SharedMesh();
    if (!mesh) {
        mesh = Engine::Create<Engine::Mesh>();
        // A mesh found on the filter belongs to someone else and is left alone in OnDestroy.
        ownsMesh = true;
        filter->SetSharedMesh(mesh);
    }
    mesh->SetName("Shadow Mesh");
    mesh->MarkDynamic();
    MakeSureMeshCapacity(kInitialCapacity);
    meshRenderer = GetGameObject().GetOrAddComponent<Engine::MeshRenderer>();
    meshRenderer->SetShadowCasting(Engine::ShadowCastingMode::Off);
    meshRenderer->SetReceiveShadows(false);
    meshRenderer->SetLightProbeUsage(Engine::LightProbeUsage::Off);
    meshRenderer->SetSharedMaterial(shadowMaterial);
}

void SimpleShadowMesh::OnDestroy() {
    if (ownsMesh && mesh) {
        Engine::Destroy(mesh);
    }
}

// Works before or after OnCreate: without a renderer the material is only stored, and OnCreate
// passes it on.
void SimpleShadowMesh::SetShadowMaterial(const Engine::Ref<Engine::Material>& material) {
    shadowMaterial = material;
    if (meshRenderer) {
        meshRenderer->SetSharedMaterial(material);
    }
}

// A list keeps this iterator valid while other shadows come and go, so the shadow can hold it as
// its ticket for removal.
std::list<Engine::Ref<SimpleShadow>>::iterator SimpleShadowMesh::AddShadow(SimpleShadow& shadow) {
    shadows.emplace_back(&shadow);
    dirty = true;
    return std::prev(shadows.end());
}

void SimpleShadowMesh::RemoveShadow(std::list<Engine::Ref<SimpleShadow>>::iterator node) {
    shadows.erase(node);
    dirty = true;
}

// Grows at least twofold: a 33rd shadow takes 32 slots to 64, with 256 vertices. Growing wipes the
// quads, which is harmless before a rebuild; AddShadow, the only way the list grows, has set dirty
// by then.
void SimpleShadowMesh::MakeSureMeshCapacity(int capacity) {
    if (capacity <= shadowCapacity) {
        return;
    }
    shadowCapacity = std::max(2 * shadowCapacity, capacity);
    vertices.assign(static_cast<size_t>(shadowCapacity) * 4, Engine::Vector3(0.0f));
    uvs.assign(static_cast<size_t>(shadowCapacity) * 4, Engine::Vector2(0.0f));
}

void SimpleShadowMesh::OnLateUpdate() {
    MakeSureMeshCapacity(static_cast<int>(shadows.size()));
    if (!dirty) {
        bool changed = false;
        for (const auto& shadow : shadows) {
            changed |= shadow && shadow->Dirty;
        }
        if (!changed) {
            return;
        }
    }
    // Hidden shadows take no slot: with the second of three hidden, the others fill slots 0 and 1.
    // Their Dirty is cleared as well, or they would force a rebuild every frame.
    int slots = 0;
    for (const auto& shadow : shadows) {
        if (!shadow) {
            continue;
        }
        if (shadow->Visible) {
            shadow->UpdateShadowMesh(vertices, uvs, slots++);
        }
        shadow->Dirty = false;
    }
    mesh->SetVertices(vertices);
    mesh->SetUVs(0, uvs);
    // The vertex arrays are uploaded at full capacity, old quads included, so the index count
    // decides what is drawn. Three visible shadows give 18 indices, and none gives an empty list.
    if (triangles.size() != static_cast<size_t>(slots) * 6) {
        triangles.resize(static_cast<size_t>(slots) * 6);
    }
    for (int slot = 0; slot < slots; ++slot) {
        const int first = slot * 4;
        const auto at = static_cast<size_t>(slot) * 6;
        triangles[at] = first;
        triangles[at + 1] = first + 1;
        triangles[at + 2] = first + 2;
        triangles[at + 3] = first + 2;
        triangles[at + 4] = first + 1;
        triangles[at + 5] = first + 3;
    }
    mesh->SetTriangles(triangles, 0);
    mesh->RecalculateBounds();
    dirty = false;
    ++rebuilds;
}

}  // namespace Corvane
