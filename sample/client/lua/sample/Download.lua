-- Brings the game's bundles from the asset server into the cache. A bundle's file is named by its hash, and its
-- bytes must hash to it: a copy in the cache that does not, or that does not open, is damaged, and is deleted and
-- downloaded again, so a second run downloads only what was lost. A bundle streams through a pooled buffer into a
-- file beside its place, and takes its place only once it is whole and its hash is right.
local Retry = require "sample.Retry"

local Download = {}

local kBufferSize = 256 * 1024    -- Bytes of the ring buffer that downloads stream through.
local kMostBadCopies = 2          -- A damaged copy is fetched again once; a second one in a row fails the start.

local bufferMade = false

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

-- Whether the file's bytes hash to the manifest's hash for them.
local function Intact(path, hash)
    local file = io.open(path, "rb")
    if not file then
        return false
    end
    local bytes = file:read("*a")
    file:close()
    return MD52.GetMD5(bytes) == hash
end

-- Streams the bundle at the address into the path; calls progress(bytes) each frame while it comes. False when what
-- came does not hash to `hash`: nothing then takes the path.
local function FetchBundle(url, path, hash, size, progress)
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
        local why = request.error
        if not why or why == "" then
            why = "it came short, or its file could not be written"
        end
        error(("cannot download %s: %s"):format(url, why), 0)
    end
    if not Intact(partial, hash) then
        os.remove(partial)
        return false
    end
    local moved, failure = os.rename(partial, path)
    if not moved then
        error(("cannot keep %s: %s"):format(path, failure), 0)
    end
    return true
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
    local manifest = bundle and bundle:LoadAsset("assetbundlemanifest", Engine.AssetBundleManifest)
    if not manifest then
        if bundle then
            bundle:Unload(true)
        end
        os.remove(path)
        error(("the server's manifest %s/AssetBundle does not open"):format(base), 0)
    end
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

-- Opens every bundle that the server's manifest names, downloading those that the cache lacks or holds damaged, and
-- gives them by name. Calls progress(bytes, total) as the bytes come, where total counts what must be downloaded. A
-- bundle that still comes damaged after it was downloaded again is an error that names it.
function Download.All(base, progress)
    -- Made once each game start; the client's game stop destroys every buffer.
    if not bufferMade then
        DownloadBufferMgr.CreateBuffer(kBufferSize)
        bufferMade = true
    end
    local cache = Engine.Application.persistentDataPath .. "/SampleCache/"
    local named = LoadManifest(base, cache)
    local sizes
    local function SizeOf(bundle)
        sizes = sizes or Sizes(base)
        return sizes[bundle.name] or 0
    end

    local missing, total = {}, 0
    for _, bundle in ipairs(named) do
        bundle.path = ("%s%s-%s"):format(cache, bundle.name, bundle.hash)
        bundle.badCopies = 0
        if Exists(bundle.path) and not Intact(bundle.path, bundle.hash) then
            print(("[Sample] the cached %s is damaged: it is downloaded again"):format(bundle.name))
            os.remove(bundle.path)
            bundle.badCopies = 1
        end
        if not Exists(bundle.path) then
            bundle.size = SizeOf(bundle)
            missing[#missing + 1] = bundle
            total = total + bundle.size
        end
    end

    local done = 0
    local function Fetch(bundle)
        while true do
            local fetched = FetchBundle(("%s/%s?v=%s"):format(base, bundle.name, bundle.hash), bundle.path,
                bundle.hash, bundle.size, function(bytes) progress(done + bytes, total) end)
            if fetched then
                print("[Sample] downloaded " .. bundle.name)
                return
            end
            bundle.badCopies = bundle.badCopies + 1
            if bundle.badCopies >= kMostBadCopies then
                error(("the bundle %s came damaged again: what the server sends does not match its manifest")
                    :format(bundle.name), 0)
            end
            print(("[Sample] the downloaded %s is damaged: it is downloaded again"):format(bundle.name))
        end
    end
    progress(0, total)
    for _, bundle in ipairs(missing) do
        Fetch(bundle)
        done = done + bundle.size
    end
    progress(total, total)

    -- A copy whose bytes are right yet does not open is damaged too; it is fetched again, within the same count.
    local bundles = {}
    local ok, failure = pcall(function()
        for _, bundle in ipairs(named) do
            local opened = Engine.AssetBundle.LoadFromFile(bundle.path)
            while not opened do
                print(("[Sample] the bundle %s does not open: it is downloaded again"):format(bundle.name))
                os.remove(bundle.path)
                bundle.badCopies = bundle.badCopies + 1
                if bundle.badCopies >= kMostBadCopies then
                    error(("the bundle %s does not open"):format(bundle.name), 0)
                end
                bundle.size = bundle.size or SizeOf(bundle)
                total, done = bundle.size, 0
                Fetch(bundle)
                opened = Engine.AssetBundle.LoadFromFile(bundle.path)
            end
            bundles[bundle.name] = opened
        end
    end)
    if not ok then
        Download.Unload(bundles)
        error(failure, 0)
    end
    return bundles
end

-- Unloads bundles that All gave, with what was loaded from them.
function Download.Unload(bundles)
    for _, bundle in pairs(bundles) do
        if Engine.IsAlive(bundle) then
            bundle:Unload(true)
        end
    end
end

return Download
