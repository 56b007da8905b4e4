/*
 * Redraws the scene objects inside a projector's frustum with the projector's material; the shadow
 * variant first draws casters from the projector's viewpoint into a temporary texture.
 * SetProjector caches the frustum corners and the projection matrix in the projector's own space.
 * Execute then reads the current pose, turns the corners into world-space culling planes, culls,
 * and draws the receivers with a world-to-projector matrix set on the material. The shadow variant
 * shares one culling result between both draws and frees its texture after the second.
 */
#include "render/core/passes/Projection.h"

#include <cmath>

#include "engine/graphics/Camera.h"
#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/RenderContext.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/targets/RenderPipelineUtil.h"
#include "render/core/targets/RenderTextures.h"

namespace SrpEngine {
namespace {

/// The plane through three corners, facing the side from which they run anticlockwise.
Engine::Plane PlaneThrough(const Engine::Vector3& a, const Engine::Vector3& b, const Engine::Vector3& c) {
    const Engine::Vector3 normal = Engine::Normalized(glm::cross(b - a, c - a));
    // The offset makes dot(normal, p) + distance zero on the plane and positive on the side it
    // faces. For normal (0, 0, 1) through z = 0.5 it is -0.5, so a point at z = 2 gives 1.5.
    return {normal, -glm::dot(normal, a)};
}

// Indices into the corner array, where bit 0 means top, bit 1 right and bit 2 far. The order
// within a row matters, because it turns the normal into the frustum: for near, the edges 0 to 2
// and 0 to 1 run along +x and +y, and their cross product is +z. Swapping two corners would flip
// the plane and keep what lies outside.
constexpr std::array<std::array<int, 3>, 6> kPlaneCorners = {{
    {0, 1, 4},  // left
    {3, 2, 7},  // right
    {2, 0, 6},  // bottom
    {1, 3, 5},  // top
    {0, 2, 1},  // near
    {4, 5, 6},  // far
}};

}  // namespace

Projection::Projection() : projectionMatrixID(Engine::PropertyId("_ProjectionMatrix")) {}

void Projection::SetProjector(const Engine::Ref<Engine::Projector>& newProjector) {
    if (shaderTagIdList.empty()) {
        shaderTagIdList = {Engine::PropertyId("Forward"), Engine::PropertyId("SRPDefaultUnlit")};
    }
    projector = newProjector;
    // With a null projector the old corners and matrix stay in place; Execute returns before it
    // would use them.
    if (projector) {
        UpdateFrustumCorners();
        UpdateProjectionMatrix();
    }
}

void Projection::UpdateFrustumCorners() {
    const Engine::Projector& shape = *projector;
    const float n = shape.nearClipPlane;
    const float f = shape.farClipPlane;
    float hn = shape.orthographicSize;
    float hf = shape.orthographicSize;
    if (!shape.orthographic) {
        // Dividing by 360 rather than 180 converts degrees to radians and halves the angle in one
        // step. A vertical field of view of 60 gives tan(30°), about 0.577, so the half height is
        // 0.577 at distance 1 and 5.77 at distance 10.
        const float slope = std::tan(shape.fieldOfView * std::numbers::pi_v<float> / 360.0f);
        hn = slope * n;
        hf = slope * f;
    }
    const float wn = hn * shape.aspectRatio;
    const float wf = hf * shape.aspectRatio;
    verticesVS = {{{-wn, -hn, n},
                   {-wn, hn, n},
                   {wn, -hn, n},
                   {wn, hn, n},
                   {-wf, -hf, f},
                   {-wf, hf, f},
                   {wf, -hf, f},
                   {wf, hf, f}}};
}

void Projection::UpdateProjectionMatrix() {
    const Engine::Projector& shape = *projector;
    const float n = shape.nearClipPlane;
    const float f = shape.farClipPlane;
    const float size = shape.orthographicSize;
    const float aspect = shape.aspectRatio;
    // Both axes mirrored for the orthographic one; the remap below turns them back.
    const Engine::Matrix4x4 m = shape.orthographic ? Engine::MakeOrtho(size * aspect, -size * aspect, size, -size, n, f)
                                                   : Engine::MakePerspective(shape.fieldOfView, aspect, n, f);
    // glm indexes [column][row]: mRC is m[C][R].
    Engine::Matrix4x4 p = m;
    // Scales x and y by half and adds half of w, so that -1..1 becomes the 0..1 of a texture
    // coordinate. Orthographic with size 2 and aspect 1: m[0][0] is -0.5, so the scale is 0.25 and
    // the offset 0.5, taking x = -2 to 0 and x = 2 to 1. In perspective w is minus z for points
    // ahead, and the minus sign here cancels that in the divide.
    p[0][0] = -0.5f * m[0][0];
    p[1][1] = -0.5f * m[1][1];
    p[2][0] = m[2][0] + 0.5f * m[2][3];
    p[2][1] = m[2][1] + 0.5f * m[2][3];
    p[3][0] = m[3][0] + 0.5f * m[3][3];
    p[3][1] = m[3][1] + 0.5f * m[3][3];
    // Depth is replaced by a linear ramp, 0 at the near plane and 1 at the far one, before any
    // divide by w. With n = 1 and f = 11, z = 6 gives 0.5.
    p[2][2] = 1.0f / (f - n);
    p[3][2] = -n / (f - n);
    projectionMatrix = p;
}

Engine::Matrix4x4 Projection::PoseMatrix() const {
    const Engine::Transform& transform = projector->GetTransform();
    // The scale is fixed at 1, so scaling the projector's object does not change the projected
    // volume; only the projector's own fields do.
    return Engine::MakeTRS(transform.Position(), transform.Rotation(), Engine::Vector3(1.0f));
}

Engine::Vector3 Projection::LocalToWorld(const Engine::Vector3& point) const {
    return Engine::Vector3(localToWorldMatrix * Engine::Vector4(point, 1.0f));
}

int Projection::ReceiverLayerMask() const {
    return ~projector->ignoreLayers;
}

Engine::RenderQueueRange Projection::QueueRange() const {
    return isTransparent ? RenderQueues::kTransparent : RenderQueues::kOpaque;
}

Engine::SortingCriteria Projection::Sorting() const {
    return isTransparent ? Engine::SortingCriteria::CommonTransparent : Engine::SortingCriteria::CommonOpaque;
}

// Rebuilds the world corners and planes from the pose on each call, so a moving projector needs no
// new SetProjector. Returns false without a camera or when the camera yields no parameters, and
// the callers then draw nothing.
bool Projection::GetCullingParameters(PipelineContext& context, Engine::ScriptableCullingParameters& parameters) {
    localToWorldMatrix = PoseMatrix();
    for (size_t i = 0; i < verticesVS.size(); ++i) {
        verticesWS[i] = LocalToWorld(verticesVS[i]);
    }
    for (size_t i = 0; i < kPlaneCorners.size(); ++i) {
        const auto& corners = kPlaneCorners[i];
        clipPlanes[i] =
            PlaneThrough(verticesWS[static_cast<size_t>(corners[0])], verticesWS[static_cast<size_t>(corners[1])],
                         verticesWS[static_cast<size_t>(corners[2])]);
    }
    if (!context.camera || !Engine::CullingSystem::TryGetCullingParameters(*context.camera, parameters)) {
        return false;
    }
    parameters.cullLights = false;
    parameters.cullShadowCasters = false;
    // The projector's six planes take the place of the camera's, so the culling keeps what lies in
    // the projector's volume, even outside the camera's view.
    parameters.cullingPlaneCount = static_cast<int>(clipPlanes.size());
    for (size_t i = 0; i < clipPlanes.size(); ++i) {
        parameters.SetCullingPlane(static_cast<int>(i), clipPlanes[i]);
    }
    return true;
}

void Projection::RenderInCullingResults(PipelineContext& context, const Engine::CullingResults& results) {
    const Engine::Ref<Engine::Material>& material = projector->material;
    if (!material) {
        return;
    }
    // The inverse pose takes a world position into projector space, and the cached matrix takes it
    // on to texture space. It is set before the isDraw test, so the material follows the projector
    // even while this pass draws nothing.
    material->SetMatrix(projectionMatrixID, projectionMatrix * Engine::Inverse(PoseMatrix()));
    if (!isDraw) {
        return;
    }
    Engine::DrawingSettings drawing = RenderPipelineUtil::CreateDrawingSettings(context, shaderTagIdList, Sorting());
    drawing.overrideMaterial = material;
    drawing.overrideMaterialPassIndex = 0;
    drawing.perObjectData = 0;
    const Engine::FilteringSettings filtering = RenderPipelineUtil::CreateFilteringSettings(
        context, QueueRange(), ReceiverLayerMask(), RenderingLayerMasks::DefaultMask);
    context.context->DrawRenderers(results, drawing, filtering);
}

void Projection::Execute(PassEvent /*passEvent*/, PipelineContext& context) {
    if (!projector || !projector->material) {
        return;
    }
    Engine::ScriptableCullingParameters parameters;
    if (!GetCullingParameters(context, parameters)) {
        return;
    }
    RenderInCullingResults(context, context.context->Cull(parameters));
}

ShadowProject::ShadowProject() {
    rtHandle.Init("_ProjectionShadowTexture");
}

void ShadowProject::SetProjector(const Engine::Ref<Engine::Projector>& newProjector, int newCastShadowLayerMask,
                                 const Engine::Ref<Engine::Material>& newOverrideMaterial,
                                 RtDimensionSize newRtDimensionSize) {
    Projection::SetProjector(newProjector);
    castShadowLayerMask = newCastShadowLayerMask;
    // The mask is worked out from the object's layer at this call. Layer 8 clears bit 8, and the &
    // 31 keeps the shift within the 32 bits of the mask. Everything else on that layer stops
    // casting too.
    if (projector) {
        // The projector's own object never shadows itself.
        castShadowLayerMask &= ~(1 << (projector->GetGameObject().Layer() & 31));
    }
    overrideMaterial = newOverrideMaterial;
    rtDimensionSize = newRtDimensionSize;
}

void ShadowProject::Execute(PassEvent /*passEvent*/, PipelineContext& context) {
    if (!projector) {
        return;
    }
    Engine::ScriptableCullingParameters parameters;
    if (!GetCullingParameters(context, parameters)) {
        return;
    }
    // One culling pass serves both draws, so it must admit receivers and casters alike; each draw
    // then filters by its own mask. If layer 8 is ignored but casts, the union still includes it,
    // and the receiver filter drops it again.
    parameters.cullingMask = ReceiverLayerMask() | castShadowLayerMask;
    const Engine::CullingResults& results = context.context->Cull(parameters);
    RenderCasterShadow(context, results);
    RenderInCullingResults(context, results);
    // Released only now: the receivers read the casters' texture.
    const auto release = Engine::CommandBufferPool::Get();
    release->ReleaseTemporaryRT(rtHandle.id);
    context.context->ExecuteCommandBuffer(*release);
    Engine::CommandBufferPool::Release(release);
}

void ShadowProject::RenderCasterShadow(PipelineContext& context, const Engine::CullingResults& results) {
    const Engine::Projector& shape = *projector;
    const float size = shape.orthographicSize;
    const float aspect = shape.aspectRatio;
    // Not the cached matrix: that one yields texture coordinates, while drawing needs ordinary
    // clip space.
    const Engine::Matrix4x4 projection =
        shape.orthographic
            ? Engine::MakeOrtho(-size * aspect, size * aspect, -size, size, shape.nearClipPlane, shape.farClipPlane)
            : Engine::MakePerspective(shape.fieldOfView, aspect, shape.nearClipPlane, shape.farClipPlane);
    // The pose looks along +z but the projection expects what is ahead at negative z, so z is
    // flipped: a point 5 units ahead ends up at z = -5.
    const Engine::Matrix4x4 view =
        glm::scale(Engine::Matrix4x4(1.0f), Engine::Vector3(1, 1, -1)) * Engine::Inverse(PoseMatrix());

    Engine::RenderTextureDescriptor descriptor = RenderTextures::GetColorRtDescriptor(context, rtDimensionSize, false);
    descriptor.colorFormat = Engine::RenderTextureFormat::R8;
    descriptor.depthBufferBits = 16;
    const auto setup = Engine::CommandBufferPool::Get();
    setup->SetViewProjectionMatrices(view, projection);
    setup->GetTemporaryRT(rtHandle.id, descriptor);
    // Must run before the target is pushed, since the push refers to the texture allocated here.
    context.context->ExecuteCommandBuffer(*setup);
    Engine::CommandBufferPool::Release(setup);

    RenderTarget& targets = *RenderTarget::Instance();
    targets.PushColorRt(context, rtHandle.Identifier(), RenderBufferAction::ColorOnlyStoreClearColor(),
                        RenderBufferAction::DepthMemoryless());
    if (overrideMaterial) {
        Engine::DrawingSettings drawing =
            RenderPipelineUtil::CreateDrawingSettings(context, shaderTagIdList, Sorting());
        drawing.overrideMaterial = overrideMaterial;
        drawing.overrideMaterialPassIndex = 0;
        drawing.perObjectData = 0;
        const Engine::FilteringSettings filtering = RenderPipelineUtil::CreateFilteringSettings(
            context, QueueRange(), castShadowLayerMask, RenderingLayerMasks::DefaultMask);
        context.context->DrawRenderers(results, drawing, filtering);
    }
    targets.Pop(context, false);

    const auto restore = Engine::CommandBufferPool::Get();
    // The receivers are drawn next and must be seen from the camera, not the projector. The camera
    // is not null here, because GetCullingParameters has already succeeded.
    restore->SetViewProjectionMatrices(context.camera->WorldToCameraMatrix(), context.camera->ProjectionMatrix());
    context.context->ExecuteCommandBuffer(*restore);
    Engine::CommandBufferPool::Release(restore);
}

}  // namespace SrpEngine

namespace SrpEngine::SrpFeatures {

void SceneShadowProjectorSetting::Describe(Engine::TypeBuilder<SceneShadowProjectorSetting>& type) {
    type.Named("SrpEngine.SrpFeatures.SceneShadowProjectorSetting").Base<BaseFeatureSetting>();
    type.Stored<&SceneShadowProjectorSetting::rtSize>("rtSize").Scripted();
}

}  // namespace SrpEngine::SrpFeatures
