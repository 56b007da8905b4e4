/*
 * Decides which renderers and lights a view touches, and fits shadow views to the lights found.
 * TryGetCullingParameters turns a camera into planes, a mask and lens values; Cull tests the
 * registry's slots and the enabled lights against them and fills a pooled CullingResults. The
 * shadow methods then work from the lights and the parameter copy held in that result. Visible
 * renderers are kept as slot indices, so they depend on the registry's slot order. EndFrame lets
 * the pool reuse its results, so references to them must not be kept past it.
 */
#include "engine/graphics/Culling.h"

#include "engine/base/Error.h"
#include "engine/base/Service.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/RendererRegistry.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Engine {

void ScriptableCullingParameters::Describe(TypeBuilder<ScriptableCullingParameters>& type) {
    type.Named("Engine.ScriptableCullingParameters");
    type.Constructor<>();
    type.Field<&ScriptableCullingParameters::cullingPlaneCount>("cullingPlaneCount");
    type.Field<&ScriptableCullingParameters::cullingMask>("cullingMask");
    type.Field<&ScriptableCullingParameters::cullingMatrix>("cullingMatrix");
    type.Field<&ScriptableCullingParameters::origin>("origin");
    type.Field<&ScriptableCullingParameters::shadowDistance>("shadowDistance");
    type.Field<&ScriptableCullingParameters::cullLights>("cullLights");
    type.Method<&ScriptableCullingParameters::GetCullingPlane>("GetCullingPlane");
    type.Method<&ScriptableCullingParameters::SetCullingPlane>("SetCullingPlane");
}

// Accepts all ten slots whatever cullingPlaneCount says, so a plane can be read or set before the
// count includes it.
Plane ScriptableCullingParameters::GetCullingPlane(int index) const {
    if (index < 0 || index >= kMaxPlanes) {
        Throw("There are culling planes 0 to {}, not {}", kMaxPlanes - 1, index);
    }
    return planes[static_cast<size_t>(index)];
}

void ScriptableCullingParameters::SetCullingPlane(int index, const Plane& plane) {
    // Called just for its range check, which throws before the write below can leave the array.
    GetCullingPlane(index);
    // The count is not raised here: a seventh plane at index 6 takes part in a cull only once
    // cullingPlaneCount is 7.
    planes[static_cast<size_t>(index)] = plane;
}

void VisibleLight::Describe(TypeBuilder<VisibleLight>& type) {
    type.Named("Engine.VisibleLight");
    type.Field<&VisibleLight::lightType>("lightType");
    type.Field<&VisibleLight::finalColor>("finalColor");
    type.Field<&VisibleLight::screenRect>("screenRect");
    type.Field<&VisibleLight::localToWorldMatrix>("localToWorldMatrix");
    type.Field<&VisibleLight::range>("range");
    type.Field<&VisibleLight::spotAngle>("spotAngle");
    type.Field<&VisibleLight::light>("light");
}

void ShadowSplitData::Describe(TypeBuilder<ShadowSplitData>& type) {
    type.Named("Engine.ShadowSplitData");
    type.Constructor<>();
    type.Field<&ShadowSplitData::cullingSphere>("cullingSphere");
    type.Field<&ShadowSplitData::shadowCascadeBlendCullingFactor>("shadowCascadeBlendCullingFactor");
}

void CullingResults::Describe(TypeBuilder<CullingResults>& type) {
    type.Named("Engine.CullingResults");
    type.Property<&CullingResults::VisibleLights>("visibleLights");
    type.Property<&CullingResults::VisibleRendererCount>("visibleRendererCount");
    type.Method<&CullingResults::GetLightIndexMap>("GetLightIndexMap");
    type.Method<&CullingResults::SetLightIndexMap>("SetLightIndexMap");
}

bool CullingSystem::TryGetCullingParameters(const Camera& camera, ScriptableCullingParameters& parameters) {
    const Rect pixels = camera.PixelRect();
    // A viewport under one pixel or an empty depth range has nothing to draw. The caller's
    // parameters are left as they were in that case.
    if (pixels.width < 1.0f || pixels.height < 1.0f || camera.nearClipPlane >= camera.farClipPlane) {
        return false;
    }
    // Resets everything, including shadowDistance and cullLights, so callers must make their own
    // changes after this call.
    parameters = {};
    parameters.cullingMatrix = camera.CullingMatrix();
    const FrustumPlanes frustum = ExtractFrustumPlanes(parameters.cullingMatrix);
    // The frustum fills the first six of ten planes, which leaves four for the caller to add. They
    // come from cullingMatrix as it is now; changing the matrix later does not move them.
    std::copy(frustum.begin(), frustum.end(), parameters.planes.begin());
    parameters.cullingPlaneCount = 6;
    parameters.cullingMask = camera.cullingMask;
    parameters.origin = camera.GetTransform().Position();
    parameters.cameraView = camera.WorldToCameraMatrix();
    parameters.cameraFov = camera.fieldOfView;
    parameters.cameraAspect = camera.Aspect();
    parameters.cameraNear = camera.nearClipPlane;
    parameters.cameraOrthographic = camera.orthographic;
    parameters.cameraOrthoSize = camera.orthographicSize;
    return true;
}

