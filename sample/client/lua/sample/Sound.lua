-- The game's sounds. The client's PlayAudio hook names an audio item by bundle and asset, as a button's click sound
-- does; the item is played through a pool of sources and given back when it ends.
local Sound = {played = 0}

local bundles = {}
local items = {}
local playing = {}
local holder, pool

-- The bundles that sounds may come from, by name.
function Sound.Use(loaded)
    bundles = loaded
end

function Sound.Play(bundleName, assetName)
    local bundle = bundles[bundleName]
    -- A restart unloads the bundles before the click of the button that asked for it sounds; that click stays silent.
    if not Engine.IsAlive(bundle) then
        return
    end
    local key = bundleName .. ":" .. assetName
    if not Engine.IsAlive(items[key]) then
        items[key] = bundle:LoadAsset(assetName, Corvane.AudioItem)
    end
    if not items[key] then
        print(("[Sample] there is no sound %s in %s"):format(assetName, bundleName))
        return
    end
    -- The pool's sources are objects of the scene, so a scene load takes them; the next sound makes new ones.
    if not Engine.IsAlive(holder) then
        holder = Engine.GameObject("Sounds").transform
        pool = Corvane.AudioSourcePool(holder, holder)
    end
    local controller = items[key]:Play(pool)
    controller:Play()
    playing[#playing + 1] = controller
    Sound.played = Sound.played + 1
end

-- Once a frame: the playing sounds run on, and those that ended give their sources back.
function Sound.Update()
    for i = #playing, 1, -1 do
        local controller = playing[i]
        controller:Update()
        if not controller.IsPlaying then
            controller:FinshAudio()
            table.remove(playing, i)
        end
    end
end

return Sound
