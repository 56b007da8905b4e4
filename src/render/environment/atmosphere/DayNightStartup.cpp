/*
 * Runs a looping day for lighting baked in phases. DayNightStartup keeps the clock in OnUpdate and
 * registers a DayNight feature while enabled; the feature's Execute wraps that clock, turns it
 * into a day progress t, and samples the component's curves and gradients at t. The results go to
 * the sun light, the global fog colour and, through a command buffer, to global shader properties.
 * The feature holds a plain reference to its component and writes the wrapped time back into it,
 * so the two share one clock.
 */
#include "render/environment/atmosphere/DayNightStartup.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/RenderContext.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/Transform.h"
#include "render/core/pipeline/Features.h"
#include "render/core/pipeline/PipelineContext.h"

namespace SrpEngine::Lightmap {

// The owner must outlive its registration, since only a reference is kept; OnDisable ends that
// registration. The property ids are looked up once here and reused each frame.
DayNight::DayNight(DayNightStartup& owner)
    : setting(owner),
      _dayNightTimeID(Engine::PropertyId("_DayNightTime")),
      _dayNightColorID(Engine::PropertyId("_DayNightColor")),
      _dayNightGrassColorID(Engine::PropertyId("_DayNightGrassColor")),
      _dayNightHeightFogNearID(Engine::PropertyId("_DayNightHeightFogNear")),
      _dayNightHeightFogFarID(Engine::PropertyId("_DayNightHeightFogFar")),
      _dayNightLightmapUVs(Engine::PropertyId("_DayNightLightmapUVs")) {}

Engine::Vector4 DayNight::PhaseOffsets(float t, int count, float& progress) {
    if (count == 4) {
        // With four phases, t = 0.6 gives progress 2.4: phase 2 at (0, 0.5) blends toward phase 3
        // at (0.5, 0.5), 0.4 of the way. The modulo makes the last phase blend back into the
        // first. It expects t from 0 up to but not including 1.
        progress = 4.0f * t;
        const int current = static_cast<int>(std::floor(progress));
        const int next = (current + 1) % 4;
        // The phases sit in the atlas's quadrants, left to right and then bottom to top.
        return {static_cast<float>(current % 2) * 0.5f, static_cast<float>(current / 2) * 0.5f,
                static_cast<float>(next % 2) * 0.5f, static_cast<float>(next / 2) * 0.5f};
    }
    // Two phases lie side by side, and the blend runs from the left one to the right one over the
    // whole day.
    if (count == 2) {
        progress = t;
        return {0.0f, 0.0f, 0.5f, 0.0f};
    }
    // Any other count names the same spot twice with no progress, so the blend has nothing to
    // change.
    progress = 0.0f;
    return {0.0f, 0.0f, 0.0f, 0.0f};
}

void DayNight::Execute(PassEvent /*passEvent*/, PipelineContext& context) {
    DayNightStartup& day = setting;
    // With the switch off, the light, the fog and the shader globals keep the values last written.
    if (!day.isFeatureUpdate || !context.context) {
        return;
    }
    // A day of no length stands at its start.
    float t = 0.0f;
    if (day.timeLength > 0.0f) {
        // The wrapped time is stored back, so the clock does not grow without limit: 1805 s of an
        // 1800 s day becomes 5 s. The length test above keeps zero out of both the remainder and
        // the division.
        day.dayNightTime = std::fmod(day.dayNightTime, day.timeLength);
        t = day.dayNightTime / day.timeLength;
    }
    if (Engine::Light* sun = day.sunLight.Get()) {
        if (day.sunMove) {
            // Only the fraction of the curve's value counts: 0.25 gives 45 degrees, 1.5 gives 90,
            // and exactly 1 falls back to 0.
            const float turns = std::fmod(day.mainLightAngle.Evaluate(t), 1.0f);
            sun->GetTransform().SetEulerAngles({turns * 180.0f, day.mainLightAngleY, 0.0f});
        }
        sun->color = day.mainLightColor.Evaluate(t);
        sun->shadowStrength = day.mainLightStrength.Evaluate(t);
        sun->intensity = day.mainLightIntensity.Evaluate(t);
    }
    float progress = 0.0f;
    const Engine::Vector4 offsets = PhaseOffsets(t, day.dayNightTexCount, progress);
    // This changes the scene-wide render settings directly, which is why OnEnable saves the colour
    // and OnDisable restores it.
    Engine::Service<Engine::RenderSettings>().fogColor = day.nfFog.Evaluate(t);

    const auto cmd = Engine::CommandBufferPool::Get("DayNight");
    // The whole part of progress has already chosen the phases, so only the fraction goes through
    // the blend curve.
    cmd->SetGlobalFloat(_dayNightTimeID, day.lightmapLerp.Evaluate(std::fmod(progress, 1.0f)));
    cmd->SetGlobalColor(_dayNightColorID, day.skyColor.Evaluate(t));
    cmd->SetGlobalColor(_dayNightGrassColorID, day.grassColor.Evaluate(t));
    cmd->SetGlobalColor(_dayNightHeightFogNearID, day.heightFogNear.Evaluate(t));
    cmd->SetGlobalColor(_dayNightHeightFogFarID, day.heightFogFar.Evaluate(t));
    cmd->SetGlobalVector(_dayNightLightmapUVs, offsets);
    context.context->ExecuteCommandBuffer(*cmd);
    // The buffer returns to the pool only after the context has been given its commands.
    Engine::CommandBufferPool::Release(cmd);
}

void DayNightStartup::Describe(Engine::TypeBuilder<DayNightStartup>& type) {
    type.Named("SrpEngine.Lightmap.DayNightStartup").Base<Engine::Component>();
    type.Stored<&DayNightStartup::isUpdate>("isUpdate");
    type.Stored<&DayNightStartup::isFeatureUpdate>("isFeatureUpdate");
    type.Stored<&DayNightStartup::dayNightProg>("dayNightProg");
    type.Stored<&DayNightStartup::dayNightTimeSpeed>("dayNightTimeSpeed");
    type.Stored<&DayNightStartup::dayNightTime>("dayNightTime");
    type.Stored<&DayNightStartup::timeLength>("timeLength");
    type.Stored<&DayNightStartup::sunMove>("sunMove");
    type.Stored<&DayNightStartup::sunLight>("sunLight");
    type.Stored<&DayNightStartup::mainLightAngle>("mainLightAngle");
    type.Stored<&DayNightStartup::mainLightAngleY>("mainLightAngleY");
    type.Stored<&DayNightStartup::mainLightColor>("mainLightColor");
    type.Stored<&DayNightStartup::mainLightStrength>("mainLightStrength");
    type.Stored<&DayNightStartup::mainLightIntensity>("mainLightIntensity");
    type.Stored<&DayNightStartup::nfFog>("nfFog");
    type.Stored<&DayNightStartup::heightFogNear>("heightFogNear");
    type.Stored<&DayNightStartup::heightFogFar>("heightFogFar");
    type.Stored<&DayNightStartup::grassColor>("grassColor");
    type.Stored<&DayNightStartup::skyColor>("skyColor");
    type.Stored<&DayNightStartup::lightmapLerp>("lightmapLerp");
    type.Stored<&DayNightStartup::dayNightTexCount>("dayNightTexCount");
}

// Only non-finite numbers are replaced; a NaN in the clock would survive every later addition. A
// zero or negative timeLength is let through, because OnUpdate and Execute test for it, and
// PhaseOffsets accepts any phase count.
void DayNightStartup::OnLoaded() {
    auto refuse = [](float& value, float fallback, const char* field) {
        if (!std::isfinite(value)) {
            Engine::Log::Error("DayNightStartup: {} {} is refused; it stays {}", field, value, fallback);
            value = fallback;
        }
    };
    const DayNightStartup defaults;
    refuse(dayNightProg, defaults.dayNightProg, "dayNightProg");
    refuse(dayNightTimeSpeed, defaults.dayNightTimeSpeed, "dayNightTimeSpeed");
    refuse(dayNightTime, defaults.dayNightTime, "dayNightTime");
    refuse(timeLength, defaults.timeLength, "timeLength");
    refuse(mainLightAngleY, defaults.mainLightAngleY, "mainLightAngleY");
}

void DayNightStartup::OnEnable() {
    // Each enabling builds a new feature, and the component keeps a pointer to it so that
    // OnDisable can remove that same one.
    dayNightFeature = std::make_shared<DayNight>(*this);
    Features::Instance().AddFeature(dayNightFeature, CameraTagFlag::MainCamera, PassEvent::BeforeEarlyDrawPass, false,
                                    nullptr);
    oldFogColor = Engine::Service<Engine::RenderSettings>().fogColor;
}

void DayNightStartup::OnDisable() {
    Engine::Service<Engine::RenderSettings>().fogColor = oldFogColor;
    if (dayNightFeature) {
        Features::Instance().RemoveFeature(dayNightFeature.get());
    }
}

void DayNightStartup::OnUpdate() {
    if (isUpdate) {
        // At speed 10 a frame of 0.02 s moves the clock 0.2 s, so a day of 1800 s passes in 180
        // real seconds.
        dayNightTime += Engine::Time::DeltaTime() * dayNightTimeSpeed;
        dayNightProg = timeLength > 0.0f ? dayNightTime / timeLength : 0.0f;
    } else {
        // Here the progress drives the time instead: 0.25 of 1800 s is 450 s. A progress of 1
        // gives 1800, which Execute wraps to 0, the same moment as the start.
        dayNightTime = dayNightProg * timeLength;
    }
}

// Adds no stored fields of its own to those of the base.
void DayNightSettings::Describe(Engine::TypeBuilder<DayNightSettings>& type) {
    type.Named("SrpEngine.Lightmap.DayNightSettings").Base<SrpFeaturesComponent>();
}

}  // namespace SrpEngine::Lightmap
