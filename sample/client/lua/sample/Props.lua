-- The valley's trees, rocks and pavilion: models from the valley's bundle, stood on the ground in the same places
-- every time. The ground must be there first (Ground.Wait).
local Ground = require "sample.Ground"

local Props = {}

local V3 = Engine.Vector3

-- Gives every renderer under the object the rendering layers; see Sky.kCaster.
function Props.SetLayers(object, layers)
    for _, renderer in ipairs(object:GetComponentsInChildren(Engine.Renderer)) do
        renderer.renderingLayerMask = layers
    end
end

-- A fixed sequence of numbers in [0, 1).
local function Sequence(seed)
    local value = seed
    return function()
        value = (value * 16807) % 2147483647
        return value / 2147483647
    end
end

-- `count` places between the radii, none nearer than `apart` to one another or to the places in `taken`.
local function Scatter(count, inner, outer, apart, taken, seed)
    local next, places = Sequence(seed), {}
    for _ = 1, count * 20 do
        if #places == count then
            break
        end
        local angle, radius = next() * 2 * math.pi, inner + (outer - inner) * math.sqrt(next())
        local x, z = math.cos(angle) * radius, math.sin(angle) * radius
        local free = true
        for _, other in ipairs(taken) do
            if (other.x - x) ^ 2 + (other.z - z) ^ 2 < (other.room + apart) ^ 2 then
                free = false
                break
            end
        end
        if free then
            local place = {x = x, z = z, turn = next() * 360, size = 0.8 + next() * 0.5, room = apart}
            places[#places + 1] = place
            taken[#taken + 1] = place
        end
    end
    return places
end

function Props.Place(bundle, layers)
    local models = {}
    local function Put(name, x, z, turn, size, sink)
        models[name] = models[name] or bundle:LoadAsset(name .. ".prefab", Engine.GameObject)
        local object = Engine.Object.Instantiate(models[name], nil)
        object.transform.position = V3(x, (Ground.Height(x, z) or 0) - (sink or 0), z)
        object.transform.rotation = Engine.Quaternion.Euler(0, turn, 0)
        object.transform.localScale = V3(size, size, size)
        Props.SetLayers(object, layers)
        return object
    end

    -- The pavilion on the rise to the north, open towards the middle; the middle stays clear for the figures.
    local taken = {{x = 0, z = 15, room = 5}, {x = 0, z = 0, room = 5}}
    Put("Pavilion", 0, 15, 180, 1)
    for i, place in ipairs(Scatter(34, 16, 38, 2.5, taken, 7)) do
        Put(i % 3 == 0 and "PineTall" or "Pine", place.x, place.z, place.turn, place.size * 1.3, 0.1)
    end
    for i, place in ipairs(Scatter(12, 8, 22, 3, taken, 31)) do
        Put(i % 4 == 0 and "Willow" or "Maple", place.x, place.z, place.turn, place.size, 0.1)
    end
    local rocks = {"Rock", "RockFlat", "Boulder"}
    for i, place in ipairs(Scatter(22, 6, 34, 1.5, taken, 911)) do
        Put(rocks[i % 3 + 1], place.x, place.z, place.turn, place.size * (i % 5 == 0 and 2.2 or 1), 0.15)
    end
end

return Props
