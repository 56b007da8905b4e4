-- Points script loading at the host's file loader, and removes what would let a script corrupt the process.
local loadScript = ...
local load, error, pcall, getinfo, setupvalue = load, error, pcall, debug.getinfo, debug.setupvalue

Engine = {}

-- Malformed bytecode is not checked by the virtual machine, so only text is ever loaded.
function _G.load(chunk, name, _, environment)
    return load(chunk, name, "t", environment or getfenv(0))
end
loadstring = _G.load

function loadfile(name)
    local succeeded, chunk = pcall(loadScript, name)
    if succeeded and chunk then
        return chunk
    end
    return nil, chunk or ("cannot open " .. name .. ": there is no such script")
end

function dofile(name)
    return assert(loadfile(name))()
end

local function searchScripts(module)
    local name = module:find("%.lua$") and module or module:gsub("%.", "/")
    return loadScript(name) or ("\n\tno script '" .. name .. "'")
end

-- The standard first searcher also looks up compiled chunks among the process's own symbols, for every module
-- that is not preloaded: a cost on each require, and bytecode besides.
local package = package
local function searchPreload(module)
    return package.preload[module] or ("\n\tno field package.preload['" .. module .. "']")
end

package.loaders = { searchPreload, searchScripts }
package.loadlib = nil
for _, name in ipairs({ "ffi", "jit.util", "jit.profile" }) do
    package.preload[name], package.loaded[name] = nil, nil
end

for _, name in ipairs({ "getregistry", "setfenv", "setlocal", "setmetatable", "setuservalue", "upvaluejoin" }) do
    debug[name] = nil
end

-- The unguarded originals above live on as upvalues, and C functions trust theirs: both stay out of reach.
local function guardUpvalues(access)
    return function(target, ...)
        local info = getinfo(target, "S")
        if type(target) ~= "function" or info.what == "C" or info.source:find("^@engine/") then
            error("the upvalues of the engine's functions are closed to scripts", 2)
        end
        return access(target, ...)
    end
end
debug.getupvalue = guardUpvalues(debug.getupvalue)
debug.setupvalue = guardUpvalues(setupvalue)

-- What scripts print must not fall behind the console's lines, or be lost when the process is killed.
io.stdout:setvbuf("line")
