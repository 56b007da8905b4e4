-- The valley: ground and sun, the player's figure, and the figures that the server moves.
local Shapes = require "sample.Shapes"
local Player = require "sample.Player"
local CameraRig = require "sample.CameraRig"
local Autoplay = require "sample.Autoplay"
local Sky = require "sample.Sky"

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

-- A box of the given size standing on the ground at (x, z), turned by `turn` degrees.
local function Block(name, box, color, x, z, size, turn, lift)
    local block = Solid(name, box, color)
    block.transform.position = V3(x, Shapes.Height(x, z) + size.y / 2 + (lift or 0), z)
    block.transform.rotation = Engine.Quaternion.Euler(0, turn or 0, 0)
    block.transform.localScale = size
    return block
end

-- The same scatter of trees and rocks every time: positions from a fixed sequence, away from the middle.
local function Scatter(count, seed)
    local places, value = {}, seed
    while #places < count do
        value = (value * 16807) % 2147483647
        local angle = value % 3600 / 10
        value = (value * 16807) % 2147483647
        local radius = 9 + value % 2600 / 100
        places[#places + 1] = {math.cos(math.rad(angle)) * radius, math.sin(math.rad(angle)) * radius, angle}
    end
    return places
end

local function Stage(box)
    Sky.Light()
    Solid("Ground", Shapes.Ground(80, 48), Engine.Color(0.24, 0.38, 0.15, 1), nil, Sky.kReceiver)

    local trunk, leaves = Engine.Color(0.45, 0.3, 0.2, 1), Engine.Color(0.13, 0.33, 0.17, 1)
    for i, place in ipairs(Scatter(24, 7)) do
        local x, z, turn = place[1], place[2], place[3]
        Block("Trunk" .. i, box, trunk, x, z, V3(0.35, 1.6, 0.35), turn)
        Block("Crown" .. i, box, leaves, x, z, V3(1.6, 1.8, 1.6), turn + 45, 1.4)
    end
    for i, place in ipairs(Scatter(14, 911)) do
        local size = 0.6 + (i % 4) * 0.35
        Block("Rock" .. i, box, Engine.Color(0.42, 0.41, 0.4, 1), place[1], place[2], V3(size, size * 0.7, size * 1.2),
            place[3])
    end

    -- A pavilion on the rise to the north: four red pillars under a dark roof.
    local px, pz = 0, 12
    local pillar, roof = Engine.Color(0.66, 0.18, 0.14, 1), Engine.Color(0.2, 0.22, 0.26, 1)
    for _, corner in ipairs({{-1.6, -1.6}, {-1.6, 1.6}, {1.6, -1.6}, {1.6, 1.6}}) do
        Block("Pillar", box, pillar, px + corner[1], pz + corner[2], V3(0.3, 2.6, 0.3))
    end
    Block("Roof", box, roof, px, pz, V3(4.6, 0.35, 4.6), 0, 2.6)
    Block("Ridge", box, roof, px, pz, V3(3, 0.5, 3), 45, 2.95)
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
    Stage(box)
    local rig = CameraRig.New()
    local player = Player.New(Figure("Player", box, Engine.Color(0.75, 0.2, 0.18, 1)))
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
