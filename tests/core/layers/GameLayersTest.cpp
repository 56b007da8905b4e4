/*
 * Checks that the layer numbers agree between the C++ accessors, the Lua table and the shipped
 * settings/layers.json. The fixture registers the layer types so that scripts can reach them. The
 * first test then walks a list of names paired with their accessors, and the second looks at the
 * editor tables, where a mask is one bit shifted by the layer's number.
 */
#include "core/layers/GameLayers.h"
#include "core/layers/LayersModule.h"
#include "engine/base/BuiltinFiles.h"
#include "engine/base/Json.h"
#include "engine/base/JsonCursor.h"
#include "support/EngineTest.h"

namespace Game {
namespace {

class GameLayersTest : public Testing::EngineTest {
protected:
    GameLayersTest() { RegisterLayerTypes(types); }
};

TEST_F(GameLayersTest, EveryLayerHasItsNumberFromTheShippedTableInCodeAndScripts) {
    const std::vector<std::pair<std::string, int32_t (*)()>> layers = {
        {"Walkable", &GameLayers::Walkable},
        {"Clickable", &GameLayers::Clickable},
        {"MainRole", &GameLayers::MainRole},
        {"Role", &GameLayers::Role},
        {"AreaAtmosphere", &GameLayers::AreaAtmosphere},
        {"Water", &GameLayers::Water},
        {"WaterSurface", &GameLayers::WaterSurface},
        {"BigBuilding", &GameLayers::BigBuilding},
        {"SmallBuilding", &GameLayers::SmallBuilding},
        {"UI3D", &GameLayers::UI3D},
        {"UI3DEffect", &GameLayers::UI3DEffect},
        {"UIEffect1", &GameLayers::UIEffect1},
        {"UI3DTerrain", &GameLayers::UI3DTerrain},
        {"UIScene", &GameLayers::UIScene},
        {"ImportantCulling2", &GameLayers::ImportantCulling2},
        {"ReceiveShadow", &GameLayers::ReceiveShadow},
        {"CastShadow", &GameLayers::CastShadow},
        {"Invisible", &GameLayers::Invisible},
        {"IosAuditUI", &GameLayers::IosAuditUI},
    };
    std::map<std::string, int> table;
    const Engine::Json shipped = Engine::Json::Parse(Engine::BuiltinFiles::Read("settings/layers.json"));
    // The expected numbers come from the JSON, so only Walkable, fixed at 8 in both tests, ties
    // them to a literal value.
    Engine::JsonCursor(shipped).ForEachMember(
        [&](const std::string& name, const Engine::JsonCursor& layer) { table[name] = layer.Int(); });
    EXPECT_EQ(GameLayers::Default(), 0);
    EXPECT_EQ(RunLua("return GameLayers.Default"), "0");
    for (const auto& [name, read] : layers) {
        // A name missing from the JSON makes at() throw, which fails the test instead of giving a
        // silent 0.
        const int expected = table.at(name);
        EXPECT_EQ(read(), expected) << name;
        // A second read must give the same number as the first.
        EXPECT_EQ(read(), expected) << name << ", read again";
        EXPECT_EQ(RunLua("return GameLayers." + name), std::to_string(expected)) << name;
    }
    EXPECT_EQ(GameLayers::Walkable(), 8);
    // Scripts may read a layer number but not assign it.
    EXPECT_NE(LuaError("GameLayers.Walkable = 3"), "");
}

TEST_F(GameLayersTest, TheEditorTablesGiveNumbersAndOneBitMasks) {
    const EditorSupport::LayerDefine defines;
    const EditorSupport::LayerMask masks;

    EXPECT_EQ(defines.Walkable, 8);
    EXPECT_EQ(masks.Walkable, 1 << 8);
    EXPECT_EQ(masks.UI3D, 1 << defines.UI3D);
}

}  // namespace
}  // namespace Game
