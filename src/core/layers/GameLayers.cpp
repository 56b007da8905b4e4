/*
 * Turns layer names into layer numbers and publishes them to the type system as static properties.
 * The named getters go through Cached, which keeps one optional number per slot in the GameLayers
 * service; Default alone is a fixed 0 and needs no lookup. The editor structs at the end bypass
 * that cache and ask the layer table whenever one is built.
 */
#include "core/layers/GameLayers.h"

#include "engine/object/TypeBuilder.h"
#include "engine/scene/Layers.h"

namespace Game {
namespace {

// Indexed by Slot, so the order here must match that enum entry for entry; a swapped pair would
// quietly return another layer's number.
constexpr std::array<std::string_view, 19> kNames = {
    "Walkable",   "Clickable",    "MainRole",          "Role",          "AreaAtmosphere",
    "Water",      "BigBuilding",  "SmallBuilding",     "UI3D",          "UI3DTerrain",
    "UI3DEffect", "UIScene",      "ImportantCulling2", "ReceiveShadow", "CastShadow",
    "UIEffect1",  "WaterSurface", "Invisible",         "IosAuditUI",
};

// The unsigned modulo keeps the shift within 0 to 31, as shifting by 32 or more is undefined:
// layer 8 gives 256, and 33 wraps to 2.
int32_t MaskOf(int32_t layer) {
    return static_cast<int32_t>(1u << (static_cast<uint32_t>(layer) % 32u));
}

}  // namespace

void GameLayers::Describe(Engine::TypeBuilder<GameLayers>& type) {
    type.Named("GameLayers");
    type.StaticProperty<&GameLayers::Default>("Default");
    type.StaticProperty<&GameLayers::Walkable>("Walkable");
    type.StaticProperty<&GameLayers::Clickable>("Clickable");
    type.StaticProperty<&GameLayers::MainRole>("MainRole");
    type.StaticProperty<&GameLayers::Role>("Role");
    type.StaticProperty<&GameLayers::AreaAtmosphere>("AreaAtmosphere");
    type.StaticProperty<&GameLayers::Water>("Water");
    type.StaticProperty<&GameLayers::WaterSurface>("WaterSurface");
    type.StaticProperty<&GameLayers::BigBuilding>("BigBuilding");
    type.StaticProperty<&GameLayers::SmallBuilding>("SmallBuilding");
    type.StaticProperty<&GameLayers::UI3D>("UI3D");
    type.StaticProperty<&GameLayers::UI3DEffect>("UI3DEffect");
    type.StaticProperty<&GameLayers::UIEffect1>("UIEffect1");
    type.StaticProperty<&GameLayers::UI3DTerrain>("UI3DTerrain");
    type.StaticProperty<&GameLayers::UIScene>("UIScene");
    type.StaticProperty<&GameLayers::ImportantCulling2>("ImportantCulling2");
    type.StaticProperty<&GameLayers::ReceiveShadow>("ReceiveShadow");
    type.StaticProperty<&GameLayers::CastShadow>("CastShadow");
    type.StaticProperty<&GameLayers::Invisible>("Invisible");
    type.StaticProperty<&GameLayers::IosAuditUI>("IosAuditUI");
}

int32_t GameLayers::Cached(Slot slot) {
    std::optional<int32_t>& layer = Engine::Service<GameLayers>().layers[slot];
    // A missing name is stored as -1, which still counts as filled, so it is not looked up again.
    if (!layer) {
        layer = Engine::Layers::NameToLayer(kNames[slot]);
    }
    return *layer;
}

namespace EditorSupport {

LayerDefine::LayerDefine()
    : Walkable(Engine::Layers::NameToLayer(LayerName::Walkable)), UI3D(Engine::Layers::NameToLayer(LayerName::UI3D)) {}

LayerMask::LayerMask() {
    const LayerDefine layers;
    Walkable = MaskOf(layers.Walkable);
    UI3D = MaskOf(layers.UI3D);
}

}  // namespace EditorSupport
}  // namespace Game
