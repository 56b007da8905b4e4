-- The valley: ground, light and camera, the player's figure walked by keys, and the figures that the server moves.
local Shapes = require "sample.Shapes"

local Valley = {}

local V3 = Engine.Vector3
local KeyCode = Engine.KeyCode
local kSpeed = 6           -- Units a second.
local kSendEvery = 10      -- Frames between the positions sent to the server.

local function Solid(name, mesh, color, parent)
    local object = Engine.GameObject(name)
    if parent then
        object.transform:SetParent(parent, false)
    end
    object:AddComponent(Engine.MeshFilter).sharedMesh = mesh
    local material = Engine.Material(Engine.Shader.Find("Corvane/Lit"))
    material.color = color
    object:AddComponent(Engine.MeshRenderer).sharedMaterial = material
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

local function Place(object, x, z, heading)
    object.transform.position = V3(x, Shapes.Height(x, z), z)
    object.transform.rotation = Engine.Quaternion.Euler(0, math.deg(heading), 0)
end

local function Stage()
    local camera = Engine.GameObject("Camera"):AddComponent(Engine.Camera)
    camera.clearFlags = 2
    camera.backgroundColor = Engine.Color(0.55, 0.72, 0.9, 1)
    camera.fieldOfView = 50
    camera.farClipPlane = 200

    local sun = Engine.GameObject("Sun"):AddComponent(Engine.Light)
    sun.type = 1
    sun.intensity = 1.2
    sun.color = Engine.Color(1, 0.95, 0.85, 1)
    sun.transform.rotation = Engine.Quaternion.Euler(50, -30, 0)

    Solid("Ground", Shapes.Ground(80, 48), Engine.Color(0.42, 0.58, 0.3, 1))
    return camera
end

function Valley.Enter(bundles, connection)
    Engine.Object.Instantiate(bundles.valley:LoadAsset("Hud.prefab", Engine.GameObject), nil)
    local camera = Stage()
    local box = Shapes.Box()
    local player = Figure("Player", box, Engine.Color(0.75, 0.2, 0.18, 1))
    local others = {}
    for i = 1, connection.figureCount do
        local hue = (i - 1) / connection.figureCount
        others[i] = Figure("Figure" .. i, box, Engine.Color(0.25 + 0.5 * hue, 0.45, 0.75 - 0.4 * hue, 1))
    end

    local x, z, heading = 0, 0, 0
    local frames = 0
    local quitAfter = Engine.Settings.GetNumber("sample.quitAfterFrames", 0)
    print("[Sample] in the valley")
    UpdateBeat:Add(function()
        frames = frames + 1
        if frames == quitAfter then
            Engine.Application.Quit(0)
        end
        local dx = (Engine.Input.GetKey(KeyCode.D) and 1 or 0) - (Engine.Input.GetKey(KeyCode.A) and 1 or 0)
        local dz = (Engine.Input.GetKey(KeyCode.W) and 1 or 0) - (Engine.Input.GetKey(KeyCode.S) and 1 or 0)
        if dx ~= 0 or dz ~= 0 then
            local step = kSpeed * Engine.Time.deltaTime / math.sqrt(dx * dx + dz * dz)
            x, z, heading = x + dx * step, z + dz * step, math.atan2(dx, dz)
        end
        Place(player, x, z, heading)
        camera.transform.position = player.transform.position + V3(0, 9, -14)
        camera.transform:LookAt(player.transform.position + V3(0, 1, 0))

        for i, figure in ipairs(connection.figures) do
            if others[i] then
                Place(others[i], figure.x, figure.z, figure.heading)
            end
        end
        if Engine.Time.frameCount % kSendEvery == 0 then
            connection:SendPosition(x, z)
        end
    end)
end

return Valley