namespace {

/// The viewport rectangle that a point or spot light's sphere covers, or nothing when it lies outside.
std::optional<Rect> SphereRect(const Matrix4x4& worldToClip, const Vector3& center, float radius) {
    // The range starts inverted at the viewport's edges, so a light wholly to one side ends up
    // empty. With corners at x from 1.2 to 1.6, min stays 1, max becomes 1.6, and both clamp to 1.
    Vector2 min(1.0f);
    Vector2 max(0.0f);
    // Projects the corners of the cube around the sphere, which can give a larger rectangle than
    // the sphere needs but not a smaller one. Each bit of the number picks a sign: corner 5 is +x,
    // -y, +z.
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 offset((corner & 1) ? radius : -radius, (corner & 2) ? radius : -radius,
                             (corner & 4) ? radius : -radius);
        const Vector4 clip = worldToClip * Vector4(center + offset, 1.0f);
        // Dividing by a w that is zero or negative would blow up or mirror the point, so this must
        // come before the division.
        if (clip.w <= 1e-5f) {
            return Rect{0, 0, 1, 1};  // Reaches behind the camera: take the whole view.
        }
        // Maps clip space from -1..1 to 0..1: clip x 1 with w 2 gives 0.5, then 0.75.
        const Vector2 viewport = Vector2(clip) / clip.w * 0.5f + 0.5f;
        min = glm::min(min, viewport);
        max = glm::max(max, viewport);
    }
    min = glm::clamp(min, Vector2(0.0f), Vector2(1.0f));
    max = glm::clamp(max, Vector2(0.0f), Vector2(1.0f));
    // Also true for a radius of zero, whose corners all fall on one point.
    if (max.x <= min.x || max.y <= min.y) {
        return std::nullopt;
    }
    return Rect::FromMinMax(min, max);
}

/// A culling plane with its normal's absolute value worked out once per cull rather than once per box.
struct CullPlane {
    Vector3 normal;
    float distance;
    Vector3 absNormal;
};

/// The same test as TestPlanes, in the same arithmetic; a fixed count lets the compiler unroll the common frustum.
template <size_t kCount>
bool InsideAll(const CullPlane* planes, size_t count, const Bounds& box) {
    // A kCount of 0 means that the count is known only at run time. With no planes at all, each
    // box passes.
    const size_t n = kCount == 0 ? count : kCount;
    for (size_t index = 0; index < n; ++index) {
        const CullPlane& plane = planes[index];
        // The sum is the signed distance of the box corner farthest along the normal; if even that
        // is negative, the whole box is outside. For normal (1,0,0), distance 0 and centre x -3,
        // an extent of 2 gives -1 and is rejected, while 4 gives 1 and passes. A large box near a
        // frustum edge can pass every plane and still be out of view.
        if (glm::dot(plane.normal, box.center) + plane.distance + glm::dot(plane.absNormal, box.extents) < 0.0f) {
            return false;
        }
    }
    return true;
}

// Appends the indices of matching slots in rising order. The bit tests come first because they are
// cheap, and the renderer itself is fetched only for slots marked kOneCamera.
template <size_t kCount>
void CullSlots(const RendererRegistry& registry, uint32_t mask, const Camera* camera, const CullPlane* planes,
               size_t count, std::vector<uint32_t>& visible) {
    const size_t slots = registry.Count();
    for (size_t index = 0; index < slots; ++index) {
        const RendererRegistry::Slot& slot = registry.At(index);
        // A renderer kept for one camera is seen by no other; one whose camera has gone, by none.
        if ((slot.layerBit & mask) != 0 && (slot.flags & RendererRegistry::kForcedOff) == 0 &&
            ((slot.flags & RendererRegistry::kOneCamera) == 0 || registry.RendererAt(index).OnlyCamera() == camera) &&
            InsideAll<kCount>(planes, count, slot.bounds)) {
            visible.push_back(static_cast<uint32_t>(index));
        }
    }
}

}  // namespace

