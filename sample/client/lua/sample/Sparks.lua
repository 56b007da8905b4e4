-- Small bursts of sparks: a particle system in the layer's units, drawn by the particle shader in a late queue.
local Sparks = {}

local MinMax = Engine.ParticleSystem.MinMaxCurve

-- `size` is the sparks' size in the parent's units; `own` keeps the material, which outlives the scene.
function Sparks.New(parent, name, size, color, own)
    local object = Engine.GameObject(name, parent)
    local system = object:AddComponent(Engine.ParticleSystem)
    local main = system.main
    -- Sizes are the world's, places the parent's.
    main.startSize = MinMax.New(size * parent.lossyScale.x)
    main.startLifetime = MinMax.New(0.8)
    main.startSpeed = MinMax.New(size * 2)
    system.main = main
    local material = own(Engine.Material(Engine.Shader.Find("Corvane/Particles")))
    material:SetColor("_Color", color)
    material.renderQueue = 3100
    object:AddComponent(Engine.ParticleSystemRenderer).sharedMaterial = material
    system:Play()
    system:Simulate(1, true, false)  -- Already sparkling when first seen.
    system:Play()
    return object
end

return Sparks
