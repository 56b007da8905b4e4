/*
 * Casts 600 vertical rays onto a large triangle mesh, once through the engine's Physics and once
 * on a bare Bullet collision world. Both sides take vertices, triangles and ray positions from one
 * Ground, built on first use and then kept, and each builds its own collision shape from them
 * before timing starts. They add up the heights of the hits, so the results are used and the casts
 * cannot be optimised away.
 */
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/object/TypeRegistry.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "support/Goal.h"

namespace {

// 250 x 400 squares of two triangles: 200,000 triangles of rolling ground.
constexpr int kColumns = 250;
// Squares, not vertices: the grid has 251 x 401 corners, one more than the squares each way.
constexpr int kRows = 400;
constexpr float kCell = 2.0f;
constexpr int kRays = 600;

struct Ground {
    Ground() {
        for (int z = 0; z <= kRows; ++z) {
            for (int x = 0; x <= kColumns; ++x) {
                // Heights stay within -3 and 3, far below the rays' start. There is one height for
                // each x and z, so a vertical ray crosses the surface at one point.
                const float height =
                    3.0f * std::sin(static_cast<float>(x) * 0.3f) * std::cos(static_cast<float>(z) * 0.2f);
                vertices.push_back({static_cast<float>(x) * kCell, height, static_cast<float>(z) * kCell});
            }
        }
        for (int z = 0; z < kRows; ++z) {
            for (int x = 0; x < kColumns; ++x) {
                // A row holds 251 vertices. For x = 3 and z = 2 the corner is 2 * 251 + 3 = 505
                // and the one above it 756, giving triangles 505, 756, 506 and 506, 756, 757, both
                // facing up.
                const int corner = z * (kColumns + 1) + x;
                const int above = corner + kColumns + 1;
                triangles.insert(triangles.end(), {corner, above, corner + 1, corner + 1, above, above + 1});
            }
        }
        for (int i = 0; i < kRays; ++i) {
            // Spread over the ground by a fixed pattern, so that both sides cast the same rays.
            points.push_back({std::fmod(static_cast<float>(i) * 37.77f, kColumns * kCell - 1.0f) + 0.5f,
                              std::fmod(static_cast<float>(i) * 91.13f, kRows * kCell - 1.0f) + 0.5f});
        }
    }

    std::vector<Engine::Vector3> vertices;
    std::vector<int32_t> triangles;
    std::vector<Engine::Vector2> points;
};

const Ground& TheGround() {
    static const Ground ground;
    return ground;
}

/// The way the movers sample the ground: from 10,000 up, endless, at most 8 hits, the highest wins.
void Ours(benchmark::State& state) {
    const Ground& ground = TheGround();
    Engine::Runtime runtime({.frameStep = 0.02});
    Engine::RegisterPhysicsTypes(Engine::Service<Engine::TypeRegistry>());
    const auto floor = Engine::GameObject::Create("ground");
    // Has to match the mask 1 << 8 in the raycast, which selects this layer alone.
    floor->SetLayer(8);
    floor->AddComponent<Engine::MeshCollider>()->SetMesh(ground.vertices, ground.triangles);
    std::array<Engine::RaycastHit, 8> hits;
    float sum = 0.0f;
    for (auto _ : state) {
        for (const Engine::Vector2& point : ground.points) {
            const int count = Engine::Physics::RaycastNonAlloc({point.x, 10000.0f, point.y}, Engine::kDown, hits,
                                                               Engine::kInfinity, 1 << 8);
            // Only the first count entries belong to this ray; those after them may be left from
            // an earlier one.
            for (int i = 0; i < count; ++i) {
                sum += hits[static_cast<size_t>(i)].point.y;
            }
        }
    }
    benchmark::DoNotOptimize(sum);
}

/// The same rays on a bare collision world, from 10,000 up to 10,000 down.
void Baseline(benchmark::State& state) {
    const Ground& ground = TheGround();
    // 32-bit indices are needed: no vertices are merged below, so 200,000 triangles make 600,000
    // of them, too many for 16 bits.
    btTriangleMesh mesh(true, false);
    for (size_t i = 0; i < ground.triangles.size(); i += 3) {
        const auto at = [&](size_t k) {
            const Engine::Vector3& v = ground.vertices[static_cast<size_t>(ground.triangles[i + k])];
            return btVector3(v.x, v.y, v.z);
        };
        mesh.addTriangle(at(0), at(1), at(2), false);
    }
    // The shape refers to the mesh instead of copying it, so the mesh is declared first and
    // outlives it.
    btBvhTriangleMeshShape shape(&mesh, true);
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    btCollisionObject object;
    object.setCollisionShape(&shape);
    world.addCollisionObject(&object);
    world.updateAabbs();
    float sum = 0.0f;
    for (auto _ : state) {
        for (const Engine::Vector2& point : ground.points) {
            const btVector3 from(point.x, 10000.0f, point.y);
            const btVector3 to(point.x, -10000.0f, point.y);
            // Made anew for each ray, because the callback collects hits in arrays that would
            // otherwise keep those of the last ray.
            btCollisionWorld::AllHitsRayResultCallback hits(from, to);
            world.rayTest(from, to, hits);
            for (int i = 0; i < hits.m_hitPointWorld.size(); ++i) {
                sum += hits.m_hitPointWorld[i].y();
            }
        }
    }
    benchmark::DoNotOptimize(sum);
}

const Bench::Goal kGroundRays("600 ground rays over 200,000 triangles", &Ours, &Baseline, 1.3);

}  // namespace
