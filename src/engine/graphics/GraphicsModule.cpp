/*
 * Hands the graphics types to the type registry in two calls and then makes sure that the render
 * pipeline service exists.
 */
#include "engine/graphics/GraphicsModule.h"

#include "engine/base/Service.h"
#include "engine/graphics/AsyncGPUReadback.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/ComputeShader.h"
#include "engine/graphics/Cubemap.h"
#include "engine/graphics/Culling.h"
#include "engine/graphics/DrawSubmitter.h"
#include "engine/graphics/FrameTimingManager.h"
#include "engine/graphics/GraphicsBuffer.h"
#include "engine/graphics/ImageEffect.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/LightProbes.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Profiler.h"
#include "engine/graphics/Projector.h"
#include "engine/graphics/QualitySettings.h"
#include "engine/graphics/RenderContext.h"
#include "engine/graphics/RenderPipeline.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/ScreenCapture.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/ShaderVariantCollection.h"
#include "engine/graphics/SkinnedMeshRenderer.h"
#include "engine/graphics/SystemInfo.h"
#include "engine/graphics/Texture2D.h"
#include "engine/graphics/volume/Volume.h"
#include "engine/object/TypeRegistry.h"

namespace Engine {

// The registry is passed in, whereas the pipeline hook is reached through the global service
// lookup, so this function changes state beyond its argument.
void RegisterGraphicsTypes(TypeRegistry& types) {
    // The types are template arguments, so adding one here also needs its header above.
    // GraphicsBuffer, for one, supplies a static Describe that gives its registered name, base,
    // constructor and members; its base Asset is not in either list.
    types.Add<Texture, CpuTexture, Texture2D, Cubemap, Texture2DArray, Texture3D, RenderTexture,
              RenderTextureDescriptor, Mesh, BoneWeight, SubMeshDescriptor, CombineInstance, Shader, Material,
              RenderStatistics, GraphicsBuffer, ComputeShader, MaterialPropertyBlock, Renderer, MeshFilter,
              MeshRenderer, SkinnedMeshRenderer, Camera, Light, RenderSettings, SphericalHarmonicsL2, LightmapData,
              LightmapSettings, LightProbes, ScriptableCullingParameters, VisibleLight, ShadowSplitData, CullingResults,
              RenderQueueRange, FilteringSettings, DrawingSettings, ScriptableRenderContext, RenderTargetIdentifier,
              CommandBuffer, CommandBufferPool, RenderPipelineAsset, RenderPipelines, AsyncGPUReadbackRequest,
              AsyncGPUReadback, ScreenCapture, VolumeComponent, VolumeProfile, Volume, VolumeStack, VolumeManager,
              Projector, ReflectionProbe, SystemInfo, ShaderVariant, ShaderVariantCollection>();
    // ImageEffect has a pure virtual method and cannot be instantiated itself, and accordingly its
    // Describe names a base but no constructor. That base, Component, is not added here either.
    types.Add<QualitySettings, FrameTiming, FrameTimingManager, Profiler, ImageEffect>();
    // The pipeline hook is there from the start, so that cameras draw without a pipeline too.
    Service<RenderPipelines>();
}

}  // namespace Engine
