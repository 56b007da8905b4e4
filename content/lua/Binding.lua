-- Builds classes and instance metatables from the C functions that the host lists. An instance's members are read
-- through one C function (newIndex), since a bound member is a C call anyway; the rest is written here.
local listMembers, isAlive, finalize, newIndex = ...
local error, rawget, rawset, setmetatable, tostring, type = error, rawget, rawset, setmetatable, tostring, type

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

    meta.__index = newIndex(methods, getters, setters, names[class])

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
