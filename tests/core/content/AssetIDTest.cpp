#include <unordered_set>

#include "core/content/AssetID.h"
#include "core/content/ContentModule.h"
#include "support/EngineTest.h"

namespace Corvane {
namespace {

/// Carries an identity, as effect and sound settings do.
class Carrier final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<Carrier>& type) {
        type.Named("Test.Carrier").Base<Engine::Component>();
        type.Stored<&Carrier::effect>("effect");
    }

    AssetID effect;
};

class AssetIDTest : public Testing::EngineTest {
protected:
    AssetIDTest() {
        RegisterCoreContentTypes(types);
        types.Add<Carrier>();
    }
};

TEST_F(AssetIDTest, ParsesAtTheFirstColon) {
    struct Case {
        const char* text;
        const char* bundle;
        const char* asset;
        bool empty;
    };
    for (const Case& c : {Case{"ui/main:icon.png", "ui/main", "icon.png", false}, Case{"a:b:c", "a", "b:c", false},
                          Case{":x", "", "x", true}, Case{"x:", "x", "", true}, Case{" a : b", " a ", " b", false}}) {
        const AssetID id = AssetID::Parse(c.text);
        EXPECT_EQ(id.bundleName, c.bundle) << c.text;
        EXPECT_EQ(id.assetName, c.asset) << c.text;
        EXPECT_EQ(id.IsEmpty(), c.empty) << c.text;
        EXPECT_EQ(id.assetGUID, "");
    }
    EXPECT_THROW(
        {
            try {
                AssetID::Parse("abc");
            } catch (const Engine::Error& error) {
                EXPECT_STREQ(error.what(), "Can not parse AssetID.");
                throw;
            }
        },
        Engine::Error);
}

TEST_F(AssetIDTest, NothingToParseIsEmptyButNotTheEmptyIdentity) {
    for (const std::optional<std::string_view> text : {std::optional<std::string_view>(""), {}}) {
        const AssetID id = AssetID::Parse(text);
        EXPECT_TRUE(id.IsEmpty());
        EXPECT_FALSE(id.Equals(AssetID::Empty()));
        EXPECT_FALSE(id.bundleName.has_value());
        EXPECT_EQ(id.GetHashCode(), AssetID().GetHashCode());
    }
    EXPECT_TRUE(AssetID::Empty().IsEmpty());
    EXPECT_TRUE(AssetID("b", "").IsEmpty());
    EXPECT_FALSE(AssetID("b", "a").IsEmpty());
}

TEST_F(AssetIDTest, ComparesNamesExactlyAndIgnoresTheGuid) {
    AssetID first("A", "x");
    AssetID second("A", "x");
    second.assetGUID = "0123";

    EXPECT_TRUE(first.Equals(second));
    EXPECT_EQ(first.GetHashCode(), second.GetHashCode());
    EXPECT_FALSE(first.Equals(AssetID("a", "x")));
    EXPECT_FALSE(first.Equals(AssetID("A", "X")));
    // The bundle name and the asset name are not interchangeable.
    EXPECT_NE(AssetID("a", "b").GetHashCode(), AssetID("b", "a").GetHashCode());

    const std::unordered_set<AssetID> set{first, second, AssetID("a", "x")};
    EXPECT_EQ(set.size(), 2u);
}

TEST_F(AssetIDTest, ShowsBundleColonBlankAsset) {
    EXPECT_EQ(AssetID("ui/main", "icon.png").ToString(), "ui/main: icon.png");
    EXPECT_EQ(AssetID::Parse(AssetID("fx", "hit").ToString()).assetName, " hit");
    EXPECT_EQ(AssetID("a", "b").GetAssetPath(), "");
}

TEST_F(AssetIDTest, IsStoredAsItsThreeNamedFields) {
    const auto clone = Spawn(R"({"components": [{"type": "Test.Carrier",
        "effect": {"bundleName": "fx", "assetName": "hit.prefab", "assetGUID": "g"}}]})");
    const auto absent = Spawn(R"({"components": [{"type": "Test.Carrier"}]})");

    const AssetID& effect = clone->GetComponent<Carrier>()->effect;
    EXPECT_EQ(effect, AssetID("fx", "hit.prefab"));
    EXPECT_EQ(effect.assetGUID, "g");
    EXPECT_TRUE(absent->GetComponent<Carrier>()->effect.IsEmpty());
}

TEST_F(AssetIDTest, ScriptsMakeParseAndCompare) {
    EXPECT_EQ(RunLua(R"(
        local id = Corvane.AssetID("ui/main", "icon.png")
        id.AssetName = "other.png"
        return id.BundleName .. "|" .. id.AssetName .. "|" .. tostring(id.IsEmpty))"),
              "ui/main|other.png|false");
    EXPECT_EQ(RunLua("return Corvane.AssetID.Parse('a:b:c'):ToString()"), "a: b:c");
    EXPECT_EQ(RunLua("return Corvane.AssetID.Parse('a:b'):Equals(Corvane.AssetID('a', 'b'))"), "true");
    EXPECT_EQ(RunLua("return Corvane.AssetID.Parse('a:b'):GetHashCode() == Corvane.AssetID('a', 'b'):GetHashCode()"),
              "true");
    EXPECT_EQ(RunLua("return Corvane.AssetID.Empty.IsEmpty"), "true");
    EXPECT_EQ(RunLua("return tostring(Corvane.AssetID.Parse('').BundleName)"), "nil");
    EXPECT_EQ(RunLua("return Corvane.AssetID('a', 'b'):GetAssetPath()"), "");
    EXPECT_THAT(LuaError("Corvane.AssetID.Parse('abc')"), testing::HasSubstr("Can not parse AssetID."));
}

}  // namespace
}  // namespace Corvane
