-- The first script that the client runs: it defines the entry points that the client calls, and starts the game.
local Game = require "sample.Game"
local Sound = require "sample.Sound"

function GameUpdate() Sound.Update() end
function GameLateUpdate() end
function GameStop() Game.Stop() end
function GameFocus(hasFocus) end
function GamePause(paused) end
function ExecuteGm(command) print("gm", command) end
function CheckMemoryLeak() end
function Collectgarbage(what) return collectgarbage(what) end
function GetDebugTrackback() return debug.traceback() end
function GetMainRoleLevel() return 1 end
function OnLuaFileChange(path) end
function PlayAudio(bundleName, assetName) Sound.Play(bundleName, assetName) end
function GetLuaProfileName() return "sample" end

-- What the event dispatcher hands on in one batch each frame; the sample has no use for it.
for _, name in ipairs({"EnableGameObjAttachEvent", "DisableGameObjAttachEvent", "DestroyGameObjAttachEvent",
    "EnableLoadRawImageEvent", "DisableLoadRawImageEvent", "DestroyLoadRawImageEvent", "ProjectileSingleEffectEvent",
    "UIMouseClickEffectEvent"}) do
    _G[name] = function() end
end

Game.Start()
