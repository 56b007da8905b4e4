#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/object/Object.h"

namespace Game {

/// The game's layers by name, so that nothing hard-codes a number. Each is looked up in the layer table the first
/// time it is read and kept for the rest of the run; a name the table lacks gives -1. Main thread only.
class GameLayers {
public:
    static void Describe(Engine::TypeBuilder<GameLayers>& type);

    static int32_t Default() { return 0; }
    static int32_t Walkable() { return Cached(kWalkable); }
    static int32_t Clickable() { return Cached(kClickable); }
    static int32_t MainRole() { return Cached(kMainRole); }
    static int32_t Role() { return Cached(kRole); }
    static int32_t AreaAtmosphere() { return Cached(kAreaAtmosphere); }
    static int32_t Water() { return Cached(kWater); }
    static int32_t BigBuilding() { return Cached(kBigBuilding); }
    static int32_t SmallBuilding() { return Cached(kSmallBuilding); }
    static int32_t UI3D() { return Cached(kUI3D); }
    static int32_t UI3DTerrain() { return Cached(kUI3DTerrain); }
    static int32_t UI3DEffect() { return Cached(kUI3DEffect); }
    static int32_t UIScene() { return Cached(kUIScene); }
    static int32_t ImportantCulling2() { return Cached(kImportantCulling2); }
    static int32_t ReceiveShadow() { return Cached(kReceiveShadow); }
    static int32_t CastShadow() { return Cached(kCastShadow); }
    static int32_t UIEffect1() { return Cached(kUIEffect1); }
    static int32_t WaterSurface() { return Cached(kWaterSurface); }
    static int32_t Invisible() { return Cached(kInvisible); }
    static int32_t IosAuditUI() { return Cached(kIosAuditUI); }

private:
    enum Slot {
        kWalkable,
        kClickable,
        kMainRole,
        kRole,
        kAreaAtmosphere,
        kWater,
        kBigBuilding,
        kSmallBuilding,
        kUI3D,
        kUI3DTerrain,
        kUI3DEffect,
        kUIScene,
        kImportantCulling2,
        kReceiveShadow,
        kCastShadow,
        kUIEffect1,
        kWaterSurface,
        kInvisible,
        kIosAuditUI,
        kSlotCount,
    };

    static int32_t Cached(Slot slot);

    std::array<std::optional<int32_t>, kSlotCount> layers;
};

/// The layers that editor tooling works with; the running client reads none of it.
namespace EditorSupport {

namespace LayerName {
inline constexpr std::string_view Walkable = "Walkable";
inline constexpr std::string_view UI3D = "UI3D";
}  // namespace LayerName

/// The layer numbers of those names, looked up once.
struct LayerDefine {
    LayerDefine();

    int32_t Walkable;
    int32_t UI3D;
};

/// One-bit masks of those layers; -1 gives bit 31.
struct LayerMask {
    LayerMask();

    int32_t Walkable;
    int32_t UI3D;
};

}  // namespace EditorSupport
}  // namespace Game
