/*
 * Draws the frame: a callback on the render phase clears the statistics, sorts a copy of the
 * camera list by depth and gives it to the active pipeline, or to a built-in forward path when
 * there is none, then presents. Each camera is bracketed by a begin and an end call, which raise
 * events, notify listeners and keep the current camera in the CameraList service. The forward path
 * culls, turns the visible lights into shader globals and draws opaque objects, sky and
 * transparent ones.
 */
#include "engine/graphics/RenderPipeline.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Service.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/DrawSubmitter.h"
#include "engine/graphics/FrameTimingManager.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/graphics/gl/GlDevice.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {

// The length of each additional-light array sent to the shaders. Lights past the 32nd in the
// visible list, not counting the main one, are left out.
constexpr int kMaxAdditionalLights = 32;

}  // namespace

void RenderPipelines::Describe(TypeBuilder<RenderPipelines>& type) {
    type.Named("Engine.RenderPipelineManager");
    type.StaticProperty("statistics", [] { return Service<DrawSubmitter>().Statistics(); });
}

void RenderPipelineAsset::Describe(TypeBuilder<RenderPipelineAsset>& type) {
    type.Named("Engine.RenderPipelineAsset").Base<SettingsAsset>();
}

void RenderPipelines::SetAsset(const Ref<RenderPipelineAsset>& newAsset) {
    // The old pipeline is dropped before the new one is made, so that the two never hold the frame at once.
    active = nullptr;
    asset = newAsset;
    // With no asset, or one whose CreatePipeline returns null as the base class does, active stays
    // null and RenderCameras draws with ForwardFallback.
    if (asset) {
        active = asset->CreatePipeline();
    }
}

// The callback captures this and uses the other members; frame is declared last, so it is made
// after them and destroyed before them.
RenderPipelines::RenderPipelines() : frame(Runtime::On(FramePhase::Render).Add([this] { RenderFrame(); })) {
    frameCameras.reserve(16);
}

void RenderPipelines::RenderFrame() {
    RenderStatistics& statistics = Service<DrawSubmitter>().Statistics();
    statistics = {};
    if (const Gl::Device* device = ExistingService<Gl::Device>()) {
        statistics.gpuBytes = static_cast<int64_t>(device->GpuBytes());
    }
    frameCameras = Service<CameraList>().cameras;
    // By depth, keeping the enabling order of equals: an insertion sort, which needs no memory of its own.
    for (size_t index = 1; index < frameCameras.size(); ++index) {
        // The strict comparison stops at equal depths: 0, -1, 0 becomes -1, 0, 0 with the two
        // zeros still in their first order.
        for (size_t at = index; at > 0 && frameCameras[at]->depth < frameCameras[at - 1]->depth; --at) {
            std::swap(frameCameras[at], frameCameras[at - 1]);
        }
    }
    FrameTimingManager& timings = Service<FrameTimingManager>();
    timings.BeginFrame(!frameCameras.empty());
    if (!frameCameras.empty()) {
        RenderCameras(frameCameras);
    }
    timings.EndFrame();
    Service<CullingSystem>().EndFrame();
    Graphics::Present();
}

void RenderPipelines::RenderCameras(std::span<Camera* const> cameras) {
    Service<DrawSubmitter>().Invalidate();
    if (active) {
        Guarded([&] { active->Render(context, cameras); });
    } else {
        ForwardFallback fallback;
        Guarded([&] { fallback.Render(context, cameras); });
    }
    // A pipeline that forgot a camera's end still gives its temporaries back.
    Service<CameraTemporaries>().ReleaseAll();
    Service<CameraList>().current = nullptr;
    context.Submit();
}

