-- The sample's course: the loading screen, the download, the connection, and then the valley's scene. A course that
-- fails says why on the loading screen, and its retry button runs it again from the start.
local Loading = require "sample.Loading"
local Download = require "sample.Download"
local Channel = require "sample.Channel"
local Connection = require "sample.Connection"
local Valley = require "sample.Valley"
local Sound = require "sample.Sound"
local Soak = require "sample.Soak"
local Autoplay = require "sample.Autoplay"

local Game = {}

local connection
local bundles = {}

local function Course(screen)
    screen:SetStatus("下载资源 Downloading")
    bundles = Download.All(Engine.Settings.GetText("sample.assets"), function(bytes, total)
        screen:SetBytes("下载资源 Downloading", bytes, total)
    end)
    Sound.Use(bundles)

    screen:SetStatus("登录 Logging in")
    local user = Channel.Login()

    screen:SetStatus("连接服务器 Connecting")
    connection = Connection.Open("127.0.0.1", Engine.Settings.GetNumber("sample.gamePort"))
    -- A server that goes away during the login is tried again.
    local greeting = connection:Login(user.name) or connection:Reconnect(user.name)
    print("[Sample] " .. greeting)

    screen:Hide()
    Valley.Enter(bundles, connection, user.name)
    if Soak.Rounds() > 0 then
        Soak.Start(connection, user.name, function()
            Valley.Leave()
            Valley.Enter(bundles, connection, user.name)
        end)
    end
end

-- Gives back what a course had taken, so that the next one starts as the first did.
local function Undo()
    Valley.Leave()
    if connection then
        connection:Close()
        connection = nil
    end
    Download.Unload(bundles)
    bundles = {}
    Sound.Use(bundles)
end

local function Run(screen)
    Engine.Routine.Start(function()
        local ok, failure = pcall(Course, screen)
        if ok then
            return
        end
        Undo()
        print("[Sample] cannot start: " .. tostring(failure))
        -- Entering the valley takes the loading screen with the scene it replaces.
        if not screen:IsShown() then
            screen = Loading.Show()
        end
        screen:ShowFailure("无法开始 Cannot start: " .. tostring(failure), function() Run(screen) end)
        Autoplay.Retry(screen)
    end)
end

function Game.Start()
    Run(Loading.Show())
end

function Game.Stop()
    Valley.Leave()
    if connection then
        connection:Close()
        connection = nil
    end
end

return Game
