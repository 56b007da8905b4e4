// Where a terrain vertex lies: its patch, the patch's LOD, the stitching of edges against coarser neighbours, and
// the height under it. The GPU path reads patch ids and LOD levels from the culling kernel's textures; the
// constant-buffer path (ENABLE_TERRAIN_CBUFFER) from blocks that the CPU fills, four to a vector.
uniform highp sampler2D terrain_HeightmapTexture;
uniform highp sampler2D terrain_PatchsLodLevelRWTex;
uniform highp sampler2D terrain_PatchIdsRWTex;
uniform vec4 terrain_TerrainPos;
uniform vec4 terrain_TerrainSize;
uniform vec4 terrain_PatchSize;
uniform float terrain_HeightmapResoulution;
uniform float terrain_PatchIdOffset;
// Shadow casters drawn as a rectangle: its first column and row, and how many columns it spans.
uniform vec4 terrain_ShadowPatchRect;

#ifdef ENABLE_TERRAIN_CBUFFER
layout(std140) uniform PatchIdsPerDraw {
    uvec4 patchIdsPerDraw[1024];
};
layout(std140) uniform PatchsLodLevelArrayPerDraw {
    ivec4 patchsLodLevelPerDraw[1024];
};
#endif

const int kRwTextureWidth = 2048;

ivec2 PatchGrid() {
    return ivec2(int(terrain_TerrainSize.x / terrain_PatchSize.x), int(terrain_TerrainSize.z / terrain_PatchSize.x));
}

int PatchIdOfInstance(int instance) {
#ifdef ENABLE_TERRAIN_CBUFFER
    return int(patchIdsPerDraw[instance / 4][instance % 4]);
#else
    int entry = int(terrain_PatchIdOffset + 0.5) + instance;
    return int(texelFetch(terrain_PatchIdsRWTex, ivec2(entry % kRwTextureWidth, entry / kRwTextureWidth), 0).r + 0.5);
#endif
}

int PatchLodLevel(int patchId) {
#ifdef ENABLE_TERRAIN_CBUFFER
    return patchsLodLevelPerDraw[patchId / 4][patchId % 4];
#else
    return int(texelFetch(terrain_PatchsLodLevelRWTex, ivec2(patchId % kRwTextureWidth, patchId / kRwTextureWidth), 0).r + 0.5);
#endif
}

// The level of the neighbour at (column, row), or -1 past the grid. A neighbour not drawn since the level texture
// was made reads whatever that texture held; kept within the levels a patch can have, such a value can only coarsen
// the shared edge, whose ends stay put, and never tear it open.
int NeighbourLevel(ivec2 cell, ivec2 grid) {
    if (cell.x < 0 || cell.y < 0 || cell.x >= grid.x || cell.y >= grid.y) {
        return -1;
    }
    int coarsest = int(floor(log2(max(min(terrain_PatchSize.x, terrain_PatchSize.y), 1.0)) + 1e-4));
    return clamp(PatchLodLevel(cell.y * grid.x + cell.x), 0, coarsest);
}

// Moves an edge vertex onto the nearest-below vertex of a coarser neighbour's edge, so both edges share their
// vertices and no crack opens. `place` is the vertex's 0-based place along the edge.
float Snap(float along, int place, int level, int neighbour, float spacing) {
    if (neighbour <= level) {
        return along;
    }
    int step = 1 << (neighbour - level);
    return float((place / step) * step) * spacing;
}

float HeightSample(ivec2 texel) {
    int last = int(terrain_HeightmapResoulution + 0.5) - 1;
    return texelFetch(terrain_HeightmapTexture, clamp(texel, ivec2(0), ivec2(last)), 0).r;
}

// The height at a terrain-space point as a fraction of the height range, bilinear between samples.
float TerrainHeight(vec2 terrainXZ) {
    float last = terrain_HeightmapResoulution - 1.0;
    vec2 at = clamp(terrainXZ / terrain_TerrainSize.xz, 0.0, 1.0) * last;
    vec2 base = floor(at);
    vec2 f = at - base;
    ivec2 texel = ivec2(base);
    float h00 = HeightSample(texel);
    float h10 = HeightSample(texel + ivec2(1, 0));
    float h01 = HeightSample(texel + ivec2(0, 1));
    float h11 = HeightSample(texel + ivec2(1, 1));
    return mix(mix(h00, h10, f.x), mix(h01, h11, f.x), f.y);
}

vec3 TerrainNormal(vec2 terrainXZ) {
    vec2 spacing = terrain_TerrainSize.xz / max(terrain_HeightmapResoulution - 1.0, 1.0);
    float left = TerrainHeight(terrainXZ - vec2(spacing.x, 0.0));
    float right = TerrainHeight(terrainXZ + vec2(spacing.x, 0.0));
    float back = TerrainHeight(terrainXZ - vec2(0.0, spacing.y));
    float front = TerrainHeight(terrainXZ + vec2(0.0, spacing.y));
    vec3 normal = vec3((left - right) * terrain_TerrainSize.y / (2.0 * spacing.x), 1.0,
                       (back - front) * terrain_TerrainSize.y / (2.0 * spacing.y));
    return normalize(normal);
}

#ifdef VERTEX
// The terrain-space position (x, z) of this vertex of this instance, stitched against its neighbours.
vec2 PatchVertexXZ(out int patchId) {
#if defined(SHADOW_CASTER) && !defined(ENABLE_TERRAIN_CBUFFER)
    // Shadows of a grid without per-patch ranges: a rectangle of patches with the finest mesh, row by row, and no
    // edge needs stitching. Otherwise the casters come as a view does, each LOD's ids in its own block.
    int across = max(int(terrain_ShadowPatchRect.z + 0.5), 1);
    ivec2 shadowCell = ivec2(terrain_ShadowPatchRect.xy + 0.5) + ivec2(gl_InstanceID % across, gl_InstanceID / across);
    patchId = shadowCell.y * PatchGrid().x + shadowCell.x;
    return vec2(shadowCell) * terrain_PatchSize.x + inPosition.xz;
#endif
    patchId = PatchIdOfInstance(gl_InstanceID);
    ivec2 grid = PatchGrid();
    ivec2 cell = ivec2(patchId % grid.x, patchId / grid.x);
    int level = PatchLodLevel(patchId);
    float side = terrain_PatchSize.x;
    float full = exp2(floor(log2(max(min(terrain_PatchSize.x, terrain_PatchSize.y), 1.0))));
    float spacing = side / max(floor(full / exp2(float(level))), 1.0);
    vec2 local = inPosition.xz;
    ivec4 edge = ivec4(inColor * 255.0 + 0.5);
    if (edge.r > 0) {
        local.x = Snap(local.x, edge.r - 1, level, NeighbourLevel(cell + ivec2(0, 1), grid), spacing);
    }
    if (edge.g > 0) {
        local.x = Snap(local.x, edge.g - 1, level, NeighbourLevel(cell + ivec2(0, -1), grid), spacing);
    }
    if (edge.b > 0) {
        local.y = Snap(local.y, edge.b - 1, level, NeighbourLevel(cell + ivec2(-1, 0), grid), spacing);
    }
    if (edge.a > 0) {
        local.y = Snap(local.y, edge.a - 1, level, NeighbourLevel(cell + ivec2(1, 0), grid), spacing);
    }
    return vec2(cell) * side + local;
}
#endif
