/*
 * Checks components that fit the interface to the screen: insets for a notch, the scaler's choice
 * between width and height, and a background stretched over its parent. The tests set a screen
 * size or a notch report, add the adapter, step frames and read back the rectangle, scaler or
 * scale it wrote. The safe-area adapters share one callback and one timer for asking the platform,
 * so those tests also count calls.
 */
#include "engine/device/Screen.h"
#include "engine/device/Settings.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/Texture2D.h"
#include "engine/java/DesktopJava.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/graphic/RawImage.h"
#include "platform/DeviceTool.h"
#include "platform/PlatformModule.h"
#include "support/EngineTest.h"
#include "ui/widgets/WidgetsModule.h"
#include "ui/widgets/adapters/ResolutionAdapter.h"
#include "ui/widgets/adapters/ResolutionImageAdapter.h"
#include "ui/widgets/adapters/SafeAreaAdpater.h"

namespace Game {
namespace {

using Engine::GameObject;
using Engine::Ref;
using Engine::Vector2;

// Registers the types before any component is created, then builds a canvas of 1600 by 900 pixels
// with a reference of 800 by 450. One reference unit is therefore two pixels, which the inset
// figures below rely on.
class AdaptersTest : public Testing::EngineTest {
protected:
    AdaptersTest() {
        Engine::RegisterGraphicsTypes(types);
        Engine::RegisterUiTypes(types);
        Corvane::RegisterPlatformTypes(types);
        RegisterUiWidgetsTypes(types);
        Corvane::StartSdkBridges();
        Engine::Screen::SetResolution(1600, 900, false);
        screen = GameObject::Create("screen");
        screen->AddComponent<Engine::Canvas>();
        screen->AddComponent<Engine::CanvasScaler>()->referenceResolution = {800, 450};
    }

    /// A full-screen panel with a safe-area adapter.
    Ref<Engine::RectTransform> Panel() {
        const auto panel = GameObject::Create("panel", &screen->GetTransform());
        const auto rect = panel->AddComponent<Engine::RectTransform>();
        // With no size delta both offsets start at zero, so an offset read later is the adapter's
        // work.
        rect->SetSizeDelta({0, 0});
        panel->AddComponent<SafeAreaAdpater>();
        return rect;
    }

    // Counts the notch queries made since the last call. It empties the call log afterwards, so
    // each call opens a new counting window.
    int Queries() {
        int count = 0;
        for (const auto& call : Engine::Java::DesktopJava::Installed()->Calls()) {
            count += call.method == "getNotchScreenInfo" ? 1 : 0;
        }
        Engine::Java::DesktopJava::Installed()->ClearCalls();
        return count;
    }

