#pragma once

#include <memory>
#include <span>

#include "engine/base/Event.h"
#include "engine/graphics/RenderContext.h"
#include "engine/object/Asset.h"

namespace Engine {

class Camera;

/// What draws the cameras: the engine calls the active pipeline once a frame with its enabled cameras, in the
/// order of their depth.
class RenderPipeline {
public:
    virtual ~RenderPipeline() = default;
    virtual void Render(ScriptableRenderContext& context, std::span<Camera* const> cameras) = 0;
};

/// A settings asset from which the engine makes the render pipeline when the asset becomes the active one.
class RenderPipelineAsset : public SettingsAsset {
public:
    static void Describe(TypeBuilder<RenderPipelineAsset>& type);

    virtual std::shared_ptr<RenderPipeline> CreatePipeline() { return nullptr; }
};

/// The active pipeline and the frame's hook, a service. Without a pipeline a small built-in forward path draws, so
/// that a client without one still shows its scene.
class RenderPipelines {
public:
    static void Describe(TypeBuilder<RenderPipelines>& type);

    RenderPipelines();

    void SetActive(std::shared_ptr<RenderPipeline> pipeline) { active = std::move(pipeline); }
    const std::shared_ptr<RenderPipeline>& Active() const { return active; }

    /// Makes the asset's pipeline the active one; none drops the pipeline. The old pipeline goes first.
    void SetAsset(const Ref<RenderPipelineAsset>& asset);
    /// The asset of the active pipeline, while it exists.
    const Ref<RenderPipelineAsset>& Asset() const { return asset; }

    /// Draws these cameras now through the active pipeline.
    void RenderCameras(std::span<Camera* const> cameras);

    /// A pipeline calls these around each camera; the end gives back the camera's named temporaries.
    static void BeginCameraRendering(ScriptableRenderContext& context, Camera& camera);
    static void EndCameraRendering(ScriptableRenderContext& context, Camera& camera);

    Event<ScriptableRenderContext&, Camera&> BeginCamera;
    Event<ScriptableRenderContext&, Camera&> EndCamera;

private:
    void RenderFrame();

    std::shared_ptr<RenderPipeline> active;
    Ref<RenderPipelineAsset> asset;
    ScriptableRenderContext context;
    std::vector<Camera*> frameCameras;
    Subscription frame;
};

/// The fallback until a real pipeline is set: per camera, clear, cull, main and additional light constants, opaque
/// passes ("Forward", then "SRPDefaultUnlit"), the sky box, transparent passes. No shadows or post-processing.
class ForwardFallback final : public RenderPipeline {
public:
    void Render(ScriptableRenderContext& context, std::span<Camera* const> cameras) override;

    /// Sets "_MainLightDirection", "_MainLightColor" and the additional-light arrays from a cull.
    static void SetupLights(const CullingResults& results);
};

}  // namespace Engine
