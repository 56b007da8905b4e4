local Color, _, constants = (...)("Color")

local function New(r, g, b, a)
    return setmetatable({ r = r or 0, g = g or 0, b = b or 0, a = a or 1 }, Color)
end
Color.New = New

function constants.white() return New(1, 1, 1) end
function constants.gray() return New(0.5, 0.5, 0.5) end
function constants.black() return New(0, 0, 0) end
function constants.clear() return New(0, 0, 0, 0) end
function constants.red() return New(1, 0, 0) end
function constants.green() return New(0, 1, 0) end
function constants.blue() return New(0, 0, 1) end

function Color.__add(x, y) return New(x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a) end
function Color.__sub(x, y) return New(x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a) end
function Color.__tostring(c) return ("RGBA(%g, %g, %g, %g)"):format(c.r, c.g, c.b, c.a) end

function Color.__mul(x, y)
    if type(x) == "number" then
        x, y = y, x
    end
    if type(y) == "number" then
        return New(x.r * y, x.g * y, x.b * y, x.a * y)
    end
    return New(x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a)
end

function Color.__eq(x, y)
    local d = x - y
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10
end

return Color
