-- The sample's course: the loading screen, the download, the connection, and then the valley's scene.
local Loading = require "sample.Loading"
local Download = require "sample.Download"
local Channel = require "sample.Channel"
local Connection = require "sample.Connection"
local Valley = require "sample.Valley"
local Sound = require "sample.Sound"
local Soak = require "sample.Soak"

local Game = {}

local connection

function Game.Start()
    Engine.Routine.Start(function()
        local screen = Loading.Show()
        screen:SetStatus("下载资源 Downloading")
        local bundles = Download.All(Engine.Settings.GetText("sample.assets"), function(bytes, total)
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
    end)
end

function Game.Stop()
    Valley.Leave()
    if connection then
        connection:Close()
        connection = nil
    end
end

return Game
