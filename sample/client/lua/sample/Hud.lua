-- The screen over the valley. Its texts are bound to the variables of its table, so the game only sets values:
-- who plays, how many companions walk the valley, where the player stands, the quality level and the bag.
local Bag = require "sample.Bag"
local Portrait = require "sample.Portrait"

local Hud = {}
Hud.__index = Hud

-- The pipeline's quality levels, best first, as the switch names them.
local kQualityNames = {"极致 Perfect", "高 Good", "中 Normal", "低 Low"}

-- `own` keeps what the screen makes beside its objects, which a restart would not clear.
function Hud.Show(bundle, playerName, companions, own)
    -- The screen hangs under the root's UI layer and is drawn by the UI camera, after the valley.
    local uiLayer = Engine.GameObject.Find("GameRoot/UILayer")
    local root = Engine.Object.Instantiate(bundle:LoadAsset("Hud.prefab", Engine.GameObject), uiLayer and uiLayer.transform)
    local uiCamera = Engine.GameObject.Find("GameRoot/UICamera")
    if uiCamera then
        -- Nested canvases draw on their own objects' layer.
        for _, transform in ipairs(root:GetComponentsInChildren(Engine.Transform, true)) do
            transform.gameObject.layer = Engine.Layers.NameToLayer("UI")
        end
        local canvas = root:GetComponent(Engine.Canvas)
        canvas.renderMode = 1
        canvas.worldCamera = uiCamera:GetComponent(Engine.Camera)
        canvas.planeDistance = 10
    end
    -- Taps and clicks reach the screen's buttons through the event system.
    Engine.GameObject("EventSystem"):AddComponent(Engine.EventSystem)
    local variables = root:GetComponent(Corvane.UIVariableTable)
    local self = setmetatable({root = root, variables = variables, bag = Bag.New(root, bundle, variables, own)}, Hud)
    variables:FindVariable("player"):SetString(playerName)
    self.portrait = Portrait.New(root, bundle, own)
    variables:FindVariable("companions"):SetInteger(companions)
    self:ShowQuality()

    local function OnClick(path, action)
        root.transform:Find(path):GetComponent(Engine.Button).onClick:Add(action)
    end
    OnClick("Banner/Quality", function() self:NextQuality() end)
    OnClick("Banner/Bag", function() self:ToggleBag() end)
    OnClick("Banner/Restart", function()
        print("[Sample] restarting")
        GameRoot.Instance:Restart()
    end)
    return self
end

-- While the bag is open, the valley behind it is a still, blurred picture, and its camera soon rests. The picture
-- fills a canvas of its own under the UI layer, drawn before the screen's.
function Hud:FreezeBehindBag(camera)
    local uiLayer = Engine.GameObject.Find("GameRoot/UILayer")
    local uiCamera = Engine.GameObject.Find("GameRoot/UICamera")
    if not uiLayer or not uiCamera then
        return
    end
    local background = Engine.GameObject("SnapShotBackground", uiLayer.transform)
    background.layer = Engine.Layers.NameToLayer("UI")
    local canvas = background:AddComponent(Engine.Canvas)
    canvas.renderMode = 1
    canvas.worldCamera = uiCamera:GetComponent(Engine.Camera)
    canvas.planeDistance = 20
    self.background = background
    self.snapshot = camera.gameObject:AddComponent(CameraSnapshot)
end

function Hud:ToggleBag()
    self.bag:Toggle()
    if not self.snapshot then
        return
    end
    if self.bag.open then
        self.snapshot:SnapShot()
        local picture = self.background:GetComponent(Engine.RawImage)
        print("[Sample] the bag froze the valley behind it: " .. tostring(picture ~= nil and picture.enabled))
    else
        self.snapshot:DelSnapShotImg()
        print("[Sample] the valley moves again behind the closed bag")
    end
end

function Hud:ShowQuality()
    local level = Corvane.QualityConfig.QualityLevel
    self.variables:FindVariable("quality"):SetString(kQualityNames[level + 1] or tostring(level))
end

-- Steps to the next lower quality level, and from the lowest back to the best.
function Hud:NextQuality()
    local count = math.min(#kQualityNames, Corvane.QualityConfig.Instance:GetLevelCount())
    Corvane.QualityConfig.QualityLevel = (Corvane.QualityConfig.QualityLevel + 1) % count
    self:ShowQuality()
    print("[Sample] quality " .. self.variables:FindVariable("quality"):GetString())
end

-- One frame of the screen's own motion.
function Hud:Step()
    self.portrait:Step()
end

-- Where the player stands, to a tenth of a unit; the texts change only when the tenths do.
function Hud:SetPosition(x, z)
    x, z = math.floor(x * 10 + 0.5) / 10, math.floor(z * 10 + 0.5) / 10
    if x ~= self.x or z ~= self.z then
        self.x, self.z = x, z
        self.variables:FindVariable("x"):SetFloat(x)
        self.variables:FindVariable("z"):SetFloat(z)
    end
end

return Hud
