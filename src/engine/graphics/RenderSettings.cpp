/*
 * Holds the scene's lighting and turns it into shader globals. Scripts read and write the settings
 * as static properties over one service object, and Apply sends fog, ambient light and reflections
 * to the shaders. Ambient light travels as spherical harmonics: AmbientHarmonics picks or builds
 * the coefficients for the ambient mode, and PackSphericalHarmonics lays them out as seven
 * vectors. The coefficient order fixed in Basis is shared by the evaluating, packing and building
 * code, so it can only change in all of them together.
 */
#include "engine/graphics/RenderSettings.h"

#include "engine/base/Service.h"
#include "engine/graphics/LightProbes.h"
#include "engine/graphics/Shader.h"
#include "engine/object/TypeBuilder.h"

namespace Engine {
namespace {

/// The real basis functions of order 0 to 2, without the cosine convolution.
std::array<float, 9> Basis(const Vector3& n) {
    // In order: constant; y, z, x; xy, yz, 3z² - 1, xz, x² - y². The vector must have length 1,
    // since the terms of order 2 are not scaled for any other.
    return {0.282095f,
            0.488603f * n.y,
            0.488603f * n.z,
            0.488603f * n.x,
            1.092548f * n.x * n.y,
            1.092548f * n.y * n.z,
            0.315392f * (3.0f * n.z * n.z - 1.0f),
            1.092548f * n.x * n.z,
            0.546274f * (n.x * n.x - n.y * n.y)};
}

}  // namespace

void SphericalHarmonicsL2::Describe(TypeBuilder<SphericalHarmonicsL2>& type) {
    type.Named("Engine.SphericalHarmonicsL2");
    type.Constructor<>();
    type.Stored<&SphericalHarmonicsL2::coefficients>("coefficients");
    type.Method<&SphericalHarmonicsL2::Evaluate>("Evaluate");
    type.Method<&SphericalHarmonicsL2::AddAmbient>("AddAmbientLight");
}

// The sum for a channel is not clamped, so it can fall below 0 or exceed 1; alpha is always 1.
Color SphericalHarmonicsL2::Evaluate(const Vector3& direction) const {
    const std::array<float, 9> basis = Basis(Normalized(direction));
    float channels[3] = {};
    for (int channel = 0; channel < 3; ++channel) {
        for (int index = 0; index < 9; ++index) {
            channels[channel] +=
                coefficients[static_cast<size_t>(channel * 9 + index)] * basis[static_cast<size_t>(index)];
        }
    }
    return {channels[0], channels[1], channels[2], 1.0f};
}

SphericalHarmonicsL2 SphericalHarmonicsL2::Constant(const Color& color) {
    SphericalHarmonicsL2 harmonics;
    harmonics.AddAmbient(color);
    return harmonics;
}

void SphericalHarmonicsL2::AddAmbient(const Color& color) {
    // The constant term alone, scaled so that Evaluate gives the colour back.
    const float scale = 1.0f / 0.282095f;
    // Indices 0, 9 and 18 are the constant terms of red, green and blue. A red of 0.2 adds about
    // 0.709, and Evaluate's 0.282095 brings back 0.2. Alpha is not used.
    coefficients[0] += color.r * scale;
    coefficients[9] += color.g * scale;
    coefficients[18] += color.b * scale;
}

void RenderSettings::Describe(TypeBuilder<RenderSettings>& type) {
    type.Named("Engine.RenderSettings");
// The script name is the member's own name, so renaming a member renames it for scripts. The
// getter returns a copy: a changed ambientProbe must be assigned back to take effect.
#define CORVANE_SETTING(member)                                   \
    type.StaticProperty(                                          \
        #member, [] { return Service<RenderSettings>().member; }, \
        [](const decltype(RenderSettings::member)& value) { Service<RenderSettings>().member = value; })
    CORVANE_SETTING(ambientMode);
    CORVANE_SETTING(ambientSkyColor);
    CORVANE_SETTING(ambientEquatorColor);
    CORVANE_SETTING(ambientGroundColor);
    CORVANE_SETTING(ambientIntensity);
    CORVANE_SETTING(ambientProbe);
    CORVANE_SETTING(fog);
    CORVANE_SETTING(fogMode);
    CORVANE_SETTING(fogColor);
    CORVANE_SETTING(fogDensity);
    CORVANE_SETTING(fogStartDistance);
    CORVANE_SETTING(fogEndDistance);
    CORVANE_SETTING(skybox);
    CORVANE_SETTING(sun);
    CORVANE_SETTING(reflectionIntensity);
    CORVANE_SETTING(customReflection);
    CORVANE_SETTING(subtractiveShadowColor);
    CORVANE_SETTING(defaultReflectionMode);
#undef CORVANE_SETTING
    type.StaticProperty(
        "ambientLight", [] { return Service<RenderSettings>().ambientSkyColor; },
        [](const Color& value) { Service<RenderSettings>().ambientSkyColor = value; });
}

namespace {

/// The names that Apply sets, interned once per run: Apply runs for every camera of every frame.
struct SettingIds {
    int fogColor = PropertyId("_FogColor");
    int fogParams = PropertyId("_FogParams");
    int ambientProbe = PropertyId("_AmbientProbe");
    int glossyEnvironmentColor = PropertyId("_GlossyEnvironmentColor");
    int subtractiveShadowColor = PropertyId("_SubtractiveShadowColor");
    int reflectionIntensity = PropertyId("_ReflectionIntensity");
    int reflectionCube = PropertyId("_ReflectionCube");
};

}  // namespace

std::array<Vector4, 7> PackSphericalHarmonics(const SphericalHarmonicsL2& light, float scale) {
    std::array<Vector4, 7> sh{};
    for (int channel = 0; channel < 3; ++channel) {
        const float* c = &light.coefficients[static_cast<size_t>(channel * 9)];
        // Reordered to x, y, z, constant, so that a shader can take the dot product with (normal,
        // 1). The basis factors are not multiplied in.
        sh[static_cast<size_t>(channel)] = Vector4(c[3], c[1], c[2], c[0]) * scale;
        sh[static_cast<size_t>(channel + 3)] = Vector4(c[4], c[5], c[6], c[7]) * scale;
    }
    sh[6] = Vector4(light.coefficients[8], light.coefficients[17], light.coefficients[26], 0) * scale;
    return sh;
}

SphericalHarmonicsL2 RenderSettings::AmbientHarmonics() const {
    if (ambientMode == AmbientMode::Flat) {
        return SphericalHarmonicsL2::Constant(ambientSkyColor);
    }
    // Skybox and Custom both use the stored probe as it is.
    if (ambientMode != AmbientMode::Trilight) {
        return ambientProbe;
    }
    // Light that is the equator's colour sideways and the sky's and the ground's straight up and down: e + a y + b y²,
    // with y² written in the basis as 1/3 - (3z² - 1)/6 - (x² - y²)/2.
    SphericalHarmonicsL2 harmonics;
    const Color sky = ambientSkyColor;
    const Color equator = ambientEquatorColor;
    const Color ground = ambientGroundColor;
    const float skyChannels[3] = {sky.r, sky.g, sky.b};
    const float equatorChannels[3] = {equator.r, equator.g, equator.b};
    const float groundChannels[3] = {ground.r, ground.g, ground.b};
    for (size_t channel = 0; channel < 3; ++channel) {
        // Straight up, the sum e + a + b must be the sky; straight down, e - a + b must be the
        // ground. For sky 0.8, equator 0.4 and ground 0.2, a is 0.3 and b is 0.1: up gives 0.8,
        // down 0.2.
        const float linear = (skyChannels[channel] - groundChannels[channel]) * 0.5f;
        const float quadratic = (skyChannels[channel] + groundChannels[channel]) * 0.5f - equatorChannels[channel];
        float* c = &harmonics.coefficients[channel * 9];
        // Each division takes out the factor that Basis multiplies in. The y² term spreads over
        // the constant, 3z² - 1 and x² - y² terms; the coefficients not set here stay zero.
        c[0] = (equatorChannels[channel] + quadratic / 3.0f) / 0.282095f;
        c[1] = linear / 0.488603f;
        c[6] = -quadratic / 6.0f / 0.315392f;
        c[8] = -quadratic / 2.0f / 0.546274f;
    }
    return harmonics;
}

std::array<Vector4, 7> RenderSettings::PackedAmbientProbe() const {
    return PackSphericalHarmonics(AmbientHarmonics(), ambientIntensity);
}

void RenderSettings::Apply() const {
    PropertySheet& globals = Shader::Globals();
    const SettingIds& ids = Service<SettingIds>();
    globals.SetVector(ids.fogColor, fogColor.ToVector());
    // The fourth value is the fog mode, 1 to 3, or 0 when fog is off, so shaders need no separate
    // switch.
    globals.SetVector(ids.fogParams,
                      {fogDensity, fogStartDistance, fogEndDistance, fog ? static_cast<float>(fogMode) : 0.0f});
    const std::array<Vector4, 7> sh = PackedAmbientProbe();
    globals.SetFloats(ids.ambientProbe, {&sh.data()->x, sh.size() * 4}, PropertySheet::Kind::VectorArray);
    // Outside Skybox mode, Trilight and Custom included, the sky colour stands for the whole
    // surroundings. It is scaled by the reflection intensity, not the ambient one.
    const Color ambient = ambientMode == AmbientMode::Skybox ? ambientProbe.Evaluate(kUp) : ambientSkyColor;
    globals.SetVector(ids.glossyEnvironmentColor, (ambient * reflectionIntensity).WithAlpha(1.0f).ToVector());
    globals.SetVector(ids.subtractiveShadowColor, subtractiveShadowColor.ToVector());
    globals.SetFloat(ids.reflectionIntensity, reflectionIntensity);
    // Set in both modes, with an empty reference outside Custom, so that a cube from an earlier
    // Apply is replaced.
    globals.SetTexture(ids.reflectionCube,
                       defaultReflectionMode == DefaultReflectionMode::Custom ? customReflection : Ref<Texture>());
}

void LightmapData::Describe(TypeBuilder<LightmapData>& type) {
    type.Named("Engine.LightmapData");
    type.Constructor<>();
    type.Stored<&LightmapData::lightmapColor>("lightmapColor").Scripted();
    type.Stored<&LightmapData::lightmapDir>("lightmapDir").Scripted();
}

void LightmapSettings::Describe(TypeBuilder<LightmapSettings>& type) {
    type.Named("Engine.LightmapSettings");
    // The getter returns a copy of the list: to change one entry, a script must assign the whole
    // list again.
    type.StaticProperty(
        "lightmaps", [] { return Service<LightmapSettings>().lightmaps; },
        [](const std::vector<LightmapData>& value) { Service<LightmapSettings>().lightmaps = value; });
    type.StaticProperty(
        "lightProbes", [] { return Service<LightmapSettings>().lightProbes; },
        [](const Ref<LightProbes>& value) { Service<LightmapSettings>().lightProbes = value; });
}

}  // namespace Engine