void CullingSystem::NotifyWillRender(RendererRegistry& registry, const std::vector<uint32_t>& kept,
                                     const Camera& camera) {
    listening.clear();
    for (const uint32_t index : kept) {
        // Slot indices are used only in this loop, before any listener runs; from here on the
        // references stand in for them.
        if (registry.At(index).flags & RendererRegistry::kWillRender) {
            listening.emplace_back(&registry.RendererAt(index));
        }
    }
    auto& viewer = const_cast<Camera&>(camera);
    for (const Ref<Renderer>& renderer : listening) {
        // Checked right before use, since an earlier listener may have destroyed this renderer.
        if (renderer) {
            renderer->GetGameObject().Notify<WillRenderListener>(
                [&](WillRenderListener& listener) { listener.OnWillRenderObject(viewer); });
        }
    }
    listening.clear();
}

CullingResults& CullingSystem::Cull(const ScriptableCullingParameters& parameters, const Camera* camera) {
    // The pool grows only when all its results are in use. It holds pointers, so growing it does
    // not move results already handed out. Two culls in a frame use entries 0 and 1; after
    // EndFrame the next cull takes entry 0 again.
    if (used == pool.size()) {
        pool.push_back(std::make_unique<CullingResults>());
        pool.back()->renderers.reserve(1024);
    }
    CullingResults& results = *pool[used++];
    results.parameters = parameters;
    results.camera = camera;
    // Pooled results still hold an earlier cull's contents. Clearing keeps the vectors' capacity,
    // so later frames seldom allocate.
    results.renderers.clear();
    results.lights.clear();

    RendererRegistry& registry = Service<RendererRegistry>();
    // Must run before the slots are tested, since the plane test reads the boxes kept in them.
    registry.UpdateBounds();
    // The count is a public field that callers may set freely; clamping keeps the span inside the
    // array, so 12 becomes 10 and -1 becomes 0.
    const std::span<const Plane> planes(parameters.planes.data(),
                                        static_cast<size_t>(Clamp(parameters.cullingPlaneCount, 0, 10)));
    const auto mask = static_cast<uint32_t>(parameters.cullingMask);
    // Only the first planes.size() entries are filled, and the tests read no further.
    std::array<CullPlane, ScriptableCullingParameters::kMaxPlanes> prepared;
    for (size_t index = 0; index < planes.size(); ++index) {
        prepared[index] = {planes[index].normal, planes[index].distance, glm::abs(planes[index].normal)};
    }
    // Six is the count that TryGetCullingParameters sets, so an unchanged camera frustum takes the
    // fixed-size path. Both paths give the same answer.
    if (planes.size() == 6) {
        CullSlots<6>(registry, mask, camera, prepared.data(), 6, results.renderers);
    } else {
        CullSlots<0>(registry, mask, camera, prepared.data(), planes.size(), results.renderers);
    }

    // Without a camera there is no viewer to pass to the listeners, so none are told.
    if (camera) {
        NotifyWillRender(registry, results.renderers, *camera);
    }

    if (parameters.cullLights) {
        for (Light* light : Light::EnabledLights()) {
            // The mask applies to point and spot lights but not to directional ones. Layer 8 tests
            // bit 256; the & 31 keeps the shift within 32 bits, beyond which it is undefined.
            if ((static_cast<uint32_t>(parameters.cullingMask) & (1u << (light->GetGameObject().Layer() & 31))) == 0 &&
                light->type != LightType::Directional) {
                continue;
            }
            VisibleLight visible;
            visible.lightType = light->type;
            visible.finalColor = light->FinalColor();
            visible.localToWorldMatrix = light->GetTransform().LocalToWorld();
            visible.range = light->range;
            visible.spotAngle = light->spotAngle;
            visible.light = *light;
            // A directional light has no position or reach, so it keeps the full view and skips
            // the tests below.
            visible.screenRect = {0, 0, 1, 1};
            if (light->type != LightType::Directional) {
                const Vector3 center = light->GetTransform().Position();
                // The cheaper plane test drops most distant lights before eight corners are
                // projected. It also honours planes that the caller added, which the rectangle
                // knows nothing of.
                if (!TestPlanes(planes, Bounds{center, Vector3(light->range)})) {
                    continue;
                }
                const auto rect = SphereRect(parameters.cullingMatrix, center, light->range);
                if (!rect) {
                    continue;
                }
                visible.screenRect = *rect;
            }
            results.lights.push_back(visible);
        }
    }
    // Starts as the identity, one entry per visible light, and overwrites any map set on this
    // pooled result earlier. With three lights it is 0, 1, 2.
    results.lightIndexMap.resize(results.lights.size());
    for (size_t index = 0; index < results.lights.size(); ++index) {
        results.lightIndexMap[index] = static_cast<int>(index);
    }
    return results;
}

