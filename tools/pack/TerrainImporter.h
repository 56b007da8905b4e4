#pragma once

#include "pack/AssetImport.h"

namespace Pack {

/// Bakes a "*.terrain.json" into an "SrpEngine.Terrain.SRPTerrainData" asset ("*.terrain.asset"):
///
///     {"size": [width, height range, length], "patchSize": 32, "heightmap": "height.png",
///      "layer": "path/of/the/layer/object", "drawDrivenType": 2, "transition": 0.5, "mask": "holes.png",
///      "splats": [{"albedo": "grass.png", "normal": "grass_n.png", "mask": "grass_m.png", "tiling": [x, y],
///                  "offset": [x, y], "normalScale": 1, "height": 0, "metallic": 0, "roughness": 1}, ...],
///      "splatMaps": ["weights0.png", ...], "bakePatchBounds": true, "lightmapIndex": -1,
///      "lightmapScaleOffset": [x, y, z, w], "version": "...", "detailLayers": [...]}
///
/// The heightmap is a square PNG, best 16-bit grey; its bottom row is z = 0 and a sample of 65535 is the full height
/// range. Splat map k gives in its red, green, blue and alpha the weights of splats 4k to 4k + 3; every texel keeps
/// its four heaviest splats, as ids in one texture and weights that sum to one in another. Textures are named
/// relative to the description and must be packed beside it. With "bakePatchBounds" each patch gets the lowest and
/// highest ground under it. "detailLayers" scatter grass and small objects from density maps (see BakeDetailLayers).
void ImportTerrain(AssetImport& import);

}  // namespace Pack
