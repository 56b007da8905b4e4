#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/scene/Component.h"

namespace Engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };
enum class LightmapBakeType { Realtime = 4, Baked = 2, Mixed = 1 };
enum class MixedLightingMode { IndirectOnly = 0, Shadowmask = 2, Subtractive = 1 };

/// A light source. Directional lights shine along the object's forward axis; point and spot lights reach `range`.
class Light final : public Component {
public:
    static void Describe(TypeBuilder<Light>& type);

    LightType type = LightType::Point;
    Color color = kWhite;
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;  ///< The full cone angle, in degrees.
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;
    float shadowBias = 0.05f;
    float shadowNormalBias = 0.4f;
    int cullingMask = -1;
    uint32_t renderingLayerMask = 1;
    float bounceIntensity = 1.0f;
    LightmapBakeType lightmapBakeType = LightmapBakeType::Realtime;
    MixedLightingMode mixedLightingMode = MixedLightingMode::IndirectOnly;

    /// Colour times intensity, in linear light.
    Color FinalColor() const { return color * intensity; }

    static const std::vector<Light*>& EnabledLights();

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
