#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/graphics/Material.h"
#include "engine/scene/Component.h"

namespace Engine {

/// Throws a material's texture onto the surfaces in a frustum along the object's forward axis, such as a blob
/// shadow. The pipeline draws the enabled projectors; this holds their shape and gives their matrices.
class Projector final : public Component {
public:
    static void Describe(TypeBuilder<Projector>& type);

    float nearClipPlane = 0.1f;
    float farClipPlane = 100.0f;
    float fieldOfView = 60.0f;
    float aspectRatio = 1.0f;
    bool orthographic = false;
    float orthographicSize = 10.0f;
    int ignoreLayers = 0;
    Ref<Material> material;

    Matrix4x4 ViewMatrix() const;
    Matrix4x4 ProjectionMatrix() const;
    /// World to the projector's texture space, 0 to 1 across, for "_Projector" in its shader.
    Matrix4x4 WorldToTexture() const;
    FrustumPlanes Planes() const;

    static const std::vector<Projector*>& EnabledProjectors();

private:
    void OnEnable() override;
    void OnDisable() override;
};

/// A captured view of the surroundings for reflections, used within its box.
class ReflectionProbe final : public Component {
public:
    static void Describe(TypeBuilder<ReflectionProbe>& type);

    Vector3 size{10, 10, 10};
    Vector3 center{0, 0, 0};
    float intensity = 1.0f;
    int importance = 1;
    float blendDistance = 1.0f;
    bool boxProjection = false;
    Ref<Texture> bakedTexture;
    Ref<Texture> customBakedTexture;

    /// The box in world space.
    Bounds WorldBounds() const;
    const Ref<Texture>& ProbeTexture() const { return customBakedTexture ? customBakedTexture : bakedTexture; }

    /// The probe whose box holds the point with the highest importance, then the smallest box; null for none.
    static ReflectionProbe* Choose(const Vector3& point);
    /// Enabled probes, in the order they were enabled.
    static const std::vector<ReflectionProbe*>& EnabledProbes();

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
