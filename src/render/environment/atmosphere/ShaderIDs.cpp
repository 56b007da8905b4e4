/*
 * Looks up the shader property ids of the atmosphere and fog once and hands them out through a
 * shared object for each sky side. A separate small set of ids serves the function that publishes
 * a camera's inverse view-projection matrix and position. Code that draws with these globals must
 * have them set for its own camera first, since a global holds one value at a time.
 */
#include "render/environment/atmosphere/ShaderIDs.h"

#include "engine/base/Service.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/PropertySheet.h"
#include "engine/scene/Transform.h"

namespace SrpEngine::SrpFeatures {

namespace {

// The lookups are member initialisers, so they run when the object is constructed and not on each
// call that sets the globals.
struct ViewIds {
    int invViewProj = Engine::PropertyId("_AtmoInvViewProj");
    int cameraPosition = Engine::PropertyId("_AtmoCameraPosition");
};

}  // namespace

template <SkySide kSide>
const ShaderIDsOf<kSide>& ShaderIDsOf<kSide>::Get() {
    return Engine::Service<ShaderIDsOf>();
}

template <SkySide kSide>
int ShaderIDsOf<kSide>::ID(std::string_view name) {
    return Engine::PropertyId(name);
}

// Every member carries the name of the property it holds. Both sides look up the same strings, so
// the side separates the types and not the property names.
template <SkySide kSide>
ShaderIDsOf<kSide>::ShaderIDsOf()
    : _SrcBlendMode(ID("_SrcBlendMode")),
      _DstBlendMode(ID("_DstBlendMode")),
      _MainTex3(ID("_MainTex3")),
      _MainTex4(ID("_MainTex4")),
      _AtmoTemporaryDepthTexture(ID("_AtmoTemporaryDepthTexture")),
      _AtmoFogColor(ID("_AtmoFogColor")),
      _AtmoFogStartDepth(ID("_AtmoFogStartDepth")),
      _AtmoFogEndDepth(ID("_AtmoFogEndDepth")),
      _AtmoFogLinearFogFactor(ID("_AtmoFogLinearFogFactor")),
      _AtmoFogFactorMax(ID("_AtmoFogFactorMax")),
      _AtmoFogFactorMultiplier(ID("_AtmoFogFactorMultiplier")),
      _AtmoFogLightAbsorption(ID("_AtmoFogLightAbsorption")),
      _AtmoFogDensity(ID("_AtmoFogDensity")),
      _AtmoFogCloudShadowStrength(ID("_AtmoFogCloudShadowStrength")),
      _AtmoFogDensityScatter(ID("_AtmoFogDensityScatter")),
      _AtmoFogSunShaftsParam1(ID("_AtmoFogSunShaftsParam1")),
      _AtmoFogSunShaftsParam2(ID("_AtmoFogSunShaftsParam2")),
      _AtmoFogSunShaftsTintColor(ID("_AtmoFogSunShaftsTintColor")),
      _AtmoDirLightColor(ID("_AtmoDirLightColor")),
      _AtmoDirLightViewportPosition(ID("_AtmoDirLightViewportPosition")),
      _AtmoDirLightVar1(ID("_AtmoDirLightVar1")),
      _AtmoDirLightPosition(ID("_AtmoDirLightPosition")),
      _AtmoDirLightPower(ID("_AtmoDirLightPower")),
      _AtmoCloudGlobalShadow(ID("_AtmoCloudGlobalShadow")),
      _AtmoCloudGlobalShadow2(ID("_AtmoCloudGlobalShadow2")),
      _AtmoFogDirectionalLightScatterIntensity(ID("_AtmoFogDirectionalLightScatterIntensity")),
      _AtmoTime(ID("_AtmoTime")) {}

void SetAtmosphereViewGlobals(Engine::CommandBuffer& cmd, const Engine::Camera& camera) {
    const ViewIds& ids = Engine::Service<ViewIds>();
    // Projection times view takes world space to clip space; its inverse lets a shader rebuild a
    // world position from screen position and depth.
    cmd.SetGlobalMatrix(ids.invViewProj, Engine::Inverse(camera.ProjectionMatrix() * camera.WorldToCameraMatrix()));
    // The w of 1 marks the vector as a point, so a matrix applied to it includes the translation.
    cmd.SetGlobalVector(ids.cameraPosition, Engine::Vector4(camera.GetTransform().Position(), 1.0f));
}

// The template's members are defined in this source file, so other files can link only against the
// sides instantiated here. A further SkySide value needs its own line.
template struct ShaderIDsOf<SkySide::Game>;
template struct ShaderIDsOf<SkySide::Engine>;

}  // namespace SrpEngine::SrpFeatures
