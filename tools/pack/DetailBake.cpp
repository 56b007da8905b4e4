/*
 * Bakes terrain detail layers into JSON: for each object in a layer it scatters points over the
 * layer's area, thinned by a density map, and stores them as blobs beside the object's settings.
 * BakeDetailLayers walks the layers and calls BakeObject, which checks the settings before
 * ScatterDetailPoints runs. The scatter puts one jittered candidate in each grid cell, and the
 * texel under it decides by chance whether it stays.
 */
#include "pack/DetailBake.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/base/Bytes.h"
#include "engine/base/Random.h"
#include "engine/graphics/ImageCodec.h"

namespace Pack {

using namespace Engine;

namespace {

/// More points than this in one object would make an asset nobody can draw.
constexpr double kMaxPoints = 4'000'000.0;

/// The red channel at a point given in 0 to 1 over each side: the texel under it, as a share of 255.
float DensityAt(const PixelImage& map, float u, float v) {
    // A width of 4 and a u of 0.6 give texel 2; a u of exactly 1 is held to the last texel.
    const int x = std::min(static_cast<int>(u * static_cast<float>(map.width)), map.width - 1);
    const int y = std::min(static_cast<int>(v * static_cast<float>(map.height)), map.height - 1);
    const size_t texel = static_cast<size_t>(y) * static_cast<size_t>(map.width) + static_cast<size_t>(x);
    return static_cast<float>(map.pixels[texel * map.channels]) / 255.0f;
}

Vector2 RangeOf(const JsonCursor& object, std::string_view name, Vector2 fallback) {
    const std::optional<JsonCursor> found = object.Find(name);
    if (!found) {
        return fallback;
    }
    if (found->Size() != 2) {
        found->Fail("{} takes two numbers", name);
    }
    return {found->At(0).Float(), found->At(1).Float()};
}

template <class T>
Json Blob(AssetImport& import, const std::vector<T>& values) {
    return import.AddBlob(MemoryOf(values));
}

Json BakeObject(AssetImport& import, const JsonCursor& object, const Vector2& size) {
    const PixelImage map = ImageCodec::Decode(import.ReadBeside(object["densityMap"]));
    if (map.width <= 0 || map.height <= 0) {
        object["densityMap"].Fail("the density map is empty");
    }
    ScatterOptions options;
    if (const std::optional<JsonCursor> density = object.Find("pointsPerSquareMetre")) {
        options.pointsPerSquareMetre = density->Float();
        // Written as a negated comparison so that NaN is refused too. The scatter divides by the
        // root of this rate.
        if (!(options.pointsPerSquareMetre > 0.0f) || !std::isfinite(options.pointsPerSquareMetre)) {
            density->Fail("must be a positive number");
        }
    }
    // Estimated from area times rate before any point is made: 100 by 100 metres at 4 points gives
    // 40,000.
    if (static_cast<double>(size.x) * size.y * options.pointsPerSquareMetre > kMaxPoints) {
        object.Fail("would scatter more than {} points", kMaxPoints);
    }
    if (const std::optional<JsonCursor> seed = object.Find("seed")) {
        options.seed = static_cast<uint64_t>(seed->Integer(0, INT64_MAX));
    }
    options.scale = RangeOf(object, "scale", options.scale);
    options.rotation = RangeOf(object, "rotation", options.rotation);
    const ScatteredPoints points = ScatterDetailPoints(map, size, options);

    Json baked = Json::Object();
    baked["prefab"] = object["prefab"].Value();
    for (const char* optional : {"meshLod1", "meshLod2", "needNormal"}) {
        if (const std::optional<JsonCursor> value = object.Find(optional)) {
            baked[optional] = value->Value();
        }
    }
    // The four arrays run in parallel, one entry per kept point, and the flags start at 0.
    baked["positions"] = Blob(import, points.positions);
    baked["rotaionsOffsetY"] = Blob(import, points.rotations);
    baked["scales"] = Blob(import, points.scales);
    baked["flags"] = Blob(import, std::vector<uint32_t>(points.positions.size(), 0u));
    return baked;
}

}  // namespace

ScatteredPoints ScatterDetailPoints(const PixelImage& densityMap, const Vector2& size, const ScatterOptions& options) {
    // The side of a grid cell that holds one candidate: 4 points per square metre give 0.5, so a
    // side of 10 has 20 cells. A part cell at the far edge counts as a whole one, and its points
    // beyond the edge are dropped below.
    const float spacing = 1.0f / std::sqrt(options.pointsPerSquareMetre);
    const auto columns = static_cast<int64_t>(std::ceil(size.x / spacing));
    const auto rows = static_cast<int64_t>(std::ceil(size.y / spacing));
    // The engine's generator gives the same numbers on every platform, so packing is reproducible.
    Engine::Random random(options.seed);
    ScatteredPoints points;
    for (int64_t row = 0; row < rows; ++row) {
        for (int64_t column = 0; column < columns; ++column) {
            // Five numbers a cell whether it is kept or not, so that one texel's change moves no other point.
            const float x = (static_cast<float>(column) + random.Value()) * spacing;
            const float z = (static_cast<float>(row) + random.Value()) * spacing;
            const float keep = random.Value();
            const float turn = random.Value();
            const float grow = random.Value();
            // The edge tests come first, so the density lookup gets shares that lie within the
            // map. A texel of 51 is a density of 0.2: a draw of 0.1 keeps the point and 0.3 drops
            // it.
            if (x >= size.x || z >= size.y || keep >= DensityAt(densityMap, x / size.x, z / size.y)) {
                continue;
            }
            points.positions.emplace_back(x, 0.0f, z);
            points.rotations.push_back(options.rotation.x + (options.rotation.y - options.rotation.x) * turn);
            // Maps the draw linearly onto the range: a scale from 0.8 to 1.2 with a draw of 0.25
            // gives 0.9.
            points.scales.push_back(options.scale.x + (options.scale.y - options.scale.x) * grow);
        }
    }
    return points;
}

Json BakeDetailLayers(AssetImport& import, const JsonCursor& layers, const Vector2& terrainSize) {
    Json baked = Json::Array();
    layers.ForEachElement([&](const JsonCursor& layer) {
        Json out = Json::Object();
        out["layerPath"] = layer["layerPath"].Text();
        out["layerDrivenType"] = layer.Find("layerDrivenType") ? layer["layerDrivenType"].Int() : 2;
        const Vector2 size = RangeOf(layer, "size", terrainSize);
        // Checked before the objects are baked, because the scatter divides by both sides; NaN is
        // refused too.
        if (!(size.x > 0.0f) || !(size.y > 0.0f)) {
            layer.Fail("the layer's size must be positive");
        }
        Json objects = Json::Array();
        layer["objects"].ForEachElement(
            [&](const JsonCursor& object) { objects.Append(BakeObject(import, object, size)); });
        out["detailObjs"] = std::move(objects);
        baked.Append(std::move(out));
    });
    return baked;
}

}  // namespace Pack
