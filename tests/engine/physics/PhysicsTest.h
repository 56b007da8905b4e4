/*
 * Shared ground for the 3D and 2D physics tests: a fixture that registers the component types,
 * builds simple colliders and casts rays straight down. Tests build a scene with Floor and Solid,
 * then ask Down for the ground height at a point or step the runtime.
 */
#pragma once

#include "engine/graphics/GraphicsModule.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineTest.h"

namespace Engine {

class PhysicsTest : public Testing::EngineTest {
protected:
    PhysicsTest() {
        RegisterGraphicsTypes(types);
        RegisterPhysicsTypes(types);
    }

    /// A flat square of two triangles at `height`, `half` metres each way from the origin.
    static Ref<MeshCollider> Floor(float height, float half = 50.0f, int layer = 0) {
        const auto ground = GameObject::Create("floor");
        ground->SetLayer(layer);
        const auto mesh = ground->AddComponent<MeshCollider>();
        // This winding makes the edge cross products point up, so the ground's normal is +y.
        mesh->SetMesh({{-half, height, -half}, {half, height, -half}, {half, height, half}, {-half, height, half}},
                      {0, 2, 1, 0, 3, 2});
        return mesh;
    }

    template <class Shape>
    static Ref<Shape> Solid(const std::string& name, const Vector3& position, int layer = 0) {
        const auto object = GameObject::Create(name);
        object->SetLayer(layer);
        // Layer and position are set before the collider is added, so it starts out in its place.
        object->GetTransform().SetPosition(position);
        return object->AddComponent<Shape>();
    }

    static std::optional<RaycastHit> Down(float x, float z, int32_t mask = Physics::kAllLayers) {
        RaycastHit hit;
        // The ray starts 10000 m up, above what the tests build; a miss becomes nullopt, so a
        // caller that expects one must test the result before reading it.
        if (!Physics::Raycast({x, 10000.0f, z}, kDown, hit, kInfinity, mask)) {
            return std::nullopt;
        }
        return hit;
    }
};

}  // namespace Engine
