-- The valley: its scene, which holds the ground, then sky and props, the player's figure, and the figures that the
-- server moves.
local Ground = require "sample.Ground"
local Player = require "sample.Player"
local CameraRig = require "sample.CameraRig"
local Autoplay = require "sample.Autoplay"
local Sky = require "sample.Sky"
local Props = require "sample.Props"
local Hud = require "sample.Hud"
local Intro = require "sample.Intro"

local Valley = {}

local V3 = Engine.Vector3
local kSendEvery = 10    -- Frames between the positions sent to the server.
local kServerRate = 10   -- Times a second that the server tells where its figures are.

-- The meshes and materials made here. A restart clears the scene but not assets, so they go when the valley does.
local made = {}

local function Own(asset)
    made[#made + 1] = asset
    return asset
end

-- The handlers given to the client's events, which outlive a restart unless they are taken back.
local listening = {}

local function Listen(event, handler)
    event:Add(handler)
    listening[#listening + 1] = {event, handler}
end

-- The scene's levels of detail load their coarser meshes through this loader of the open bundles.
local lodLoader = nil

local function InstallLodLoader(bundles)
    local loader = SrpEngine.Modules.AssetABDelegateLoader.New()
    loader.loadAssetBundleDel = function(name)
        loader:OnBundleLoaded(name, bundles[name])
    end
    loader.releaseAssetBundleDel = function() end
    SrpEngine.Modules.Loaders.Instance:SetLodLoader(loader)
    lodLoader = loader
end

-- A skinned figure from the bundle, with the animator that runs, stands and jumps.
local function Figure(bundle, model, name)
    local figure = Engine.Object.Instantiate(bundle:LoadAsset(model .. ".prefab", Engine.GameObject), nil)
    figure.name = name
    figure:AddComponent(Engine.Animator).runtimeAnimatorController =
        bundle:LoadAsset("HeroMoves.asset", Engine.RuntimeAnimatorController)
    Props.SetLayers(figure, Sky.kCaster)
    return figure
end

-- Glides the server's figures towards where it last said they are, and paces their run by how fast they glide, so
-- that their feet keep up with the ground.
local function MoveOthers(others, places)
    local dt = Engine.Time.deltaTime
    local glide = math.min(1, dt * kServerRate)
    for i, place in ipairs(places) do
        local other = others[i]
        if other and dt > 0 then
            local transform = other.figure.transform
            local from = transform.position
            local step = V3.Lerp(from, V3(place.x, from.y, place.z), glide)
            transform.position = V3(step.x, Ground.Height(step.x, step.z) or from.y, step.z)
            transform.rotation = Engine.Quaternion.Euler(0, math.deg(place.heading), 0)
            -- The glide slows between the server's words; the pace follows it smoothly.
            local speed = math.sqrt((step.x - from.x) ^ 2 + (step.z - from.z) ^ 2) / dt
            other.pace = other.pace + (math.min(1, speed / Player.kSpeed) - other.pace) * glide
            other.animator:SetFloat("Speed", other.pace)
        end
    end
end

-- Loads the valley's scene in place of what was shown, and fills it; waits in the calling routine.
function Valley.Enter(bundles, connection, playerName)
    local bundle = bundles.valley
    InstallLodLoader(bundles)
    local loading = Engine.Scenes.Load("Valley") or error("no open bundle holds the valley's scene", 0)
    Engine.Routine.WaitFor(loading)
    if loading.error then
        error("cannot enter the valley: " .. loading.error, 0)
    end
    local hud = Hud.Show(bundle, playerName, connection.figureCount, Own)
    Own(Sky.Light())
    local rig = CameraRig.New(bundle:LoadAsset("ValleyLook.asset", Engine.VolumeProfile))
    Ground.Wait()
    Props.Place(Sky.kCaster)
    local player = Player.New(Figure(bundle, "Hero", "Player"))
    -- The entrance's cut-scene, with the player's figure where it stands and the camera behind it, before the
    -- companions come.
    player:Update(rig.camera, rig:GroundAxes())
    rig:Follow(player.figure)
    local uiCamera = Engine.GameObject.Find("GameRoot/UICamera")
    Intro.Play(bundle, player.figure, uiCamera and uiCamera:GetComponent(Engine.Camera))
    local others = {}
    for i = 1, connection.figureCount do
        local figure = Figure(bundle, "Villager", "Figure" .. i)
        others[i] = {figure = figure, animator = figure:GetComponent(Engine.Animator), pace = 0}
    end
    print("[Sample] in the valley")
    hud:FreezeBehindBag(rig.camera)

    -- Taps walk, drags turn and pinches zoom, unless they are on the screen's panels.
    local function OnGround() return not Engine.EventSystem.current:IsPointerOverGameObject() end
    Listen(Engine.Gestures.Tap, function(position)
        if OnGround() then
            player:Tap(position)
        end
    end)
    Listen(Engine.Gestures.Swipe, function(delta)
        if OnGround() then
            rig:Swipe(delta)
        end
    end)
    Listen(Engine.Gestures.Pinch, function(opened)
        if OnGround() then
            rig:Pinch(opened)
        end
    end)
    local autoplay = Autoplay.New(player, hud)
    Listen(UpdateBeat, function()
        autoplay:Step()
        player:Update(rig.camera, rig:GroundAxes())
        rig:Follow(player.figure)
        MoveOthers(others, connection.figures)
        hud:SetPosition(player.x, player.z)
        hud:Step()
        if Engine.Time.frameCount % kSendEvery == 0 then
            connection:SendPosition(player.x, player.z)
        end
    end)
end

-- Takes back what the valley gave the client; its objects go with its scene.
function Valley.Leave()
    for _, pair in ipairs(listening) do
        pair[1]:Remove(pair[2])
    end
    listening = {}
    if lodLoader then
        -- Its delegates hold the loader, so they go; the scene's meshes go back through it as the scene goes.
        lodLoader.loadAssetBundleDel = nil
        lodLoader.releaseAssetBundleDel = nil
        SrpEngine.Modules.Loaders.Instance:SetLodLoader(nil)
        lodLoader = nil
    end
    for _, asset in ipairs(made) do
        if Engine.IsAlive(asset) then
            Engine.Object.Destroy(asset)
        end
    end
    made = {}
end

return Valley
