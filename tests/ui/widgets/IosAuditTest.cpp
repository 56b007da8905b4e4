/*
 * Covers the audit helpers for colouring a skin, for narrowing what the UI camera draws and for
 * passing on messages from the audit UI. The helpers are reached both by direct C++ calls and
 * through Lua, where a bad argument has to surface as a script error. The fixture registers layer
 * types besides the graphics and UI ones, since the camera test compares against a named game
 * layer.
 */
#include "core/layers/GameLayers.h"
#include "core/layers/LayersModule.h"
#include "engine/base/Json.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/graphic/RawImage.h"
#include "engine/ui/image/ImageGraphic.h"
#include "support/EngineTest.h"
#include "ui/widgets/WidgetsModule.h"
#include "ui/widgets/review/IosAudit.h"

namespace Game {
namespace {

using Engine::GameObject;

class IosAuditTest : public Testing::EngineTest {
protected:
    IosAuditTest() {
        Engine::RegisterGraphicsTypes(types);
        Engine::RegisterUiTypes(types);
        RegisterLayerTypes(types);
        RegisterUiWidgetsTypes(types);
    }
};

TEST_F(IosAuditTest, ASkinTakesItsColourOnlyWhenItHasBothKindsOfImage) {
    const auto skin = GameObject::Create("skin");
    const auto image = GameObject::Create("frame", &skin->GetTransform())->AddComponent<Engine::ImageGraphic>();
    IosAudit::ChangeUISkinColor(skin, "FF000080");
    // With an ImageGraphic but no RawImage in the skin the call leaves everything as it was, so
    // the image stays white.
    EXPECT_EQ(image->GetColor(), Engine::kWhite);

    const auto hidden = GameObject::Create("back", &skin->GetTransform());
    const auto raw = hidden->AddComponent<Engine::RawImage>();
    // An inactive RawImage still counts as the second kind, and it is coloured as well.
    hidden->SetActive(false);
    IosAudit::ChangeUISkinColor(skin, "FF000080");
    // The text is read as pairs for red, green, blue and alpha: FF is 255 and gives 1, and 80 is
    // 128 and gives 128 / 255, about 0.502.
    EXPECT_EQ(image->GetColor(), (Engine::Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(raw->GetColor(), (Engine::Color{1, 0, 0, 128 / 255.0f}));

    // A colour text that is not eight hexadecimal digits is an error for the script, and changes nothing.
    for (const char* bad : {"FF00", "GG000080", "FF0000801"}) {
        // The three texts fail in different ways: four digits are too few, GG has the right length
        // but is not hexadecimal, and nine digits are too many.
        EXPECT_THAT(LuaError(fmt::format("IosAudit.ChangeUISkinColor(Engine.GameObject.Find('skin'), '{}')", bad)),
                    testing::HasSubstr("eight hexadecimal digits"))
            << bad;
    }
    EXPECT_EQ(raw->GetColor(), (Engine::Color{1, 0, 0, 128 / 255.0f}));
}

TEST_F(IosAuditTest, TheReviewModeLeavesTheUICameraTheEffectLayerAlone) {
    const auto root = GameObject::Create("GameRoot");
    const auto camera = GameObject::Create("UICamera", &root->GetTransform())->AddComponent<Engine::Camera>();
    RunLua("IosAuditMgr.Startup() IosAuditMgr.SendMsgToAuditUI('{}') IosAuditMgr.SwitchToIosAuditUI()");
    // Equality means that the effect layer's bit is the sole one left in the mask; a layer
    // numbered 3, say, would give 1 << 3 = 8.
    EXPECT_EQ(camera->cullingMask, 1 << GameLayers::UIEffect1());
}

TEST_F(IosAuditTest, AMessageFromTheReviewUIReachesOnlyABoundAction) {
    IosAuditMgr::OnReceiveMsgFromAuditUI(Engine::Json::Parse(R"({"page": 2})"));
    // With no action bound the message is dropped without even a log line.
    EXPECT_EQ(TakeLogs("[IosAudit]"), 0);
    std::string heard;
    IosAuditMgr::BindMsgCallback([&](const std::string& text) { heard = text; });
    IosAuditMgr::OnReceiveMsgFromAuditUI(Engine::Json::Parse(R"({"page": 2})"));
    // The action gets the JSON written out again, not the text that was parsed: the space after
    // the colon is gone.
    EXPECT_EQ(heard, R"({"page":2})");
    EXPECT_EQ(TakeLogs("[IosAudit] 收到UI发来消息, {\"page\":2}"), 1);
}

}  // namespace
}  // namespace Game
