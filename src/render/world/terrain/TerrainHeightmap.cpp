/*
 * Keeps a square grid of height fractions and derives a texture, a collider grid and height
 * look-ups from it. Methods that read the samples first go through TryValidData, which repairs the
 * resolution and the sample count, so they can index without further checks. Derived data is made
 * on demand and kept until SetHeights or an assignment replaces the samples. Each instance owns
 * its run-time textures, so a copy starts without them and builds its own.
 */
#include "render/world/terrain/TerrainHeightmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/graphics/RenderTexture.h"
#include "engine/object/ObjectStore.h"
#include "engine/object/TypeBuilder.h"

namespace SrpEngine::Terrain {

namespace {

constexpr int32_t kDefaultResolution = 1025;

// Widened before multiplying, so a large resolution does not overflow 32 bits; 1025 gives
// 1,050,625 samples.
size_t SampleCount(int32_t resolution) {
    return static_cast<size_t>(resolution) * static_cast<size_t>(resolution);
}

}  // namespace

void TerrainHeightmap::Describe(Engine::TypeBuilder<TerrainHeightmap>& type) {
    type.Named("SrpEngine.Terrain.TerrainHeightmap");
    type.Stored<&TerrainHeightmap::heightmapResolution>("heightmapResolution");
    type.Stored<&TerrainHeightmap::heights>("heights");
    type.Stored<&TerrainHeightmap::normals>("normals");
    type.Stored<&TerrainHeightmap::normalmap>("normalmap");
}

// Leaves the run-time textures empty: if they were shared, both destructors would destroy the same
// ones.
TerrainHeightmap::TerrainHeightmap(const TerrainHeightmap& other)
    : heightmapResolution(other.heightmapResolution),
      heights(other.heights),
      normals(other.normals),
      normalmap(other.normalmap) {}

TerrainHeightmap& TerrainHeightmap::operator=(const TerrainHeightmap& other) {
    if (this != &other) {
        DestoryAllTextures();
        heightmapResolution = other.heightmapResolution;
        heights = other.heights;
        normals = other.normals;
        normalmap = other.normalmap;
        DropDerived();
    }
    return *this;
}

TerrainHeightmap::~TerrainHeightmap() {
    DestoryAllTextures();
}

// Clearing alone would keep the capacity, about 4 MB at a resolution of 1025; shrink_to_fit asks
// for it back.
void TerrainHeightmap::DropDerived() {
    engineTerrain_heights.clear();
    engineTerrain_heights.shrink_to_fit();
    hasEngineHeights = false;
}

void TerrainHeightmap::TryValidData() {
    // The resolution is settled first because the expected sample count follows from it.
    if (heightmapResolution <= 0) {
        heightmapResolution = kDefaultResolution;
    }
    if (heights.size() != SampleCount(heightmapResolution)) {
        heights.assign(SampleCount(heightmapResolution), 0.0f);
        DropDerived();
    }
}

void TerrainHeightmap::SetData(std::vector<float> newHeights, int32_t resolution) {
    normalmap = nullptr;
    SetHeights(std::move(newHeights), resolution);
}

void TerrainHeightmap::SetHeights(std::vector<float> newHeights, int32_t resolution) {
    heights = std::move(newHeights);
    heightmapResolution = resolution;
    DropDerived();
    TryValidData();
    // Makes the next GetHeightmap call build from the new samples. A texture fetched earlier is
    // destroyed here, so callers must fetch it again.
    DestoryAllTextures();
}

const std::vector<float>& TerrainHeightmap::GetHeights() {
    TryValidData();
    return heights;
}

float TerrainHeightmap::GetHeightInPixels(int32_t x, int32_t z) {
    TryValidData();
    const int32_t last = heightmapResolution - 1;
    const size_t px = static_cast<size_t>(std::clamp(x, 0, last));
    const size_t pz = static_cast<size_t>(std::clamp(z, 0, last));
    // At resolution 1025, sample (3, 2) is element 3 + 2 * 1025 = 2053.
    return heights[px + pz * static_cast<size_t>(heightmapResolution)];
}

float TerrainHeightmap::GetHeightInUV(float u, float v) {
    TryValidData();
    // At the default resolution u = 1 gives index 1025, one past the last sample; the clamp in
    // GetHeightInPixels brings it to 1024.
    const auto resolution = static_cast<float>(heightmapResolution);
    // nearbyint rounds halves to even under the default rounding mode.
    return GetHeightInPixels(Engine::RoundToInt(resolution * u), Engine::RoundToInt(resolution * v));
}

float TerrainHeightmap::SampleHeightByFormula(const Engine::Vector3& a, const Engine::Vector3& b,
                                              const Engine::Vector3& c, float x, float z) {
    // (A, B, C) is the cross product of b - a and c - a, the plane's normal, and the plane
    // equation is solved for y. For a = (0, 1, 0), b = (1, 3, 0), c = (0, 1, 1), A = 2, B = -1, C
    // = 0 and D = 1, so x = 0.5, z = 0 gives height 2. B is zero when the points lie on one line
    // seen from above.
    const float A = (b.y - a.y) * (c.z - a.z) - (b.z - a.z) * (c.y - a.y);
    const float B = (b.z - a.z) * (c.x - a.x) - (b.x - a.x) * (c.z - a.z);
    const float C = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    const float D = -(A * a.x + B * a.y + C * a.z);
    return (A * x + C * z + D) / -B;
}

Engine::Vector2 TerrainHeightmap::RangeUnder(float x, float z, float side, const Engine::Vector3& size) {
    TryValidData();
    const int last = heightmapResolution - 1;
    // The terrain's width and length are divisors here, so both must be positive.
    const float toSampleX = static_cast<float>(last) / size.x;
    const float toSampleZ = static_cast<float>(last) / size.z;
    // Floor and ceiling widen the square to whole samples. With 1025 samples over 1000 units and a
    // side of 32, x = 32 covers 32.768 to 65.536, so columns 32 to 66 count.
    const int x0 = std::clamp(Engine::FloorToInt(x * toSampleX), 0, last);
    const int x1 = std::clamp(Engine::CeilToInt((x + side) * toSampleX), 0, last);
    const int z0 = std::clamp(Engine::FloorToInt(z * toSampleZ), 0, last);
    const int z1 = std::clamp(Engine::CeilToInt((z + side) * toSampleZ), 0, last);
    float low = heights[static_cast<size_t>(x0) + static_cast<size_t>(z0) * static_cast<size_t>(heightmapResolution)];
    float high = low;
    for (int row = z0; row <= z1; ++row) {
        const float* line = heights.data() + static_cast<size_t>(row) * static_cast<size_t>(heightmapResolution);
        // The end pointer is exclusive, so the + 1 brings column x1 into the search.
        const auto [rowLow, rowHigh] = std::minmax_element(line + x0, line + x1 + 1);
        low = std::min(low, *rowLow);
        high = std::max(high, *rowHigh);
    }
    return {low, high};
}

Engine::Ref<Engine::Texture2D> TerrainHeightmap::GetHeightmap() {
    TryValidData();
    if (heightmap) {
        return heightmap;
    }
    heightmap = Engine::Create<Engine::Texture2D>(heightmapResolution, heightmapResolution,
                                                  Engine::TextureFormat::RFloat, false);
    heightmap->SetName("TerrainHeightmap");
    heightmap->SetFilter(Engine::FilterMode::Bilinear);
    heightmap->SetWrapMode(Engine::TextureWrapMode::Clamp);
    heightmap->LoadRawData(
        Engine::ByteView(reinterpret_cast<const uint8_t*>(heights.data()), heights.size() * sizeof(float)));
    heightmap->Apply(false, true);
    return heightmap;
}

const std::vector<float>& TerrainHeightmap::GetHeightsForEngineTerrain() {
    TryValidData();
    if (!hasEngineHeights) {
        // Element [z][x] flattened is sample x + z * resolution: the stored order already.
        engineTerrain_heights = heights;
        hasEngineHeights = true;
    }
    return engineTerrain_heights;
}

// Clearing each reference lets this run repeatedly, as when the destructor follows SetHeights. The
// stored normalmap is left alone, as it is saved data and not made here.
void TerrainHeightmap::DestoryAllTextures() {
    if (heightmap) {
        Engine::DestroyImmediate(heightmap);
        heightmap = nullptr;
    }
    if (heightmapRT) {
        Engine::RenderTexture::ReleaseTemporary(heightmapRT);
        heightmapRT = nullptr;
    }
    if (normalmapRT) {
        Engine::RenderTexture::ReleaseTemporary(normalmapRT);
        normalmapRT = nullptr;
    }
}

}  // namespace SrpEngine::Terrain
