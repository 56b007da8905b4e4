#pragma once

#include <list>

#include "engine/base/Color.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/TriggerListener.h"
#include "engine/scene/Component.h"

namespace Corvane {

class AreaAtmosphere;

/// Height fog for the camera it sits on: just before that camera renders it switches the global keyword
/// "ENABLE_VERTICAL_FOG" on and publishes its colour and parameters; just after, it switches the keyword off.
/// Area volumes push their own fog onto a stack, the newest winning, and the fog moves to it over the volume's
/// transition time.
class VerticalFog final : public Engine::Component, public Engine::CameraListener {
public:
    static void Describe(Engine::TypeBuilder<VerticalFog>& type);

    using AtmosphereStack = std::list<Engine::Ref<AreaAtmosphere>>;

    static constexpr const char* kKeyword = "ENABLE_VERTICAL_FOG";

    static int VerticalFogColorKey();
    static int VerticalFogParamKey();

    const Engine::Color& Color() const { return color; }
    void SetColor(const Engine::Color& value) { color = value; }
    float Density() const { return density; }
    void SetDensity(float value) { density = value; }
    float StartHeight() const { return top; }
    void SetStartHeight(float value) { top = value; }
    float EndHeight() const { return bottom; }
    void SetEndHeight(float value) { bottom = value; }

    /// Pushes the volume's fog; the returned entry removes it again.
    AtmosphereStack::iterator AddAreaAtmosphere(AreaAtmosphere& atmosphere);
    void RemoveAreaAtmosphere(AtmosphereStack::iterator node);
    const AtmosphereStack& Stack() const { return atmosphereStack; }
    /// Keyword on, "_VerticalFogColor" and "_VerticalFogParam" (density, start, end, 0) published.
    void UpdateShaderSetting() const;

    Engine::Color color{0.35f, 0.35f, 0.65f, 1.0f};
    float density = 0.5f;
    float top = 0.0f;      ///< Start height.
    float bottom = -5.0f;  ///< End height.

    Engine::Color vfogColorKeeper{0.35f, 0.35f, 0.65f, 1.0f};
    float vfogDensityKeeper = 0.5f;
    float vfogStartHeightKeeper = 0.0f;
    float vfogEndHeightKeeper = -5.0f;
    Engine::Color vfogColorFrom{0.35f, 0.35f, 0.65f, 1.0f};
    float vfogDensityFrom = 0.5f;
    float vfogStartHeightFrom = 0.0f;
    float vfogEndHeightFrom = -5.0f;
    Engine::Color vfogColorTo{0.35f, 0.35f, 0.65f, 1.0f};
    float vfogDensityTo = 0.5f;
    float vfogStartHeightTo = 0.0f;
    float vfogEndHeightTo = -5.0f;
    float transmitLeftTime = -1.0f;   ///< Seconds left in the transition; negative when none runs.
    float transmitTotalTime = -1.0f;  ///< Length of the running, or the last, transition.

private:
    void OnUpdate() override;
    void OnDestroy() override;
    void OnCameraPreRender(Engine::Camera& camera) override;
    void OnCameraPostRender(Engine::Camera& camera) override;

    void UpdateAtmosphere(bool grewFromEmpty);

    AtmosphereStack atmosphereStack;
};

/// A trigger volume that, while anything is inside, lays its own vertical fog over the main camera's.
class AreaAtmosphere final : public Engine::Component, public Engine::TriggerListener {
public:
    static void Describe(Engine::TypeBuilder<AreaAtmosphere>& type);

    const Engine::Color& VFogColor() const { return vfogColor; }
    float VFogDensity() const { return vfogDensity; }
    float VFogStartHeight() const { return vfogStartHeight; }
    float VFogEndHeight() const { return vfogEndHeight; }
    float TransmitTime() const { return transmitTime; }
    int EnterCount() const { return enterCount; }

    Engine::Ref<VerticalFog> verticalFog;  ///< The main camera's when not set.
    Engine::Color vfogColor{0.35f, 0.35f, 0.65f, 1.0f};
    float vfogDensity = 0.5f;
    float vfogStartHeight = 0.0f;
    float vfogEndHeight = -5.0f;
    float transmitTime = 0.5f;  ///< Seconds of the transition toward this fog.

private:
    friend class VerticalFog;

    void OnStart() override;
    void OnDestroy() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void Leave();

    int enterCount = 0;
    bool inStack = false;
    VerticalFog::AtmosphereStack::iterator node;  ///< Its entry in the fog's stack, while inStack.
};

/// Lets another camera draw with the scene's one vertical fog: it publishes that fog's values around its own
/// camera's renderings.
class VerticalFogAttach final : public Engine::Component, public Engine::CameraListener {
public:
    static void Describe(Engine::TypeBuilder<VerticalFogAttach>& type);

    const Engine::Ref<VerticalFog>& Fog() const { return vertical_fog; }

private:
    void OnStart() override;
    void OnCameraPreRender(Engine::Camera& camera) override;
    void OnCameraPostRender(Engine::Camera& camera) override;

    Engine::Ref<VerticalFog> vertical_fog;  ///< The scene's single fog, found at the start; none when not one.
};

}  // namespace Corvane
