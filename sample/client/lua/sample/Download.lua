-- Brings the game's bundles from the asset server into the cache. A bundle's file is named by its hash, so one that
-- is in the cache already is the right one, and a second run downloads nothing. A bundle streams through a pooled
-- buffer into a file beside its place, and takes its place only once it is whole.
local Retry = require "sample.Retry"

local Download = {}

local kBufferSize = 256 * 1024    -- Bytes of the ring buffer that downloads stream through.

local function Exists(path)
    local file = io.open(path, "rb")
    if file then
        file:close()
    end
    return file ~= nil
end

-- Waits for a small file at the address to arrive at the path.
local function FetchSmall(url, path)
    local failure
    local fetched = Retry.Until(function()
        local finished
        UtilEngine.Download(url, path, function(succeeded, message)
            finished, failure = true, not succeeded and message or nil
        end)
        Engine.Routine.WaitUntil(function() return finished end)
        return not failure
    end)
    if not fetched then
        error(("cannot download %s: %s"):format(url, failure), 0)
    end
end

-- The size in bytes of each bundle, from the server's "file_info.txt": a name and a size a line.
local function Sizes(base)
    local request = Engine.WebRequest.Get(base .. "/file_info.txt")
    request:SendWebRequest()
    Engine.Routine.WaitUntil(function() return request.isDone end)
    if request.result ~= Engine.WebResult.Success then
        error(("cannot read the sizes of the bundles: %s"):format(request.error), 0)
    end
    local sizes = {}
    for name, size in request.text:gmatch("(%S+)%s+(%d+)") do
        sizes[name] = tonumber(size)
    end
    return sizes
end

-- Streams the bundle at the address into the path; calls progress(bytes) each frame while it comes.
local function FetchBundle(url, path, size, progress)
    local partial = path .. ".part"
    local written, whole
    local handler = DownloadHandlerBundle(partial, size, function(succeeded) written, whole = true, succeeded end, 0)
    local request = Engine.WebRequest.Get(url)
    request:SetDownloadHandler(handler)
    request:SendWebRequest()
    Engine.Routine.WaitUntil(function()
        progress(request.downloadedBytes)
        return request.isDone
    end)
    handler:OnDestroy()
    Engine.Routine.WaitUntil(function() return written end)
    if request.result ~= Engine.WebResult.Success or not whole then
        os.remove(partial)
        error(("cannot download %s: %s"):format(url, request.error or "its file could not be written"), 0)
    end
    local moved, failure = os.rename(partial, path)
    if not moved then
        error(("cannot keep %s: %s"):format(path, failure), 0)
    end
end

-- A bundle's name from the server becomes part of a path, so only one of plain folder and file names is taken: it
-- stays inside the cache.
local function IsPlainName(name)
    for part in (name .. "/"):gmatch("([^/]*)/") do
        if part == "" or part == "." or part == ".." or part:find("\\", 1, true) then
            return false
        end
    end
    return true
end

-- The bundles that the server's manifest names, each {name = ..., hash = ...}.
local function LoadManifest(base, cache)
    local path = cache .. "AssetBundle"
    FetchSmall(base .. "/AssetBundle", path)
    local bundle = Engine.AssetBundle.LoadFromFile(path)
    local manifest = bundle:LoadAsset("assetbundlemanifest", Engine.AssetBundleManifest)
    local named = {}
    for _, name in ipairs(manifest:GetAllAssetBundles()) do
        named[#named + 1] = {name = name, hash = manifest:GetAssetBundleHash(name):ToString()}
    end
    bundle:Unload(true)
    for _, entry in ipairs(named) do
        if not IsPlainName(entry.name) then
            error(("the server's manifest names a bundle outside the cache: %s"):format(entry.name), 0)
        end
    end
    return named
end

-- Opens every bundle that the server's manifest names, downloading those that the cache lacks, and gives them by
-- name. Calls progress(bytes, total) as the bytes come, where total counts what must be downloaded.
function Download.All(base, progress)
    -- Made once each game start; the client's game stop destroys every buffer.
    DownloadBufferMgr.CreateBuffer(kBufferSize)
    local cache = Engine.Application.persistentDataPath .. "/SampleCache/"
    local named = LoadManifest(base, cache)
    local missing, total = {}, 0
    local sizes
    for _, bundle in ipairs(named) do
        bundle.path = ("%s%s-%s"):format(cache, bundle.name, bundle.hash)
        if not Exists(bundle.path) then
            sizes = sizes or Sizes(base)
            bundle.size = sizes[bundle.name] or 0
            missing[#missing + 1] = bundle
            total = total + bundle.size
        end
    end

    local done = 0
    progress(0, total)
    for _, bundle in ipairs(missing) do
        FetchBundle(("%s/%s?v=%s"):format(base, bundle.name, bundle.hash), bundle.path, bundle.size, function(bytes)
            progress(done + bytes, total)
        end)
        done = done + bundle.size
        print("[Sample] downloaded " .. bundle.name)
    end
    progress(total, total)

    local bundles = {}
    for _, bundle in ipairs(named) do
        bundles[bundle.name] = Engine.AssetBundle.LoadFromFile(bundle.path)
    end
    return bundles
end

return Download
