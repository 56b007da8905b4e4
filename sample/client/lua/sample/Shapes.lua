-- Meshes made from numbers: the valley's ground and the boxes that figures and props are built of.
local Shapes = {}

local V3 = Engine.Vector3

-- Rolling hills that rise towards the valley's rim, from a few waves.
function Shapes.Height(x, z)
    local rim = math.max(0, math.sqrt(x * x + z * z) - 18) * 0.35
    return math.sin(x * 0.21) * math.cos(z * 0.17) * 0.8 + math.sin(x * 0.05 + z * 0.08) * 1.5 + rim * rim * 0.15
end

-- A square of ground `size` wide, in cells of `cells` along each side.
function Shapes.Ground(size, cells)
    local vertices, triangles = {}, {}
    for row = 0, cells do
        for column = 0, cells do
            local x, z = (column / cells - 0.5) * size, (row / cells - 0.5) * size
            vertices[#vertices + 1] = V3(x, Shapes.Height(x, z), z)
        end
    end
    for row = 0, cells - 1 do
        for column = 0, cells - 1 do
            local a = row * (cells + 1) + column
            local b, c, d = a + 1, a + cells + 1, a + cells + 2
            for _, index in ipairs({a, c, b, b, c, d}) do
                triangles[#triangles + 1] = index
            end
        end
    end
    local mesh = Engine.Mesh()
    mesh.vertices = vertices
    mesh.triangles = triangles
    mesh:RecalculateNormals()
    return mesh
end

-- A box of one unit, centred on the origin, with a face for each side so that it is lit flat.
function Shapes.Box()
    local vertices, triangles = {}, {}
    local sides = {{V3(1, 0, 0), V3(0, 1, 0)}, {V3(-1, 0, 0), V3(0, 1, 0)}, {V3(0, 1, 0), V3(0, 0, 1)},
        {V3(0, -1, 0), V3(0, 0, 1)}, {V3(0, 0, 1), V3(0, 1, 0)}, {V3(0, 0, -1), V3(0, 1, 0)}}
    for _, side in ipairs(sides) do
        local normal, up = side[1], side[2]
        local right = V3.Cross(up, normal)
        local first = #vertices
        for _, corner in ipairs({{-1, -1}, {-1, 1}, {1, -1}, {1, 1}}) do
            vertices[#vertices + 1] = (normal + right * corner[1] + up * corner[2]) * 0.5
        end
        for _, index in ipairs({0, 1, 2, 2, 1, 3}) do
            triangles[#triangles + 1] = first + index
        end
    end
    local mesh = Engine.Mesh()
    mesh.vertices = vertices
    mesh.triangles = triangles
    mesh:RecalculateNormals()
    return mesh
end

return Shapes
