-- The cut-scene at the valley's entrance: the player's figure takes the stand-in's place on the track "Hero", and
-- the scene ends at its end, or when the skip button is pressed; a choice button tells which it is. Played by
-- itself, it picks the second choice and skips.
local Intro = {}

-- Plays the cut-scene around the figure and waits in the calling routine until it has ended.
function Intro.Play(bundle, figure, uiCamera)
    local scene = Engine.Object.Instantiate(bundle:LoadAsset("Intro.prefab", Engine.GameObject), nil)
    scene.transform.position = figure.transform.position
    local choices = scene.transform:Find("Choices")
    if uiCamera then
        choices.gameObject.layer = Engine.Layers.NameToLayer("UI")
        local canvas = choices:GetComponent(Engine.Canvas)
        canvas.renderMode = 1
        canvas.worldCamera = uiCamera
        canvas.planeDistance = 5
    end
    local cut = scene:GetComponent(CGController)
    local ended, chosen, arrived = 0, nil, false
    cut:SetPlayEndCallback(function() ended = ended + 1 end)
    cut:SetArriveCallback(function() arrived = true end)
    for index = 0, 1 do
        cut:SetOperaBtnCallback(index, function(picked) chosen = picked end)
    end
    local stoodIn = cut:AddActor(figure, "Hero", false)
    cut:Play()
    if Engine.Settings.GetBool("sample.autoplay") then
        Engine.Routine.WaitUntil(function() return arrived end)
        scene.transform:Find("Choices/Choice2"):GetComponent(Engine.Button):Press()
        Engine.Routine.WaitFrames(10)
        scene.transform:Find("Choices/Skip"):GetComponent(Engine.Button):Press()
    end
    Engine.Routine.WaitUntil(function() return ended > 0 end)
    -- A frame more, in which no second end may come.
    Engine.Routine.WaitFrames(1)
    print(("[Sample] the cut-scene: the hero stood in %s, arrived %s, choice %s, ended %d time(s)"):format(
        tostring(stoodIn), tostring(arrived), tostring(chosen and chosen + 1), ended))
    Engine.Object.Destroy(scene)
end

return Intro
