#pragma once

#include <vector>

#include "engine/base/Math.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/Material.h"
#include "engine/object/Ref.h"
#include "render/environment/atmosphere/SunSides.h"

namespace Engine {
class Camera;
}

namespace SrpEngine::SrpFeatures {

/// The scene's directional lights, gathered once, and the five 16-entry arrays that describe them to the
/// volumetric-light material (colour, viewport position, shaft and horizon values, direction, power).
template <SkySide kSide>
class LightManagerOf {
public:
    class LightState {
    public:
        explicit LightState(Engine::Ref<Engine::Light> light) : light(std::move(light)) {}
        const Engine::Ref<Engine::Light>& Light() const { return light; }
        float Update(const Engine::Camera* /*camera*/) const { return 0.0f; }

    private:
        Engine::Ref<Engine::Light> light;
    };

    static constexpr int MaximumLightCount = 16;

    LightManagerOf();

    void OnStart() { UpdateAllLights(); }
    /// Every enabled directional light of the loaded scenes, in the order they were made.
    void UpdateAllLights();
    void UpdateShaderVariables(const Engine::Camera* camera, Engine::Material& material);
    void SetShaderOnce(Engine::Material& material);
    /// The global "_AtmoTime": seconds since the last scene load, scaled and truncated.
    static void SetGlobalShaders();
    void SetLightsByTypeToShader(const Engine::Camera* camera, Engine::Material& material);
    /// 1 when it wrote the slot, 0 for a missing or disabled light.
    int ProcessLightProperties(const LightState* state, const Engine::Camera* camera, int slot);
    void SetShaderViewportPosition(const Engine::Light& light, const Engine::Camera* camera,
                                   Engine::Vector4& viewportPosition, Engine::Vector4& lightVar1) const;

    const std::vector<LightState>& Lights() const { return lights; }

    std::vector<LightState> lights;
    std::vector<Engine::Vector4> lightViewportPositionsDir;
    std::vector<Engine::Vector4> lightColorsDir;
    std::vector<Engine::Vector4> lightVar1Dir;
    std::vector<Engine::Vector4> lightPositionsDir;
    std::vector<Engine::Vector4> lightPowerDir;
    bool hasSetShaderOnce = false;
};

}  // namespace SrpEngine::SrpFeatures

namespace SrpEngine::SrpFeatures {
using LightManager = LightManagerOf<SkySide::Engine>;
}

namespace SrpEngine {
/// The game side's light manager.
using LightManager = SrpFeatures::LightManagerOf<SrpFeatures::SkySide::Game>;
}  // namespace SrpEngine
