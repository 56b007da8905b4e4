/*
 * Checks how the sprite pool counts uses when images show its sprites. The fixture packs an
 * "icons" bundle, Show loads a sprite and hands it to an image, and Uses reads the count that is
 * left in the pool's entry. The first test follows one image through two sprites to its
 * destruction; the second feeds in names, assets and nulls that give no sprite.
 */
#include "assets/bundles/BundleTestBase.h"
#include "assets/pools/PoolsModule.h"
#include "assets/pools/PrefabPool.h"
#include "assets/pools/ReferenceDict.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/image/ImageGraphic.h"

namespace Corvane {
namespace {

/// Two pictures in "icons", each a texture with its sprite as the sub-asset, as the packer writes them.
class SpritePoolTest : public BundleTestBase {
protected:
    SpritePoolTest() {
        Engine::RegisterGraphicsTypes(types);
        Engine::RegisterUiTypes(types);
        RegisterAssetPoolTypes(types);
        // Gives two entries per picture, the texture first because the sub-asset belongs to the
        // file before it. For "sword", "sword.png#sword" is split at the mark into the path
        // "assets/icons/sword.png" and the sub-asset "sword". The sprite's braces are doubled
        // because that text goes through fmt, while the texture's does not.
        const auto picture = [](const char* name) {
            return std::vector<std::pair<std::string, std::string>>{
                {fmt::format("{}.png", name),
                 R"({"type": "Engine.Texture2D", "width": 2, "height": 2, "format": 4, "mipChain": false})"},
                {fmt::format("{}.png#{}", name, name),
                 fmt::format(R"({{"type": "Engine.Sprite", "texture": "{}.png"}})", name)}};
        };
        auto files = picture("sword");
        for (auto& file : picture("shield")) {
            files.push_back(std::move(file));
        }
        // A text asset in the same bundle, so that a load can find a file that is no sprite.
        files.emplace_back("readme.txt", "not a picture");
        bundles.Add("icons", std::move(files));
        Package({"shared", "fx", "ui/main", "icons"});
        Start();
    }

    /// As the UI image binding does: load, give the load's use back, and show it through the pool.
    Engine::Ref<Engine::Sprite> Show(const Engine::Ref<Engine::ImageGraphic>& image, const char* asset) {
        Engine::Ref<Engine::Sprite> shown;
        bool called = false;
        SpritePool::Instance().Load(
            AssetID("icons", asset),
            [&](Engine::Ref<Engine::Sprite> sprite) {
                // Set before the null check, so a failed load ends the wait below as well.
                called = true;
                shown = sprite;
                if (sprite) {
                    // The load brought one use with it. Giving it back before the image takes its
                    // own leaves a count of 1, held by the image alone; without this line the
                    // count would stay at 2.
                    SpritePool::Instance().Free(sprite, false);
                    SpritePool::Instance().SetImageSprite(image, sprite);
                }
            },
            false);
        EXPECT_TRUE(StepUntil([&] { return called; }));
        return shown;
    }

    static int32_t Uses(const char* asset) {
        // -1 means that the pool has no entry, which is different from 0, an entry that nobody
        // uses at the moment.
        const auto entry = SpritePool::Instance().FindEntry(AssetID("icons", asset));
        return entry ? entry->ReferenceCount() : -1;
    }
};

TEST_F(SpritePoolTest, AnImageHoldsOneUseOfTheSpriteItShows) {
    const Engine::Ref<Engine::ImageGraphic> image =
        Engine::GameObject::Create("Icon")->AddComponent<Engine::ImageGraphic>();

    // The bare "Sword" is put in lower case and given its extension, so it lands in the entry for
    // "sword.png".
    const Engine::Ref<Engine::Sprite> sword = Show(image, "Sword");
    ASSERT_TRUE(sword);
    EXPECT_EQ(image->GetSprite(), sword.Get());
    EXPECT_EQ(Uses("sword.png"), 1) << "the name is normalised and the image holds the one use";
    // The test never adds this component; showing a sprite through the pool puts it on the image's
    // object.
    EXPECT_TRUE(image->GetGameObject().GetComponent<SpriteReferenceHolder>());

    const Engine::Ref<Engine::Sprite> shield = Show(image, "shield.png");
    // The count is 0 and not -1: the entry stays in the pool after its last use is returned.
    EXPECT_EQ(Uses("sword.png"), 0) << "showing another sprite gives the old one back at once";
    EXPECT_EQ(Uses("shield.png"), 1);

    // Destroying the object does not change the count by itself, so frames are stepped before it
    // is read.
    Engine::Destroy(Engine::Ref<Engine::Object>(&image->GetGameObject()));
    runtime.StepFrames(2);
    EXPECT_EQ(Uses("shield.png"), 0) << "the image's end hands the use back in the reference table's step";
}

TEST_F(SpritePoolTest, NamesAndKindsThatAreNoSpriteGiveNothing) {
    const Engine::Ref<Engine::ImageGraphic> image =
        Engine::GameObject::Create("Icon")->AddComponent<Engine::ImageGraphic>();

    // The upper-case extension is not recognised as ".png", so a second one is added.
    EXPECT_FALSE(Show(image, "Sword.PNG")) << "looked up as sword.png.png";
    EXPECT_FALSE(Show(image, "readme.txt"));
    EXPECT_FALSE(image->GetSprite());
    // Both loads still called back, with null, and each logged one message.
    EXPECT_EQ(TakeLogs("is not a Sprite."), 2) << "a missing asset and a text alike";
    // "x" is not in the bundle, so a true answer here does not promise that the asset exists.
    EXPECT_TRUE(SpritePool::CheckCanLoadSprite(image->GetGameObject(), AssetID("icons", "x")));
    // Null for both image and sprite is accepted; the call just has to return.
    SpritePool::Instance().SetImageSprite(nullptr, nullptr);
    SpritePool::Instance().Free(nullptr, false);
    EXPECT_EQ(TakeLogs("Try to free a null Sprite."), 1);
    // A null sprite is refused with false and a message, not with an exception.
    EXPECT_FALSE(SpritePool::Instance().Retain(nullptr));
    EXPECT_EQ(TakeLogs("Try to Retain a null sprite."), 1) << "spelt in lower case, unlike the free message";
}

}  // namespace
}  // namespace Corvane
