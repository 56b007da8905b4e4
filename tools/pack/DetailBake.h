#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Json.h"
#include "engine/base/JsonCursor.h"
#include "engine/base/Math.h"
#include "engine/graphics/ImageCodec.h"
#include "pack/AssetImport.h"

namespace Pack {

/// How one kind of detail is scattered.
struct ScatterOptions {
    float pointsPerSquareMetre = 1.0f;
    uint64_t seed = 1;
    Engine::Vector2 scale{1.0f, 1.0f};       ///< The range of a point's scale.
    Engine::Vector2 rotation{0.0f, 360.0f};  ///< The range of its degrees about the vertical.
};

/// The scattered points, in the order of the scattering grid's rows.
struct ScatteredPoints {
    std::vector<Engine::Vector3> positions;
    std::vector<float> rotations;
    std::vector<float> scales;
};

/// One candidate per cell of a grid as fine as the density asks, jittered inside its cell and kept with the chance
/// that the grey map gives at its place. The map covers `size` (x and z, metres), its first row at z = 0.
ScatteredPoints ScatterDetailPoints(const Engine::PixelImage& densityMap, const Engine::Vector2& size,
                                    const ScatterOptions& options);

/// Scatters the points of a terrain's detail layers from their density maps, into the form in which the terrain
/// asset stores them. Each entry of `layers` names its `layerPath`, its `layerDrivenType` and its `objects`; an
/// object gives its `prefab` (and optional `meshLod1`, `meshLod2`, `needNormal`), a grey `densityMap` beside the
/// description that covers the layer's `size` (x and z, in metres; the terrain's by default), the most points a
/// square metre takes (`pointsPerSquareMetre`, 1), the `seed` of its scattering (1), a `scale` range ([1, 1]) and a
/// range of degrees about the vertical (`rotation`, [0, 360]). A texel's red value over 255 is the share of the
/// most that is kept there. The same description always gives the same points. Throws on a bad description.
Engine::Json BakeDetailLayers(AssetImport& import, const Engine::JsonCursor& layers,
                              const Engine::Vector2& terrainSize);

}  // namespace Pack
