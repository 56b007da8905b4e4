/*
 * Looks up sky colours by the direction an object faces, and lets the sun object drive a day-night
 * profile. Each class is one template built for two sides, the game's and the engine's, which
 * differ here in registered names and mesh builder. On every update the sun makes sure it has a
 * mesh and a light, passes its hour to the profile if Auto is set, and then has the profile place
 * the sky spheres for the main camera. The time of day is held by the profile, not by the sun.
 */
#include "render/environment/atmosphere/CelestialObject.h"

#include "engine/graphics/Camera.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "render/environment/atmosphere/DayNightCycleProfile.h"
#include "render/environment/atmosphere/SrpCreateMesh.h"

namespace SrpEngine::SrpFeatures {
namespace {

// Declared without a body, so a side that has no specialisation below fails to compile.
template <SkySide kSide>
struct SunNames;

template <>
struct SunNames<SkySide::Game> {
    static constexpr const char* kCelestial = "QVCelestialObject";
    static constexpr const char* kSun = "QVSunObject";
    using MeshBuilder = Game::QVCreateMesh;
};

template <>
struct SunNames<SkySide::Engine> {
    static constexpr const char* kCelestial = "SrpEngine.SrpFeatures.SrpCelestialObject";
    static constexpr const char* kSun = "SrpEngine.SrpFeatures.SrpSunObject";
    using MeshBuilder = SrpCreateMesh;
};

}  // namespace

template <SkySide kSide>
void CelestialObjectOf<kSide>::Describe(Engine::TypeBuilder<CelestialObjectOf>& type) {
    type.Named(SunNames<kSide>::kCelestial).template Base<Engine::Component>();
    type.template Stored<&CelestialObjectOf::ShaftMultiplier>("ShaftMultiplier");
    type.template Stored<&CelestialObjectOf::HorizonMultiplier>("HorizonMultiplier");
    type.template Stored<&CelestialObjectOf::IsSun>("IsSun");
    type.template Stored<&CelestialObjectOf::LightPower>("LightPower");
    type.template Stored<&CelestialObjectOf::LightMultiplier>("LightMultiplier");
    type.template Stored<&CelestialObjectOf::lightRef>("Light");
}

template <SkySide kSide>
float CelestialObjectOf<kSide>::GetGradientLookup() const {
    // Maps the forward direction's height from 1 to -1 onto 0 to 1: facing straight up gives 0,
    // level gives 0.5 and straight down gives 1.
    return (1.0f - this->GetTransform().Forward().y) * 0.5f;
}

template <SkySide kSide>
Engine::Color CelestialObjectOf<kSide>::EvaluateGradient(const Engine::Gradient* gradient, float lookup) {
    if (gradient == nullptr) {
        // White leaves a colour unchanged when multiplied with it, so a missing gradient has no
        // tint.
        return Engine::kWhite;
    }
    const Engine::Color color = gradient->Evaluate(lookup);
    // The colour is multiplied by its alpha, which is also kept: (1, 0.5, 0, 0.5) becomes (0.5,
    // 0.25, 0, 0.5).
    return {color.r * color.a, color.g * color.a, color.b * color.a, color.a};
}

template <SkySide kSide>
Engine::Color CelestialObjectOf<kSide>::GetGradientColor(const Engine::Gradient* gradient) const {
    return EvaluateGradient(gradient, GetGradientLookup());
}

template <SkySide kSide>
void SunObjectOf<kSide>::Describe(Engine::TypeBuilder<SunObjectOf>& type) {
    type.Named(SunNames<kSide>::kSun).template Base<CelestialObjectOf<kSide>>();
    type.template Stored<&SunObjectOf::RotateYDegrees>("RotateYDegrees");
    type.template Stored<&SunObjectOf::material>("material");
    type.template Stored<&SunObjectOf::dayNightProfile>("dayNightProfile");
    type.template Stored<&SunObjectOf::Auto>("Auto");
    type.template Stored<&SunObjectOf::hour>("hour");
    type.template Stored<&SunObjectOf::light>("light");
    type.template Stored<&SunObjectOf::TintColor>("TintColor");
    type.template Stored<&SunObjectOf::TintIntensity>("TintIntensity");
    type.template Stored<&SunObjectOf::sunOffetControl>("sunOffetControl");
}

template <SkySide kSide>
void SunObjectOf<kSide>::OnCreate() {
    meshHolder = this->GetGameObject().template GetComponent<Engine::MeshFilter>();
    // Runs one update at once, so mesh, light and sky are set up without waiting for the first
    // regular one. The mesh holder must be found before it.
    OnUpdate();
}

template <SkySide kSide>
void SunObjectOf<kSide>::OnUpdate() {
    // A mesh that is already assigned is kept; only an empty holder gets the built sphere.
    if (meshHolder && !meshHolder->SharedMesh()) {
        meshHolder->SetSharedMesh(SunNames<kSide>::MeshBuilder::Create("Sun", 1, UVMode::Sphere));
    }
    if (!light) {
        light = this->GetGameObject().template GetComponent<Engine::Light>();
    }
    if (Auto && dayNightProfile) {
        // The profile counts in seconds: an hour of 6.5 becomes 23400. With Auto set, this
        // overwrites at each update whatever SetTimeOfDay wrote.
        dayNightProfile->TimeOfDay = hour * 60.0f * 60.0f;
        dayNightProfile->UpdateFromProfile(true);
    }
    const Engine::Ref<Engine::Camera> camera = Engine::Camera::Main();
    // Comes after the profile's update, so the spheres are placed for the new time. Without a main
    // camera they stay where they are.
    if (dayNightProfile && camera) {
        dayNightProfile->SetSkySphereScalesAndPositions(*camera, sunOffetControl);
    }
}

template <SkySide kSide>
float SunObjectOf<kSide>::TimeOfDay() const {
    return dayNightProfile ? dayNightProfile->TimeOfDay : 0.0f;
}

template <SkySide kSide>
void SunObjectOf<kSide>::SetTimeOfDay(float seconds) {
    if (dayNightProfile) {
        dayNightProfile->TimeOfDay = seconds;
    }
}

// The member definitions are in this source file, so other files can link only to the versions
// instantiated here. A further side needs its lines here and its own SunNames.
template class CelestialObjectOf<SkySide::Game>;
template class CelestialObjectOf<SkySide::Engine>;
template class SunObjectOf<SkySide::Game>;
template class SunObjectOf<SkySide::Engine>;

}  // namespace SrpEngine::SrpFeatures
