#pragma once

#include <list>
#include <unordered_map>
#include <vector>

#include "core/singletons/Singleton.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/Component.h"

namespace Engine {
class Camera;
}

namespace Corvane {

class SimpleShadow;
class SimpleShadowMesh;

/// The shared meshes of the blob shadows, one per material, made on first use and kept for the process.
class SimpleShadowManager final : public Singleton<SimpleShadowManager> {
public:
    /// A shadow's place in its material's mesh.
    struct ShadowID {
        Engine::Ref<SimpleShadowMesh> ShadowMesh;
        std::list<Engine::Ref<SimpleShadow>>::iterator Node;
        bool registered = false;

        bool IsValid() const { return registered && static_cast<bool>(ShadowMesh); }
        void Reset() {
            ShadowMesh = nullptr;
            registered = false;
        }
    };

    SimpleShadowManager() = default;

    ShadowID AddShadow(SimpleShadow& shadow);
    void RemoveShadow(ShadowID& shadowID);
    Engine::Ref<SimpleShadowMesh> MeshOf(const Engine::Ref<Engine::Material>& material) const;

private:
    void DropMeshesOfLostMaterials();

    std::unordered_map<Engine::Ref<Engine::Material>, Engine::Ref<SimpleShadowMesh>> shadowMeshs;
};

/// A cheap shadow: a textured quad on the ground under its object, shrinking as the object rises, drawn with every
/// other shadow of its material in one mesh. It gives way where real-time shadows fall from the object's renderer.
class SimpleShadow final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<SimpleShadow>& type);

    static constexpr int kMaxHits = 8;

    const Engine::Ref<Engine::Material>& ShadowMaterial() const { return shadowMaterial; }
    /// Moves the shadow to the new material's mesh.
    void SetShadowMaterial(const Engine::Ref<Engine::Material>& material);
    /// Stores the material alone; it counts from the next enable or material change.
    void RawSetShadowMaterial(const Engine::Ref<Engine::Material>& material) { shadowMaterial = material; }

    /// Finds the ground under the point and whether the shadow lies in the camera's view.
    void CheckGround(const Engine::Vector3& position, const Engine::Camera& camera);
    /// Writes the shadow's quad into slot `index`.
    void UpdateShadowMesh(std::vector<Engine::Vector3>& vertices, std::vector<Engine::Vector2>& uvs, int index) const;

    bool IsRegistered() const { return shadowID.IsValid(); }
    const Engine::Vector3& GroundPos() const { return groundPos; }
    /// Rays cast by all shadows, for those who count what resting shadows save.
    static uint64_t RayCount();

    Engine::Ref<Engine::Material> shadowMaterial;
    Engine::Vector2 shadowSize{0.5f, 0.5f};
    int32_t groundMask = -1;
    float offset = 0.01f;
    float scaleDistance = 1.0f;
    bool staticEnvironment = false;
    bool checkRealtimeShadow = true;
    Engine::Ref<Engine::Renderer> relativeRenderer;
    bool Dirty = false;
    bool Visible = false;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

    void Join();
    void Leave();
    bool RealtimeShadowFalls() const;
    void TestVisibility(const Engine::Camera& camera);

    SimpleShadowManager::ShadowID shadowID;
    Engine::Vector3 groundPos{0.0f};
    Engine::Vector3 lastPosition{0.0f};
    Engine::Quaternion lastRotation{0.0f, 0.0f, 0.0f, 0.0f};
};

/// The one mesh that draws every blob shadow of one material, rebuilt only in frames in which one changed.
class SimpleShadowMesh final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<SimpleShadowMesh>& type);

    static constexpr int kInitialCapacity = 32;

    const Engine::Ref<Engine::Material>& ShadowMaterial() const { return shadowMaterial; }
    void SetShadowMaterial(const Engine::Ref<Engine::Material>& material);
    std::list<Engine::Ref<SimpleShadow>>::iterator AddShadow(SimpleShadow& shadow);
    void RemoveShadow(std::list<Engine::Ref<SimpleShadow>>::iterator node);
    void MakeSureMeshCapacity(int capacity);

    const Engine::Ref<Engine::Mesh>& GetMesh() const { return mesh; }
    size_t ShadowCount() const { return shadows.size(); }
    /// Rebuilds done so far.
    uint64_t Rebuilds() const { return rebuilds; }

private:
    void OnCreate() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

    Engine::Ref<Engine::MeshRenderer> meshRenderer;
    Engine::Ref<Engine::Material> shadowMaterial;
    Engine::Ref<Engine::Mesh> mesh;
    std::vector<Engine::Vector3> vertices;
    std::vector<Engine::Vector2> uvs;
    std::vector<int> triangles;
    std::list<Engine::Ref<SimpleShadow>> shadows;
    bool ownsMesh = false;  ///< Made here, so destroyed with the component.
    int shadowCapacity = 0;
    bool dirty = false;
    uint64_t rebuilds = 0;
};

}  // namespace Corvane
