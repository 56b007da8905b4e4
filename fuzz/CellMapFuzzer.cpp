// Logic cell maps as scripts load them, and the path and area questions that scripts then ask. The first byte picks
// where the map comes from: 0 for raw cells that are compressed here, 1 for the map's text as it is, 2 for a picture
// that the packer imports, with a palette that the input may give. Bytes 1 and 2 are the size, the next twelve the
// cells and ranges that the questions take (0x80 and 0x7f stand for the ends of the 32-bit range), and the map is
// loaded a second time in another size.
#include <array>
#include <climits>
#include <optional>

#include <unistd.h>

#include "FuzzRuntime.h"
#include "engine/base/Base64.h"
#include "engine/base/Error.h"
#include "engine/content/AssetBundle.h"
#include "engine/content/Lzma.h"
#include "engine/content/TextAsset.h"
#include "engine/graphics/ImageCodec.h"
#include "game/actors/GridFindWay.h"
#include "pack/AssetImport.h"
#include "pack/CellMapImporter.h"
#include "support/TempFolder.h"

namespace {

constexpr size_t kHeader = 15;

int32_t Coordinate(uint8_t byte) {
    if (byte == 0x80) {
        return INT32_MIN;
    }
    return byte == 0x7f ? INT32_MAX : static_cast<int8_t>(byte);
}

/// The text of the map that the packer makes of the picture, or nothing when it refuses it.
std::string Imported(int32_t width, int32_t height, Engine::ByteView payload) {
    const size_t metaLength = payload.empty() ? 0 : std::min<size_t>(payload[0], payload.size() - 1);
    const std::string_view meta = Engine::AsText(payload.subspan(payload.empty() ? 0 : 1, metaLength));
    const Engine::ByteView colours = payload.subspan(payload.empty() ? 0 : 1 + metaLength);
    Engine::PixelImage image{width, height, 3, Engine::Bytes(static_cast<size_t>(width * height) * 3)};
    std::copy_n(colours.begin(), std::min(colours.size(), image.pixels.size()), image.pixels.begin());

    const Testing::TempFolder folder;
    const Engine::Path file = folder / "maps.bundle";
    try {
        const Engine::Path source =
            folder.Write("map.cellmap.png", Engine::AsText(Engine::ImageCodec::EncodePng(image)));
        if (!meta.empty()) {
            folder.Write("map.cellmap.png.meta", meta);
        }
        Engine::BundleWriter writer("maps");
        Pack::AssetImport import(source, "assets/map.cellmap.png", writer);
        Pack::ImportCellMap(import);
        std::move(writer).Write(file);
    } catch (const Engine::Error&) {
        return {};
    }
    const Engine::Ref<Engine::AssetBundle> bundle = Engine::AssetBundle::LoadFromFile(file);
    const auto text = bundle ? bundle->LoadAsset<Engine::TextAsset>("assets/map.cellmap.txt") : nullptr;
    if (!text) {
        __builtin_trap();  // The packer wrote what the game cannot read.
    }
    std::string mask(text->Text());
    bundle->Unload(true);
    return mask;
}

void Ask(Game::GridFindWay& grid, const uint8_t* q) {
    const int32_t x = Coordinate(q[0]);
    const int32_t y = Coordinate(q[1]);
    const int32_t toX = Coordinate(q[2]);
    const int32_t toY = Coordinate(q[3]);
    const int32_t range = Coordinate(q[4]);
    const bool high = (q[5] & 1) != 0;
    grid.SetBlock(Coordinate(q[6]), Coordinate(q[7]), q[8] & 3);
    grid.SetBlock(Coordinate(q[9]), Coordinate(q[10]), 2);

    if (grid.FindWay(x, y, toX, toY, high)) {
        grid.GenerateInflexPoints(0);
        const int32_t length = grid.GetPathLenth();
        // The search ends at the end, and every turn lies on the map.
        if (length < 2 || grid.GetPathPoint(length - 1) != std::tuple{toX, toY}) {
            __builtin_trap();
        }
        for (int32_t i = 0; i < length; ++i) {
            const auto [pointX, pointY] = grid.GetPathPoint(i);
            if (pointX < 0 || pointY < 0 || pointX >= grid.Width() || pointY >= grid.Height()) {
                __builtin_trap();
            }
        }
    }
    grid.GenerateInflexPoints(range);
    for (int32_t i = 0; i < grid.GetPathLenth(); ++i) {
        static_cast<void>(grid.GetPathPoint(i));
    }
    static_cast<void>(grid.IsWayLine(x, y, toX, toY, high));
    static_cast<void>(grid.GetLineEndXY(x, y, toX, toY, high));
    static_cast<void>(grid.GetLineEndXY2(x, y, toX, toY, high));
    static_cast<void>(grid.GetTargetXY(x, y, toX, toY, range));
    static_cast<void>(grid.FindNearestValidPoint(x, y, range));
    static_cast<void>(grid.IsValidPos(x, y, toX, toY, range));
    static_cast<void>(grid.GetCellType(x, y) + grid.IsBlock(x, y, high) + grid.IsBlockFindWay(toX, toY) +
                      grid.IsWaterWay(x, y) + grid.IsObstacleWay(x, y) + grid.IsInSafeArea(x, y) +
                      grid.IsWaterRipple(x, y) + grid.IsTunnelArea(x, y) + grid.IsBorder(x, y) + grid.IsHighArea(x, y) +
                      grid.IsInPvPSaveArea(x, y) + grid.GetCellTypeIsSame(x, y, q[11]));
    grid.RevertBlock(Coordinate(q[6]), Coordinate(q[7]));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kHeader) {
        return 0;
    }
    // The packer's road loads a bundle; the others need no runtime.
    std::optional<Fuzz::FuzzRuntime> runtime;
    if (data[0] % 3 == 2) {
        runtime.emplace();
    }
    const int32_t width = data[1];
    const int32_t height = data[2];
    const uint8_t* questions = data + 3;
    const Engine::ByteView payload(data + kHeader, size - kHeader);
    std::string mask;
    switch (data[0] % 3) {
        case 0:
            mask = Engine::Base64::Encode(Engine::Lzma::Compress(payload));
            break;
        case 1:
            mask = Engine::AsText(payload);
            break;
        default:
            mask = Imported(width, height, payload);
            break;
    }

    Game::GridFindWay grid(width, height);
    Ask(grid, questions);
    for (const auto& [loadWidth, loadHeight] : {std::pair{width, height}, std::pair{height, width / 2 + 1}}) {
        try {
            grid.LoadData(loadWidth, loadHeight, mask);
        } catch (const Engine::Error&) {
        }
        Ask(grid, questions);
    }
    return 0;
}
