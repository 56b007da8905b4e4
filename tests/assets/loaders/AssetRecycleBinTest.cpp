#include "assets/loaders/AssetRecycleBin.h"
#include "assets/loaders/ImmediateRecycleBinPainter.h"
#include "core/engine/SRPEngine.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/Texture2D.h"
#include "engine/imgui/ImmediateGui.h"
#include "engine/imgui/ImmediateGuiModule.h"
#include "engine/ui/UiModule.h"
#include "support/EngineTest.h"

namespace SrpEngine::Modules {
namespace {

/// The bin ticks with the engine scheduler, a frame of 0.02 s at a time.
class AssetRecycleBinTest : public Testing::EngineTest {
protected:
    AssetRecycleBinTest() {
        SRPEngine::StartUpEngine();
        SRPEngine::CheckRuntimeInstance();
        bundle = MakeBundle("props", {{"a.txt", "a"}, {"b.txt", "b"}});
        bin.RegisterAssetBundle("props");
        bin.assetBundleAddRefDel = [this](const std::string& name) { calls.push_back("add " + name); };
        bin.assetBundleDelRefDel = [this](const std::string& name) { calls.push_back("del " + name); };
    }

    ~AssetRecycleBinTest() override { bin.Dispose(); }

    Engine::Ref<Engine::Object> Asset(const char* name) { return bundle->LoadAsset(name); }

    /// Frames until the asset has left the bin, or -1.
    int FramesHeld(const char* name) {
        for (int frame = 1; frame < 100000; ++frame) {
            runtime.StepFrame();
            if (bin.HeldCount() == 0) {
                return frame;
            }
        }
        static_cast<void>(name);
        return -1;
    }

    Engine::Ref<Engine::AssetBundle> bundle;
    AssetRecycleBin& bin = AssetRecycleBin::Instance();
    std::vector<std::string> calls;
};

TEST_F(AssetRecycleBinTest, HoldsAnAssetByItsUseOverTheAverage) {
    bin.SetRate(100.0f);
    ASSERT_TRUE(bin.Recycle("props", "a.txt", Asset("a.txt")));
    EXPECT_EQ(FramesHeld("a.txt"), 60) << "120 s at a hundred times the speed";

    // A three times, B once, each after the last holding ended: average 2, then B again.
    for (int i = 0; i < 2; ++i) {
        bin.Recycle("props", "a.txt", Asset("a.txt"));
        FramesHeld("a.txt");
    }
    bin.Recycle("props", "b.txt", Asset("b.txt"));
    FramesHeld("b.txt");
    bin.Recycle("props", "b.txt", Asset("b.txt"));
    EXPECT_FLOAT_EQ(bin.AverageCount(), 2.5f);
    EXPECT_EQ(FramesHeld("b.txt"), 48) << "96 s";

    EXPECT_FLOAT_EQ(bin.CalcCacheTime(50), 1200.0f) << "ten times at most";
    EXPECT_FLOAT_EQ(bin.CalcCacheTime(0), 12.0f) << "a tenth at least";
}

TEST_F(AssetRecycleBinTest, TheBundleIsHeldWhileAnyOfItsAssetsIs) {
    bin.SetCacheTime(0.04f);
    const Engine::Ref<Engine::Object> a = Asset("a.txt");
    bin.Recycle("props", "a.txt", a);
    bin.Recycle("props", "b.txt", Asset("b.txt"));
    EXPECT_EQ(calls, std::vector<std::string>{"add props"});

    EXPECT_EQ(bin.TryRevert("props", "a.txt"), a);
    EXPECT_FALSE(bin.TryRevert("props", "a.txt"));
    EXPECT_EQ(calls, std::vector<std::string>{"add props"});
    runtime.StepFrame();
    EXPECT_EQ(bin.HeldCount(), 1);
    runtime.StepFrame();

    // B's timer of 0.04 s reaches exactly 0 in the second step, and that releases it.
    EXPECT_EQ(bin.HeldCount(), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"add props", "del props"}));
    EXPECT_FALSE(bin.TryRevert("props", "b.txt"));
}

