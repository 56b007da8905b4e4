-- The valley's light: the best quality level, a late-afternoon sun that casts soft shadows, a gradient sky box,
-- ambient light taken from the sky's colours, and a haze that fades the far slopes into the horizon. Gives the sky's
-- material, which the caller owns.
local Sky = {}

local kBestQuality = 0        -- The first level of the quality configuration: soft shadows in four cascades.
local kDirectional = 1
local kSoftShadows = 2
local kLinearFog = 1

-- One palette for sky, haze and ambient light, so that shadows and distance share the sky's hue.
local kZenith = Engine.Color(0.22, 0.45, 0.82, 1)
local kHorizon = Engine.Color(0.74, 0.84, 0.93, 1)
local kBelow = Engine.Color(0.36, 0.4, 0.3, 1)
local kSunlight = Engine.Color(1, 0.9, 0.74, 1)
local kShade = Engine.Color(0.5, 0.56, 0.68, 1)

-- The rendering layers of what casts the sun's shadows: the first, which every renderer has, and the third, which the
-- shadow pass draws.
Sky.kCaster = 1 + 4

function Sky.Light()
    Corvane.QualityConfig.QualityLevel = kBestQuality

    local sun = Engine.GameObject("Sun"):AddComponent(Engine.Light)
    sun.type = kDirectional
    sun.intensity = 1.0
    sun.color = kSunlight
    sun.shadows = kSoftShadows
    sun.shadowStrength = 0.75
    sun.transform.rotation = Engine.Quaternion.Euler(38, -35, 0)
    Engine.RenderSettings.sun = sun

    local sky = Engine.Material(Engine.Shader.Find("Corvane/Skybox"))
    sky:SetColor("_SkyColor", kZenith)
    sky:SetColor("_HorizonColor", kHorizon)
    sky:SetColor("_GroundColor", kBelow)
    sky:SetColor("_SunColor", kSunlight)
    local toSun = sun.transform.forward * -1
    sky:SetVector("_SunDirection", Engine.Vector4(toSun.x, toSun.y, toSun.z, 0))
    Engine.RenderSettings.skybox = sky

    -- Shade lit by the sky alone: a cool fill, so that shadows read blue against the warm sun.
    local ambient = Engine.SphericalHarmonicsL2()
    ambient:AddAmbientLight(kShade)
    Engine.RenderSettings.ambientProbe = ambient

    Engine.RenderSettings.fog = true
    Engine.RenderSettings.fogMode = kLinearFog
    Engine.RenderSettings.fogColor = kHorizon
    Engine.RenderSettings.fogStartDistance = 30
    Engine.RenderSettings.fogEndDistance = 140
    return sky
end

return Sky
