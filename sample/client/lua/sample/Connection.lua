-- The game server's socket: a scrambled session that logs in and hears where the other figures are.
local struct = require "struct"

local Connection = {}
Connection.__index = Connection

-- Message numbers; each body starts with its number.
local kLogin, kWelcome, kFigures, kPosition = 1, 2, 3, 4

-- Connects and sends the scrambling key; waits in the calling routine.
function Connection.Open(host, port)
    local self = setmetatable({client = SrpEngine.Modules.NetClient(), figures = {}}, Connection)
    local client = self.client
    client:SetIsNeedEncryptMsg(true)
    client:ListenMessage(function(body) self:Receive(body) end)
    client:ListenDisconnect(function() self.lost = true end)

    local answered, connected
    client:Connect(host, port, function(ok) answered, connected = true, ok end)
    Engine.Routine.WaitUntil(function() return answered end)
    if not connected then
        error(("cannot reach the game server at %s:%d"):format(host, port), 0)
    end
    client:StartReceive()
    client:TrySendEncryptKeyToServer()
    return self
end

function Connection:Send(number, body)
    self.client:TrySendEncryptMsg(struct.pack("<H", number) .. body)
end

-- Gives the server's greeting.
function Connection:Login(name)
    self:Send(kLogin, name)
    Engine.Routine.WaitUntil(function() return self.greeting or self.lost end)
    if not self.greeting then
        error("the game server closed the connection", 0)
    end
    return self.greeting
end

function Connection:SendPosition(x, z)
    self:Send(kPosition, struct.pack("<ff", x, z))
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