TEST_F(AssetRecycleBinTest, RefusesWhatItCannotHoldAndStandsStillAtRateZero) {
    EXPECT_FALSE(bin.Recycle("unknown", "a.txt", Asset("a.txt")));
    EXPECT_FALSE(bin.Recycle("props", "", Asset("a.txt")));
    EXPECT_FALSE(bin.Recycle("props", "a.txt", nullptr));
    EXPECT_EQ(TakeLogs("[AssetRecycleBin] Recycle Error! bundleItem is Null! unknown/a.txt"), 1);
    EXPECT_EQ(TakeLogs("[AssetRecycleBin] Recycle Error!"), 2);

    bin.SetRate(0.0f);
    bin.SetCacheTime(0.02f);
    bin.Recycle("props", "a.txt", Asset("a.txt"));
    runtime.StepFrames(20);
    EXPECT_EQ(bin.HeldCount(), 1);
}

/// The statistics window drawn for real: the immediate-mode GUI on a GL context, clicked with injected input.
class RecycleBinWindowTest : public AssetRecycleBinTest {
protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 360;

    RecycleBinWindowTest() {
        Engine::RegisterGraphicsTypes(types);
        Engine::RegisterUiTypes(types);
        Engine::RegisterImmediateGuiTypes(types);
        Engine::Screen::SetResolution(kWidth, kHeight, false);
        drawer = Engine::GameObject::Create("gui")->AddComponent<Engine::GuiCallback>();
        drawer->onGui = [this] { bin.DrawStatisticsWindow(painter, kHeight); };
    }

    Engine::Ref<Engine::Texture2D> Frame() {
        Engine::Graphics::SetRenderTarget(nullptr);
        Engine::Graphics::ClearRenderTarget(true, true, {0, 0, 0, 1});
        runtime.StepFrame();
        Engine::Graphics::SetRenderTarget(nullptr);
        auto picture = Engine::Create<Engine::Texture2D>(kWidth, kHeight, Engine::TextureFormat::RGBA32, false);
        picture->ReadPixels({0, 0, kWidth, kHeight}, 0, 0, false);
        return picture;
    }

    /// Pixels brighter than the dark frame of the GUI in a rectangle from the top left.
    static int LitIn(const Engine::Texture2D& picture, int x, int y, int width, int height) {
        int count = 0;
        for (int row = y; row < y + height; ++row) {
            for (int column = x; column < x + width; ++column) {
                const auto pixel = Engine::Color32::From(picture.GetPixel(column, kHeight - 1 - row));
                count += pixel.r + pixel.g + pixel.b > 400 ? 1 : 0;
            }
        }
        return count;
    }

    void ClickAt(float x, float y) {
        Engine::Input::InjectMouseMove({x, static_cast<float>(kHeight) - y});
        Frame();
        Engine::Input::InjectMouseButton(Engine::MouseButton::Left, true);
        Frame();
        Engine::Input::InjectMouseButton(Engine::MouseButton::Left, false);
        Frame();
    }

    ImmediateRecycleBinPainter painter;
    Engine::Ref<Engine::GuiCallback> drawer;
};

TEST_F(RecycleBinWindowTest, TheButtonOpensTheWindowWithARowPerHeldAsset) {
    Frame();  // The first frame asks for the Chinese glyphs.
    const auto closed = Frame();
    EXPECT_GT(LitIn(*closed, 20, 10, 60, 30), 20) << "the label of the button";
    EXPECT_EQ(LitIn(*closed, 0, 60, 600, 280), 0);

    ClickAt(50, 25);
    Frame();
    const auto empty = Frame();
    EXPECT_GT(LitIn(*empty, 0, 55, 600, 40), 100) << "the counts";
    const int emptyRows = LitIn(*empty, 0, 200, 600, 100);

    ASSERT_TRUE(bin.Recycle("props", "a.txt", Asset("a.txt")));
    ASSERT_TRUE(bin.Recycle("props", "b.txt", Asset("b.txt")));
    Frame();
    const auto held = Frame();
    // Two rows of text below the slider, in the scroll view.
    EXPECT_GT(LitIn(*held, 0, 130, 600, 170), emptyRows + 200);
}

}  // namespace
}  // namespace SrpEngine::Modules
