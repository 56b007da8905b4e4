-- The channel's login. On the desktop the channel's stand-in answers from the settings.
local cjson = require "cjson.safe"

local Channel = {}

-- Waits in the calling routine, and gives the channel's user: {uid = ..., name = ...}.
function Channel.Login()
    local answer
    local function Heard(json)
        answer = json
    end
    Corvane.ChannelAgent.LoginEvent:Add(Heard)
    Corvane.ChannelAgent.Login(Corvane.ChannelUserInfo())
    Engine.Routine.WaitUntil(function() return answer end)
    Corvane.ChannelAgent.LoginEvent:Remove(Heard)
    local user = cjson.decode(answer)
    if not user or user.code ~= 0 then
        error("the channel refused the login: " .. answer, 0)
    end
    return user
end

return Channel
