-- The ground that the figures stand on: the terrain's collider, found by a ray straight down. The terrain makes its
-- collider when it is first drawn, so a valley whose scene has just loaded waits a frame or two for it.
local Ground = {}

local V3 = Engine.Vector3
local kTop = 100          -- Rays start this high, above every hill ...
local kReach = 200        -- ... and reach this far.
local kDown = V3(0, -1, 0)
local kPatience = 60      -- Frames to wait for the terrain's collider.
local walkable = Engine.Layers.GetMask({"Walkable"})

-- The height of the ground at (x, z); nil where there is none.
function Ground.Height(x, z)
    local found, hit = Engine.Physics.Raycast(V3(x, kTop, z), kDown, kReach, walkable)
    return found and hit.point.y or nil
end

-- Where a ray, such as one from a point of the screen, first meets the ground; nil when it misses.
function Ground.Hit(ray)
    local found, hit = Engine.Physics.Raycast(ray, kReach, walkable)
    return found and hit.point or nil
end

-- Waits in the calling routine until the ground under the valley's middle is there.
function Ground.Wait()
    for _ = 1, kPatience do
        if Ground.Height(0, 0) then
            return
        end
        Engine.Routine.WaitFrames(1)
    end
    error("the valley has no ground to stand on", 0)
end

return Ground
