-- Plays the sample by itself when the setting "sample.autoplay" is on, as the tests do: it holds W to walk a few
-- units up the path, taps the bag's button, taps the ground, scrolls the bag far down, switches the quality, presses
-- the restart button once in the process, and quits after doing it all again. A start that fails it tries again
-- once with the loading screen's retry button, and quits with 2 when that fails too.
local Sound = require "sample.Sound"

local Autoplay = {}
Autoplay.__index = Autoplay

local kWalkTo = 4        -- How far up the path it walks, in units.
local kMostWalkFrames = 400
local kMostTapTries = 5  -- Taps on the ground that a slow machine may take for presses.

function Autoplay.New(player, hud)
    return setmetatable({player = player, hud = hud, frames = 0, walked = nil,
        on = Engine.Settings.GetBool("sample.autoplay")}, Autoplay)
end

-- The middle of a button of the screen's banner, in pixels from the bottom left; `left` and `right` are the
-- button's edges as shares of the banner's width, as the screen's document has them.
local function BannerButton(left, right)
    return Engine.Vector2(Engine.Screen.width * (left + right) / 2, Engine.Screen.height * 0.95)
end

local failures = 0

function Autoplay.Retry(screen)
    if not Engine.Settings.GetBool("sample.autoplay") then
        return
    end
    failures = failures + 1
    if failures > 1 then
        print("[Sample] the retry failed too")
        Engine.Application.Quit(2)
        return
    end
    Engine.Routine.Start(function()
        -- A frame for the button to be laid out, then a tap on its middle.
        Engine.Routine.WaitFrames(1)
        local at = screen.kRetryAt
        Engine.Input.InjectMouseMove(Engine.Vector2(Engine.Screen.width * at.x, Engine.Screen.height * at.y))
        Engine.Routine.WaitFrames(1)
        Engine.Input.InjectMouseButton(0, true)
        Engine.Routine.WaitFrames(1)
        Engine.Input.InjectMouseButton(0, false)
        print("[Sample] tapped retry")
    end)
end

-- Logs how many of the valley's pines draw how many triangles: the far ones in view draw coarser levels.
function Autoplay:ShowPines()
    local models
    for _, root in ipairs(Engine.Scenes.Find("Valley"):GetRootGameObjects()) do
        models = models or (root.name == "Main" and root.transform:Find("Models"))
    end
    local counts, sizes = {}, {}
    for i = 0, models.childCount - 1 do
        local child = models:GetChild(i)
        if child.name:find("^Pine%d") then
            local mesh = child.gameObject:GetComponentInChildren(Engine.MeshFilter).sharedMesh
            local triangles = math.floor(#mesh.triangles / 3)
            if not counts[triangles] then
                sizes[#sizes + 1] = triangles
            end
            counts[triangles] = (counts[triangles] or 0) + 1
        end
    end
    table.sort(sizes, function(a, b) return a > b end)
    local parts = {}
    for _, triangles in ipairs(sizes) do
        parts[#parts + 1] = ("%d with %d"):format(counts[triangles], triangles)
    end
    print("[Sample] pines by the triangles they draw: " .. table.concat(parts, ", "))
end

function Autoplay:Step()
    if not self.on then
        return
    end
    self.frames = self.frames + 1
    if self.frames == 1 then
        Engine.Input.InjectKey(Engine.KeyCode.W, true)
    end
    if not self.walked then
        if self.player.z >= kWalkTo or self.frames >= kMostWalkFrames then
            self.walked = self.frames
            Engine.Input.InjectKey(Engine.KeyCode.W, false)
            print(("[Sample] walked to (%.1f, %.1f)"):format(self.player.x, self.player.z))
            self:ShowPines()
            Engine.Input.InjectMouseMove(BannerButton(0.75, 0.86))
        end
        return
    end
    local frame, bag = self.frames - self.walked, self.hud.bag
    if frame == 1 then
        Engine.Input.InjectMouseButton(0, true)
    elseif frame == 2 then
        Engine.Input.InjectMouseButton(0, false)
    elseif frame == 5 then
        -- A tap on the ground to the left, away from the bag.
        Engine.Input.InjectMouseMove(Engine.Vector2(Engine.Screen.width * 0.3, Engine.Screen.height * 0.3))
    elseif frame == 6 then
        self.tappedFrom = self.player.x
        Engine.Input.InjectMouseButton(0, true)
    elseif frame == 7 then
        Engine.Input.InjectMouseButton(0, false)
    elseif frame == 9 and not self.player.target and self.player.x == self.tappedFrom and
        (self.tapTries or 0) < kMostTapTries then
        -- A press held over a frame longer than a tap's time is no tap, as a player's would not be: tap again.
        self.tapTries = (self.tapTries or 0) + 1
        self.walked = self.frames - 5
    elseif frame == 9 then
        bag:Show(600)
        self.hud:NextQuality()
    elseif frame == 12 then
        bag:Pick(601)
    elseif frame == 13 then
        -- The open bag with the picked item's sparks, for the checks that look at it.
        local shot = Engine.Settings.GetText("sample.bagShot")
        if shot and shot ~= "" then
            Engine.ScreenCapture.CaptureScreenshot(shot)
        end
    elseif frame == 14 then
        local first, last, made = bag:InSight()
        print(("[Sample] the bag shows items %d to %d in %d cells; %d sounds played"):format(first, last, made,
            Sound.played))
        -- Slow frames may have brought the player there already: then it stands left of where it was tapped.
        local target = self.player.target
        print("[Sample] walks to the tapped ground: " ..
            tostring(target ~= nil and target.x < self.player.x or target == nil and self.player.x < self.tappedFrom))
        -- The bag closes again, and the valley behind it comes back to life.
        self.hud:ToggleBag()
    elseif frame == 15 then
        -- What the process keeps across a restart tells the first round from the second.
        if UtilEngine.GetCacheData("sample.restarted") then
            Engine.Application.Quit(0)
        else
            UtilEngine.CacheData("sample.restarted", true)
            Engine.Input.InjectMouseMove(BannerButton(0.87, 0.99))
        end
    elseif frame == 16 then
        Engine.Input.InjectMouseButton(0, true)
    elseif frame == 17 then
        Engine.Input.InjectMouseButton(0, false)
    end
end

return Autoplay