void RenderPipelines::BeginCameraRendering(ScriptableRenderContext& context, Camera& camera) {
    // Set first, so that event handlers and listeners already find the current camera.
    Service<CameraList>().current = camera;
    Service<RenderPipelines>().BeginCamera.Raise(context, camera);
    GameObject& object = camera.GetGameObject();
    object.Notify<CameraListener>([&](CameraListener& listener) { listener.OnCameraPreCull(camera); });
    object.Notify<CameraListener>([&](CameraListener& listener) { listener.OnCameraPreRender(camera); });
}

void RenderPipelines::EndCameraRendering(ScriptableRenderContext& context, Camera& camera) {
    // A mirrored draw that did not turn inverted culling off must not leak it into the next camera.
    Service<Gl::Device>().SetInvertCulling(false);
    Service<RenderPipelines>().EndCamera.Raise(context, camera);
    camera.GetGameObject().Notify<CameraListener>(
        [&](CameraListener& listener) { listener.OnCameraPostRender(camera); });
    // After the event and the listeners, which may still use the camera's temporaries and the
    // current camera.
    Service<CameraTemporaries>().ReleaseAll();
    Service<CameraList>().current = nullptr;
}

void ForwardFallback::SetupLights(const CullingResults& results) {
    PropertySheet& globals = Shader::Globals();
    const auto& lights = results.VisibleLights();
    int main = -1;
    const Ref<Light>& sun = Service<RenderSettings>().sun;
    float brightest = 0.0f;
    for (size_t index = 0; index < lights.size(); ++index) {
        if (lights[index].lightType != LightType::Directional || !lights[index].light) {
            continue;
        }
        // The sun set in RenderSettings wins at once whatever its intensity; if it is not among
        // the visible directional lights, the brightest of those is used.
        if (sun && lights[index].light == sun) {
            main = static_cast<int>(index);
            break;
        }
        // Strictly greater than a start of zero: a light of zero intensity is not picked, and of
        // intensities 1, 2, 2 the first 2 wins.
        if (lights[index].light->intensity > brightest) {
            brightest = lights[index].light->intensity;
            main = static_cast<int>(index);
        }
    }
    // Globals outlive the camera, so zeros go in first; otherwise a view without a main light
    // would keep the previous one's.
    globals.SetVector(PropertyId("_MainLightDirection"), Vector4(0.0f));
    globals.SetVector(PropertyId("_MainLightColor"), Vector4(0.0f));
    if (main >= 0) {
        const VisibleLight& light = lights[static_cast<size_t>(main)];
        // Column 2 is the light's z axis, along which it shines; negated, it points from a surface
        // to the light.
        globals.SetVector(PropertyId("_MainLightDirection"),
                          Vector4(Normalized(-Vector3(light.localToWorldMatrix[2])), 0.0f));
        globals.SetVector(PropertyId("_MainLightColor"), light.finalColor.ToVector());
    }
    std::array<Vector4, kMaxAdditionalLights> colors{};
    std::array<Vector4, kMaxAdditionalLights> positions{};
    std::array<Vector4, kMaxAdditionalLights> attenuations{};
    int count = 0;
    for (size_t index = 0; index < lights.size() && count < kMaxAdditionalLights; ++index) {
        if (static_cast<int>(index) == main) {
            continue;
        }
        const VisibleLight& light = lights[index];
        const auto slot = static_cast<size_t>(count++);
        colors[slot] = light.finalColor.ToVector();
        // The w component tells the two apart: 0 for a direction towards the light, 1 for a
        // position.
        positions[slot] = light.lightType == LightType::Directional
                              ? Vector4(Normalized(-Vector3(light.localToWorldMatrix[2])), 0.0f)
                              : Vector4(Vector3(light.localToWorldMatrix[3]), 1.0f);
        // A 60 degree spot stores the cosine of 30 degrees, about 0.866. Other lights store -2,
        // below any cosine, so a cone test against it cannot shut anything out.
        const float cosine =
            light.lightType == LightType::Spot ? std::cos(glm::radians(light.spotAngle * 0.5f)) : -2.0f;
        attenuations[slot] = Vector4(light.range, cosine, 0.0f, 0.0f);
        if (light.lightType == LightType::Spot) {
            attenuations[slot] = Vector4(light.range, cosine, 0.0f, 1.0f);
            colors[slot].w = 1.0f;
        }
    }
    globals.SetVector(PropertyId("_AdditionalLightsCount"), Vector4(static_cast<float>(count), 0, 0, 0));
    // All 32 slots go up, 128 floats, with zeros behind the last used one, so no light of an
    // earlier camera stays in them.
    globals.SetFloats(PropertyId("_AdditionalLightsColor"), {&colors[0].x, colors.size() * 4},
                      PropertySheet::Kind::VectorArray);
    globals.SetFloats(PropertyId("_AdditionalLightsPosition"), {&positions[0].x, positions.size() * 4},
                      PropertySheet::Kind::VectorArray);
    globals.SetFloats(PropertyId("_AdditionalLightsAttenuation"), {&attenuations[0].x, attenuations.size() * 4},
                      PropertySheet::Kind::VectorArray);
    // Spot directions ride in the attenuation's z and w would be too few; they go in their own array.
    std::array<Vector4, kMaxAdditionalLights> directions{};
    count = 0;
    // The same skip and the same limit as in the loop above, so that the slots match. The axis is
    // not negated here: this is the way the light shines.
    for (size_t index = 0; index < lights.size() && count < kMaxAdditionalLights; ++index) {
        if (static_cast<int>(index) != main) {
            directions[static_cast<size_t>(count++)] =
                Vector4(Normalized(Vector3(lights[index].localToWorldMatrix[2])), 0);
        }
    }
    globals.SetFloats(PropertyId("_AdditionalLightsSpotDir"), {&directions[0].x, directions.size() * 4},
                      PropertySheet::Kind::VectorArray);
    Shader::SetGlobalKeyword(PropertyId("_ADDITIONAL_LIGHTS"), count > 0);
}

