/*
 * Times a frame of 200 blob shadows over a ground of 200,000 triangles against a bare version with
 * the same rays, quads and upload, and counts the rays cast when nothing moves. Field builds the
 * ground, the main camera and the walkers that the benchmarks share. In a moving frame the order
 * matters: Walk places the walkers, StepFrame runs the engine on those positions, and Prepare then
 * readies the resulting mesh. FrameAlone measures the part that both sides pay.
 */
#include <array>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/object/TypeRegistry.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "game/presentation/PresentationModule.h"
#include "game/presentation/ground/SimpleShadow.h"
#include "support/Goal.h"

namespace Corvane {
namespace {

// 250 x 400 squares of two triangles: 200,000 triangles of rolling ground.
constexpr int kColumns = 250;
constexpr int kRows = 400;
// The ground therefore spans 500 by 800 units from the origin, which keeps the walkers well inside
// its edges.
constexpr float kCell = 2.0f;
constexpr int kShadows = 200;
constexpr float kFrame = 1.0f / 30.0f;
// Used by the components and by the bare loop, so both write quads of the same size.
constexpr Engine::Vector2 kSize{0.8f, 0.8f};

/// The ground as a collider, a main camera over it and 200 walkers scattered below the camera.
struct Field {
    // The types are registered before the first object is created, since the components added
    // below come from those modules.
    Field() : runtime({.frameStep = kFrame}) {
        Engine::Service<Engine::Console>().enabled = false;
        Engine::TypeRegistry& types = Engine::Service<Engine::TypeRegistry>();
        Engine::RegisterGraphicsTypes(types);
        Engine::RegisterPhysicsTypes(types);
        Game::RegisterPresentationTypes(types);
        std::vector<Engine::Vector3> vertices;
        std::vector<int32_t> triangles;
        // Both loops run one past the number of squares, because a row of 250 squares needs 251
        // vertices: 251 x 401 = 100,651 in all.
        for (int z = 0; z <= kRows; ++z) {
            for (int x = 0; x <= kColumns; ++x) {
                // The height lies between -3 and 3, so the ground can rise above a walker, which
                // stands at 1.5.
                const float height =
                    3.0f * std::sin(static_cast<float>(x) * 0.3f) * std::cos(static_cast<float>(z) * 0.2f);
                vertices.push_back({static_cast<float>(x) * kCell, height, static_cast<float>(z) * kCell});
            }
        }
        for (int z = 0; z < kRows; ++z) {
            for (int x = 0; x < kColumns; ++x) {
                // A row holds kColumns + 1 vertices. For x = 0, z = 1 the corner is 251, the
                // vertex one row on is 502, and the first triangle is {251, 502, 252}.
                const int corner = z * (kColumns + 1) + x;
                const int above = corner + kColumns + 1;
                // Both triangles run in the same direction, and the cross product of their first
                // two edges points up, towards the rays from above.
                triangles.insert(triangles.end(), {corner, above, corner + 1, corner + 1, above, above + 1});
            }
        }
        const auto ground = Engine::GameObject::Create("ground");
        // Must agree with the 1 << 8 masks in Shadows and RaysAndOneUpload, or the rays miss the
        // ground.
        ground->SetLayer(8);
        // The arrays are moved into the call and must not be read after it.
        ground->AddComponent<Engine::MeshCollider>()->SetMesh(std::move(vertices), std::move(triangles));
        const auto eye = Engine::GameObject::Create("eye");
        eye->SetTag("MainCamera");
        eye->GetTransform().SetPosition({250, 60, 250});
        // Turned 90 degrees about X, the camera looks straight down from a height of 60, so the
        // ground is within the far plane of 200.
        eye->GetTransform().SetEulerAngles({90, 0, 0});
        camera = eye->AddComponent<Engine::Camera>();
        // A target of 8 by 8 pixels keeps the camera's own drawing small beside the work being
        // compared.
        camera->SetTargetTexture(Engine::Create<Engine::RenderTexture>(8, 8, 24));
        camera->farClipPlane = 200.0f;
        material = Engine::Create<Engine::Material>(Engine::Shader::Find("Corvane/BlobShadow"));
        for (int i = 0; i < kShadows; ++i) {
            walkers.push_back(Engine::GameObject::Create("walker"));
            // Rows of 20, 5 units apart in x and 10 in z: walker 199 starts at (295, 1.5, 290).
            starts.push_back(
                {200.0f + static_cast<float>(i % 20) * 5.0f, 1.5f, 200.0f + static_cast<float>(i / 20) * 10.0f});
            walkers.back()->GetTransform().SetPosition(starts.back());
        }
    }

    /// Each walker one step along its circle.
    void Walk(int frame) {
        for (size_t i = 0; i < walkers.size(); ++i) {
            // The index shifts each walker's phase so they do not move in step. The position is
            // always start plus a circle of radius 1, so walkers never drift, and a full turn
            // takes about 126 frames.
            const float angle = static_cast<float>(frame) * 0.05f + static_cast<float>(i);
            walkers[i]->GetTransform().SetPosition(starts[i] + Engine::Vector3(std::cos(angle), 0, std::sin(angle)));
        }
    }

