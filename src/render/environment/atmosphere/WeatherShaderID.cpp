/*
 * Looks up the shader properties of the weather effects by name and keeps the resulting ids
 * together, so that drawing code can use an id without repeating the string. The lookups run in
 * the constructor of a file-local table, and WeatherShaderID::Get reaches that table through the
 * engine's service accessor. The strings are the contract with the shaders. The member names
 * matter to C++ code alone, and the two do not always match.
 */
#include "render/environment/atmosphere/WeatherShaderID.h"

#include "engine/base/Service.h"
#include "engine/graphics/PropertySheet.h"

namespace SRPWeatherSystem {
namespace {

// Wraps the ids in a type of its own, private to this file, so that the constructor can fill them
// and other code can reach them through Get alone.
struct WeatherShaderIDTable {
    // A new property needs a member in WeatherShaderID and an assignment here. The order of the
    // assignments does not matter, since no lookup uses the result of another.
    WeatherShaderIDTable() {
        ids.SkyColorID = Engine::PropertyId("_SkyColor");
        ids.WeatherSystemTimeID = Engine::PropertyId("_WeatherSystemTime");
        ids.WeatherScreenParamsID = Engine::PropertyId("_WeatherScreenParams");
        ids.BlurRadius4ID = Engine::PropertyId("_BlurRadius4");
        ids.SunPositionID = Engine::PropertyId("_SunPosition");
        ids.SunParamsID = Engine::PropertyId("_SunParams");
        ids.SunWorldPosID = Engine::PropertyId("_SunWorldPos");
        ids.SunIntensity = Engine::PropertyId("_SunIntensity");
        // The property name differs from the member name here: a search of the shaders for
        // "_SunColor" would miss it.
        ids.SunColorID = Engine::PropertyId("_DayNightSunColor");
        ids.SunScaleID = Engine::PropertyId("_SunScale");
        ids.SunColorIntensityID = Engine::PropertyId("_SunColorIntensity");
        ids.SunRadialColorID = Engine::PropertyId("_SunRadialColor");
        ids.MainTexID = Engine::PropertyId("_MainTex");
        // VWeatherTexID below is looked up from the same string, so both ids address one property.
        // A texture set through one replaces a texture set through the other on the same material
        // or in the global values.
        ids.WeatherTexID = Engine::PropertyId("_WeatherTex");
        ids.SunTexID = Engine::PropertyId("_SunTex");
        ids.InvVPID = Engine::PropertyId("_InvVP");
        ids.SunScatteredID = Engine::PropertyId("_SunScattered");
        ids.RayNoiseFlowID = Engine::PropertyId("_RayNoiseFlow");
        ids.RayNoiseID = Engine::PropertyId("_RayNoise");
        ids.CloudFlowID = Engine::PropertyId("_CloudFlow");
        ids.CloudUVScaleID = Engine::PropertyId("_CloudUVScale");
        ids.CloudShapParamsID = Engine::PropertyId("_CloudShapParams");
        ids.CloudBottomColorID = Engine::PropertyId("_CloudBottomColor");
        ids.CloudTexID = Engine::PropertyId("_CloudTex");
        ids.CloudNoiseID = Engine::PropertyId("_CloudNoise");
        ids.CloudNormal1ID = Engine::PropertyId("_CloudNormal1");
        ids.CloudNormal2ID = Engine::PropertyId("_CloudNormal2");
        ids.CloudScreenTexID = Engine::PropertyId("_CloudScreenTex");
        ids.CloudCameraParamsID = Engine::PropertyId("_CloudCameraParams");
        ids.CloudColorID = Engine::PropertyId("_CloudColor");
        ids.CloudThicknessParamsID = Engine::PropertyId("_CloudThicknessParams");
        ids.CloudSphereCenterID = Engine::PropertyId("_CloudSphereCenter");
        ids.StarIntensityID = Engine::PropertyId("_StarIntensity");
        ids.StarTexID = Engine::PropertyId("_StarTex");
        ids.StarScaleID = Engine::PropertyId("_StarScale");
        ids.RainViewDirID = Engine::PropertyId("_RainViewDir");
        ids.StormIntensityID = Engine::PropertyId("_StormIntensity");
        ids.StormPosArrayID = Engine::PropertyId("_StormPosArray");
        ids.StormColorID = Engine::PropertyId("_StormColor");
        ids.StormBrightnessArrayID = Engine::PropertyId("_StormBrightnessArray");
        ids.RainTexID = Engine::PropertyId("_RainTex");
        ids.RainWindTexID = Engine::PropertyId("_RainWindTex");
        ids.RainColorID = Engine::PropertyId("_RainColor");
        ids.RainSpeedID = Engine::PropertyId("_RainSpeed");
        // The string has to match the shader's declaration letter for letter, so its spelling can
        // change only together with the shaders that declare it.
        ids.RainIntensityID = Engine::PropertyId("_RainTntensity");
        ids.RainTexScaleID = Engine::PropertyId("_RainTexScale");
        ids.RainDepthID = Engine::PropertyId("_RainDepth");
        ids.RainTimeID = Engine::PropertyId("_RainTime");
        ids.RainHeightMaskMinID = Engine::PropertyId("_RainHeightMaskMin");
        ids.RainHeightMaskMaxID = Engine::PropertyId("_RainHeightMaskMax");
        ids.TerrainHeightTexID = Engine::PropertyId("_TerrainHeightTex");
        ids.BoundsMinID = Engine::PropertyId("_BoundsMin");
        ids.BoundsMaxID = Engine::PropertyId("_BoundsMax");
        ids.DetailNoiseTexID = Engine::PropertyId("_DetailNoiseTex");
        ids.DetailNoiseMoveID = Engine::PropertyId("_DetailNoiseMove");
        ids.ShapeNoiseWeightID = Engine::PropertyId("_ShapeNoiseWeight");
        ids.ShapeNoiseTexID = Engine::PropertyId("_ShapeNoiseTex");
        ids.ShapeNoiseMoveID = Engine::PropertyId("_ShapeNoiseMove");
        // Carries the same property name as WeatherTexID. Draws that need different textures under
        // the two ids must set theirs again before each draw.
        ids.VWeatherTexID = Engine::PropertyId("_WeatherTex");
        ids.VWeatherTexFlowID = Engine::PropertyId("_WeatherTexFlow");
        ids.CloudColorRemapID = Engine::PropertyId("_CloudColorRemap");
        ids.TopColorID = Engine::PropertyId("_TopColor");
        ids.BotColorID = Engine::PropertyId("_BotColor");
        // The V prefix exists only in the C++ name; the shader side has "_CloudAbsIntensity".
        ids.VCloudAbsIntensityID = Engine::PropertyId("_CloudAbsIntensity");
        ids.CloudColorDensityID = Engine::PropertyId("_CloudColorDensity");
        ids.StepID = Engine::PropertyId("_Step");
        ids.BaseShapeOffsetID = Engine::PropertyId("_BaseShapeOffset");
        ids.HeightWeightID = Engine::PropertyId("_HeightWeight");
        ids.SoftLayerCloudID = Engine::PropertyId("_SoftLayerCloud");
        ids.ShapeNoiseScaleID = Engine::PropertyId("_ShapeNoiseScale");
        ids.DetailWeightsID = Engine::PropertyId("_DetailWeights");
        ids.DetailNoiseWeightID = Engine::PropertyId("_DetailNoiseWeight");
        ids.DensityMultiplierID = Engine::PropertyId("_DensityMultiplier");
        ids.DetailNoiseScaleID = Engine::PropertyId("_DetailNoiseScale");
        ids.RadialCenterID = Engine::PropertyId("_RadialCenter");
        ids.VirtualLightDirID = Engine::PropertyId("_VirtualLightDir");
        ids.DepthZID = Engine::PropertyId("_Depth_Reversed_Z");
        ids.DayNightTimeID = Engine::PropertyId("_DayNightTime");
        ids.DayNightColorID = Engine::PropertyId("_DayNightColor");
        ids.DayNightGrassColorID = Engine::PropertyId("_DayNightGrassColor");
        ids.DayNightHeightFogNearID = Engine::PropertyId("_DayNightHeightFogNear");
        ids.DayNightHeightFogFarID = Engine::PropertyId("_DayNightHeightFogFar");
        ids.DayNightLightmapUVsID = Engine::PropertyId("_DayNightLightmapUVs");
    }

    // Filled by the constructor and handed out by Get as a const reference, so callers read this
    // object itself and not a copy.
    WeatherShaderID ids;
};

}  // namespace

// The reference points into the table that the service accessor returns, so it stays usable only
// as long as that table lives.
const WeatherShaderID& WeatherShaderID::Get() {
    return Engine::Service<WeatherShaderIDTable>().ids;
}

}  // namespace SRPWeatherSystem
