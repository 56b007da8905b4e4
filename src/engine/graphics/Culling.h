#pragma once

#include <array>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/graphics/Light.h"
#include "engine/object/Ref.h"

namespace Engine {

class Camera;
class Renderer;
class RendererRegistry;

/// What a cull tests against: up to ten inward planes, a layer mask, and the camera's position for distances.
struct ScriptableCullingParameters {
    static void Describe(TypeBuilder<ScriptableCullingParameters>& type);

    static constexpr int kMaxPlanes = 10;

    Plane GetCullingPlane(int index) const;
    void SetCullingPlane(int index, const Plane& plane);

    std::array<Plane, kMaxPlanes> planes{};
    int cullingPlaneCount = 6;
    int cullingMask = -1;
    Matrix4x4 cullingMatrix{1.0f};  ///< World to clip, for lights' screen rectangles.
    Vector3 origin{0.0f};
    float shadowDistance = 50.0f;
    bool cullLights = true;
    bool cullShadowCasters = true;

    /// The lens of the camera that the parameters came from, which shadow cascades are fitted to.
    Matrix4x4 cameraView{1.0f};
    float cameraFov = 60.0f;
    float cameraAspect = 1.0f;
    float cameraNear = 0.3f;
    bool cameraOrthographic = false;
    float cameraOrthoSize = 5.0f;
};

/// A light that a cull found to touch the view.
struct VisibleLight {
    static void Describe(TypeBuilder<VisibleLight>& type);

    LightType lightType = LightType::Directional;
    Color finalColor;
    Rect screenRect;  ///< In viewport fractions.
    Matrix4x4 localToWorldMatrix{1.0f};
    float range = 0.0f;
    float spotAngle = 0.0f;
    Ref<Light> light;
};

/// The sphere that bounds one shadow cascade, and what casters must touch to be drawn into it.
struct ShadowSplitData {
    static void Describe(TypeBuilder<ShadowSplitData>& type);

    Vector4 cullingSphere{0.0f};  ///< Centre and radius.
    float shadowCascadeBlendCullingFactor = 1.0f;
    std::array<Plane, 6> cullingPlanes{};
    int cullingPlaneCount = 0;
};

/// The outcome of one cull: visible renderers (slots of the registry) and lights. A camera may cull several times
/// in a frame; each result stays valid until the frame ends.
class CullingResults {
public:
    static void Describe(TypeBuilder<CullingResults>& type);

    const std::vector<uint32_t>& VisibleRenderers() const { return renderers; }
    const std::vector<VisibleLight>& VisibleLights() const { return lights; }
    std::vector<int> GetLightIndexMap() const { return lightIndexMap; }
    /// The same without a copy.
    const std::vector<int>& LightIndexMap() const { return lightIndexMap; }
    void SetLightIndexMap(const std::vector<int>& map) { lightIndexMap = map; }
    int VisibleRendererCount() const { return static_cast<int>(renderers.size()); }

    /// Fits an orthographic light view around a slice of the camera's view for a cascade: the slice runs from the
    /// split before `splitIndex` to its own, as fractions of the shadow distance in `ratios` (x, y, z for four
    /// cascades). The matrices are snapped to shadow-map texels so that shadows do not crawl when the camera moves.
    /// False when the light is not a visible directional light.
    bool ComputeDirectionalShadowMatricesAndCullingPrimitives(int lightIndex, int splitIndex, int splitCount,
                                                              const Vector3& ratios, int resolution,
                                                              float nearPlaneOffset, Matrix4x4& view,
                                                              Matrix4x4& projection, ShadowSplitData& split) const;
    /// A spot light's shadow view: looking along the light from its position, through its cone out to its range.
    /// False when the light is not a visible spot light.
    bool ComputeSpotShadowMatricesAndCullingPrimitives(int lightIndex, Matrix4x4& view, Matrix4x4& projection,
                                                       ShadowSplitData& split) const;
    /// Whether any shadow caster could reach the light's view; the bounds of them all when so.
    bool GetShadowCasterBounds(int lightIndex, Bounds& bounds) const;

    const ScriptableCullingParameters& Parameters() const { return parameters; }
    const Camera* GetCamera() const { return camera; }

private:
    friend class CullingSystem;

    std::vector<uint32_t> renderers;
    std::vector<VisibleLight> lights;
    std::vector<int> lightIndexMap;
    ScriptableCullingParameters parameters;
    const Camera* camera = nullptr;
};

/// Runs culls against the renderer registry, and keeps their results for the frame. A service.
class CullingSystem {
public:
    /// The parameters of a camera's view; false for a camera that cannot draw (empty viewport).
    static bool TryGetCullingParameters(const Camera& camera, ScriptableCullingParameters& parameters);

    /// Tests every enabled renderer's box against the planes and the mask. The result lives until EndFrame.
    CullingResults& Cull(const ScriptableCullingParameters& parameters, const Camera* camera = nullptr);

    /// Hands all results back to the pool.
    void EndFrame() { used = 0; }

private:
    /// Tells the listeners of the kept renderers; they are gathered first, since a listener may change slots.
    void NotifyWillRender(RendererRegistry& registry, const std::vector<uint32_t>& kept, const Camera& camera);

    std::vector<std::unique_ptr<CullingResults>> pool;
    std::vector<Ref<Renderer>> listening;
    size_t used = 0;
};

}  // namespace Engine
