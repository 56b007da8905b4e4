-- Builds classes and instance metatables from the C functions that the host lists. An instance's methods are found
-- in one table, so that a call costs one C call; its properties are read through the getter that the same function
-- finds next, and written through a C __newindex, which finds the setter and calls it in one call. Value-type
-- properties, which the JIT reads better through the FFI, are read there.
local listMembers, isAlive, finalize, ffi, describeFastRoad, readValueAddress, callReadOnlyAddress, newAssign = ...
local error, load, rawget, rawset, setmetatable, tostring, type = error, load, rawget, rawset, setmetatable, tostring, type
local getmetatable, next, pairs, select = debug.getmetatable, next, pairs, select

Engine.IsAlive = isAlive

-- The functions that scripts added, at 1 to n, as they were when it was read, so that assigning it back to a
-- replaceable event keeps them; `:Add` and `:Remove` change the event itself.
local function NewEventView(add, remove, list, owner)
    local view
    if owner == nil then
        view = list()
        view.Add = function(_, handler) add(handler) end
        view.Remove = function(_, handler) return remove(handler) end
    else
        view = list(owner)
        view.Add = function(_, handler) add(owner, handler) end
        view.Remove = function(_, handler) return remove(owner, handler) end
    end
    return view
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
        side.getters[name] = function(owner) return NewEventView(a, b, c, owner) end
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

local function KeyText(key)
    local kind = type(key)
    return (kind == "string" or kind == "number") and tostring(key) or kind
end

-- `level` is that of the function whose caller is to blame, as error counts it.
local function Refuse(class, key, problem, level)
    error(names[class] .. "." .. KeyText(key) .. " " .. problem, (level or 2) + 1)
end

-- What is wrong with a member that one side does not have, when the other side may.
local function Misuse(class, key, other, onInstance)
    local name = names[class] .. "." .. KeyText(key)
    if other.methods[key] then
        return onInstance and ("is static: call " .. name .. "(...)") or ("is not static: call instance:" .. KeyText(key) .. "(...)")
    elseif other.getters[key] or other.setters[key] then
        return onInstance and ("is static: use " .. name) or ("is not static: use instance." .. KeyText(key))
    end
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
        return method
    end
    local instance = members.instance
    if instance.getters[key] or instance.setters[key] then
        Refuse(class, key, Misuse(class, key, instance, false))
    end
end

function classMeta.__newindex(class, key, value)
    local members = MembersOf(class)
    local static = members.static
    if static.setters[key] then
        static.setters[key](value)
    elseif static.getters[key] then
        Refuse(class, key, "is read-only")
    elseif members.instance.getters[key] or members.instance.setters[key] then
        Refuse(class, key, Misuse(class, key, members.instance, false))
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

-- A property that gives a value type, a number or a boolean, and a read-only method of numbers, booleans and objects
-- that gives a number or a boolean, are reached through the FFI, which compiled code calls directly: the JIT then
-- sees the whole call, and where a script only takes a field of a fresh value (`transform.position.x`) it makes no
-- table at all. The instances are checked here, since the C side cannot tell a userdata's size. Whatever that side
-- cannot do without the Lua stack (an error, a getter that runs scripts) the ordinary function repeats, which changes
-- nothing more: getters and read-only methods change nothing.
local readValue = ffi.cast("bool (*)(const void *, const void *, double *)", readValueAddress)
local callReadOnly = ffi.cast("bool (*)(const void *, const void *, double, double, const void *, const void *, double *)",
    callReadOnlyAddress)
local c = ffi.new("double[4]")
local boxes = {} -- The instances' metatables.

-- Interpreted, an FFI call costs more than the ordinary getter, so each metatable's reads follow the JIT's switch:
-- `readTables` holds, for the table that an __index reads, its compiled and its interpreted contents.
local jit = jit
local compiling = jit.status()
local readTables = {}
local jitOn, jitOff = jit.on, jit.off
for name, switch in pairs({ on = jitOn, off = jitOff }) do
    jit[name] = function(...)
        -- With arguments it names a function, possibly its caller, which a call from here would change.
        if select("#", ...) > 0 then
            return switch(...)
        end
        switch()
        local now = jit.status()
        if now ~= compiling then
            compiling = now
            for reads, both in pairs(readTables) do
                for key, read in pairs(both[now and 1 or 2]) do
                    reads[key] = read
                end
            end
        end
    end
end

local valueReads = {
    number = function(meta, member, getter)
        return function(self)
            if getmetatable(self) == meta and readValue(member, self, c) then
                return c[0]
            end
            return getter(self)
        end
    end,
    boolean = function(meta, member, getter)
        return function(self)
            if getmetatable(self) == meta and readValue(member, self, c) then
                return c[0] ~= 0
            end
            return getter(self)
        end
    end,
    [2] = function(meta, member, getter, New)
        return function(self)
            if getmetatable(self) == meta and readValue(member, self, c) then
                return New(c[0], c[1])
            end
            return getter(self)
        end
    end,
    [3] = function(meta, member, getter, New)
        return function(self)
            if getmetatable(self) == meta and readValue(member, self, c) then
                return New(c[0], c[1], c[2])
            end
            return getter(self)
        end
    end,
    [4] = function(meta, member, getter, New)
        return function(self)
            if getmetatable(self) == meta and readValue(member, self, c) then
                return New(c[0], c[1], c[2], c[3])
            end
            return getter(self)
        end
    end,
}

