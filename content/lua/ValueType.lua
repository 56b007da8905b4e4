-- Makes Engine.<name>, a class of plain tables. The class is also its instances' metatable, and needs a New.
-- Also gives the table of its properties, and that of its constants; each entry is a function, since values can be
-- changed in place and so are never shared.
local function Clamp01(value)
    return value < 0 and 0 or (value > 1 and 1 or value)
end

return function(name)
    local class, properties, constants = {}, {}, {}

    function class.__index(self, key)
        local property = properties[key]
        if property then
            return property(self)
        end
        return rawget(class, key)
    end

    function class.LerpUnclamped(from, to, t)
        return from + (to - from) * t
    end

    function class.Lerp(from, to, t)
        return class.LerpUnclamped(from, to, Clamp01(t))
    end

    if name:find("^Vector") then
        function properties.sqrMagnitude(v) return class.Dot(v, v) end
        function properties.magnitude(v) return math.sqrt(class.Dot(v, v)) end
        function class.Distance(a, b) return (a - b).magnitude end
        function class.__unm(v) return v * -1 end
        function class.__div(v, divisor) return v * (1 / divisor) end
        function class.__eq(a, b) return (a - b).sqrMagnitude < 1e-10 end
        function constants.zero() return class.New() end
        function constants.one() return class.New(1, 1, 1, 1) end

        function class.Normalize(v)
            local length = v.magnitude
            return length > 1e-5 and v / length or class.New()
        end
        properties.normalized = class.Normalize

        function class.ClampMagnitude(v, maxLength)
            return v.magnitude > maxLength and v.normalized * maxLength or v * 1
        end

        function class.MoveTowards(from, to, maxDistance)
            return from + class.ClampMagnitude(to - from, maxDistance)
        end

        function class.Angle(from, to)
            local lengths = from.magnitude * to.magnitude
            return lengths < 1e-15 and 0 or math.deg(math.acos(math.max(-1, math.min(1, class.Dot(from, to) / lengths))))
        end
    end

    Engine[name] = setmetatable(class, {
        __call = function(_, x, y, z, w) return class.New(x, y, z, w) end,
        __index = function(_, key) return constants[key] and constants[key]() end,
    })
    return class, properties, constants
end
