-- Builds classes and instance metatables from the C functions that the host lists. An instance's members are read
-- through one C function (newIndex), since a bound member is a C call anyway; value-type properties, which the JIT
-- reads better through the FFI, are the exception. The rest is written here.
local listMembers, isAlive, finalize, newIndex, ffi, describeValueGetter, readValueAddress = ...
local error, rawget, rawset, setmetatable, tostring, type = error, rawget, rawset, setmetatable, tostring, type
local getmetatable, next, pairs, select = debug.getmetatable, next, pairs, select

Engine.IsAlive = isAlive

local function NewEventView(add, remove, owner)
    if owner == nil then
        return {
            Add = function(_, handler) add(handler) end,
            Remove = function(_, handler) return remove(handler) end,
        }
    end
    return {
        Add = function(_, handler) add(owner, handler) end,
        Remove = function(_, handler) return remove(owner, handler) end,
    }
end

-- A live, 1-based view of a list. It is a userdata because tables cannot answer the length operator.
local function NewListView(count, get, set, insert, removeAt, owner)
    local methods = {}

    function methods:Add(value) insert(owner, count(owner) + 1, value) end
    function methods:Insert(index, value) insert(owner, index, value) end
    function methods:RemoveAt(index) removeAt(owner, index) end

    function methods:IndexOf(value)
        for index = 1, count(owner) do
            if get(owner, index) == value then
                return index
            end
        end
    end

    function methods:Remove(value)
        local index = self:IndexOf(value)
        if index then
            removeAt(owner, index)
        end
        return index ~= nil
    end

    function methods:Clear()
        for index = count(owner), 1, -1 do
            removeAt(owner, index)
        end
    end

    local view = newproxy(true)
    local meta = getmetatable(view)
    meta.__len = function() return count(owner) end
    meta.__newindex = function(_, index, value) set(owner, index, value) end
    meta.__index = function(_, key)
        if type(key) == "number" then
            return get(owner, key)
        end
        return key == "Count" and count(owner) or methods[key]
    end
    return view
end

local function AddMember(side, name, kind, a, b, c, d, e)
    if kind == "method" then
        side.methods[name] = a
    elseif kind == "setter" then
        side.setters[name] = a
    elseif kind == "getter" then
        side.getters[name] = a
    elseif kind == "event" then
        side.getters[name] = function(owner) return NewEventView(a, b, owner) end
    else
        side.getters[name] = function(owner) return NewListView(a, b, c, d, e, owner) end
    end
end

local names, loaded = {}, {}

-- A class's functions are made when it is first used.
local function MembersOf(class)
    local members = loaded[class]
    if not members then
        members = {
            instance = { methods = {}, getters = {}, setters = {} },
            static = { methods = {}, getters = {}, setters = {} },
        }
        for _, entry in ipairs(listMembers(class)) do
            AddMember(entry[3] and members.static or members.instance, entry[1], entry[2], unpack(entry, 4))
        end
        loaded[class] = members
    end
    return members
end

local function Refuse(class, key, problem)
    error(names[class] .. "." .. tostring(key) .. " " .. problem, 3)
end

local classMeta = { __metatable = "class" }

function classMeta.__index(class, key)
    local members = MembersOf(class)
    local getter = members.static.getters[key]
    if getter then
        return getter()
    end
    local method = members.static.methods[key] or members.instance.methods[key]
    if method then
        rawset(class, key, method)
    end
    return method
end

function classMeta.__newindex(class, key, value)
    local static = MembersOf(class).static
    if static.setters[key] then
        static.setters[key](value)
    elseif static.getters[key] then
        Refuse(class, key, "is read-only")
    else
        rawset(class, key, value)
    end
end

function classMeta.__call(class, ...)
    return (class.New or Refuse(class, "New", "does not exist: scripts cannot construct this class"))(...)
end

function classMeta.__tostring(class)
    return names[class]
