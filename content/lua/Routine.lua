-- Script routines: coroutines that the update beat resumes.
--
--     Engine.Routine.Start(function()
--         Engine.Routine.Wait(1.5)
--         Engine.Routine.WaitFor(Engine.Scenes.LoadAsync("Valley"))
--     end)
local Routine = {}
Engine.Routine = Routine

local beat = UpdateBeat
local listeners = {}  -- The beat listener of each routine that has not ended.

function Routine.IsRunning(routine)
    return listeners[routine] ~= nil
end

-- A routine that stops itself goes on to its next wait.
function Routine.Stop(routine)
    if listeners[routine] then
        beat:Remove(listeners[routine])
        listeners[routine] = nil
    end
end

-- Runs the function up to its first wait, and gives a handle. An error ends the routine and is raised again.
function Routine.Start(body, ...)
    local routine = coroutine.create(body)

    local function Resume(...)
        local succeeded, failure = coroutine.resume(routine, ...)
        if coroutine.status(routine) == "dead" then
            Routine.Stop(routine)
        end
        if not succeeded then
            error(debug.traceback(routine, tostring(failure)), 0)
        end
    end

    listeners[routine] = beat:Add(Resume)
    Resume(...)
    return routine
end

function Routine.WaitFrames(count)
    for _ = 1, count or 1 do
        coroutine.yield()
    end
end

-- In game time; at least one frame.
function Routine.Wait(seconds)
    repeat
        seconds = seconds - coroutine.yield()
    until seconds <= 1e-6
end

function Routine.WaitUntil(predicate)
    while not predicate() do
        coroutine.yield()
    end
end

-- Waits for another routine, or for one of the engine's operations, which it gives back.
function Routine.WaitFor(pending)
    Routine.WaitUntil(function()
        if type(pending) == "thread" then
            return not Routine.IsRunning(pending)
        end
        return not pending.keepWaiting
    end)
    return pending
end
