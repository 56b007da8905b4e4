#pragma once

#include <array>
#include <vector>

#include "engine/base/Color.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Texture.h"

namespace Engine {

class LightProbes;

enum class AmbientMode { Skybox = 0, Trilight = 1, Flat = 3, Custom = 4 };
/// Where the default reflection comes from: the sky's colour, or `customReflection`.
enum class DefaultReflectionMode { Skybox = 0, Custom = 1 };
enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

/// Second-order spherical harmonics of incoming light: nine coefficients per colour channel.
struct SphericalHarmonicsL2 {
    static void Describe(TypeBuilder<SphericalHarmonicsL2>& type);

    /// The radiance seen along a unit direction.
    Color Evaluate(const Vector3& direction) const;
    /// A constant light of the given colour from every direction.
    static SphericalHarmonicsL2 Constant(const Color& color);
    void AddAmbient(const Color& color);

    std::array<float, 27> coefficients{};  ///< [channel * 9 + i].
};

/// Harmonics as the lit shaders read them from "_AmbientProbe": per channel the linear terms and the constant, then
/// the quadratic terms, then the last quadratic term of each channel; each value times `scale`.
std::array<Vector4, 7> PackSphericalHarmonics(const SphericalHarmonicsL2& light, float scale);

/// The scene's lighting: ambient light and probe, fog, sky box, sun, reflections. A service that scripts reach as
/// static members; the cameras' frame hands it to shaders.
class RenderSettings {
public:
    static void Describe(TypeBuilder<RenderSettings>& type);

    AmbientMode ambientMode = AmbientMode::Skybox;
    Color ambientSkyColor{0.212f, 0.227f, 0.259f, 1.0f};
    Color ambientEquatorColor{0.114f, 0.125f, 0.133f, 1.0f};
    Color ambientGroundColor{0.047f, 0.043f, 0.035f, 1.0f};
    float ambientIntensity = 1.0f;
    SphericalHarmonicsL2 ambientProbe = SphericalHarmonicsL2::Constant({0.2f, 0.2f, 0.22f, 1.0f});
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    Ref<Material> skybox;
    Ref<Light> sun;
    float reflectionIntensity = 1.0f;
    Ref<Texture> customReflection;  ///< A cube map, or none for the ambient colour.
    /// Custom keeps the reflection cube in use wherever one is set, as scenes made before the switch expect.
    DefaultReflectionMode defaultReflectionMode = DefaultReflectionMode::Custom;
    Color subtractiveShadowColor{0.42f, 0.478f, 0.627f, 1.0f};

    /// Sets the globals that the built-in shaders read for ambient light, fog and reflections.
    void Apply() const;
    /// The ambient probe as the shaders read it from "_AmbientProbe": per channel the linear terms and the
    /// constant, then the quadratic terms, then the last quadratic term of each channel; intensity applied.
    std::array<Vector4, 7> PackedAmbientProbe() const;
    /// The ambient light that the shaders read: in Flat mode the sky colour, in Trilight the sky, equator and ground
    /// colours from above, the side and below; otherwise `ambientProbe`. Before the intensity.
    SphericalHarmonicsL2 AmbientHarmonics() const;
};

/// Baked light: the scene's lightmaps, which renderers pick by index.
struct LightmapData {
    static void Describe(TypeBuilder<LightmapData>& type);

    Ref<Texture> lightmapColor;
    Ref<Texture> lightmapDir;
};

struct LightmapSettings {
    static void Describe(TypeBuilder<LightmapSettings>& type);

    std::vector<LightmapData> lightmaps;
    Ref<LightProbes> lightProbes;  ///< The scene's light probes, or none.
};

}  // namespace Engine
