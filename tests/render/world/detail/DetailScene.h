#pragma once

#include <memory>
#include <vector>

#include "../../../engine/graphics/GraphicsTest.h"
#include "engine/base/Jobs.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/ComputeShader.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderContext.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/SystemInfo.h"
#include "engine/scene/Transform.h"
#include "render/core/RenderCoreModule.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/CullingSetting.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/TerrainSetting.h"
#include "render/world/WorldModule.h"
#include "render/world/detail/TerrainDetailCullings.h"
#include "render/world/detail/TerrainDetailObj.h"
#include "render/world/terrain/SRPTerrainData.h"

namespace Testing {

/// A field of grass blades seen by a main camera, with the settings and the frame context that the detail renderers
/// read. The blades stand on a 1 m grid over x and z in [0, side), lit by a light from above and behind the camera.
/// Jobs run inside the call that schedules them.
class DetailScene : public GraphicsTest {
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

    DetailScene() {
        SrpEngine::RegisterRenderCoreTypes(types);
        SrpEngine::RegisterWorldTypes(types);
        Engine::Service<Engine::Jobs>().runInline = true;
        terrainSetting = Engine::Create<SrpEngine::TerrainSetting>();
        cullingSetting = Engine::Create<SrpEngine::CullingSetting>();
        detail().gpuSetting.cullingShader = Engine::ComputeShader::Find("TerrainDetailCulling");
        detail().cpuSetting.isSync = true;
        detail().cpuSetting.densityCulling.distance.max = 1000.0f;
        context.terrainSetting = terrainSetting.Get();
        context.cullingSetting = cullingSetting.Get();
        context.context = &renderContext;
        terrainData = Engine::Create<SrpEngine::Terrain::SRPTerrainData>();
        terrainData->terrainDetailCullings->Initialize();

        auto cameraObject = Engine::GameObject::Create("camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->GetTransform().SetPosition({8.0f, 2.5f, -4.0f});
        cameraObject->GetTransform().SetLocalEulerAngles({15.0f, 0.0f, 0.0f});
        camera = cameraObject->AddComponent<Engine::Camera>();
        camera->fieldOfView = 60.0f;
        target = Engine::Create<Engine::RenderTexture>(kWidth, kHeight, 24);
        camera->SetTargetTexture(target);
        context.SetCamera(camera.Get());
        SrpEngine::Cameras::SetCameraCullingPosition(cameraObject->GetTransform().Position(), true);

        Engine::PropertySheet& globals = Engine::Shader::Globals();
        globals.SetVector(Engine::PropertyId("_MainLightDirection"),
                          Engine::Vector4(glm::normalize(Engine::Vector3(0, 1, -1)), 0));
        globals.SetVector(Engine::PropertyId("_MainLightColor"), {1, 1, 1, 1});
        MakeTemplate();
    }

    SrpEngine::DetailSetting& detail() { return terrainSetting->detail; }

    /// A blade 0.25 wide and 1.2 tall, standing on its root, and the template that carries it.
    void MakeTemplate() {
        blade = Engine::Create<Engine::Mesh>();
        const float half = 0.125f;
        blade->SetVertices({{-half, 0, 0}, {half, 0, 0}, {half, 1.2f, 0}, {-half, 1.2f, 0}});
        blade->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
        blade->SetUVs(0, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        blade->SetTriangles({0, 2, 1, 0, 3, 2}, 0);
        material = Engine::Create<Engine::Material>(Engine::Shader::Find("Corvane/TerrainDetail"));
        material->SetColor("_Color", {0.2f, 0.9f, 0.3f, 1.0f});
        Engine::GameObject& prefab = Engine::GameObject::CreateTemplate("blade");
        prefab.AddComponent<Engine::MeshFilter>()->SetSharedMesh(blade);
        prefab.AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(material);
        bladeTemplate = &prefab;
    }

    /// A detail object of one blade on every metre of a side x side square, spawned over the terrain asset. Tests
    /// make the renderer that they look at themselves.
    std::unique_ptr<SrpEngine::Terrain::TerrainDetailObj> Field(int side) {
        auto field = std::make_unique<SrpEngine::Terrain::TerrainDetailObj>();
        field->prefab = bladeTemplate;
        for (int z = 0; z < side; ++z) {
            for (int x = 0; x < side; ++x) {
                field->positions.emplace_back(static_cast<float>(x) + 0.5f, 0.0f, static_cast<float>(z) + 0.5f);
                field->rotaionsOffsetY.push_back(static_cast<float>((x * 37 + z * 11) % 60) - 30.0f);
                field->scales.push_back(1.0f);
                field->flags.push_back(0u);
            }
        }
        field->Spawn({0, 0, 0}, {0, 0, static_cast<float>(side), static_cast<float>(side)}, false, terrainData.Get());
        return field;
    }

    /// Binds the camera's target, cleared to sky blue.
    void BeginFrame() {
        context.calcedFlag = SrpEngine::CameraCalcedFlag::None;
        renderContext.SetupCameraProperties(*camera);
        Engine::Graphics::ClearRenderTarget(true, true, {0.4f, 0.6f, 0.9f, 1.0f});
    }

    Engine::Ref<Engine::Texture2D> Picture() {
        Engine::Graphics::SetRenderTarget(target);
        return ReadBack();
    }

    /// Pixels whose green clearly beats their blue: grass, not sky.
    static int GrassPixels(const Engine::Texture2D& picture, int x0, int y0, int x1, int y1) {
        int count = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const Engine::Color color = picture.GetPixel(x, y);
                count += color.g > color.b + 0.1f ? 1 : 0;
            }
        }
        return count;
    }

    /// The mean absolute difference over the channels of two pictures of the same size.
    static float MeanDifference(const Engine::Texture2D& a, const Engine::Texture2D& b) {
        double sum = 0.0;
        for (int y = 0; y < a.Height(); ++y) {
            for (int x = 0; x < a.Width(); ++x) {
                const Engine::Color p = a.GetPixel(x, y);
                const Engine::Color q = b.GetPixel(x, y);
                sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
            }
        }
        return static_cast<float>(sum / (3.0 * a.Width() * a.Height()));
    }

    Engine::Ref<SrpEngine::TerrainSetting> terrainSetting;
    Engine::Ref<SrpEngine::CullingSetting> cullingSetting;
    Engine::Ref<SrpEngine::Terrain::SRPTerrainData> terrainData;
    Engine::Ref<Engine::Camera> camera;
    Engine::Ref<Engine::RenderTexture> target;
    Engine::Ref<Engine::Mesh> blade;
    Engine::Ref<Engine::Material> material;
    Engine::Ref<Engine::GameObject> bladeTemplate;
    Engine::ScriptableRenderContext renderContext;
    SrpEngine::PipelineContext context{nullptr};
};

}  // namespace Testing
