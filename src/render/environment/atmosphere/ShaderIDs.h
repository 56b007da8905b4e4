#pragma once

#include <string_view>

#include "render/environment/atmosphere/SunSides.h"

namespace Engine {
class Camera;
class CommandBuffer;
}  // namespace Engine

namespace SrpEngine::SrpFeatures {

/// The shader property ids of the fog, volumetric-light and light-manager passes, interned once on first use. Each
/// side has its own table; the ids are the same.
template <SkySide kSide>
struct ShaderIDsOf {
    static const ShaderIDsOf& Get();
    /// The id of any property name.
    static int ID(std::string_view name);

    int _SrcBlendMode = -1;
    int _DstBlendMode = -1;
    int _MainTex3 = -1;
    int _MainTex4 = -1;
    int _AtmoTemporaryDepthTexture = -1;
    int _AtmoFogColor = -1;
    int _AtmoFogStartDepth = -1;
    int _AtmoFogEndDepth = -1;
    int _AtmoFogLinearFogFactor = -1;
    int _AtmoFogFactorMax = -1;
    int _AtmoFogFactorMultiplier = -1;
    int _AtmoFogLightAbsorption = -1;
    int _AtmoFogDensity = -1;
    int _AtmoFogCloudShadowStrength = -1;
    int _AtmoFogDensityScatter = -1;
    int _AtmoFogSunShaftsParam1 = -1;
    int _AtmoFogSunShaftsParam2 = -1;
    int _AtmoFogSunShaftsTintColor = -1;
    int _AtmoDirLightColor = -1;
    int _AtmoDirLightViewportPosition = -1;
    int _AtmoDirLightVar1 = -1;
    int _AtmoDirLightPosition = -1;
    int _AtmoDirLightPower = -1;
    int _AtmoCloudGlobalShadow = -1;
    int _AtmoCloudGlobalShadow2 = -1;
    int _AtmoFogDirectionalLightScatterIntensity = -1;
    int _AtmoTime = -1;

    /// Made as a service, by Get.
    ShaderIDsOf();
};

using SrpShaderIDs = ShaderIDsOf<SkySide::Engine>;

/// Hands the screen passes of the fogs what a blit's own matrices hide: "_AtmoInvViewProj", the inverse of the
/// camera's view and projection, and "_AtmoCameraPosition".
void SetAtmosphereViewGlobals(Engine::CommandBuffer& cmd, const Engine::Camera& camera);

}  // namespace SrpEngine::SrpFeatures

namespace Game {
using QVShaderIDs = SrpEngine::SrpFeatures::ShaderIDsOf<SrpEngine::SrpFeatures::SkySide::Game>;
}
