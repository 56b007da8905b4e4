-- The valley: ground and sun, the player's figure, and the figures that the server moves.
local Shapes = require "sample.Shapes"
local Player = require "sample.Player"
local CameraRig = require "sample.CameraRig"
local Autoplay = require "sample.Autoplay"
local Sky = require "sample.Sky"
local Props = require "sample.Props"

local Valley = {}

local V3 = Engine.Vector3
local kSendEvery = 10    -- Frames between the positions sent to the server.

-- A lit mesh in one colour; it casts the sun's shadow unless `layers` says it only receives.
local function Solid(name, mesh, color, parent, layers)
    local object = Engine.GameObject(name)
    if parent then
        object.transform:SetParent(parent, false)
    end
    object:AddComponent(Engine.MeshFilter).sharedMesh = mesh
    local material = Engine.Material(Engine.Shader.Find("Corvane/Lit"))
    material.color = color
    local renderer = object:AddComponent(Engine.MeshRenderer)
    renderer.sharedMaterial = material
    renderer.renderingLayerMask = layers or Sky.kCaster
    return object
end

-- A figure of boxes: body and head, in its own colour.
local function Figure(name, box, color)
    local figure = Engine.GameObject(name)
    local body = Solid("Body", box, color, figure.transform)
    body.transform.localPosition = V3(0, 0.75, 0)
    body.transform.localScale = V3(0.7, 1.1, 0.45)
    local head = Solid("Head", box, Engine.Color(0.93, 0.8, 0.66, 1), figure.transform)
    head.transform.localPosition = V3(0, 1.55, 0)
    head.transform.localScale = V3(0.4, 0.4, 0.4)
    return figure
end

-- The player's figure: the skinned model with its animator.
local function Hero(bundle, name)
    local figure = Engine.Object.Instantiate(bundle:LoadAsset("Hero.prefab", Engine.GameObject), nil)
    figure.name = name
    figure:AddComponent(Engine.Animator).runtimeAnimatorController =
        bundle:LoadAsset("HeroMoves.asset", Engine.RuntimeAnimatorController)
    Props.SetLayers(figure, Sky.kCaster)
    return figure
end

local function Stage(bundle)
    Sky.Light()
    Solid("Ground", Shapes.Ground(80, 48), Engine.Color(0.24, 0.38, 0.15, 1), nil, Sky.kReceiver)
    Props.Place(bundle, Sky.kCaster)
end

-- The banner, and its button that starts the game afresh.
local function Hud(bundle)
    local hud = Engine.Object.Instantiate(bundle:LoadAsset("Hud.prefab", Engine.GameObject), nil)
    Engine.GameObject("EventSystem"):AddComponent(Engine.EventSystem)
    hud.transform:Find("Banner/Restart"):GetComponent(Engine.Button).onClick:Add(function()
        print("[Sample] restarting")
        GameRoot.Instance:Restart()
    end)
end

function Valley.Enter(bundles, connection)
    Hud(bundles.valley)
    local box = Shapes.Box()
    Stage(bundles.valley)
    local rig = CameraRig.New()
    local player = Player.New(Hero(bundles.valley, "Player"))
    local others = {}
    for i = 1, connection.figureCount do
        local hue = (i - 1) / connection.figureCount
        others[i] = Figure("Figure" .. i, box, Engine.Color(0.25 + 0.5 * hue, 0.45, 0.75 - 0.4 * hue, 1))
    end
    print("[Sample] in the valley")

    local autoplay = Autoplay.New(player)
    UpdateBeat:Add(function()
        autoplay:Step()
        player:Update(rig.camera, rig:GroundAxes())
        rig:Follow(player.figure)
        for i, figure in ipairs(connection.figures) do
            if others[i] then
                others[i].transform.position = V3(figure.x, Shapes.Height(figure.x, figure.z), figure.z)
                others[i].transform.rotation = Engine.Quaternion.Euler(0, math.deg(figure.heading), 0)
            end
        end
        if Engine.Time.frameCount % kSendEvery == 0 then
            connection:SendPosition(player.x, player.z)
        end
    end)
end

return Valley
