local Vector2, _, constants = (...)("Vector2")

local function New(x, y)
    return setmetatable({ x = x or 0, y = y or 0 }, Vector2)
end
Vector2.New = New

function constants.up() return New(0, 1) end
function constants.down() return New(0, -1) end
function constants.left() return New(-1, 0) end
function constants.right() return New(1, 0) end

function Vector2.Dot(a, b) return a.x * b.x + a.y * b.y end
function Vector2.Scale(a, b) return New(a.x * b.x, a.y * b.y) end
function Vector2.__add(a, b) return New(a.x + b.x, a.y + b.y) end
function Vector2.__sub(a, b) return New(a.x - b.x, a.y - b.y) end
function Vector2.__tostring(v) return ("(%g, %g)"):format(v.x, v.y) end

function Vector2.__mul(v, factor)
    if type(v) == "number" then
        v, factor = factor, v
    end
    return New(v.x * factor, v.y * factor)
end

return Vector2
