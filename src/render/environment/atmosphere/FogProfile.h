#pragma once

#include <cstdint>

#include "engine/base/Color.h"
#include "engine/base/Curve.h"
#include "engine/graphics/Material.h"
#include "engine/object/Asset.h"
#include "render/environment/atmosphere/SunSides.h"

namespace Engine {
class Camera;
}

namespace SrpEngine::SrpFeatures {

/// Turns a fog colour, a start and end depth and the height of the registered sun into the fog values of the
/// volumetric-light material. Colour and density follow gradients looked up by the sun's direction.
template <SkySide kSide>
class FogProfileOf : public Engine::SettingsAsset {
public:
    static void Describe(Engine::TypeBuilder<FogProfileOf>& type);

    /// Writes the fog values into `material`. Without a registered sun the material keeps what it had.
    virtual void UpdateMaterialProperties(Engine::Material& material, const Engine::Camera* camera, bool global,
                                          const Engine::Color& FogColor, float FogStartDepth, float FogEndDepth);

    float FogScatterReduction() const { return fogScatterReduction; }

    Engine::Gradient FogGradientColor;
    float FogDensity = 0.0f;
    float fogDensity = 0.0f;  ///< `FogDensity` times the density gradient's alpha, as of the last update.
    float FogFactorMultiplier = 1.0f;
    float MaxFogFactor = 1.0f;
    Engine::Gradient FogDensityGradient;
    float FogLightAbsorption = 1.0f;
    float FogCloudShadowStrength = 1.0f;
    float fogScatterReduction = 1.0f;

protected:
    /// The base values; false when there is no sun to read.
    bool UpdateFog(Engine::Material& material, const Engine::Color& FogColor, float FogStartDepth, float FogEndDepth);
    void OnLoaded() override;
};

/// A fog profile that also drives the sun shafts of the full-screen fog.
template <SkySide kSide>
class FullScreenFogProfileOf final : public FogProfileOf<kSide> {
public:
    static void Describe(Engine::TypeBuilder<FullScreenFogProfileOf>& type);

    void UpdateMaterialProperties(Engine::Material& material, const Engine::Camera* camera, bool global,
                                  const Engine::Color& FogColor, float FogStartDepth, float FogEndDepth) override;

    float FogHeight = 0.0f;
    int32_t SunShaftSampleCount = 0;  ///< Below 1, no shafts.
    float SunShaftSpread = 0.65f;
    float SunShaftBrightness = 0.075f;
    float SunShaftStepMultiplier = 21.0f;
    float SunShaftDecay = 0.97f;
    float SunShaftDither = 0.4f;
    Engine::Color SunShaftTintColor = Engine::kWhite;

private:
    void OnLoaded() override;
};

using SrpFogProfile = FogProfileOf<SkySide::Engine>;
using SrpFullScreenFogProfile = FullScreenFogProfileOf<SkySide::Engine>;

}  // namespace SrpEngine::SrpFeatures

namespace Game {
using QVFogProfile = SrpEngine::SrpFeatures::FogProfileOf<SrpEngine::SrpFeatures::SkySide::Game>;
using QVFullScreenFogProfile = SrpEngine::SrpFeatures::FullScreenFogProfileOf<SrpEngine::SrpFeatures::SkySide::Game>;
}  // namespace Game
