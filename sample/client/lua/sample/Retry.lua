-- Patience with a server that may be starting again: calls `attempt` until it gives a value, up to twenty times a
-- quarter of a second apart, waiting in the calling routine. Gives the value, or nil when no try succeeded.
local Retry = {}

local kTries = 20
local kTryEvery = 0.25    -- Seconds.

function Retry.Until(attempt)
    for try = 1, kTries do
        local value = attempt()
        if value then
            return value
        end
        if try < kTries then
            Engine.Routine.Wait(kTryEvery)
        end
    end
    return nil
end

return Retry
