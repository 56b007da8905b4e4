-- The valley's ground, made from numbers: its height anywhere. The art program bakes the terrain from the same waves,
-- so that the figures stand on what is drawn.
local Shapes = {}

-- Rolling hills that rise towards the valley's rim, from a few waves.
function Shapes.Height(x, z)
    local rim = math.max(0, math.sqrt(x * x + z * z) - 18) * 0.35
    return math.sin(x * 0.21) * math.cos(z * 0.17) * 0.8 + math.sin(x * 0.05 + z * 0.08) * 1.5 + rim * rim * 0.15
end

return Shapes
