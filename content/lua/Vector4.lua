local Vector4 = (...)("Vector4")

local function New(x, y, z, w)
    return setmetatable({ x = x or 0, y = y or 0, z = z or 0, w = w or 0 }, Vector4)
end
Vector4.New = New

function Vector4.Dot(a, b) return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w end
function Vector4.__add(a, b) return New(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w) end
function Vector4.__sub(a, b) return New(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w) end
function Vector4.__tostring(v) return ("(%g, %g, %g, %g)"):format(v.x, v.y, v.z, v.w) end

function Vector4.__mul(v, factor)
    if type(v) == "number" then
        v, factor = factor, v
    end
    return New(v.x * factor, v.y * factor, v.z * factor, v.w * factor)
end

return Vector4
