-- Brings the game's bundles from the asset server into the cache. A bundle's file is named by its hash, so one that
-- is in the cache already is the right one, and a second run downloads nothing.
local Download = {}

local function Exists(path)
    local file = io.open(path, "rb")
    if file then
        file:close()
    end
    return file ~= nil
end

-- Waits for the file at the address to arrive at the path.
local function Fetch(url, path)
    local finished, failure
    UtilEngine.Download(url, path, function(succeeded, message)
        finished, failure = true, not succeeded and message or nil
    end)
    Engine.Routine.WaitUntil(function() return finished end)
    if failure then
        error(("cannot download %s: %s"):format(url, failure), 0)
    end
end

local function LoadManifest(base, cache)
    local path = cache .. "AssetBundle"
    Fetch(base .. "/AssetBundle", path)
    local bundle = Engine.AssetBundle.LoadFromFile(path)
    local manifest = bundle:LoadAsset("assetbundlemanifest", Engine.AssetBundleManifest)
    bundle:Unload(false)
    return manifest
end

-- Opens every bundle that the server's manifest names, downloading those that the cache lacks, and gives them by
-- name. Calls progress(done, total) after each.
function Download.All(base, progress)
    local cache = Engine.Application.persistentDataPath .. "/SampleCache/"
    local manifest = LoadManifest(base, cache)
    local names = manifest:GetAllAssetBundles()
    local bundles = {}
    for done, name in ipairs(names) do
        local hash = manifest:GetAssetBundleHash(name):ToString()
        local path = ("%s%s-%s"):format(cache, name, hash)
        if not Exists(path) then
            Fetch(("%s/%s?v=%s"):format(base, name, hash), path)
            print("[Sample] downloaded " .. name)
        end
        bundles[name] = Engine.AssetBundle.LoadFromFile(path)
        progress(done, #names)
    end
    return bundles
end

return Download
