-- The valley's trees, rocks and pavilion: the valley's scene places them under "Main/Models", with their coarser
-- levels; the pebbles of the path and the courtyard's walls are drawn from the GPU.
local Props = {}

-- Gives every renderer under the object the rendering layers; see Sky.kCaster.
function Props.SetLayers(object, layers)
    for _, renderer in ipairs(object:GetComponentsInChildren(Engine.Renderer)) do
        renderer.renderingLayerMask = layers
    end
end

-- Lets the scene's models cast shadows; the scene must be loaded.
function Props.Place(layers)
    for _, root in ipairs(Engine.Scenes.Find("Valley"):GetRootGameObjects()) do
        local models = root.name == "Main" and root.transform:Find("Models")
        if models then
            Props.SetLayers(models.gameObject, layers)
        end
    end
end

return Props
