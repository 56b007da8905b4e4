/*
 * Times how long a baked terrain takes to become something a ray can hit, once through the
 * engine's bundle and asset path and once with Bullet used directly. BakedTerrain writes the
 * bundle to a temporary folder before timing starts, and both benchmarks read that same file in
 * each iteration. The engine side undoes its load with the clock stopped, while the direct side
 * builds everything as locals of the loop.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletCollisionCommon.h>

#include "engine/base/Log.h"
#include "engine/content/AssetBundle.h"
#include "engine/content/BundleWriter.h"
#include "engine/content/Zip.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/gl/GlDevice.h"
#include "engine/object/ObjectStore.h"
#include "engine/object/TypeRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/scene/Runtime.h"
#include "render/core/RenderCoreModule.h"
#include "render/world/WorldModule.h"
#include "render/world/terrain/SRPTerrainData.h"
#include "support/Goal.h"
#include "support/TempFolder.h"

namespace SrpEngine {
namespace {

constexpr int kResolution = 1025;
// The size and height are applied only by the direct build; the document written below carries the
// resolution and the heights, not these two.
constexpr float kSize = 1000.0f;
constexpr float kHeight = 600.0f;

/// A bundle holding one baked terrain of 1025 x 1025 rolling heights, as the packer writes it.
struct BakedTerrain {
    BakedTerrain() : runtime({.frameStep = 0.02}) {
        Engine::Service<Engine::Console>().enabled = false;
        Engine::TypeRegistry& types = Engine::Service<Engine::TypeRegistry>();
        Engine::RegisterGraphicsTypes(types);
        Engine::RegisterPhysicsTypes(types);
        RegisterRenderCoreTypes(types);
        RegisterWorldTypes(types);
        std::vector<float> heights(static_cast<size_t>(kResolution) * kResolution);
        for (int z = 0; z < kResolution; ++z) {
            for (int x = 0; x < kResolution; ++x) {
                // The product of sine and cosine lies between -1 and 1, so heights stay between
                // 0.25 and 0.75. Samples lie row by row, x running fastest.
                heights[static_cast<size_t>(x + z * kResolution)] =
                    0.5f + 0.25f * std::sin(static_cast<float>(x) * 0.013f) * std::cos(static_cast<float>(z) * 0.021f);
            }
        }
        Engine::BundleWriter writer("land");
        Engine::Json heightmap = Engine::Json::Object();
        heightmap["heightmapResolution"] = Engine::Json(kResolution);
        heightmap["heights"] = writer.AddBlob(Engine::MemoryOf(heights));
        // Kept so that the direct build can read the very same entry from the file without going
        // through the asset.
        blobEntry = *heightmap["heights"]["blob"].Get<std::string>();
        Engine::Json layer = Engine::Json::Object();
        layer["layerPath"] = Engine::Json(std::string("Ground"));
        layer["drawDrivenType"] = Engine::Json(2);
        Engine::Json layers = Engine::Json(Engine::Json::Array());
        layers.Append(layer);
        Engine::Json document = Engine::Json::Object();
        document["type"] = Engine::Json(std::string("SrpEngine.Terrain.SRPTerrainData"));
        document["heightmap"] = heightmap;
        document["terrainLayers"] = layers;
        writer.AddDocument("assets/land/world.terrain.asset", document);
        file = folder / "land";
        std::move(writer).Write(file);
        // Carries the name that the layer gives as its layerPath, and exists before the first
        // load.
        ground = Engine::GameObject::Create("Ground");
        // The renderer asks the device what it supports; the context is the client's start-up, not the load's.
        Engine::Service<Engine::Gl::Device>();
    }

    Engine::Runtime runtime;
    Testing::TempFolder folder;
    Engine::Path file;
    std::string blobEntry;
    Engine::Ref<Engine::GameObject> ground;
};

/// Opening the bundle, loading the asset and giving its layer the height field that the world collides with. The
/// layer's renderer makes its buffers at its first draw, so the load builds no render data on either side.
void LoadWithCollider(benchmark::State& state) {
    BakedTerrain baked;
    for (auto _ : state) {
        auto bundle = Engine::AssetBundle::LoadFromFile(baked.file);
        auto data = bundle->LoadAsset<Terrain::SRPTerrainData>("assets/land/world.terrain.asset");
        data->terrainLayers.front()->TryCreateTerrainRenderer(*data);
        // The ray is cast on the clock, so work that physics might put off until its first query
        // counts towards the load.
        Engine::RaycastHit hit;
        benchmark::DoNotOptimize(Engine::Physics::Raycast({500, 1000, 500}, {0, -1, 0}, hit));
        // Clearing up is off the clock: the asset is disposed of while its bundle is still loaded,
        // then the bundle goes, and a frame is stepped before the next load.
        state.PauseTiming();
        data->Dispose();
        bundle->Unload(true);
        baked.runtime.StepFrame();
        state.ResumeTiming();
    }
}

/// The same heights read from the same file and handed to Bullet's height field in a collision world of its own.
void ReadAndBuildDirectly(benchmark::State& state) {
    BakedTerrain baked;
    for (auto _ : state) {
        Engine::ZipReader zip(baked.file);
        // The blob holds 1025 * 1025 floats, 4,202,500 bytes, well below the 64 MiB passed here.
        Engine::Bytes bytes = zip.Read(baked.blobEntry, 64u << 20);
        std::vector<float> heights(bytes.size() / sizeof(float));
        std::memcpy(heights.data(), bytes.data(), heights.size() * sizeof(float));
        // Stored heights are fractions of the full height, so 0.25 to 0.75 becomes 150 to 450.
        for (float& h : heights) {
            h *= kHeight;
        }
        // Bullet needs the range up front: it sizes the shape's bounds by it and centres the shape
        // on its middle. With about 150 to 450, the surface lies within some 150 of the origin,
        // well inside the ray from 1000 to -1000.
        const auto [low, high] = std::minmax_element(heights.begin(), heights.end());
        btDefaultCollisionConfiguration configuration;
        btCollisionDispatcher dispatcher(&configuration);
        btDbvtBroadphase broadphase;
        btCollisionWorld world(&dispatcher, &broadphase, &configuration);
        // The shape reads the heights in place and does not copy them, so the vector has to
        // outlive it. The 1 makes y the up axis.
        btHeightfieldTerrainShape shape(kResolution, kResolution, heights.data(), *low, *high, 1, false);
        // Samples are one unit apart by default; 1025 samples span 1024 gaps, so each gap becomes
        // 1000 / 1024, about 0.977.
        shape.setLocalScaling({kSize / (kResolution - 1), 1.0f, kSize / (kResolution - 1)});
        btCollisionObject object;
        object.setCollisionShape(&shape);
        world.addCollisionObject(&object);
        btCollisionWorld::ClosestRayResultCallback ray({0, 1000, 0}, {0, -1000, 0});
        world.rayTest({0, 1000, 0}, {0, -1000, 0}, ray);
        benchmark::DoNotOptimize(ray.hasHit());
        // The object and its shape are declared after the world and so are destroyed before it;
        // taking the object out first leaves the world no pointer to either.
        world.removeCollisionObject(&object);
    }
}

const Bench::Goal kLoad("Loading a 1025 x 1025 terrain with its collider against reading the file into Bullet directly",
                        LoadWithCollider, ReadAndBuildDirectly, 3.0);

}  // namespace
}  // namespace SrpEngine
