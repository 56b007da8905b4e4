-- The player's portrait in the screen: the hero's figure turning in its panel, between the panel's backdrop and its
-- nameplate, clipped by the panel. A point on the figure's hand loads its sparks a moment after the figure is shown,
-- as an attached effect does, and the panel adopts them. The badge in the corner is drawn once more above every
-- effect of the screen.
local Sparks = require "sample.Sparks"

local Portrait = {}
Portrait.__index = Portrait

local kScale = 95         -- Canvas units a figure unit: the figure stands about two thirds of the panel high.
local kTurn = 40          -- Degrees a second.
local kSparksAfter = 0.5  -- Seconds before the hand's effect has "loaded".

function Portrait.New(hud, bundle, own)
    local panel = hud.transform:Find("Portrait/Model")
    local model = panel:GetComponent(UI3DModel)
    local figure = Engine.Object.Instantiate(bundle:LoadAsset("Hero.prefab", Engine.GameObject), nil)
    figure.name = "PortraitFigure"
    figure:AddComponent(Engine.Animator).runtimeAnimatorController =
        bundle:LoadAsset("HeroMoves.asset", Engine.RuntimeAnimatorController)
    figure.transform:SetParent(panel, false)
    figure.transform.localScale = Engine.Vector3(kScale, kScale, kScale)
    local hand = Engine.GameObject("SparkPoint", figure.transform)
    hand.transform.localPosition = Engine.Vector3(0.35, 1.0, 0)
    local point = hand:AddComponent(GameObjectAttach)
    model:OnAddGameobject(figure)
    return setmetatable({model = model, figure = figure, point = point, own = own, shownAt = Engine.Time.time,
        heading = 180}, Portrait)
end

function Portrait:Step()
    self.heading = (self.heading + kTurn * Engine.Time.deltaTime) % 360
    self.figure.transform.localEulerAngles = Engine.Vector3(0, self.heading, 0)
    if not self.sparks and Engine.Time.time - self.shownAt >= kSparksAfter then
        self.sparks = Sparks.New(self.point.transform, "HandSparks", 0.08, Engine.Color(1, 0.55, 0.1, 1), self.own)
        self.point:OnLoadComplete(self.sparks)
        self.sparksAt = Engine.Time.frameCount
    end
    if self.sparks and not self.told and Engine.Time.frameCount >= self.sparksAt + 10 then
        self.told = true
        local renderer = self.sparks:GetComponent(Engine.ParticleSystemRenderer)
        print(("[Sample] the portrait turns with its hand's sparks adopted: %s"):format(
            tostring(self.sparks.layer == GameLayers.UI3DEffect and renderer.sortingOrder > 0)))
    end
end

return Portrait
