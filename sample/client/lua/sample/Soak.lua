-- A long run for the tests, when the setting "sample.soak" gives a number of rounds: each round in the valley
-- reconnects to the game server, tells how much the process holds, and starts the game afresh, until the last round
-- quits. Whoever runs it may stop and start the server between rounds; the counts must not grow from round to round.
local Soak = {}

local kSettle = 20        -- Frames in the valley before a round reconnects, and again before it counts.

function Soak.Rounds()
    return Engine.Settings.GetNumber("sample.soak")
end

local function Counts()
    -- Scripts' handles keep assets alive until the collector frees them.
    collectgarbage("collect")
    collectgarbage("collect")
    local profiler = Engine.Profiler
    return ("objects %d graphics %d threads %d files %d"):format(profiler.livingObjects, profiler.graphicsObjects,
        profiler.threads, profiler.openFiles)
end

function Soak.Start(connection, name)
    local round = (UtilEngine.GetCacheData("sample.soakRound") or 0) + 1
    UtilEngine.CacheData("sample.soakRound", round)
    Engine.Routine.Start(function()
        Engine.Routine.WaitFrames(kSettle)
        connection:Reconnect(name)
        Engine.Routine.WaitFrames(kSettle)
        print(("[Sample] soak round %d: %s"):format(round, Counts()))
        if round >= Soak.Rounds() then
            Engine.Application.Quit(0)
        else
            GameRoot.Instance:Restart()
        end
    end)
end

return Soak
