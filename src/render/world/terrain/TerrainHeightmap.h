#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"

namespace SrpEngine::Terrain {

/// The height samples of a terrain and what is made from them: the heightmap texture of the CPU patch path, the
/// grid of the height-field collider, and height look-ups. Samples are fractions of the terrain's height range,
/// row by row along z: sample (x, z) is heights[x + z * heightmapResolution]. Every read validates first, so a
/// missing or wrongly sized sample list reads as zeros.
class TerrainHeightmap {
public:
    static void Describe(Engine::TypeBuilder<TerrainHeightmap>& type);

    TerrainHeightmap() = default;
    TerrainHeightmap(const TerrainHeightmap& other);
    TerrainHeightmap& operator=(const TerrainHeightmap& other);
    ~TerrainHeightmap();

    /// A resolution of 0 or less becomes 1025; samples that do not fill resolution² become zeros.
    void TryValidData();
    /// New samples; drops the normal map, the cached grid and the run-time textures.
    void SetData(std::vector<float> newHeights, int32_t resolution);
    /// As SetData, keeping the normal map.
    void SetHeights(std::vector<float> newHeights, int32_t resolution);
    const std::vector<float>& GetHeights();

    /// The sample at (x, z), each clamped to the grid.
    float GetHeightInPixels(int32_t x, int32_t z);
    /// The sample nearest to (u, v) in 0..1, halves rounding to even.
    float GetHeightInUV(float u, float v);
    /// The height at (x, z) of the plane through a, b and c; NaN when they span no plane.
    static float SampleHeightByFormula(const Engine::Vector3& a, const Engine::Vector3& b, const Engine::Vector3& c,
                                       float x, float z);

    /// The lowest and highest sample (fractions) under the square of `side` at terrain-space (x, z) of a terrain of
    /// `size`: every sample counts, so a peak inside the square raises it as much as one at a corner.
    Engine::Vector2 RangeUnder(float x, float z, float side, const Engine::Vector3& size);

    /// The CPU-made heightmap: resolution² texels of one 32-bit float channel, made on first use.
    Engine::Ref<Engine::Texture2D> GetHeightmap();
    /// The samples as the engine's height field wants them: element [z][x] = sample (x, z) flattened row by row,
    /// i.e. the same order; cached until the samples change.
    const std::vector<float>& GetHeightsForEngineTerrain();
    void DestoryAllTextures();

    int32_t heightmapResolution = 1025;
    std::vector<float> heights;
    std::vector<Engine::Color> normals;  ///< Kept for the authoring side; not read at run time.
    Engine::Ref<Engine::Texture2D> normalmap;

private:
    void DropDerived();

    Engine::Ref<Engine::Texture2D> heightmap;
    Engine::Ref<Engine::RenderTexture> heightmapRT;
    Engine::Ref<Engine::RenderTexture> normalmapRT;
    std::vector<float> engineTerrain_heights;
    bool hasEngineHeights = false;
};

}  // namespace SrpEngine::Terrain
