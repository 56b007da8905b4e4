-- A long run for the tests, when the setting "sample.soak" gives a number of rounds: each round in the valley brings
-- the grove's scene in beside the valley's and takes it away again, reconnects to the game server, enters the valley
-- afresh, tells how much the process holds, and starts the game afresh, until the last round quits. Whoever runs it
-- may stop and start the server between rounds; the counts must not grow from round to round.
local Soak = {}

local kSettle = 20        -- Frames after each step of a round, so that what it let go of is gone.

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

-- Loads a scene beside those loaded, over two frames, lets it be drawn for a while, and unloads it.
local function Visit(sceneName)
    local loading = Engine.Scenes.LoadAsync(sceneName, Engine.LoadSceneMode.Additive) or
        error(("no open bundle holds the scene %s"):format(sceneName), 0)
    Engine.Routine.WaitFor(loading)
    if loading.error then
        error(("cannot load the scene %s: %s"):format(sceneName, loading.error), 0)
    end
    print(("[Sample] the %s joined the valley with %d objects"):format(sceneName,
        #Engine.Scenes.Find(sceneName):GetRootGameObjects()))
    Engine.Routine.WaitFrames(kSettle)
    Engine.Routine.WaitFor(Engine.Scenes.UnloadAsync(sceneName))
end

-- Runs this process's next round; `reenter` leaves the valley and enters it again, waiting in the calling routine.
function Soak.Start(connection, name, reenter)
    local round = (UtilEngine.GetCacheData("sample.soakRound") or 0) + 1
    UtilEngine.CacheData("sample.soakRound", round)
    Engine.Routine.Start(function()
        Engine.Routine.WaitFrames(kSettle)
        Visit("Grove")
        connection:Reconnect(name)
        reenter()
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