bool CullingResults::ComputeDirectionalShadowMatricesAndCullingPrimitives(int lightIndex, int splitIndex,
                                                                          int splitCount, const Vector3& ratios,
                                                                          int resolution, float nearPlaneOffset,
                                                                          Matrix4x4& view, Matrix4x4& projection,
                                                                          ShadowSplitData& split) const {
    // The index refers to this result's visible lights, not to all enabled lights. On failure the
    // output arguments are untouched.
    if (lightIndex < 0 || static_cast<size_t>(lightIndex) >= lights.size() ||
        lights[static_cast<size_t>(lightIndex)].lightType != LightType::Directional || splitCount < 1 ||
        splitIndex < 0 || splitIndex >= splitCount || resolution < 1) {
        return false;
    }
    const float distance = parameters.shadowDistance;
    // Splits that are not in use become 1, the full shadow distance. With four splits, ratios
    // (0.1, 0.3, 0.6) and distance 50, split 1 runs from 5 to 15.
    const float splits[5] = {0.0f, splitCount > 1 ? ratios.x : 1.0f, splitCount > 2 ? ratios.y : 1.0f,
                             splitCount > 3 ? ratios.z : 1.0f, 1.0f};
    const float nearFraction = splitIndex == 0 ? 0.0f : splits[splitIndex];
    const float farFraction = splitIndex == splitCount - 1 ? 1.0f : splits[splitIndex + 1];
    // The first slice starts at the camera's near plane, not at 0. The small minimum depth keeps a
    // slice from being flat: with shadow distance 0 and near 0.3 it ends at 0.301.
    const float sliceNear = std::max(parameters.cameraNear, nearFraction * distance);
    const float sliceFar = std::max(sliceNear + 1e-3f, farFraction * distance);

    // The slice's corners in world space, from the camera's pose.
    const Matrix4x4 cameraToWorld = Inverse(parameters.cameraView);
    std::array<Vector3, 8> corners;
    for (int corner = 0; corner < 8; ++corner) {
        const float depth = (corner & 4) ? sliceFar : sliceNear;
        float halfHeight = parameters.cameraOrthoSize;
        if (!parameters.cameraOrthographic) {
            // A perspective slice widens with depth: at 60 degrees and depth 10 the half height is
            // about 5.77. An orthographic one keeps the same half height at both ends.
            halfHeight = depth * std::tan(glm::radians(parameters.cameraFov) * 0.5f);
        }
        const float halfWidth = halfHeight * parameters.cameraAspect;
        // The camera looks down -z in its own space, hence the negated depth.
        const Vector3 local((corner & 1) ? halfWidth : -halfWidth, (corner & 2) ? halfHeight : -halfHeight, -depth);
        corners[static_cast<size_t>(corner)] = MultiplyPoint(cameraToWorld, local);
    }
    // A sphere around the slice does not change size as the camera turns, which keeps the texel size fixed.
    Vector3 center(0.0f);
    for (const Vector3& corner : corners) {
        center += corner / 8.0f;
    }
    float radius = 0.0f;
    for (const Vector3& corner : corners) {
        radius = std::max(radius, glm::length(corner - center));
    }
    // Rounding up to sixteenths hides small floating-point changes in the radius, which would
    // otherwise alter the texel size between frames: 10.03 becomes 10.0625. Rounding down could
    // cut off a corner.
    radius = std::ceil(radius * 16.0f) / 16.0f;

    const Matrix4x4& lightMatrix = lights[static_cast<size_t>(lightIndex)].localToWorldMatrix;
    const Vector3 forward = Normalized(Vector3(lightMatrix[2]));
    // An up vector nearly parallel to the light's direction gives no stable rotation, so a light
    // pointing almost straight up or down uses the forward axis instead.
    const Quaternion rotation = LookRotation(forward, std::abs(forward.y) > 0.99f ? kForward : kUp);
    const Matrix4x4 lightPose = MakeTRS(kZero, rotation, Vector3(1.0f));
    // Lights point along +z while view space looks down -z, so z is flipped. The pose has no
    // position, because only the light's direction counts here.
    const Matrix4x4 lightView = glm::scale(Matrix4x4(1.0f), Vector3(1, 1, -1)) * Inverse(lightPose);

    // Snap the centre to whole texels in light space.
    const float texel = 2.0f * radius / static_cast<float>(resolution);
    Vector3 lightCenter = MultiplyPoint(lightView, center);
    lightCenter.x = std::floor(lightCenter.x / texel) * texel;
    lightCenter.y = std::floor(lightCenter.y / texel) * texel;
    // Moves the eye back toward the light so that casters in front of the slice are still inside
    // the projection. With radius 10, no offset and distance 50, the eye is 60 from the centre and
    // the far plane at 70, so the sphere fills depths 50 to 70.
    const float backOff = radius + std::max(nearPlaneOffset, 0.0f) + distance;
    const Matrix4x4 shift = glm::translate(Matrix4x4(1.0f), -Vector3(lightCenter.x, lightCenter.y, lightCenter.z));
    view = glm::translate(Matrix4x4(1.0f), Vector3(0, 0, -backOff)) * shift * lightView;
    projection = MakeOrtho(-radius, radius, -radius, radius, 0.0f, backOff + radius);
    split.cullingSphere = Vector4(center, radius);
    split.shadowCascadeBlendCullingFactor = 1.0f;
    // Taken from projection times view, so the planes are in world space, like the renderers'
    // boxes.
    const FrustumPlanes planes = ExtractFrustumPlanes(projection * view);
    std::copy(planes.begin(), planes.end(), split.cullingPlanes.begin());
    split.cullingPlaneCount = 6;
    return true;
}

