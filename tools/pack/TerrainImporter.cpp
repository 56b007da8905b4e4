/*
 * Reads a JSON terrain description and assembles one main asset document from it, with the height
 * samples as a blob and the splat ids and weights as two texture sub-assets. ImportTerrain leads:
 * it checks the size and patch side, decodes the heightmap, then fills the document with the
 * helpers' results. The patch bounds and the splat baking divide and index by values checked
 * earlier, so those checks have to stay ahead of them. Blobs and sub-assets gather in the
 * AssetImport that is passed along, and bad input is reported on the JSON cursor of the value at
 * fault.
 */
#include "pack/TerrainImporter.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/Texture.h"
#include "pack/DetailBake.h"

namespace Pack {

using namespace Engine;

namespace {

constexpr int kMaxResolution = 8193;
constexpr int kMaxSplats = 16;
constexpr int kGpuDriven = 2;

/// The bundle path of a file named relative to the description.
std::string Beside(const AssetImport& import, const JsonCursor& relative) {
    // For a description at "maps/a.terrain.json", "../grass.png" normalises to "grass.png" and
    // passes, while "../../grass.png" becomes "../grass.png" and is refused. The path has to be
    // normalised before the test, because the dots lead only once the inner folders are folded
    // away.
    const Path folder = Path(import.AssetPath()).parent_path();
    const std::string path = (folder / relative.Text()).lexically_normal().generic_string();
    if (path.starts_with("..")) {
        relative.Fail("\"{}\" lies outside the bundle", relative.Text());
    }
    return path;
}

// Overwrites `values` if the member exists and otherwise leaves the caller's defaults in them; the
// returned list shows what they hold afterwards. Splat calls it for the first effect alone and
// drops the list.
Json Numbers(const JsonCursor& json, std::string_view name, std::span<float> values) {
    if (const auto found = json.Find(name)) {
        found->Floats(values);
    }
    Json list = Json(Json::Array());
    for (const float value : values) {
        list.Append(Json(value));
    }
    return list;
}

float NumberOr(const JsonCursor& json, std::string_view name, float fallback) {
    const auto found = json.Find(name);
    return found ? static_cast<float>(found->Number()) : fallback;
}

/// A point-sampled, clamped texture of RGBA bytes without mips, as a sub-asset.
std::string AddTexture(AssetImport& import, const std::string& name, int width, int height, ByteView pixels) {
    // The bytes may be ids, which must not be blended by filtering or mips: halfway between splats
    // 2 and 6 lies 4, an unrelated splat.
    Json document = Json::Object();
    document["type"] = Json(std::string("Engine.Texture2D"));
    document["width"] = Json(width);
    document["height"] = Json(height);
    document["format"] = Json(static_cast<int>(TextureFormat::RGBA32));
    document["mipChain"] = Json(false);
    document["filterMode"] = Json(0);
    document["wrapModeU"] = Json(1);
    document["wrapModeV"] = Json(1);
    document["pixels"] = import.AddBlob(pixels);
    return import.AddSubAsset(name, document);
}

struct Heights {
    int resolution = 0;
    std::vector<float> samples;  ///< Fractions of the height range.
};

Heights ReadHeights(const AssetImport& import, const JsonCursor& file) {
    int width = 0;
    int height = 0;
    const std::vector<uint16_t> raw = ImageCodec::DecodePngGrey16(import.ReadBeside(file), width, height);
    // PatchBounds spans the terrain with resolution - 1 steps between samples, so a side needs at
    // least two.
    if (width != height || width < 2 || width > kMaxResolution) {
        file.Fail("the heightmap is {}x{}; it must be square, from 2 to {} samples a side", width, height,
                  kMaxResolution);
    }
    Heights heights{width, std::vector<float>(raw.size())};
    // Maps 0 to 0.0 and 65535 to 1.0. PatchBounds relies on this range for its starting values.
    std::transform(raw.begin(), raw.end(), heights.samples.begin(),
                   [](uint16_t value) { return static_cast<float>(value) / 65535.0f; });
    return heights;
}

/// Per texel, the ids and weights of its four heaviest splats, as two RGBA images of bytes.
void BakeSplatMaps(AssetImport& import, const JsonCursor& maps, size_t splatCount, Json& layer) {
    int width = 0;
    int height = 0;
    std::vector<PixelImage> images;
    // The first map sets the size and the later ones have to match it, since one texel index
    // addresses the same spot in all of them.
    maps.ForEachElement([&](const JsonCursor& file) {
        PixelImage image = ImageCodec::Decode(import.ReadBeside(file)).ToChannels(4);
        if (!images.empty() && (image.width != width || image.height != height)) {
            file.Fail("the splat map is {}x{}, the first one {}x{}", image.width, image.height, width, height);
        }
        width = image.width;
        height = image.height;
        images.push_back(std::move(image));
    });
    if (images.empty()) {
        maps.Fail("at least one splat map is needed");
    }
    // Each map carries four weights, so 5 splats need 2 maps. Surplus channels and maps are
    // accepted but not read, as the loop below stops at `splatCount`.
    if (images.size() * 4 < splatCount) {
        maps.Fail("{} splat maps weigh {} splats, but {} are listed", images.size(), images.size() * 4, splatCount);
    }
    const size_t texels = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Zero-filled because a texel with fewer than four weighted splats leaves slots unwritten,
    // which then read as id 0 with weight 0. A texel without any weight keeps zeros in both
    // images.
    Bytes ids(texels * 4, 0);
    Bytes weights(texels * 4, 0);
    std::vector<std::pair<int, int>> candidates;
    for (size_t texel = 0; texel < texels; ++texel) {
        candidates.clear();
        for (size_t splat = 0; splat < splatCount; ++splat) {
            // Splat 6, for example, is read from map 1, channel 2, its blue.
            const int weight = images[splat / 4].pixels[texel * 4 + splat % 4];
            if (weight > 0) {
                candidates.emplace_back(weight, static_cast<int>(splat));
            }
        }
        // Heaviest first; of equal weights the lower splat.
        std::ranges::sort(candidates, [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first > b.first : a.second < b.second;
        });
        // Cutting to four comes before the total is taken, so the share of the dropped splats is
        // spread over the kept ones in proportion.
        candidates.resize(std::min<size_t>(candidates.size(), 4));
        const int total = std::accumulate(candidates.begin(), candidates.end(), 0,
                                          [](int sum, const auto& each) { return sum + each.first; });
        int given = 0;
        // Weights of 200, 100 and 50 total 350: the first two slots get 200 * 255 / 350 = 145 and
        // 72, the last 255 - 217 = 38. Rounding down keeps `given` from passing 255, so the
        // remainder cannot be negative. `total` is above 0 whenever this loop runs, because zero
        // weights were left out. A lone splat gets 255 whatever its weight was.
        for (size_t slot = 0; slot < candidates.size(); ++slot) {
            ids[texel * 4 + slot] = static_cast<uint8_t>(candidates[slot].second);
            // The last slot takes the rounding remainder, so that the weights sum to 255.
            const int weight = slot + 1 == candidates.size() ? 255 - given : candidates[slot].first * 255 / total;
            weights[texel * 4 + slot] = static_cast<uint8_t>(weight);
            given += weight;
        }
    }
    layer["splatIdTexture"] = Json(AddTexture(import, "SplatID", width, height, ids));
    layer["splatControlTexture"] = Json(AddTexture(import, "SplatControl", width, height, weights));
}

// Textures are named by bundle path and not opened here. A missing normal or mask map leaves its
// key out, while missing numbers are written with their defaults.
Json Splat(const AssetImport& import, const JsonCursor& splat) {
    Json item = Json::Object();
    item["splatTexture"] = Json(Beside(import, splat["albedo"]));
    if (const auto normal = splat.Find("normal")) {
        item["normalMap"] = Json(Beside(import, *normal));
    }
    if (const auto mask = splat.Find("mask")) {
        item["maskMap"] = Json(Beside(import, *mask));
    }
    item["normalScale"] = Json(NumberOr(splat, "normalScale", 1.0f));
    item["height"] = Json(NumberOr(splat, "height", 0.0f));
    item["metallic"] = Json(NumberOr(splat, "metallic", 0.0f));
    item["roughness"] = Json(NumberOr(splat, "roughness", 1.0f));
    std::array<float, 2> tiling{1.0f, 1.0f};
    std::array<float, 2> offset{0.0f, 0.0f};
    Numbers(splat, "tiling", tiling);
    Numbers(splat, "offset", offset);
    Json uv = Json(Json::Array());
    // One list holds both pairs, tiling before offset; with neither given it is 1, 1, 0, 0.
    for (const float value : {tiling[0], tiling[1], offset[0], offset[1]}) {
        uv.Append(Json(value));
    }
    item["splatUV"] = uv;
    return item;
}

/// The lowest and highest ground under each patch, in world units, row by row.
Json PatchBounds(const Heights& heights, const std::array<float, 3>& size, int patchSide) {
    // The cast drops the fraction: a width of 1000 with patches of 32 gives 31 columns.
    // ImportTerrain has checked that a patch fits, so there is at least one row and one column.
    const int columns = static_cast<int>(size[0] / static_cast<float>(patchSide));
    const int rows = static_cast<int>(size[2] / static_cast<float>(patchSide));
    const int last = heights.resolution - 1;
    // Samples lie on both edges of the terrain, so its width spans one step fewer than there are
    // samples.
    const float toSampleX = static_cast<float>(last) / size[0];
    const float toSampleZ = static_cast<float>(last) / size[2];
    Json infos = Json(Json::Array());
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const auto x0 = static_cast<float>(column * patchSide);
            const auto z0 = static_cast<float>(row * patchSide);
            // Rounding outwards takes in the samples on or just beyond the patch's edges, so that
            // slopes crossing an edge count. With 513 samples over 1000 units a unit is 0.512
            // samples; column 1 of patches of 32 runs from 16.384 to 32.768 and reads samples 16
            // to 33. The clamp keeps the rounded-up end inside the heightmap.
            const int firstX = std::clamp(static_cast<int>(std::floor(x0 * toSampleX)), 0, last);
            const int lastX = std::clamp(static_cast<int>(std::ceil((x0 + patchSide) * toSampleX)), 0, last);
            const int firstZ = std::clamp(static_cast<int>(std::floor(z0 * toSampleZ)), 0, last);
            const int lastZ = std::clamp(static_cast<int>(std::ceil((z0 + patchSide) * toSampleZ)), 0, last);
            // Starting at the opposite ends of the 0 to 1 range lets the first sample replace
            // both.
            float low = 1.0f;
            float high = 0.0f;
            for (int z = firstZ; z <= lastZ; ++z) {
                for (int x = firstX; x <= lastX; ++x) {
                    const float h = heights.samples[static_cast<size_t>(x + z * heights.resolution)];
                    low = std::min(low, h);
                    high = std::max(high, h);
                }
            }
            Json info = Json::Object();
            info["keywordFlag"] = Json(0);
            Json range = Json(Json::Array());
            range.Append(Json(low * size[1]));
            range.Append(Json(high * size[1]));
            info["heightOS"] = range;
            infos.Append(info);
        }
    }
    return infos;
}

}  // namespace

