#pragma once

#include <memory>

#include "engine/base/Color.h"
#include "engine/base/Curve.h"
#include "engine/graphics/Light.h"
#include "engine/scene/Component.h"
#include "render/core/pipeline/FeatureProfiles.h"
#include "render/core/pipeline/PipelineTypes.h"

namespace SrpEngine::Lightmap {

class DayNightStartup;

/// Before the main camera's early draw pass: turns, colours and dims the sun, sets the fog, and publishes which two
/// phases of the lightmap atlas the scene shaders blend and how far, with the day's sky, grass and height-fog
/// colours.
class DayNight final : public IFeature {
public:
    explicit DayNight(DayNightStartup& setting);

    void Execute(PassEvent passEvent, PipelineContext& context) override;
    void Execute(ProcessStep /*processStep*/, PipelineContext& /*context*/) override {}
    AttributeFlag GetAttributeFlag(PipelineContext& /*context*/) override { return AttributeFlag::SingleInPassEvent; }

    /// The two phases' offsets in the atlas (xy the current, zw the next) and the progress through the current
    /// one, for day progress `t` and an atlas of `count` phases.
    static Engine::Vector4 PhaseOffsets(float t, int count, float& progress);

private:
    DayNightStartup& setting;
    int _dayNightTimeID;
    int _dayNightColorID;
    int _dayNightGrassColorID;
    int _dayNightHeightFogNearID;
    int _dayNightHeightFogFarID;
    int _dayNightLightmapUVs;
};

/// A scene's day clock for lighting baked in phases; registers the day-night feature while enabled and gives the
/// fog back its colour when disabled.
class DayNightStartup final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<DayNightStartup>& type);

    bool isUpdate = true;         ///< The clock runs by itself; off, `dayNightProg` sets the time.
    bool isFeatureUpdate = true;  ///< The feature applies the values each frame.
    float dayNightProg = 0.0f;
    float dayNightTimeSpeed = 10.0f;  ///< Seconds of the day per real second.
    float dayNightTime = 0.0f;        ///< Seconds into the day.
    float timeLength = 1800.0f;       ///< Seconds of a day.
    bool sunMove = false;
    Engine::Ref<Engine::Light> sunLight;
    Engine::Curve mainLightAngle = Engine::Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);  ///< Fractions of a half turn.
    float mainLightAngleY = -224.792f;
    Engine::Gradient mainLightColor;
    Engine::Curve mainLightStrength = Engine::Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    Engine::Curve mainLightIntensity = Engine::Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    Engine::Gradient nfFog;
    Engine::Gradient heightFogNear;
    Engine::Gradient heightFogFar;
    Engine::Gradient grassColor;
    Engine::Gradient skyColor;
    Engine::Curve lightmapLerp = Engine::Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    int32_t dayNightTexCount = 2;  ///< Phases of the day in the atlas: 1, 2 or 4.

    const std::shared_ptr<DayNight>& DayNightFeature() const { return dayNightFeature; }
    const Engine::Color& OldFogColor() const { return oldFogColor; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnLoaded() override;

    std::shared_ptr<DayNight> dayNightFeature;
    Engine::Color oldFogColor;
};

/// The features-profile row that switches the day-night feature by quality level.
class DayNightSettings final : public SrpFeaturesComponent {
public:
    static void Describe(Engine::TypeBuilder<DayNightSettings>& type);
};

}  // namespace SrpEngine::Lightmap
