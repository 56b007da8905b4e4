/*
 * Times two jobs of CorvaneRenderer against plain loops: handing keyword variants of materials to
 * renderers, and switching off renderers whose boxes lie outside the view. Scene supplies the
 * runtime, the shared materials and the wrappers; each pair uses the same keywords or the same
 * boxes, so the difference is the cost of the wrapper layer. Set-up stays ahead of the timed
 * loops, and the culling loops undo their work in each pass so that the next starts from the same
 * state.
 */
#include <array>
#include <cmath>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Log.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/PropertySheet.h"
#include "engine/graphics/Shader.h"
#include "engine/object/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "game/presentation/PresentationModule.h"
#include "game/presentation/scene/CorvaneRenderer.h"
#include "game/presentation/scene/CullingManager.h"
#include "game/presentation/scene/GeometryUtilityHelper.h"
#include "support/Goal.h"

namespace Corvane {
namespace {

constexpr int kWrappers = 1000;
constexpr int kCameras = 2;
constexpr int kCulled = 5000;
constexpr int kMaterials = 8;  ///< Shared between the wrappers, as a scene's few materials are.

struct Scene {
    // The services and types must be ready before the shader is looked up and the materials are
    // made from it.
    Scene() : runtime({.frameStep = 0.02}) {
        Engine::Service<Engine::Console>().enabled = false;
        Engine::TypeRegistry& types = Engine::Service<Engine::TypeRegistry>();
        Engine::RegisterGraphicsTypes(types);
        Game::RegisterPresentationTypes(types);
        const auto shader = Engine::Shader::Find("QVSRP/Standard/QVRole_Pbr");
        for (int i = 0; i < kMaterials; ++i) {
            materials.push_back(Engine::Create<Engine::Material>(shader));
        }
    }

    /// A renderer and its wrapper, with the main-colour and rim keywords set.
    Engine::Ref<CorvaneRenderer> Wrapper(int index, std::vector<Engine::Bounds> bounds = {}) {
        const auto object = Engine::GameObject::Create("wrapped");
        // The renderer goes on first, so it is already on the object when the wrapper is added.
        object->AddComponent<Engine::MeshRenderer>();
        // Indices 0, 8, 16 and so on share a material, so 1,000 wrappers put 125 on each.
        const Engine::Ref<Engine::Material>& material = materials[static_cast<size_t>(index % kMaterials)];
        // The callback captures the parameter `bounds` by reference and moves from it, so it must
        // run before this method returns.
        return object->AddComponent<CorvaneRenderer>([&](CorvaneRenderer& wrapper) {
            wrapper.SetMaterials({material});
            // PrebuiltVariants sets the same two keywords; they must stay equal or the sides hand
            // over different variants.
            wrapper.SetKeyword(0);
            wrapper.SetKeyword(2);
            if (!bounds.empty()) {
                wrapper.SetCustomBounds(std::move(bounds));
            }
        });
    }

