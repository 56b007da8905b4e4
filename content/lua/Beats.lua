-- The frame beats. The host calls UpdateBeat(deltaTime, unscaledDeltaTime), LateUpdateBeat() and
-- FixedUpdateBeat(fixedDeltaTime); a listener gets the same arguments, after its owner when it has one.
local traceback, xpcall = debug.traceback, xpcall

local Beat = {}
Beat.__index = Beat

-- Gives a handle for Remove. A listener added during a beat is first called by the next one.
function Beat:Add(callback, owner)
    assert(type(callback) == "function", "a beat listener must be a function")
    local listener = { callback = callback, owner = owner }
    self.listeners[#self.listeners + 1] = listener
    return listener
end

-- Takes a handle, or the function and owner that were added.
function Beat:Remove(callback, owner)
    for _, listener in ipairs(self.listeners) do
        if listener == callback or (listener.callback == callback and listener.owner == owner) then
            listener.callback = nil
            self.untidy = true
            return
        end
    end
end

local function Tidy(beat)
    local kept = {}
    for _, listener in ipairs(beat.listeners) do
        kept[#kept + 1] = listener.callback and listener or nil
    end
    beat.listeners, beat.untidy = kept, false
end

local function Call(listener, ...)
    if listener.owner == nil then
        return xpcall(listener.callback, traceback, ...)
    end
    return xpcall(listener.callback, traceback, listener.owner, ...)
end

-- One failing listener does not silence the others; the failures are raised together at the end.
function Beat:__call(...)
    if self.untidy then
        Tidy(self)
    end
    local listeners, failures = self.listeners, nil
    for index = 1, #listeners do
        if listeners[index].callback then
            local succeeded, failure = Call(listeners[index], ...)
            if not succeeded then
                failures = (failures and failures .. "\n" or "") .. tostring(failure)
            end
        end
    end
    if failures then
        error(failures, 0)
    end
end

UpdateBeat = setmetatable({ listeners = {} }, Beat)
LateUpdateBeat = setmetatable({ listeners = {} }, Beat)
FixedUpdateBeat = setmetatable({ listeners = {} }, Beat)
