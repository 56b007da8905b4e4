/*
 * Runs the cluster renderer's life cycle and its per-camera draw. Initialize makes the context and
 * both passes and joins the step registry, which then calls Execute. DrawOpaque checks that
 * clusters can be used, has TryCulling bring buffers and visibility up to date, then runs the
 * optional depth pass and the opaque pass on the same culling result. The context's isCulled flag
 * links these: it is set after culling and cleared at the end of a camera's rendering or when
 * settings change.
 */
#include "render/world/cluster/Clusters.h"

#include "engine/base/Log.h"
#include "engine/base/Service.h"
#include "engine/graphics/SystemInfo.h"
#include "render/core/pipeline/ClusterSetting.h"
#include "render/core/pipeline/Executers.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/quality/SystemInfos.h"
#include "render/world/cluster/ClusterCulling.h"

namespace SrpEngine::Cluster {

namespace {

/// Storage blocks that the cluster vertex shader reads: vertices, objects, indices, clusters, visible list.
constexpr int kVertexStorageBlocks = 5;

}  // namespace

Clusters& Clusters::Instance() {
    // Initialize runs only for a newly made service, so an instance that was disposed comes back
    // as it is and stays unusable until Initialize is called again.
    if (Clusters* existing = Engine::ExistingService<Clusters>()) {
        return *existing;
    }
    Clusters& instance = Engine::Service<Clusters>();
    instance.Initialize();
    return instance;
}

Clusters::~Clusters() {
    Dispose();
}

void Clusters::Initialize() {
    if (isInitialized) {
        return;
    }
    isInitialized = true;
    clusterContext = std::make_unique<ClusterContext>();
    depthPass = std::make_unique<ClusterDepthPass>();
    drawPass = std::make_unique<ClusterDrawPass>();
    Executers::Instance().AddExecuter(this, true);
}

void Clusters::Dispose() {
    if (!isInitialized) {
        return;
    }
    isInitialized = false;
    if (clusterContext) {
        clusterContext->Release();
    }
    // The registry was given a raw pointer to this object, so it must be told before the object
    // goes. Only an existing registry is asked for, because this also runs from the destructor.
    if (Executers* executers = Engine::ExistingService<Executers>()) {
        executers->RemoveExectuter(this);
    }
}

void Clusters::Execute(ProcessStep step, PipelineContext& /*context*/) {
    if (!clusterContext) {
        return;
    }
    if (step == ProcessStep::PipelineDispose) {
        clusterContext->Release();
    } else if (step == ProcessStep::CamerRenderEnd) {
        // Visibility depends on the camera, so the next one must not draw with this one's result.
        clusterContext->isCulled = false;
    }
}

void Clusters::SetClusterData(const Engine::Ref<ClusterData>& data) {
    if (!clusterContext) {
        return;
    }
    clusterContext->SetClusterData(data);
    // Buffers and draw pass still reflect the previous data until they are marked.
    SetDirty();
}

void Clusters::SetDirty() {
    if (drawPass) {
        drawPass->isDirty = true;
    }
    if (clusterContext && clusterContext->buffers) {
        clusterContext->buffers->SetDirty();
    }
}

bool Clusters::IsCanUseCluster(PipelineContext& context) {
    // The order matters: isInitialized is tested before clusterContext is dereferenced, since the
    // context is null until Initialize has run.
    if (!isInitialized || (!context.isMainCamera && !context.isEditModeCamera) || !context.clusterSetting ||
        !context.clusterSetting->useCluster || !clusterContext->clusterData ||
        !clusterContext->clusterData->IsValid()) {
        return false;
    }
    const ClusterSetting& setting = *context.clusterSetting;
    const bool triangles = setting.useTriangleCulling;
    if (!SystemInfos::IsSupportComputeShader() ||
        Engine::SystemInfo::MaxComputeBufferInputsVertex() < kVertexStorageBlocks || !setting.cullingShader ||
        (triangles && !setting.triangleCullingShader)) {
        // The exchange returns the old flag, so only the first failure logs; later frames fail
        // silently.
        if (!std::exchange(reportedUnsupported, true)) {
            Engine::Log::Error(
                "[Clusters] 无法绘制 Cluster: the device needs compute kernels and {0} storage buffers in vertex "
                "shaders, and the settings both culling shaders",
                kVertexStorageBlocks);
        }
        return false;
    }
    return true;
}

void Clusters::TryCulling(PipelineContext& context) {
    // Callers must have passed IsCanUseCluster first: neither the setting nor the context is
    // checked for null here.
    ClusterSetting& setting = *context.clusterSetting;
    if (setting.isDirty) {
        SetDirty();
        setting.isDirty = false;
        clusterContext->isCulled = false;
    }
    clusterContext->TryInitialize();
    clusterContext->setting = &setting;
    clusterContext->kernels.Resolve(setting);
    // The triangle buffers are made only for settings that cull triangles; settings swapped in or changed without
    // being marked may ask for them later.
    ClusterBuffers& buffers = *clusterContext->buffers;
    if (setting.useTriangleCulling && !buffers.IsDirty() && !buffers.triangleGPUCulingAppendBuffer) {
        buffers.SetDirty();
        clusterContext->isCulled = false;
    }
    // The buffers must be current before culling, because the kernels work on them.
    buffers.TryUpdateBuffer(context, *clusterContext);
    if (!clusterContext->isCulled) {
        ClusterCulling::Culling(context, *clusterContext);
        clusterContext->isCulled = true;
    }
}

void Clusters::DrawOpaque(PipelineContext& context) {
    if (!IsCanUseCluster(context) || !context.context) {
        return;
    }
    TryCulling(context);
    if (context.clusterSetting->earlyZ.useEarlyZ) {
        depthPass->Draw(context, *clusterContext, true);
    }
    drawPass->DrawOpaque(context, *clusterContext);
}

}  // namespace SrpEngine::Cluster
