-- Rotations, with the conventions of engine/base/Math.h: degrees, and Euler angles applied Z, then X, then Y.
local Quaternion, properties, constants = (...)("Quaternion")
local Vector3 = Engine.Vector3
local abs, acos, atan2, cos, deg, rad, sin, sqrt =
    math.abs, math.acos, math.atan2, math.cos, math.deg, math.rad, math.sin, math.sqrt

local SAME_ROTATION_DOT = 1 - 1e-6

local function New(x, y, z, w)
    return setmetatable({ x = x or 0, y = y or 0, z = z or 0, w = w or 1 }, Quaternion)
end
Quaternion.New = New
constants.identity = New

local function Dot(a, b)
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w
end
Quaternion.Dot = Dot

function Quaternion.Normalize(q)
    local length = sqrt(Dot(q, q))
    return length > 1e-10 and New(q.x / length, q.y / length, q.z / length, q.w / length) or New()
end
properties.normalized = Quaternion.Normalize

function Quaternion.Inverse(q) return New(-q.x, -q.y, -q.z, q.w) end
function Quaternion.__eq(a, b) return Dot(a, b) > SAME_ROTATION_DOT end
function Quaternion.__tostring(q) return ("(%g, %g, %g, %g)"):format(q.x, q.y, q.z, q.w) end

-- Combines two rotations (the right one first), or rotates a vector.
function Quaternion.__mul(a, b)
    if getmetatable(b) == Quaternion then
        return New(
            a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z)
    end
    local twice = Vector3.Cross(a, b) * 2
    return twice * a.w + Vector3.Cross(a, twice) + b
end

function Quaternion.AngleAxis(degrees, axis)
    local v = axis.normalized * sin(rad(degrees) / 2)
    return New(v.x, v.y, v.z, cos(rad(degrees) / 2)).normalized
end

-- Takes three angles, or a vector of them.
function Quaternion.Euler(x, y, z)
    if type(x) == "table" then
        x, y, z = x.x, x.y, x.z
    end
    x, y, z = rad(x) / 2, rad(y) / 2, rad(z) / 2
    return New(0, sin(y), 0, cos(y)) * New(sin(x), 0, 0, cos(x)) * New(0, 0, sin(z), cos(z))
end

local function WrapDegrees(radians)
    local degrees = deg(radians)
    return degrees < -1e-4 and degrees + 360 or math.max(degrees, 0)
end

function properties.eulerAngles(q)
    local right, up, forward = q * Vector3.right, q * Vector3.up, q * Vector3.forward
    local cosPitch = sqrt(forward.x * forward.x + forward.z * forward.z)
    local pitch = WrapDegrees(atan2(-forward.y, cosPitch))
    if cosPitch < 1e-4 then
        return Vector3.New(pitch, WrapDegrees(atan2(-right.z, right.x)), 0)
    end
    return Vector3.New(pitch, WrapDegrees(atan2(forward.x, forward.z)), WrapDegrees(atan2(right.y, up.y)))
end

function Quaternion.FromToRotation(from, to)
    from, to = from.normalized, to.normalized
    local cosine = Vector3.Dot(from, to)
    if cosine < -SAME_ROTATION_DOT then
        return Quaternion.AngleAxis(180, Vector3.Cross(abs(from.y) < 0.9 and Vector3.up or Vector3.right, from))
    end
    local axis = Vector3.Cross(from, to)
    return New(axis.x, axis.y, axis.z, 1 + cosine).normalized
end

function Quaternion.LookRotation(forward, up)
    local aim = Quaternion.FromToRotation(Vector3.forward, forward)
    local have, want = aim * Vector3.right, Vector3.Cross(up or Vector3.up, forward.normalized).normalized
    local roll = atan2(Vector3.Dot(forward.normalized, Vector3.Cross(have, want)), Vector3.Dot(have, want))
    return want.sqrMagnitude == 0 and aim or Quaternion.AngleAxis(deg(roll), forward) * aim
end

local function Blend(a, weightOfA, b, weightOfB)
    weightOfB = Dot(a, b) < 0 and -weightOfB or weightOfB
    return New(
        a.x * weightOfA + b.x * weightOfB,
        a.y * weightOfA + b.y * weightOfB,
        a.z * weightOfA + b.z * weightOfB,
        a.w * weightOfA + b.w * weightOfB).normalized
end

function Quaternion.LerpUnclamped(from, to, t)
    return Blend(from, 1 - t, to, t)
end

function Quaternion.Angle(a, b)
    local cosine = abs(Dot(a, b))
    return cosine > SAME_ROTATION_DOT and 0 or deg(acos(cosine)) * 2
end

function Quaternion.Slerp(from, to, t)
    local halfAngle = rad(Quaternion.Angle(from, to)) / 2
    if halfAngle == 0 then
        return Quaternion.Lerp(from, to, t)
    end
    t = math.max(0, math.min(1, t))
    return Blend(from, sin((1 - t) * halfAngle), to, sin(t * halfAngle))
end

function Quaternion.RotateTowards(from, to, maxDegrees)
    local angle = Quaternion.Angle(from, to)
    return Quaternion.Slerp(from, to, angle == 0 and 1 or maxDegrees / angle)
end

return Quaternion