    // Declared first and so destroyed last, after the refs below have been released.
    Engine::Runtime runtime;
    Engine::Ref<Engine::Camera> camera;
    Engine::Ref<Engine::Material> material;
    std::vector<Engine::Ref<Engine::GameObject>> walkers;
    std::vector<Engine::Vector3> starts;
};

/// The frame's shadows, then their mesh on the GPU as a draw would make it.
void Shadows(benchmark::State& state, bool moving) {
    Field field;
    for (const auto& walker : field.walkers) {
        walker->AddComponent<SimpleShadow>([&](SimpleShadow& shadow) {
            shadow.shadowMaterial = field.material;
            shadow.shadowSize = kSize;
            shadow.groundMask = 1 << 8;
            shadow.staticEnvironment = !moving;
            shadow.checkRealtimeShadow = false;
        });
    }
    // Two untimed frames run before the mesh is fetched and the ray count is read, so the rays of
    // the start-up are left out.
    field.runtime.StepFrames(2);
    const Engine::Ref<Engine::Mesh> mesh = SimpleShadowManager::Instance().MeshOf(field.material)->GetMesh();
    const uint64_t rays = SimpleShadow::RayCount();
    int frame = 0;
    for (auto _ : state) {
        if (moving) {
            field.Walk(++frame);
        }
        field.runtime.StepFrame();
        mesh->Prepare();
    }
    // RayCount is a running total, hence the difference: one ray for each shadow in each frame
    // would read 200.
    state.counters["rays per frame"] = static_cast<double>(SimpleShadow::RayCount() - rays) /
                                       static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}

void MovingShadows(benchmark::State& state) {
    Shadows(state, true);
}

void RestingShadows(benchmark::State& state) {
    Shadows(state, false);
}

/// The bare work of the same frame: the same walkers moved, 200 rays into 8 hits with the highest taken, the quads
/// written, and one upload of the same vertices. The shadows need a main camera, which draws each frame, so both
/// sides step the same engine frame with it.
void RaysAndOneUpload(benchmark::State& state) {
    Field field;
    auto mesh = Engine::Create<Engine::Mesh>();
    mesh->MarkDynamic();
    // Four vertices a walker, at slot * 4. Slot 2 owns vertices 8 to 11 and the triangles {8, 9,
    // 10} and {10, 9, 11}.
    std::vector<Engine::Vector3> vertices(kShadows * 4);
    std::vector<Engine::Vector2> uvs(kShadows * 4);
    std::vector<int> triangles;
    for (int slot = 0; slot < kShadows; ++slot) {
        const int first = slot * 4;
        triangles.insert(triangles.end(), {first, first + 1, first + 2, first + 2, first + 1, first + 3});
        uvs[static_cast<size_t>(first)] = {0, 0};
        uvs[static_cast<size_t>(first + 1)] = {1, 0};
        uvs[static_cast<size_t>(first + 2)] = {0, 1};
        uvs[static_cast<size_t>(first + 3)] = {1, 1};
    }
    std::array<Engine::RaycastHit, SimpleShadow::kMaxHits> hits;
    int frame = 0;
    for (auto _ : state) {
        field.Walk(++frame);
        for (size_t i = 0; i < field.walkers.size(); ++i) {
            const Engine::Vector3 position = field.walkers[i]->GetTransform().Position();
            // The ray starts far above the walker, so it also finds ground that is higher than the
            // walker itself.
            const int count = Engine::Physics::RaycastNonAlloc(position + Engine::kUp * 10000.0f, Engine::kDown, hits,
                                                               Engine::kInfinity, 1 << 8);
            // Any hit is higher than this start value. The walkers stay over the ground, so there
            // is a hit to replace it.
            float highest = -Engine::kInfinity;
            for (int hit = 0; hit < count; ++hit) {
                highest = std::max(highest, hits[static_cast<size_t>(hit)].point.y);
            }
            // The lift of 0.01 keeps the quad from lying in the same plane as the ground.
            const Engine::Vector3 ground{position.x, highest + 0.01f, position.z};
            // The quad shrinks with the walker's distance from the ground. At height 1.5 over
            // ground at 0 the distance is 1.49, k is about 0.40 and the side about 0.32.
            const float k = std::min(1.0f, 1.0f / (std::abs(position.y - ground.y) + 1.0f));
            const Engine::Vector3 right{k * kSize.x * 0.5f, 0, 0};
            const Engine::Vector3 forward{0, 0, k * kSize.y * 0.5f};
            const size_t first = i * 4;
            // The order is left and right on the forward edge, then left and right on the back
            // edge; the uvs and triangles set up above rely on it.
            vertices[first] = ground - right + forward;
            vertices[first + 1] = ground + right + forward;
            vertices[first + 2] = ground - right - forward;
            vertices[first + 3] = ground + right - forward;
        }
        field.runtime.StepFrame();
        mesh->SetVertices(vertices);
        mesh->SetUVs(0, uvs);
        mesh->SetTriangles(triangles, 0);
        mesh->Prepare();
    }
}

/// What both sides pay for the frame alone: the walkers moved and the main camera drawing its small target.
void FrameAlone(benchmark::State& state) {
    Field field;
    int frame = 0;
    for (auto _ : state) {
        field.Walk(++frame);
        field.runtime.StepFrame();
    }
}

const Bench::Measured kFrameOnly("The frame that both blob-shadow sides step: 200 walkers moved, a camera drawing",
                                 FrameAlone);
// The shared engine frame is in both times and pulls the ratio towards 1, so read the result
// beside kFrameOnly.
const Bench::Goal kMoving("200 moving blob shadows over 200,000 triangles, against 200 bare rays and one upload",
                          MovingShadows, RaysAndOneUpload, 1.3);
const Bench::CounterGoal kResting("200 resting blob shadows over static ground cast no ray", RestingShadows,
                                  "rays per frame", 0.0);

}  // namespace
}  // namespace Corvane
