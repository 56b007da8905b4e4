-- A camera that follows a figure from behind and above; Q and E turn it, the mouse wheel zooms.
local CameraRig = {}
CameraRig.__index = CameraRig

local V3 = Engine.Vector3
local KeyCode = Engine.KeyCode
local kTurnSpeed = 90           -- Degrees a second.
local kNearest, kFarthest = 6, 30
local kSkybox = 1               -- Clears to the sky box of the render settings.

-- `look` is the volume profile of the camera's post-processing.
function CameraRig.New(look)
    local camera = Engine.GameObject("Camera"):AddComponent(Engine.Camera)
    -- The pipeline gives the main camera the world's passes: shadows, sky and post-processing.
    camera.gameObject.tag = "MainCamera"
    camera.clearFlags = kSkybox
    camera.fieldOfView = 50
    camera.farClipPlane = 200
    -- Each quality level shows what its pipeline allows of the post settings.
    local volume = camera.gameObject:AddComponent(Engine.Volume)
    volume.sharedProfile = look
    return setmetatable({camera = camera, yaw = 0, distance = 16}, CameraRig)
end

-- The camera's forward and right directions along the ground.
function CameraRig:GroundAxes()
    local yaw = math.rad(self.yaw)
    return V3(math.sin(yaw), 0, math.cos(yaw)), V3(math.cos(yaw), 0, -math.sin(yaw))
end

function CameraRig:Follow(target)
    local turn = (Engine.Input.GetKey(KeyCode.E) and 1 or 0) - (Engine.Input.GetKey(KeyCode.Q) and 1 or 0)
    self.yaw = self.yaw + turn * kTurnSpeed * Engine.Time.deltaTime
    self.distance = math.max(kNearest, math.min(kFarthest, self.distance - Engine.Input.mouseScrollDelta.y))

    local forward = self:GroundAxes()
    local focus = target.transform.position + V3(0, 1, 0)
    local transform = self.camera.transform
    transform.position = focus - forward * self.distance + V3(0, self.distance * 0.3, 0)
    -- Looking past the figure shows the valley's far side and the sky above it.
    transform:LookAt(focus + forward * (self.distance * 0.6) + V3(0, self.distance * 0.12, 0))
end

return CameraRig
