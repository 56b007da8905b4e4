-- Plays the sample by itself when the setting "sample.autoplay" is on, as the tests do: it holds W to walk, presses
-- the restart button once in the process, and quits after walking again.
local Autoplay = {}
Autoplay.__index = Autoplay

local kWalkFrames = 40

function Autoplay.New(player)
    return setmetatable({player = player, frames = 0, on = Engine.Settings.GetBool("sample.autoplay")}, Autoplay)
end

function Autoplay:Step()
    if not self.on then
        return
    end
    self.frames = self.frames + 1
    if self.frames == 1 then
        Engine.Input.InjectKey(Engine.KeyCode.W, true)
    elseif self.frames == kWalkFrames then
        Engine.Input.InjectKey(Engine.KeyCode.W, false)
        print(("[Sample] walked to (%.1f, %.1f)"):format(self.player.x, self.player.z))
    elseif self.frames == kWalkFrames + 1 then
        -- What the process keeps across a restart tells the first round from the second.
        if UtilEngine.GetCacheData("sample.restarted") then
            Engine.Application.Quit(0)
        else
            UtilEngine.CacheData("sample.restarted", true)
            print("[Sample] restarting")
            GameRoot.Instance:Restart()
        end
    end
end

return Autoplay
