local Vector3, _, constants = (...)("Vector3")

local function New(x, y, z)
    return setmetatable({ x = x or 0, y = y or 0, z = z or 0 }, Vector3)
end
Vector3.New = New

function constants.up() return New(0, 1, 0) end
function constants.down() return New(0, -1, 0) end
function constants.left() return New(-1, 0, 0) end
function constants.right() return New(1, 0, 0) end
function constants.forward() return New(0, 0, 1) end
function constants.back() return New(0, 0, -1) end

function Vector3.Dot(a, b) return a.x * b.x + a.y * b.y + a.z * b.z end
function Vector3.Cross(a, b) return New(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x) end
function Vector3.Scale(a, b) return New(a.x * b.x, a.y * b.y, a.z * b.z) end
function Vector3.__add(a, b) return New(a.x + b.x, a.y + b.y, a.z + b.z) end
function Vector3.__sub(a, b) return New(a.x - b.x, a.y - b.y, a.z - b.z) end
function Vector3.__tostring(v) return ("(%g, %g, %g)"):format(v.x, v.y, v.z) end

function Vector3.__mul(v, factor)
    if type(v) == "number" then
        v, factor = factor, v
    end
    return New(v.x * factor, v.y * factor, v.z * factor)
end

function Vector3.ProjectOnPlane(v, normal)
    local unit = normal.normalized
    return v - unit * Vector3.Dot(v, unit)
end

return Vector3
