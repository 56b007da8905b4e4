-- The player's figure: walked by the W, A, S and D keys or to where the ground is tapped, and able to jump. Its
-- animator runs while it moves and tucks its legs in the air.
local Ground = require "sample.Ground"

local Player = {}
Player.__index = Player

local KeyCode = Engine.KeyCode
local kSpeed = 4.5       -- Units a second, at which the run animation's feet keep up with the ground.
Player.kSpeed = kSpeed
local kJumpSpeed = 7     -- Units a second, upwards.
local kGravity = 20      -- Units a second, each second.
local kArrived = 0.2     -- How near a tapped target counts as reached.

function Player.New(figure)
    local animator = figure:GetComponent(Engine.Animator)
    return setmetatable({figure = figure, animator = animator, x = 0, z = 0, ground = Ground.Height(0, 0) or 0,
        heading = 0, lift = 0, rise = 0}, Player)
end

-- A tap or click at the screen position: the next frame walks to where it meets the ground.
function Player:Tap(position)
    self.tapped = position
end

-- One frame: `forward` and `right` are the camera's directions on the ground.
function Player:Update(camera, forward, right)
    local dt = Engine.Time.deltaTime
    local dx = (Engine.Input.GetKey(KeyCode.D) and 1 or 0) - (Engine.Input.GetKey(KeyCode.A) and 1 or 0)
    local dz = (Engine.Input.GetKey(KeyCode.W) and 1 or 0) - (Engine.Input.GetKey(KeyCode.S) and 1 or 0)
    local moveX, moveZ = right.x * dx + forward.x * dz, right.z * dx + forward.z * dz
    if dx ~= 0 or dz ~= 0 then
        self.target = nil
    elseif self.tapped then
        self.target = Ground.Hit(camera:ScreenPointToRay(Engine.Vector3(self.tapped.x, self.tapped.y, 0)))
    end
    self.tapped = nil
    if self.target then
        moveX, moveZ = self.target.x - self.x, self.target.z - self.z
        if moveX * moveX + moveZ * moveZ < kArrived * kArrived then
            self.target, moveX, moveZ = nil, 0, 0
        end
    end

    local length = math.sqrt(moveX * moveX + moveZ * moveZ)
    local pace = 0
    if length > 0 and dt > 0 then
        local step = math.min(kSpeed * dt, length)
        self.x, self.z, self.heading = self.x + moveX * step / length, self.z + moveZ * step / length,
            math.atan2(moveX, moveZ)
        pace = step / (kSpeed * dt)
    end

    if Engine.Input.GetKeyDown(KeyCode.Space) and self.lift == 0 then
        self.rise = kJumpSpeed
    end
    self.lift = math.max(0, self.lift + self.rise * dt)
    self.rise = self.lift > 0 and self.rise - kGravity * dt or 0

    self.animator:SetFloat("Speed", pace)
    self.animator:SetBool("Grounded", self.lift == 0)

    -- Off the edge of the ground, the figure keeps the height that it had.
    self.ground = Ground.Height(self.x, self.z) or self.ground
    local transform = self.figure.transform
    transform.position = Engine.Vector3(self.x, self.ground + self.lift, self.z)
    transform.rotation = Engine.Quaternion.Euler(0, math.deg(self.heading), 0)
end

return Player