void ImportTerrain(AssetImport& import) {
    const Json description = Json::Parse(AsText(import.ReadSource()));
    const JsonCursor json(description);
    std::array<float, 3> size{1000.0f, 600.0f, 1000.0f};
    json["size"].Floats(size);
    // PatchBounds divides by width and length, so neither may be 0. A height range of 0 is allowed
    // and gives flat ground.
    if (size[0] <= 0.0f || size[1] < 0.0f || size[2] <= 0.0f) {
        json["size"].Fail("a terrain needs a positive width and length and a height range of 0 or more");
    }
    const int patchSide = json.Find("patchSize") ? static_cast<int>(json["patchSize"].Integer(1, 100)) : 32;
    // This tests the default of 32 too, so a terrain of 20 x 20 has to name a patch size of 20 or
    // less.
    if (static_cast<float>(patchSide) > std::min(size[0], size[2])) {
        json["patchSize"].Fail("a patch of {} does not fit a terrain of {} x {}", patchSide, size[0], size[2]);
    }
    const Heights heights = ReadHeights(import, json["heightmap"]);

    import.SetExtension(".asset");
    Json document = Json::Object();
    document["type"] = Json(std::string("SrpEngine.Terrain.SRPTerrainData"));
    if (const auto version = json.Find("version")) {
        document["version"] = Json(version->Text());
    }
    Json sizeJson = Json(Json::Array());
    for (const float value : size) {
        sizeJson.Append(Json(value));
    }
    document["terrainSize"] = sizeJson;
    Json patchJson = Json(Json::Array());
    patchJson.Append(Json(patchSide));
    patchJson.Append(Json(patchSide));
    document["patchSize"] = patchJson;
    const int drawDriven =
        json.Find("drawDrivenType") ? static_cast<int>(json["drawDrivenType"].Integer(0, 2)) : kGpuDriven;
    document["drawDrivenType"] = Json(drawDriven);
    Json heightmap = Json::Object();
    heightmap["heightmapResolution"] = Json(heights.resolution);
    // The blob keeps the heights as float fractions; the range that scales them is stored in
    // `terrainSize`.
    heightmap["heights"] = import.AddBlob(MemoryOf(heights.samples));
    document["heightmap"] = heightmap;

    const JsonCursor splats = json["splats"];
    // The baked ids are places in `splatItemList`, so the list has to keep the description's
    // order.
    if (splats.Size() < 1 || splats.Size() > kMaxSplats) {
        splats.Fail("a terrain has from 1 to {} splats, not {}", kMaxSplats, splats.Size());
    }
    Json splatList = Json(Json::Array());
    splats.ForEachElement([&](const JsonCursor& splat) { splatList.Append(Splat(import, splat)); });
    Json splatsJson = Json::Object();
    splatsJson["splatItemList"] = splatList;
    document["terrainSplats"] = splatsJson;

    Json layer = Json::Object();
    layer["layerPath"] = Json(json["layer"].Text());
    layer["drawDrivenType"] = Json(drawDriven);
    layer["terrainTransition"] = Json(NumberOr(json, "transition", 0.5f));
    if (const auto mask = json.Find("mask")) {
        layer["maskTexture"] = Json(Beside(import, *mask));
    }
    // Adds the id and weight textures to `layer`, hence the call before the layer joins the list.
    BakeSplatMaps(import, json["splatMaps"], splats.Size(), layer);
    Json layers = Json(Json::Array());
    layers.Append(layer);
    document["terrainLayers"] = layers;

    if (const auto lightmap = json.Find("lightmapIndex")) {
        document["lightmapIndex"] = Json(static_cast<int>(lightmap->Integer(-1, 1 << 16)));
    }
    // Without this test Numbers would write four zeros for a missing member.
    if (json.Find("lightmapScaleOffset")) {
        std::array<float, 4> scaleOffset{};
        document["lightmapScaleOffset"] = Numbers(json, "lightmapScaleOffset", scaleOffset);
    }
    if (json.Find("bakePatchBounds") && json["bakePatchBounds"].Bool()) {
        document["patchBakeInfos"] = PatchBounds(heights, size, patchSide);
    }
    // The scatter area is width and length; the height range between them is skipped.
    if (const auto details = json.Find("detailLayers")) {
        document["detailLayers"] = BakeDetailLayers(import, *details, {size[0], size[2]});
    }
    import.SetMainAsset(document);
}

}  // namespace Pack
