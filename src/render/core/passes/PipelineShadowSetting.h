#pragma once

#include <cstdint>

#include "engine/base/Color.h"
#include "engine/graphics/Shader.h"
#include "engine/object/TypeBuilder.h"

namespace SrpEngine {

/// The main-light shadow record of a pipeline asset: one per asset, whatever the quality level.
struct PipelineShadowSetting {
    enum class ShadowCascadesOption : int32_t { NoCascades = 0, TwoCascades = 1, FourCascades = 2 };
    enum class ShadowResolution : int32_t { Size2048 = 0, Size1024 = 1 };

    static void Describe(Engine::TypeBuilder<PipelineShadowSetting>& type);

    /// Keeps the splits in order and inside their ranges; the pipeline asset runs it every frame.
    void ClampSplits();

    int GetShadowMapRTSize() const { return shadowResolution == ShadowResolution::Size1024 ? 1024 : 2048; }
    int GetCascadesCount() const;

    bool isSupportShadow = false;  ///< Also keeps shadow casters in the camera's culling.
    bool isSupportSoftShadow = false;
    uint32_t renderingLayerMask = 4;  ///< Rendering layers that cast shadows.
    float shadowDepthBias = 1.0f;     ///< In shadow-map texels.
    float shadowNormalBias = 1.0f;    ///< In shadow-map texels.
    float shadowDistance = 70.0f;     ///< Handed to the camera's culling.
    ShadowCascadesOption shadowCascades = ShadowCascadesOption::FourCascades;
    float csSplit1 = 3.35f;  ///< Percent of the shadow distance.
    float csSplit2 = 10.0f;
    float csSplit3 = 23.35f;
    ShadowResolution shadowResolution = ShadowResolution::Size2048;
    bool useScreenShadow = false;
    Engine::Ref<Engine::Shader> screenShadowShader;
    float screenShadowIntensity = 0.5f;
    Engine::Color screenShadowColor{0, 0, 0, 1};
};

}  // namespace SrpEngine
