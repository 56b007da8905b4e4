-- The game server's socket: a scrambled session that logs in and hears where the other figures are.
local struct = require "struct"
local Retry = require "sample.Retry"

local Connection = {}
Connection.__index = Connection

-- Message numbers; each body starts with its number.
local kLogin, kWelcome, kFigures, kPosition = 1, 2, 3, 4

local kPatience = 3        -- Seconds to wait for an answer, after which the server counts as gone.

-- Waits in the calling routine until `done` holds or the patience runs out; gives whether it held.
local function WaitFor(done)
    local give = Engine.Time.realTime + kPatience
    Engine.Routine.WaitUntil(function() return done() or Engine.Time.realTime > give end)
    return done() and true or false
end

-- Connects a new socket and sends the scrambling key; waits in the calling routine. False when nobody answered.
function Connection:Connect()
    local client = SrpEngine.Modules.NetClient()
    self.client, self.connected, self.lost, self.greeting = client, false, false, nil
    client:SetIsNeedEncryptMsg(true)
    client:ListenMessage(function(body)
        if self.client == client then
            self:Receive(body)
        end
    end)
    client:ListenDisconnect(function()
        if self.client == client then
            self.lost = true
        end
    end)
    local connected
    client:Connect(self.host, self.port, function(ok) connected = ok end)
    if not WaitFor(function() return connected ~= nil end) or not connected then
        return false
    end
    client:StartReceive()
    client:TrySendEncryptKeyToServer()
    self.connected = true
    return true
end

-- Connects, trying again for a while when nobody answers; waits in the calling routine.
function Connection.Open(host, port)
    local self = setmetatable({host = host, port = port, figures = {}}, Connection)
    local connected = Retry.Until(function()
        if self:Connect() then
            return true
        end
        self.client:Disconnect()
    end)
    if not connected then
        error(("cannot reach the game server at %s:%d"):format(host, port), 0)
    end
    return self
end

-- Drops the socket and logs in on a new one, as after a lost connection, until the server greets it; gives the
-- greeting.
function Connection:Reconnect(name)
    local greeting = Retry.Until(function()
        self.client:Disconnect()
        return self:Connect() and self:Login(name)
    end)
    if not greeting then
        error(("cannot log in at the game server at %s:%d"):format(self.host, self.port), 0)
    end
    return greeting
end

function Connection:Send(number, body)
    self.client:TrySendEncryptMsg(struct.pack("<H", number) .. body)
end

-- Logs in and gives the server's greeting; nil when the connection was lost first, or nobody answered.
function Connection:Login(name)
    self:Send(kLogin, name)
    WaitFor(function() return self.greeting or self.lost end)
    return self.greeting
end

-- Dropped while the socket is down or not yet up; the next position after a reconnect goes.
function Connection:SendPosition(x, z)
    if self.connected and not self.lost then
        self:Send(kPosition, struct.pack("<ff", x, z))
    end
end

function Connection:Receive(body)
    local number, at = struct.unpack("<H", body)
    if number == kWelcome then
        self.figureCount, at = struct.unpack("<H", body, at)
        self.greeting = body:sub(at)
    elseif number == kFigures then
        local count
        count, at = struct.unpack("<H", body, at)
        for i = 1, count do
            local figure = self.figures[i] or {}
            figure.x, figure.z, figure.heading, at = struct.unpack("<fff", body, at)
            self.figures[i] = figure
        end
    end
end

function Connection:Close()
    self.client:Disconnect()
end

return Connection
