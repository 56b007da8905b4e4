#pragma once

#include "engine/base/Color.h"
#include "engine/base/Curve.h"
#include "engine/base/Math.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "render/environment/atmosphere/SunSides.h"

namespace SrpEngine::SrpFeatures {

/// A lit body of the sky. Holds what the light manager puts into the volumetric-light shader for its light.
template <SkySide kSide>
class CelestialObjectOf : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<CelestialObjectOf>& type);

    /// (1 - forward.y) / 2: 0 with the light shining straight up, 0.5 at the horizon, 1 straight down.
    float GetGradientLookup() const;
    /// The gradient's colour at `lookup` with its colour channels times its alpha; white without a gradient.
    static Engine::Color EvaluateGradient(const Engine::Gradient* gradient, float lookup);
    Engine::Color GetGradientColor(const Engine::Gradient* gradient) const;

    const Engine::Ref<Engine::Light>& Light() const { return lightRef; }
    void SetLight(const Engine::Ref<Engine::Light>& value) { lightRef = value; }
    const Engine::Vector3& ViewportPosition() const { return viewportPosition; }
    void SetViewportPosition(const Engine::Vector3& value) { viewportPosition = value; }

    float ShaftMultiplier = 1.0f;
    /// x: gain, y: the largest boost above the light's intensity, z: exponent, of the horizon brightening.
    Engine::Vector3 HorizonMultiplier{0.0f};
    bool IsSun = false;
    float LightPower = 8.0f;
    float LightMultiplier = 1.0f;

private:
    Engine::Ref<Engine::Light> lightRef;
    Engine::Vector3 viewportPosition{0.0f};
};

/// The sky's sun: a light, a disc mesh and a day-night profile that turns it each frame. With `Auto` the time of
/// day comes from `hour`; either way the sun sits on the sky opposite its light, inside the main camera's far plane.
template <SkySide kSide>
class SunObjectOf : public CelestialObjectOf<kSide> {
public:
    static void Describe(Engine::TypeBuilder<SunObjectOf>& type);

    /// The per-frame step: a disc mesh when there is none, the light, the time from `hour`, the place on the sky.
    void OnUpdate() override;

    const Engine::Ref<Engine::MeshFilter>& meshFilter() const { return meshHolder; }
    /// Seconds since midnight, read from and written to the profile; 0 without one.
    float TimeOfDay() const;
    void SetTimeOfDay(float seconds);

    float RotateYDegrees = 0.0f;  ///< Turns the computed direction about the vertical.
    Engine::Ref<Engine::Material> material;
    Engine::Ref<DayNightCycleProfileOf<kSide>> dayNightProfile;
    bool Auto = true;
    float hour = 12.0f;
    Engine::Ref<Engine::Light> light;  ///< The light on the same object when left empty.
    Engine::Color TintColor = Engine::kWhite;
    float TintIntensity = 1.0f;
    Engine::Vector3 sunOffetControl{0.0f};  ///< Subtracted from the sun's place on the sky.

private:
    void OnCreate() override;

    Engine::Ref<Engine::MeshFilter> meshHolder;
};

}  // namespace SrpEngine::SrpFeatures

namespace SrpEngine::SrpFeatures {
using SrpCelestialObject = CelestialObjectOf<SkySide::Engine>;
using SrpSunObject = SunObjectOf<SkySide::Engine>;
}  // namespace SrpEngine::SrpFeatures

namespace Game {
using QVCelestialObject = SrpEngine::SrpFeatures::CelestialObjectOf<SrpEngine::SrpFeatures::SkySide::Game>;
using QVSunObject = SrpEngine::SrpFeatures::SunObjectOf<SrpEngine::SrpFeatures::SkySide::Game>;
}  // namespace Game