local function NewValueRead(getter, meta)
    local member, New, fieldCount = describeFastRoad(getter)
    return member and valueReads[fieldCount or New](meta, ffi.cast("const void *", member), getter, New)
end

local callTemplates = {}

-- The compiled road of read-only methods whose values are of the kinds that `shape` names, one letter each, made once
-- for each shape and result.
local function CallTemplate(shape, result)
    local key = shape .. result
    if callTemplates[key] then
        return callTemplates[key]
    end
    local names, checks, numbers, instances = {}, { "getmetatable(self) == meta" }, {}, {}
    for i = 1, #shape do
        local name, kind = "v" .. i, shape:sub(i, i)
        names[i] = name
        if kind == "N" then
            checks[#checks + 1] = "type(" .. name .. ") == 'number'"
            numbers[#numbers + 1] = name
        elseif kind == "B" then
            checks[#checks + 1] = "type(" .. name .. ") == 'boolean'"
            numbers[#numbers + 1] = "(" .. name .. " and 1 or 0)"
        else
            checks[#checks + 1] = "boxes[getmetatable(" .. name .. ")]"
            instances[#instances + 1] = name
        end
    end
    checks[#checks + 1] = "select('#', ...) == 0"
    names[#names + 1] = "..."
    local values = table.concat(names, ", ")
    local source = ([[
        local getmetatable, select, type, boxes, call, c = ...
        return function(meta, member, method)
            return function(self, VALUES)
                if CHECKS and call(member, self, N1, N2, I1, I2, c) then
                    return RESULT
                end
                return method(self, VALUES)
            end
        end]]):gsub("%u%w*", {
        VALUES = values, CHECKS = table.concat(checks, " and "), N1 = numbers[1] or "0", N2 = numbers[2] or "0",
        I1 = instances[1] or "nil", I2 = instances[2] or "nil", RESULT = result == "boolean" and "c[0] ~= 0" or "c[0]",
    })
    callTemplates[key] = assert(load(source, "=engine/Binding.lua calls"))(getmetatable, select, type, boxes,
        callReadOnly, c)
    return callTemplates[key]
end

-- The table of methods that an instances' __index reads, filled for the JIT's state: compiled, a read-only method
-- through the FFI where it can be.
local function NewCalls(methods, meta)
    local compiled, calls = {}, {}
    for key, method in pairs(methods) do
        local member, road, shape, result = describeFastRoad(method)
        compiled[key] = road == "call" and CallTemplate(shape, result)(meta, ffi.cast("const void *", member), method)
            or method
        calls[key] = compiling and compiled[key] or method
    end
    readTables[calls] = { compiled, methods }
    return calls
end

-- The table of getters that an instances' __index reads, filled for the JIT's state: compiled, a value-type, number
-- or boolean property through the FFI where it can be.
local function NewReads(methods, getters, meta)
    local compiled, interpreted, reads = {}, {}, {}
    for key, getter in pairs(getters) do
        if methods[key] == nil then
            compiled[key] = NewValueRead(getter, meta) or getter
            interpreted[key] = getter
            reads[key] = compiling and compiled[key] or getter
        end
    end
    readTables[reads] = { compiled, interpreted }
    return reads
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
    local members = MembersOf(class)
    local methods, getters, setters = members.instance.methods, members.instance.getters, members.instance.setters
    local static = members.static
    local meta = { __gc = finalize, __metatable = names[class] }
    local reads, calls = NewReads(methods, getters, meta), NewCalls(methods, meta)
    boxes[meta] = true

    -- Each is called by the __index or the __newindex, whose caller is to blame. The instance's own form of a member
    -- comes before the other side's.
    local function RefuseRead(key)
        Refuse(class, key, setters[key] and "is write-only" or Misuse(class, key, static, true) or "does not exist", 3)
    end
    local function RefuseWrite(key)
        Refuse(class, key, getters[key] and "is read-only" or Misuse(class, key, static, true) or "does not exist", 3)
    end

    -- Compiled code sees both look-ups, so that a method call there is the call of the method alone. Interpreted, a
    -- method costs less found here than by an __index written in C, which would read a property in one call less.
    function meta.__index(self, key)
        local method = calls[key]
        if method ~= nil then
            return method
        end
        local read = reads[key]
        if read ~= nil then
            return read(self)
        end
        RefuseRead(key)
    end

    meta.__newindex = newAssign(setters, RefuseWrite)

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
