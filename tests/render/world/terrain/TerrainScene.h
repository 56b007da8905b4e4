/*
 * Builds the small world that the terrain tests render, and reads pixels of the result. The
 * constructor prepares settings, camera and target while no pipeline asset is installed;
 * MakeTerrain then creates the terrain and installs the asset. A test can therefore adjust
 * settings or camera between the two, while a later change of the terrain's size or drawing path
 * is followed by another `terrain->SetDirty(true)`. Heights, ground colours and the heights that
 * tests expect all come from the one formula in Hill.
 */
#pragma once

#include <cmath>

#include "../../core/passes/PassSceneTest.h"
#include "engine/graphics/SystemInfo.h"
#include "render/core/pipeline/CullingSetting.h"
#include "render/core/pipeline/TerrainSetting.h"
#include "render/world/WorldModule.h"
#include "render/world/terrain/SRPTerrain.h"
#include "render/world/terrain/SRPTerrainData.h"
#include "render/world/terrain/Terrains.h"

namespace SrpEngine::Testing {

/// A lit scene with a terrain of 64 x 16 x 64 in patches of 8 over a 65 x 65 heightmap: flat at height 0 with one
/// round hill of 12 in the middle. Two ground materials, green below and red on the hill; the camera of the pass
/// scene looks at it from the south. The layer is drawn by the GPU path unless a test turns compute off first.
class TerrainScene : public PassSceneTest {
protected:
    static constexpr int kResolution = 65;
    static constexpr float kHillHeight = 12.0f;
    static constexpr int kView = 128;

    TerrainScene() {
        RegisterWorldTypes(types);
        Engine::Service<Engine::RenderPipelines>().SetAsset(nullptr);
        terrainSetting = Engine::Create<TerrainSetting>();
        terrainSetting->patch.shader = Engine::Shader::Find("Corvane/Terrain");
        terrainSetting->patch.cullingShader = Engine::ComputeShader::Find("TerrainCulling");
        terrainSetting->patch.useMeshLod = true;
        // The first number is the mesh level: on a patch of 8, levels 0, 1 and 2 have 8 x 8, 4 x 4
        // and 2 x 2 quads. The shadow test counts triangles by this table, so a changed entry
        // changes its expected numbers.
        terrainSetting->patch.patchMeshLods = {{0, 0.0f, 1000.0f}, {1, 40.0f, 500.0f}, {2, 80.0f, 0.0f}};
        asset->terrainSetting = terrainSetting;
        cullingSetting = Engine::Create<CullingSetting>();
        asset->cullingSetting = cullingSetting;
        // Tests count black pixels as holes in the terrain, which another surface behind it would
        // cover.
        ground->GetGameObject().SetActive(false);
        roof->GetGameObject().SetActive(false);
        // The centre of the view would reach height 0 about 30 / tan 35 = 43 units on, near z =
        // 23, so it falls on the hill's southern slope.
        camera->GetTransform().SetPosition({32, 30, -20});
        camera->GetTransform().SetEulerAngles({35, 0, 0});
        camera->farClipPlane = 300.0f;
        target = Engine::Create<Engine::RenderTexture>(kView, kView, 24);
        camera->SetTargetTexture(target);
        sun->GetTransform().SetEulerAngles({50, 30, 0});
    }

    /// The hill's height above the ground at terrain-space (x, z).
    static float Hill(float x, float z) {
        // The peak is 12 at (32, 32). At 8 units from it the height is 12 * exp(-64 / 120) = 7.0,
        // and at 32 units, the nearest point of the terrain's edge, about 0.002.
        const float dx = x - 32.0f;
        const float dz = z - 32.0f;
        return kHillHeight * std::exp(-(dx * dx + dz * dz) / 120.0f);
    }

    // With the same colour in each texel, a sample does not depend on the texture coordinates or
    // the filter.
    static Engine::Ref<Engine::Texture2D> Solid(const Engine::Color& color) {
        auto texture = Engine::Create<Engine::Texture2D>(4, 4, Engine::TextureFormat::RGBA32, false);
        texture->Fill(color);
        texture->Apply(false);
        return texture;
    }

