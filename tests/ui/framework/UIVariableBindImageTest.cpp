#include "assets/bundles/BundleTestBase.h"
#include "assets/pools/PoolsModule.h"
#include "assets/pools/PrefabPool.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/graphic/RawImage.h"
#include "engine/ui/image/ImageGraphic.h"
#include "ui/framework/FrameworkModule.h"
#include "ui/framework/variables/UIVariableBindImage.h"
#include "ui/framework/variables/UIVariableBindRawImage.h"
#include "ui/framework/variables/UIVariableTable.h"

namespace Corvane {
namespace {

/// Pictures in "icons", each a texture with its sprite as the sub-asset, and a screen with an image bind.
class UIVariableBindImageTest : public BundleTestBase {
protected:
    UIVariableBindImageTest() {
        Engine::RegisterGraphicsTypes(types);
        Engine::RegisterUiTypes(types);
        RegisterAssetPoolTypes(types);
        RegisterUiFrameworkTypes(types);
        std::vector<std::pair<std::string, std::string>> files;
        for (const char* name : {"sword", "shield"}) {
            files.emplace_back(
                fmt::format("{}.png", name),
                R"({"type": "Engine.Texture2D", "width": 4, "height": 2, "format": 4, "mipChain": false})");
            files.emplace_back(fmt::format("{}.png#{}", name, name),
                               fmt::format(R"({{"type": "Engine.Sprite", "texture": "{}.png"}})", name));
        }
        bundles.Add("icons", std::move(files));
        Package({"shared", "fx", "ui/main", "icons"});
        Start();
        root = Spawn(R"({"name": "screen", "components": [{"type": "Corvane.UIVariableTable", "variables": [
            {"name": "icon", "type": 4}, {"name": "fill", "type": 2, "floatValue": 0.25}]}],
            "children": [{"name": "image", "components": [{"type": "Engine.Image"},
                {"type": "Corvane.UIVariableBindImage", "spriteBind": "icon", "fillAmountBind": "fill",
                 "autoFitNativeSize": true}]},
                {"name": "raw", "components": [{"type": "Engine.RawImage"},
                {"type": "Corvane.UIVariableBindRawImage", "textureBind": "icon"}]}]})");
        image = root->GetTransform().Find("image")->GetGameObject().GetComponent<Engine::ImageGraphic>();
        icon = root->GetComponent<UIVariableTable>()->FindVariable("icon");
    }

    Engine::Ref<Engine::GameObject> root;
    Engine::Ref<Engine::ImageGraphic> image;
    std::shared_ptr<UIVariable> icon;
};

TEST_F(UIVariableBindImageTest, ShowsTheLatestSpriteAndItsFill) {
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.25f);
    EXPECT_FALSE(image->Enabled());  // No sprite yet.

    // Two changes in a row: only the later sprite is shown, whichever load lands first.
    icon->SetAsset("icons", "sword");
    icon->SetAsset("icons", "shield");
    ASSERT_TRUE(StepUntil([&] { return image->GetSprite() != nullptr; }));
    runtime.StepFrames(5);
    EXPECT_EQ(image->GetSprite()->Name(), "shield");
    EXPECT_TRUE(image->Enabled());
    EXPECT_EQ(image->GetRectTransform().GetRect().Size(), Engine::Vector2(4, 2));

    // A sprite that is not there: an error, and the image keeps what it had.
    icon->SetAsset("icons", "axe");
    ASSERT_TRUE(StepUntil([&] { return TakeLogs("Load sprite icons: axe failed.") == 1; }));
    EXPECT_EQ(image->GetSprite()->Name(), "shield");
    TakeLogs("is not a Sprite");

    icon->ResetAsset();
    EXPECT_FALSE(image->GetSprite());
    EXPECT_FALSE(image->Enabled());
}

TEST_F(UIVariableBindImageTest, RawImagesHoldOneUseOfTheLatestTexture) {
    const auto raw = root->GetTransform().Find("raw")->GetGameObject().GetComponent<Engine::RawImage>();
    const auto bind = raw->GetGameObject().GetComponent<UIVariableBindRawImage>();
    EXPECT_FALSE(raw->Enabled());
    const auto uses = [](const char* asset) {
        const auto entry = TexturePool::Instance().FindEntry(AssetID("icons", asset));
        return entry ? entry->ReferenceCount() : 0;
    };

    // Changes within one frame make one load: the first asset is never asked for.
    icon->SetAsset("icons", "shield");
    icon->SetAsset("icons", "sword");
    runtime.StepFrame();
    EXPECT_EQ(TexturePool::Instance().QueuedCount(), 1u);
    // Then sword, shield, sword again while the first loads are in flight: one use of sword is held at the end.
    bind->ChangeSprite(AssetID("icons", "shield"));
    bind->ChangeSprite(AssetID("icons", "sword"));
    ASSERT_TRUE(StepUntil([&] { return raw->GetTexture() && TexturePool::Instance().QueuedCount() == 0; }));
    runtime.StepFrames(10);
    EXPECT_EQ(raw->GetTexture()->Name(), "sword");
    EXPECT_TRUE(raw->Enabled());
    EXPECT_EQ(uses("sword.png"), 1);
    EXPECT_EQ(uses("shield.png"), 0);

    Engine::Destroy(raw->GetGameObject());
    runtime.StepFrames(2);
    EXPECT_EQ(uses("sword.png"), 0);
}

}  // namespace
}  // namespace Corvane