bool CullingResults::ComputeSpotShadowMatricesAndCullingPrimitives(int lightIndex, Matrix4x4& view,
                                                                   Matrix4x4& projection,
                                                                   ShadowSplitData& split) const {
    if (lightIndex < 0 || static_cast<size_t>(lightIndex) >= lights.size() ||
        lights[static_cast<size_t>(lightIndex)].lightType != LightType::Spot) {
        return false;
    }
    const VisibleLight& light = lights[static_cast<size_t>(lightIndex)];
    // The pose without scale: the light's position and its forward and up axes.
    const Vector3 position(light.localToWorldMatrix[3]);
    const Vector3 forward = Normalized(Vector3(light.localToWorldMatrix[2]));
    const Vector3 up = Normalized(Vector3(light.localToWorldMatrix[1]));
    // Rebuilt from normalized axes because any scale in the light's matrix would also scale the
    // shadow view.
    const Matrix4x4 pose = MakeTRS(position, LookRotation(forward, up), Vector3(1.0f));
    view = glm::scale(Matrix4x4(1.0f), Vector3(1, 1, -1)) * Inverse(pose);
    // The minimum keeps near and far apart and above zero when the range is 0, since near is a
    // hundredth of it: range 10 gives near 0.1.
    const float range = std::max(light.range, 0.02f);
    // The angle stays below 180 degrees, where a perspective projection breaks down. The aspect is
    // 1, as the cone is round.
    projection = MakePerspective(std::clamp(light.spotAngle, 1.0f, 179.0f), 1.0f, range * 0.01f, range);
    split.cullingSphere = Vector4(position + forward * (range * 0.5f), range * 0.5f);
    split.shadowCascadeBlendCullingFactor = 1.0f;
    const FrustumPlanes planes = ExtractFrustumPlanes(projection * view);
    std::copy(planes.begin(), planes.end(), split.cullingPlanes.begin());
    split.cullingPlaneCount = 6;
    return true;
}

bool CullingResults::GetShadowCasterBounds(int lightIndex, Bounds& bounds) const {
    if (lightIndex < 0 || static_cast<size_t>(lightIndex) >= lights.size()) {
        return false;
    }
    RendererRegistry& registry = Service<RendererRegistry>();
    bool any = false;
    // Walks the whole registry rather than the visible renderers, because an object out of view
    // can still cast a shadow into it.
    for (size_t index = 0; index < registry.Count(); ++index) {
        const RendererRegistry::Slot& slot = registry.At(index);
        if ((slot.flags & RendererRegistry::kCastsShadows) == 0 || (slot.flags & RendererRegistry::kForcedOff) != 0) {
            continue;
        }
        // The first box replaces the caller's value; merging with it would stretch the result to
        // whatever was passed in. If nothing casts, bounds is left unchanged.
        if (!any) {
            bounds = slot.bounds;
            any = true;
        } else {
            bounds.Encapsulate(slot.bounds);
        }
    }
    return any;
}

}  // namespace Engine