void ForwardFallback::Render(ScriptableRenderContext& context, std::span<Camera* const> cameras) {
    for (Camera* camera : cameras) {
        ScriptableCullingParameters parameters;
        // A camera without culling parameters is skipped before its begin call, so it clears
        // nothing and its listeners hear nothing.
        if (!CullingSystem::TryGetCullingParameters(*camera, parameters)) {
            continue;
        }
        RenderPipelines::BeginCameraRendering(context, *camera);
        context.SetupCameraProperties(*camera);
        const bool clearColor =
            camera->clearFlags == CameraClearFlags::Skybox || camera->clearFlags == CameraClearFlags::SolidColor;
        if (camera->clearFlags != CameraClearFlags::Nothing) {
            Graphics::ClearRenderTarget(true, clearColor, camera->backgroundColor);
        }
        CullingResults& results = context.Cull(parameters);
        SetupLights(results);

        DrawingSettings drawing;
        drawing.SetShaderPassName(0, "Forward");
        drawing.SetShaderPassName(1, "SRPDefaultUnlit");
        drawing.perObjectData = kPerObjectLightProbe | kPerObjectLightmaps;
        drawing.sortingCriteria = SortingCriteria::CommonOpaque;
        FilteringSettings filtering;
        filtering.renderQueueRange = RenderQueueRange::Opaque();
        context.DrawRenderers(results, drawing, filtering);
        // After the opaque objects, whose depth can hide sky pixels before they are shaded, and
        // before the transparent ones, which blend over the sky.
        if (camera->clearFlags == CameraClearFlags::Skybox) {
            context.DrawSkybox(*camera);
        }
        drawing.sortingCriteria = SortingCriteria::CommonTransparent;
        filtering.renderQueueRange = RenderQueueRange::Transparent();
        context.DrawRenderers(results, drawing, filtering);
        RenderPipelines::EndCameraRendering(context, *camera);
    }
}

}  // namespace Engine
