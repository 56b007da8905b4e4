/*
 * Draws the scene as seen in a plane mirror into a texture. ReflectionUtility builds the mirrored
 * view and a projection clipped at the mirror; MirrorReflection::Execute applies them, pushes the
 * target, culls again if asked, calls Render and then undoes each change. The derived passes
 * decide through RunsFor which cameras they serve and, in their draw methods, which queues and
 * layers go through the common DrawLayers. The camera's culling matrix and the context's culling
 * results are borrowed during Execute, so they have to be put back before it returns.
 */
#include "render/environment/scene/ReflectionUtility.h"

#include "engine/graphics/Camera.h"
#include "engine/graphics/RenderContext.h"
#include "engine/scene/GameObject.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/targets/RenderBufferAction.h"
#include "render/core/targets/RenderTextures.h"

namespace SrpEngine {
namespace {

bool IsNone(const Engine::RenderTargetIdentifier& target) {
    return !target.texture && target.nameId < 0 && !target.cameraTarget;
}

/// Render queue, then fewer state changes.
constexpr auto kMirrorOpaqueSorting = static_cast<Engine::SortingCriteria>(18);

}  // namespace

// Maps a point x to x - 2(n·x - d)n, so n must have unit length. For n = (0, 1, 0) and p = (0, 2,
// 0), d is 2, m[1][1] is -1 and m[3][1] is 4: a point at height 5 goes to -1, from 3 above the
// plane to 3 below.
Engine::Matrix4x4 ReflectionUtility::CaculateReflectMatrix(const Engine::Vector3& n, const Engine::Vector3& p) {
    const float d = glm::dot(n, p);
    Engine::Matrix4x4 m(1.0f);
    // Column-major: m[column][row].
    m[0][0] = 1.0f - 2.0f * n.x * n.x;
    m[1][0] = -2.0f * n.x * n.y;
    m[2][0] = -2.0f * n.x * n.z;
    m[3][0] = 2.0f * d * n.x;
    m[0][1] = -2.0f * n.x * n.y;
    m[1][1] = 1.0f - 2.0f * n.y * n.y;
    m[2][1] = -2.0f * n.y * n.z;
    m[3][1] = 2.0f * d * n.y;
    m[0][2] = -2.0f * n.x * n.z;
    m[1][2] = -2.0f * n.y * n.z;
    m[2][2] = 1.0f - 2.0f * n.z * n.z;
    m[3][2] = 2.0f * d * n.z;
    return m;
}

std::pair<Engine::Matrix4x4, Engine::Matrix4x4> ReflectionUtility::GetMatrixs(const Engine::Camera& camera,
                                                                              const Engine::Vector3& normal,
                                                                              const Engine::Vector3& point,
                                                                              float clipPlaneOffset) {
    const Engine::Vector3 n = Engine::Normalized(normal);
    const float d = glm::dot(n, point);
    // Reads right to left: world points are mirrored first and then seen by the unchanged camera.
    const Engine::Matrix4x4 view = camera.WorldToCameraMatrix() * CaculateReflectMatrix(n, point);
    // The offset shifts the clip plane along the normal: with the mirror at height 2 and an offset
    // of 0.1, the plane is zero at height 2.1.
    const Engine::Vector4 worldPlane(n, -d - clipPlaneOffset);
    // A plane transforms by the inverse transpose of the matrix that moves the points, which keeps
    // its distances to them; the oblique projection then cuts away what lies behind the mirror.
    const Engine::Vector4 cameraPlane = glm::transpose(Engine::Inverse(view)) * worldPlane;
    return {view, camera.CalculateObliqueMatrix(cameraPlane)};
}

MirrorReflection::MirrorReflection() {
    rtHandle.Init("_ReflectTexture");
}

void MirrorReflection::SetPlane(Engine::Transform* mirror, float offset, std::optional<Engine::Vector3> normal) {
    transform = Engine::Ref<Engine::Transform>(mirror);
    clipPlaneOffset = offset;
    normalDir = normal;
}

// Narrows drawing to one shader pass and, through the flag, drops the per-object data in
// DrawLayers and the transparent objects in Reflection.
void MirrorReflection::ImprovePerformance(std::string_view passName) {
    isPerformance = true;
    shaderTagIdList = {Engine::PropertyId(passName)};
}

// Needs a transform, which Execute checks first. Without a set normal the transform's up axis is
// read on each call, so the plane follows a turning mirror.
std::pair<Engine::Matrix4x4, Engine::Matrix4x4> MirrorReflection::GetMatrixs(const Engine::Camera& camera) const {
    const Engine::Vector3 normal = normalDir ? *normalDir : transform->Up();
    return ReflectionUtility::GetMatrixs(camera, normal, transform->Position(), clipPlaneOffset);
}

void MirrorReflection::Execute(PassEvent /*passEvent*/, PipelineContext& context) {
    RenderTarget* targets = RenderTarget::Instance();
    // All checks come before the first state change, so an early return leaves nothing to restore.
    if (!transform || context.camera == nullptr || !context.context || targets == nullptr || !RunsFor(context)) {
        return;
    }
    Engine::Camera& camera = *context.camera;
    const auto [view, projection] = GetMatrixs(camera);
    const auto cmd = Engine::CommandBufferPool::Get("Reflection");
    cmd->SetViewProjectionMatrices(view, projection);
    // Mirroring reverses the winding of triangles; without this the front faces would be culled
    // and the back faces drawn.
    cmd->SetInvertCulling(true);
    Engine::RenderTargetIdentifier destination = overrideDestRt;
    // The temporary texture is only requested when no destination was set from outside.
    if (IsNone(destination)) {
        Engine::RenderTextureDescriptor descriptor =
            RenderTextures::GetColorRtDescriptor(context, rtDimensionSize, false);
        descriptor.depthBufferBits = 16;
        cmd->GetTemporaryRT(rtHandle.id, descriptor);
        destination = rtHandle.Identifier();
    }
    // Submitted before the push, since the temporary texture must exist by the time it is bound as
    // the target.
    context.context->ExecuteCommandBuffer(*cmd);
    Engine::CommandBufferPool::Release(cmd);

    targets->PushColorRt(context, destination, RenderBufferAction::ColorOnlyStoreClearAll(),
                         RenderBufferAction::DepthMemoryless());
    // The camera's own results can lack objects that are visible only in the mirror, hence the
    // optional second culling with the mirrored matrices. The pointer is kept so that later passes
    // get the camera's list back.
    Engine::CullingResults* cameraResults = context.cullingResults;
    if (CullsAgain()) {
        camera.SetCullingMatrix(projection * view);
        context.cullingResults = RenderPipelineUtil::GetCullingResults(context, isPerformance);
    }
    // With no culling results nothing is drawn, but the pushed target and the matrices are still
    // restored below.
    if (context.cullingResults != nullptr) {
        Render(context);
    }
    if (CullsAgain()) {
        context.cullingResults = cameraResults;
        camera.ResetCullingMatrix();
    }
    targets->Pop(context, false);

    // Later passes would otherwise draw mirrored and with inverted culling.
    const auto restore = Engine::CommandBufferPool::Get("Reflection");
    restore->SetViewProjectionMatrices(camera.WorldToCameraMatrix(), camera.ProjectionMatrix());
    restore->SetInvertCulling(false);
    context.context->ExecuteCommandBuffer(*restore);
    Engine::CommandBufferPool::Release(restore);
}

void MirrorReflection::DrawLayers(PipelineContext& context, const Engine::RenderQueueRange& queues, int layerMask,
                                  uint32_t renderingLayerMask, Engine::SortingCriteria sorting) {
    Engine::DrawingSettings drawing = RenderPipelineUtil::CreateDrawingSettings(context, shaderTagIdList, sorting);
    if (isPerformance) {
        drawing.perObjectData = 0;
    }
    Engine::FilteringSettings filtering =
        RenderPipelineUtil::CreateFilteringSettings(context, queues, layerMask, renderingLayerMask);
    filtering.renderingLayerMask = renderingLayerMask;  // exactly these bits: no quality bits
    RenderPipelineUtil::DrawRenderers(context, drawing, filtering);
}

QVReflection::QVReflection(ReflectionDrawTag drawTag, uint32_t renderMask)
    : _renderMask(renderMask), _drawTag(drawTag) {}

bool QVReflection::RunsFor(const PipelineContext& context) const {
    return context.camera != Cameras::uiCamera();
}

void QVReflection::Render(PipelineContext& context) {
    // The order matters: the skybox fills what the opaque objects left open, and the transparent
    // ones blend over both.
    if (HasTag(_drawTag, ReflectionDrawTag::Opaque)) {
        DrawOpaque(context);
    }
    if (HasTag(_drawTag, ReflectionDrawTag::Skybox)) {
        DrawSkybox(context);
    }
    if (HasTag(_drawTag, ReflectionDrawTag::Transparent)) {
        DrawTransparent(context);
    }
}

void QVReflection::DrawOpaque(PipelineContext& context) {
    // Layers follow the camera being rendered, narrowed by the pass's own rendering layer bits.
    DrawLayers(context, RenderQueues::kOpaque, context.camera->cullingMask, _renderMask, kMirrorOpaqueSorting);
}

void QVReflection::DrawTransparent(PipelineContext& context) {
    DrawLayers(context, RenderQueues::kTransparent, context.camera->cullingMask, _renderMask,
               Engine::SortingCriteria::CommonTransparent);
}

UICloneReflection::UICloneReflection(int layerMask, ReflectionDrawTag drawTag, uint32_t renderMask)
    : QVReflection(drawTag, renderMask) {
    cullingMask = layerMask;
    attributeFlag = AttributeFlag::Intermediate;
}

bool UICloneReflection::RunsFor(const PipelineContext& context) const {
    // The null check keeps a missing camera from matching a missing UI camera.
    return context.camera != nullptr && context.camera == Cameras::uiCamera();
}

void UICloneReflection::DrawOpaque(PipelineContext& context) {
    // Uses the layer mask given at construction, not the UI camera's, so the cloned view can show
    // layers which that camera does not draw.
    DrawLayers(context, RenderQueues::kOpaque, cullingMask, _renderMask, kMirrorOpaqueSorting);
}

void UICloneReflection::DrawTransparent(PipelineContext& context) {
    DrawLayers(context, RenderQueues::kTransparent, cullingMask, _renderMask,
               Engine::SortingCriteria::CommonTransparent);
}

Reflection::Reflection() {
    attributeFlag = AttributeFlag::Intermediate;
}

void Reflection::Render(PipelineContext& context) {
    DrawOpaque(context);
    DrawSkybox(context);
    // In performance mode the reflection ends with the skybox.
    if (!isPerformance) {
        RenderObjects::DrawTransparent(context);
    }
}

void Reflection::DrawOpaque(PipelineContext& context) {
    // The mask of -1 admits all object layers; the Reflection rendering layer bit alone selects
    // what is mirrored.
    DrawLayers(context, RenderQueues::kOpaque, -1, static_cast<uint32_t>(RenderingLayerMask::Reflection),
               Engine::SortingCriteria::CommonOpaque);
}

}  // namespace SrpEngine