    /// The asset, its layer and the terrain object; `SRPTerrain` is added last, which creates the renderers.
    Engine::Ref<Terrain::SRPTerrainData> MakeTerrain() {
        data = Engine::Create<Terrain::SRPTerrainData>();
        data->terrainSize = {64.0f, 16.0f, 64.0f};
        data->patchSize = {8, 8};
        std::vector<float> heights(kResolution * kResolution);
        for (int z = 0; z < kResolution; ++z) {
            for (int x = 0; x < kResolution; ++x) {
                // Heights are stored as fractions of the terrain's height of 16, so the peak is 12
                // / 16 = 0.75. With 65 samples over 64 units, a sample's index is also its
                // position.
                heights[static_cast<size_t>(x + z * kResolution)] = Hill(x, z) / data->terrainSize.y;
            }
        }
        data->heightmap.SetData(heights, kResolution);
        data->terrainSplats.splatItemList.resize(2);
        data->terrainSplats.splatItemList[0].splatTexture = Solid({0.1f, 0.8f, 0.1f, 1});
        data->terrainSplats.splatItemList[1].splatTexture = Solid({0.9f, 0.1f, 0.1f, 1});
        const int splatSide = 16;
        auto ids = Engine::Create<Engine::Texture2D>(splatSide, splatSide, Engine::TextureFormat::RGBA32, false);
        auto weights = Engine::Create<Engine::Texture2D>(splatSide, splatSide, Engine::TextureFormat::RGBA32, false);
        for (int z = 0; z < splatSide; ++z) {
            for (int x = 0; x < splatSide; ++x) {
                // A texel covers 4 x 4 units and is judged at its centre: texel (7, 7) lies at
                // (30, 30), where the hill is 11.2 high, and turns red. The limit of 3 is crossed
                // about 12.9 units from the peak.
                const float red = Hill((x + 0.5f) * 4.0f, (z + 0.5f) * 4.0f) > 3.0f ? 1.0f : 0.0f;
                // In 8 bits the first two channels hold 0 and 1, the indices of the green and the
                // red material in `splatItemList`. The weights use the same channel order and add
                // up to 1.
                ids->SetPixel(x, z, {0.0f, 1.0f / 255.0f, 0.0f, 0.0f});
                weights->SetPixel(x, z, {1.0f - red, red, 0.0f, 0.0f});
            }
        }
        // An id is an index, so blending two different neighbours could name a third material.
        ids->SetFilter(Engine::FilterMode::Point);
        ids->Apply(false);
        weights->Apply(false);
        terrainObject = Engine::GameObject::Create("Terrain");
        auto layer = std::make_shared<Terrain::TerrainLayer>();
        layer->SetLayerObject(terrainObject);
        layer->drawDrivenType = Terrain::TerrainDrawDrivenType::GPUDriven;
        layer->splatIdTexture = ids;
        layer->splatControlTexture = weights;
        data->terrainLayers.push_back(layer);
        Engine::Service<Engine::RenderPipelines>().SetAsset(asset);
        terrain = terrainObject->AddComponent<Terrain::SRPTerrain>();
        terrain->terrainData = data;
        // The component was added before it had any data, so it is marked dirty once the data is
        // assigned.
        terrain->SetDirty(true);
        return data;
    }

    // Renders nothing, so a frame must have run before; it also leaves `target` set as the render
    // target. Each call reads back again, so a loop over pixels should keep one picture instead.
    Engine::Color Picture(int x, int y) {
        Engine::Graphics::SetRenderTarget(target);
        return ReadBack()->GetPixel(x, y);
    }

    Engine::Ref<TerrainSetting> terrainSetting;
    Engine::Ref<CullingSetting> cullingSetting;
    // Set by MakeTerrain, like the two below, so a test calls that before using them.
    Engine::Ref<Terrain::SRPTerrainData> data;
    Engine::Ref<Engine::GameObject> terrainObject;
    Engine::Ref<Terrain::SRPTerrain> terrain;
};

}  // namespace SrpEngine::Testing