    Engine::Runtime runtime;
    std::vector<Engine::Ref<Engine::Material>> materials;
};

// Call it after the timed loop, with `before` read just ahead of that loop: the total runs on, so
// only the difference belongs to the frames. One lookup in each Apply would read 2,000.
void CountLookups(benchmark::State& state, uint64_t before) {
    state.counters["names looked up per frame"] =
        static_cast<double>(Engine::Service<Engine::ShaderNames>().Lookups() - before) /
        static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}

/// What the will-render notice of each of two cameras makes each wrapper do: its keyword variants from the shared
/// cache handed to its renderer.
void WrappersOnTwoCameras(benchmark::State& state) {
    Scene scene;
    std::vector<Engine::Ref<CorvaneRenderer>> wrappers;
    for (int index = 0; index < kWrappers; ++index) {
        wrappers.push_back(scene.Wrapper(index));
    }
    // Read once the wrappers exist, so names looked up while building them are not counted.
    const uint64_t lookups = Engine::Service<Engine::ShaderNames>().Lookups();
    for (auto _ : state) {
        // No camera exists here; the loop only repeats the work as often as two cameras would ask
        // for it.
        for (int camera = 0; camera < kCameras; ++camera) {
            for (const auto& wrapper : wrappers) {
                wrapper->Apply();
            }
        }
    }
    CountLookups(state, lookups);
}

/// The same renderers handed variant arrays built beforehand, compared first as the wrapper does.
void PrebuiltVariants(benchmark::State& state) {
    Scene scene;
    std::vector<Engine::Ref<Engine::Renderer>> renderers;
    std::vector<std::vector<Engine::Ref<Engine::Material>>> variants;
    ShaderKeywords keywords;
    keywords.SetKeyword(0);
    keywords.SetKeyword(2);
    for (int index = 0; index < kWrappers; ++index) {
        const auto object = Engine::GameObject::Create("plain");
        renderers.push_back(object->AddComponent<Engine::MeshRenderer>());
        // Takes the variants from the shared cache before timing starts, leaving only the
        // comparison and the hand-over in the loop.
        variants.push_back({RendererMaterialCache::Instance().GetMaterial(
            scene.materials[static_cast<size_t>(index % kMaterials)], -1, keywords)});
    }
    for (auto _ : state) {
        for (int camera = 0; camera < kCameras; ++camera) {
            for (size_t i = 0; i < renderers.size(); ++i) {
                // A renderer that already holds its variant is skipped, so repeated passes cost
                // mainly the comparison.
                if (renderers[i]->SharedMaterials() != variants[i]) {
                    renderers[i]->SetSharedMaterials(variants[i]);
                }
            }
        }
    }
}

/// A camera at the centre of a ring of wrappers, looking along +Z with 60 degrees of view: about a sixth are in view.
std::array<Engine::Plane, 6> RingPlanes() {
    std::array<Engine::Plane, 6> planes{};
    // The projection looks along -Z in view space. The scale of -1 turns the world's +Z into that
    // direction, so a point at z = 10 comes to z = -10.
    const Engine::Matrix4x4 view = Engine::Inverse(Engine::MakeTRS({0, 0, 0}, Engine::kNoRotation, {1, 1, -1}));
    // The view matrix is part of the product, so the planes are in world space and the boxes can
    // be tested as they are.
    GeometryUtilityHelper::ExtractPlanes(planes, Engine::MakePerspective(60.0f, 1.0f, 0.3f, 500.0f) * view);
    return planes;
}

std::vector<Engine::Bounds> TwoBoxes(int index) {
    // Steps of 0.7 radians spread the boxes around the camera, while the radius runs from 20 to
    // 216 and starts again every 50 indices. Index 0 lies at (20, 0, 0), out of view; index 2 at
    // about (4.8, 0, 27.6), in view.
    const float angle = static_cast<float>(index) * 0.7f;
    const float radius = 20.0f + static_cast<float>(index % 50) * 4.0f;
    const Engine::Vector3 centre{std::cos(angle) * radius, 0, std::sin(angle) * radius};
    return {Engine::Bounds{centre, {1, 1, 1}}, Engine::Bounds{centre + Engine::Vector3(0, 3, 0), {0.5f, 0.5f, 0.5f}}};
}

/// The culling pass over 5,000 wrappers of two boxes each, and its undoing after the camera drew.
void CullingPass(benchmark::State& state) {
    Scene scene;
    std::vector<Engine::Ref<CorvaneRenderer>> wrappers;
    for (int index = 0; index < kCulled; ++index) {
        wrappers.push_back(scene.Wrapper(index, TwoBoxes(index)));
    }
    const std::array<Engine::Plane, 6> planes = RingPlanes();
    // The manager receives only the planes and finds the wrappers by itself; the vector above
    // keeps the refs to them.
    CullingManager& culling = CullingManager::Instance();
    for (auto _ : state) {
        culling.CullingRenderers(planes);
        // Without this the next pass would find the renderers already off and have less to do.
        culling.RestoreRenderers();
    }
}

/// The same box tests over flat arrays, switching the same renderers off and on again.
void FlatBoxTests(benchmark::State& state) {
    Scene scene;
    std::vector<Engine::Ref<Engine::Renderer>> renderers;
    // Both boxes of a renderer lie side by side in one block of memory, with no allocation for
    // each renderer.
    std::vector<std::array<Engine::Bounds, 2>> boxes;
    for (int index = 0; index < kCulled; ++index) {
        const auto object = Engine::GameObject::Create("plain");
        renderers.push_back(object->AddComponent<Engine::MeshRenderer>());
        const std::vector<Engine::Bounds> two = TwoBoxes(index);
        boxes.push_back({two[0], two[1]});
    }
    const std::array<Engine::Plane, 6> planes = RingPlanes();
    std::vector<Engine::Renderer*> switchedOff;
    // Room for the case where all are out of view, so the timed loop never has to grow the list.
    switchedOff.reserve(kCulled);
    for (auto _ : state) {
        for (size_t i = 0; i < renderers.size(); ++i) {
            // One box in view is enough to keep the renderer, and the second is tested only when
            // the first fails.
            if (Engine::TestPlanes(planes, boxes[i][0]) || Engine::TestPlanes(planes, boxes[i][1])) {
                continue;
            }
            Engine::Renderer& renderer = *renderers[i];
            // Only renderers that were on are switched off and noted, so the second loop turns on
            // just what this one turned off.
            if (renderer.Enabled()) {
                renderer.SetEnabled(false);
                switchedOff.push_back(&renderer);
            }
        }
        for (Engine::Renderer* renderer : switchedOff) {
            renderer->SetEnabled(true);
        }
        // Keeps the reserved memory but empties the list, which would otherwise grow with each
        // pass.
        switchedOff.clear();
    }
}

const Bench::Goal kKeywords("1,000 wrappers with keywords on two cameras, against prebuilt variant arrays",
                            WrappersOnTwoCameras, PrebuiltVariants, 2.0);
const Bench::CounterGoal kNoNames("1,000 wrappers with keywords on two cameras hash no name", WrappersOnTwoCameras,
                                  "names looked up per frame", 0.0);
const Bench::Goal kCulling("The culling pass over 5,000 wrappers of two boxes, against a flat loop of the same tests",
                           CullingPass, FlatBoxTests, 1.3);

}  // namespace
}  // namespace Corvane
