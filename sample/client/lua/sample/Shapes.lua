-- The valley's ground, made from numbers: its height anywhere, and a flat-lit mesh whose triangles fall into layers
-- of grass, meadow, hillside, scree and a path up to the pavilion.
local Shapes = {}

local V3 = Engine.Vector3

-- The layers, each a sub-mesh that one material draws.
Shapes.kLayers = {
    {name = "Grass", color = Engine.Color(0.36, 0.55, 0.27, 1)},
    {name = "Meadow", color = Engine.Color(0.5, 0.64, 0.31, 1)},
    {name = "Hillside", color = Engine.Color(0.27, 0.44, 0.26, 1)},
    {name = "Scree", color = Engine.Color(0.55, 0.53, 0.47, 1)},
    {name = "Path", color = Engine.Color(0.74, 0.64, 0.47, 1)},
}
local kGrass, kMeadow, kHillside, kScree, kPath = 1, 2, 3, 4, 5

-- Rolling hills that rise towards the valley's rim, from a few waves.
function Shapes.Height(x, z)
    local rim = math.max(0, math.sqrt(x * x + z * z) - 18) * 0.35
    return math.sin(x * 0.21) * math.cos(z * 0.17) * 0.8 + math.sin(x * 0.05 + z * 0.08) * 1.5 + rim * rim * 0.15
end

-- How far (x, z) is from the path that winds from the middle up to the pavilion's steps.
local function FromPath(x, z)
    if z < -2 or z > 12 then
        return math.huge
    end
    return math.abs(x - math.sin(z * 0.45) * 1.2)
end

-- The layer of a triangle around (x, z), at height y, whose normal rises by `upright`.
local function LayerAt(x, y, z, upright)
    if FromPath(x, z) < 0.9 then
        return kPath
    elseif (upright < 0.72 and y > 5) or y > 14 then
        return kScree
    elseif y > 3 then
        return kHillside
    elseif math.sin(x * 0.31 + math.cos(z * 0.2) * 2) * math.cos(z * 0.27) > 0.35 then
        return kMeadow
    end
    return kGrass
end

-- A square of ground `size` wide, in cells of `cells` along each side. Each triangle has corners of its own, so that
-- it is lit flat.
function Shapes.Ground(size, cells)
    local vertices, normals, layers = {}, {}, {}
    for i = 1, #Shapes.kLayers do
        layers[i] = {}
    end
    local function Corner(row, column)
        local x, z = (column / cells - 0.5) * size, (row / cells - 0.5) * size
        return V3(x, Shapes.Height(x, z), z)
    end
    local function Triangle(a, b, c)
        local normal = V3.Cross(b - a, c - a).normalized
        local centre = (a + b + c) / 3
        local list = layers[LayerAt(centre.x, centre.y, centre.z, normal.y)]
        for _, corner in ipairs({a, b, c}) do
            vertices[#vertices + 1] = corner
            normals[#normals + 1] = normal
            list[#list + 1] = #vertices - 1
        end
    end
    for row = 0, cells - 1 do
        for column = 0, cells - 1 do
            local a, b = Corner(row, column), Corner(row, column + 1)
            local c, d = Corner(row + 1, column), Corner(row + 1, column + 1)
            -- Clockwise seen from above, as front faces are.
            Triangle(a, c, b)
            Triangle(b, c, d)
        end
    end
    local mesh = Engine.Mesh()
    mesh.vertices = vertices
    mesh.normals = normals
    mesh.subMeshCount = #layers
    for i, list in ipairs(layers) do
        mesh:SetTriangles(list, i - 1)
    end
    mesh:RecalculateBounds()
    return mesh
end

return Shapes