end

-- A property that gives a value type is read through the FFI, which compiled code calls directly: the JIT then sees
-- the whole read, and where a script only takes a field of the fresh value (`transform.position.x`) it makes no
-- table at all. The instance is checked here, since the C side cannot tell a userdata's size. Whatever that side
-- cannot do without the Lua stack (an error, a getter that runs scripts) the ordinary getter repeats.
local readValue = ffi.cast("bool (*)(const void *, const void *, double *)", readValueAddress)
local c = ffi.new("double[4]")

-- Interpreted, an FFI call costs more than the ordinary getter, so the reads follow the JIT's switch.
local jit = jit
local compiling = jit.status()
local jitOn, jitOff = jit.on, jit.off
for name, switch in pairs({ on = jitOn, off = jitOff }) do
    jit[name] = function(...)
        -- With arguments it names a function, possibly its caller, which a call from here would change.
        if select("#", ...) > 0 then
            return switch(...)
        end
        switch()
        compiling = jit.status()
    end
end

local valueReads = {
    [2] = function(meta, member, New, getter)
        return function(self)
            if compiling and getmetatable(self) == meta and readValue(member, self, c) then
                return New(c[0], c[1])
            end
            return getter(self)
        end
    end,
    [3] = function(meta, member, New, getter)
        return function(self)
            if compiling and getmetatable(self) == meta and readValue(member, self, c) then
                return New(c[0], c[1], c[2])
            end
            return getter(self)
        end
    end,
    [4] = function(meta, member, New, getter)
        return function(self)
            if compiling and getmetatable(self) == meta and readValue(member, self, c) then
                return New(c[0], c[1], c[2], c[3])
            end
            return getter(self)
        end
    end,
}

local function NewValueRead(getter, meta)
    local member, New, fieldCount = describeValueGetter(getter)
    return member and valueReads[fieldCount](meta, ffi.cast("const void *", member), New, getter)
end

-- Wraps the C __index when the class has value-type properties.
local function WithValueReads(index, methods, getters, meta)
    local reads = {}
    for key, getter in pairs(getters) do
        reads[key] = methods[key] == nil and NewValueRead(getter, meta) or nil
    end
    if next(reads) == nil then
        return index
    end
    return function(self, key)
        local read = reads[key]
        if read then
            return read(self)
        end
        return index(self, key)
    end
end

local Binding = {}

function Binding.NewClass(name)
    local class = setmetatable({}, classMeta)
    names[class] = name
    return class
end

-- Stores a value under its dotted name. What was published below that name before moves into it.
function Binding.Publish(dottedName, value)
    local scope = _G
    for part in dottedName:gmatch("([^.]+)%.") do
        if not rawget(scope, part) then
            rawset(scope, part, {})
        end
        scope = rawget(scope, part)
    end
    local name = dottedName:match("[^.]+$")
    for key, nested in pairs(rawget(scope, name) or {}) do
        rawset(value, key, nested)
    end
    rawset(scope, name, value)
end

function Binding.NewMetatable(class, isObject)
    local members = MembersOf(class).instance
    local methods, getters, setters = members.methods, members.getters, members.setters
    local meta = { __gc = finalize, __metatable = names[class] }

    meta.__index = WithValueReads(newIndex(methods, getters, setters, names[class]), methods, getters, meta)

    function meta.__newindex(self, key, value)
        local setter = setters[key] or Refuse(class, key, getters[key] and "is read-only" or "does not exist")
        setter(self, value)
    end

    function meta.__tostring(self)
        if not isAlive(self) then
            return "destroyed " .. names[class]
        elseif methods.ToString then
            return methods.ToString(self)
        end
        return isObject and (getters.name(self) .. " (" .. names[class] .. ")") or names[class]
    end

    -- A record is copied each time that it crosses, so one that can tell is compared by value.
    meta.__eq = methods.Equals
    return meta
end

return Binding