    Ref<GameObject> screen;
};

TEST_F(AdaptersTest, ASafeAreaIsScaledIntoTheReferenceResolutionAndToldOnce) {
    // The safe area starts at x = 80 and is 1440 wide on a screen of 1600, which leaves 80 pixels
    // on either side. Scaled by 800 / 1600 that is 40 units, hence offsets of 40 and -40.
    Engine::Settings::Set("device.desktop.notchInfo", "80_0_1440_900_1600_900");
    int told = 0;
    SafeAreaAdpater::SetSafeAreaChangeCallBack([&] { ++told; });
    const auto first = Panel();
    const auto second = Panel();
    runtime.StepFrames(3);
    for (const auto& rect : {first, second}) {
        EXPECT_EQ(rect->OffsetMin(), Vector2(40, 0));
        EXPECT_EQ(rect->OffsetMax(), Vector2(-40, 0));
    }
    EXPECT_EQ(told, 2);  // Once for each adapter that moved.
    // One ask a second for all adapters, and one at once after a quick flush.
    Queries();
    // Ten frames of 0.02 s are only 0.2 s, too short for the next timed query.
    runtime.StepFrames(10);
    EXPECT_EQ(Queries(), 0);
    first->GetGameObject().GetComponent<SafeAreaAdpater>()->SetSafeAreaAfterDisable();
    runtime.StepFrame();
    EXPECT_EQ(Queries(), 1);
    // Fifty frames make a full second, so exactly one timed query falls due, although two adapters
    // are alive.
    runtime.StepFrames(50);
    EXPECT_EQ(Queries(), 1);
    // A callback set later is called at once.
    int late = 0;
    SafeAreaAdpater::SetSafeAreaChangeCallBack([&] { ++late; });
    EXPECT_EQ(late, 1);
}

TEST_F(AdaptersTest, WithoutANotchOrWithABadReportNothingMovesAndNobodyIsTold) {
    // A report with too few fields and one made of zeros must both leave the panel at its full
    // size.
    for (const char* report : {"", "0_0_1600", "0_0_0_0_0_0"}) {
        Engine::Settings::Set("device.desktop.notchInfo", report);
        int told = 0;
        SafeAreaAdpater::SetSafeAreaChangeCallBack([&] { ++told; });
        const auto rect = Panel();
        runtime.StepFrames(3);
        EXPECT_EQ(rect->OffsetMin(), Vector2(0, 0)) << report;
        EXPECT_EQ(rect->OffsetMax(), Vector2(0, 0)) << report;
        EXPECT_EQ(told, 0) << report;
        // The panel goes at once, so its adapter cannot answer to the next report in the list.
        Engine::DestroyImmediate(&rect->GetGameObject());
    }
    EXPECT_EQ(RunLua("return Engine.IsAlive(SafeAreaAdpater.Bind(Engine.GameObject('x')))"), "true");
}

TEST_F(AdaptersTest, AWideScreenMatchesTheReferenceHeight) {
    // The reference is 1280 / 720 = 1.78 wide for its height. 2400 / 1080 = 2.22 is wider and must
    // match height (1); 1024 / 768 = 1.33 is narrower and must match width (0).
    for (const auto& [width, height, match] : {std::tuple{2400, 1080, 1.0f}, std::tuple{1024, 768, 0.0f}}) {
        Engine::Screen::SetResolution(width, height, false);
        const auto root = GameObject::Create("root");
        root->AddComponent<Engine::Canvas>();
        const auto scaler = root->AddComponent<Engine::CanvasScaler>();
        scaler->referenceResolution = {1280, 720};
        // Starts at a value that neither case expects, so a pass proves that the adapter wrote it.
        scaler->matchWidthOrHeight = 0.5f;
        root->AddComponent<ResolutionAdapter>();
        runtime.StepFrame();
        EXPECT_EQ(scaler->matchWidthOrHeight, match) << width;
    }
}

TEST_F(AdaptersTest, ABackgroundIsEnlargedToFillItsParent) {
    const auto parent = GameObject::Create("parent");
    const auto parentRect = parent->AddComponent<Engine::RectTransform>();
    parentRect->SetSizeDelta({200, 200});
    const auto picture = GameObject::Create("picture", &parent->GetTransform())->AddComponent<Engine::RawImage>();
    picture->SetTexture(Engine::Create<Engine::Texture2D>(100, 50));
    // The adapter sits on the parent but scales the picture it is given.
    const auto adapter = parent->AddComponent<ResolutionImageAdapter>();
    adapter->rawimage = picture;
    adapter->parent_size = parentRect;
    adapter->is_use_prefab_pivot = true;
    runtime.StepFrame();
    // Each axis gets its own ratio, 200 / 100 = 2 across and 200 / 50 = 4 up, which fills the
    // parent but distorts the picture.
    EXPECT_EQ(picture->GetTransform().LocalScale(), Engine::Vector3(2, 4, 4));
    // Now both axes take the larger ratio, 4: the picture keeps its shape and overhangs the parent
    // sideways, 400 against 200.
    adapter->is_limit_scale = true;
    runtime.StepFrame();
    EXPECT_EQ(picture->GetTransform().LocalScale(), Engine::Vector3(4, 4, 4));
    // Larger than its parent, it is not shrunk; a parent of no size changes nothing.
    adapter->is_limit_scale = false;
    // The ratios would be 200 / 400 = 0.5 and 200 / 300 = 0.67, both held at 1.
    picture->SetTexture(Engine::Create<Engine::Texture2D>(400, 300));
    runtime.StepFrame();
    EXPECT_EQ(picture->GetTransform().LocalScale(), Engine::Vector3(1, 1, 1));
    parentRect->SetSizeDelta({0, 0});
    // A scale set by hand shows whether the adapter wrote anything: had it done so, the threes
    // would be gone.
    picture->GetTransform().SetLocalScale({3, 3, 3});
    runtime.StepFrame();
    EXPECT_EQ(picture->GetTransform().LocalScale(), Engine::Vector3(3, 3, 3));
}

}  // namespace
}  // namespace Game
