#include <functional>

#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/Texture2D.h"
#include "engine/imgui/ImmediateGui.h"
#include "engine/imgui/ImmediateGuiModule.h"
#include "engine/ui/UiModule.h"
#include "support/EngineTest.h"

namespace Engine {
namespace {

/// Draws with the immediate-mode GUI on a real GL context, clicks with injected input and reads the screen back.
class ImmediateGuiTest : public Testing::EngineTest {
protected:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 120;

    ImmediateGuiTest() {
        RegisterGraphicsTypes(types);
        RegisterUiTypes(types);
        RegisterImmediateGuiTypes(types);
        Screen::SetResolution(kWidth, kHeight, false);
        drawer = GameObject::Create("gui")->AddComponent<GuiCallback>();
        drawer->onGui = [this] {
            if (draw) {
                draw();
            }
        };
    }

    /// Steps a frame on a black screen and reads it back.
    Ref<Texture2D> Frame() {
        Graphics::SetRenderTarget(nullptr);
        Graphics::ClearRenderTarget(true, true, {0, 0, 0, 1});
        runtime.StepFrame();
        Graphics::SetRenderTarget(nullptr);
        auto picture = Create<Texture2D>(kWidth, kHeight, TextureFormat::RGBA32, false);
        picture->ReadPixels({0, 0, kWidth, kHeight}, 0, 0, false);
        return picture;
    }

    /// Whether the pixel at a place in GUI pixels (from the top left) is lit.
    static bool Lit(const Texture2D& picture, int x, int y) {
        const Color32 pixel = Color32::From(picture.GetPixel(x, kHeight - 1 - y));
        return pixel.r + pixel.g + pixel.b > 60;
    }

    /// Lit pixels in a rectangle of GUI pixels.
    static int LitIn(const Texture2D& picture, int x, int y, int width, int height) {
        int count = 0;
        for (int row = y; row < y + height; ++row) {
            for (int column = x; column < x + width; ++column) {
                count += Lit(picture, column, row) ? 1 : 0;
            }
        }
        return count;
    }

    /// Moves the pointer to a place in GUI pixels from the top left.
    static void PointAt(float x, float y) { Input::InjectMouseMove({x, static_cast<float>(kHeight) - y}); }

    /// Presses and releases the left button where the pointer is, over two frames.
    void Click() {
        Input::InjectMouseButton(MouseButton::Left, true);
        Frame();
        Input::InjectMouseButton(MouseButton::Left, false);
        Frame();
    }

    Ref<GuiCallback> drawer;
    std::function<void()> draw;
};

TEST_F(ImmediateGuiTest, AButtonDrawsAtItsPlaceAndTheScaleGrowsItAndItsPointer) {
    int clicks = 0;
    draw = [&] { clicks += ImmediateGui::Button({10, 10, 60, 30}, "OK") ? 1 : 0; };
    const auto picture = Frame();
    EXPECT_TRUE(Lit(*picture, 20, 15));
    EXPECT_FALSE(Lit(*picture, 100, 60));
    EXPECT_FALSE(Lit(*picture, 5, 5));

    PointAt(40, 25);
    Click();
    EXPECT_EQ(clicks, 1);
    // Outside the button a click does nothing.
    PointAt(100, 60);
    Click();
    EXPECT_EQ(clicks, 1);

    // Twice the scale: the button covers (20, 20) to (140, 80) in pixels, and the pointer is read in units.
    ImmediateGui::SetScale(2);
    const auto scaled = Frame();
    EXPECT_TRUE(Lit(*scaled, 130, 70));
    EXPECT_FALSE(Lit(*scaled, 150, 90));
    PointAt(130, 70);
    Click();
    EXPECT_EQ(clicks, 2);
}

TEST_F(ImmediateGuiTest, AWindowMovesWhenItsTitleStripIsDragged) {
    Rect window{20, 20, 120, 80};
    bool drewContent = false;
    draw = [&] {
        window = ImmediateGui::Window(
            7, window, [&](int id) { drewContent = id == 7; }, "Tools");
    };
    Frame();
    EXPECT_TRUE(drewContent);
    EXPECT_EQ(window, (Rect{20, 20, 120, 80}));

    PointAt(60, 26);
    Input::InjectMouseButton(MouseButton::Left, true);
    Frame();
    PointAt(90, 46);
    Frame();
    Input::InjectMouseButton(MouseButton::Left, false);
    Frame();
    EXPECT_EQ(window, (Rect{50, 40, 120, 80}));

    // A rectangle that the caller changes moves the window there.
    window = {0, 0, 120, 80};
    Frame();
    EXPECT_EQ(window, (Rect{0, 0, 120, 80}));
}

TEST_F(ImmediateGuiTest, AutomaticLayoutPutsControlsBesideOrBelowEachOther) {
    bool horizontal = true;
    draw = [&] {
        ImmediateLayout::SetWidth(40);
        if (horizontal) {
            ImmediateLayout::BeginHorizontal();
        }
        ImmediateLayout::Button("a");
        ImmediateLayout::Button("b");
        if (horizontal) {
            ImmediateLayout::EndHorizontal();
        }
    };
    const auto beside = Frame();
    EXPECT_TRUE(Lit(*beside, 20, 5));
    EXPECT_TRUE(Lit(*beside, 70, 5));
    EXPECT_FALSE(Lit(*beside, 20, 35));

    horizontal = false;
    const auto below = Frame();
    EXPECT_FALSE(Lit(*below, 70, 5));
    EXPECT_TRUE(Lit(*below, 20, 35));
}

TEST_F(ImmediateGuiTest, ChineseTextIsDrawnFromTheNextFrameOn) {
    const int before = ImmediateGui::GlyphCount();
    GuiStyle style;
    style.fontSize = 24;
    style.alignment = TextAnchor::UpperLeft;
    draw = [&] { ImmediateGui::Label({0, 0, 200, 40}, "飞行切换", style); };
    Frame();
    const auto picture = Frame();
    EXPECT_EQ(ImmediateGui::GlyphCount(), before + 4);
    // Four glyphs of 24 pixels: well more than a fallback box's outline, and only where the text is.
    EXPECT_GT(LitIn(*picture, 0, 0, 110, 32), 150);
    EXPECT_EQ(LitIn(*picture, 120, 0, 80, 32), 0);
}

TEST_F(ImmediateGuiTest, TextFieldsTakeTypedTextAndTogglesFlip) {
    std::string text = "ab";
    bool on = false;
    draw = [&] {
        text = ImmediateGui::TextField({10, 10, 150, 24}, text, 5);
        on = ImmediateGui::Toggle({10, 60, 150, 24}, on, "on");
    };
    Frame();
    PointAt(100, 20);
    Click();
    Input::InjectText("cdefg");
    Frame();
    Frame();
    EXPECT_EQ(text, "abcde");

    PointAt(18, 70);
    Click();
    EXPECT_TRUE(on);
}

TEST_F(ImmediateGuiTest, ScriptsDrawAndBadCallsNeitherCrashNorStopTheGui) {
    Lua();
    RunLua(R"(
        local object = Engine.GameObject("script gui")
        local gui = object:AddComponent(Engine.GuiCallback)
        clicked = 0
        gui.onGui = function()
            Engine.ImmediateGui.EndArea()
            Engine.ImmediateGui.BeginArea(Engine.Rect.New(0 / 0, 1 / 0, -5, 1e30))
            Engine.ImmediateLayout.EndHorizontal()
            Engine.ImmediateLayout.BeginVertical()
            Engine.ImmediateGui.Label(Engine.Rect.New(0, 0, 50, 20), "\xff\xfe bad" .. string.rep("x", 100000))
            Engine.ImmediateGui.HorizontalSlider(Engine.Rect.New(0, 0, 50, 20), 0 / 0, 1 / 0, -1 / 0)
            Engine.ImmediateGui.Window(3, Engine.Rect.New(0, 0, 10, 10), nil, "##a###b")
            Engine.ImmediateGui.Window(4, Engine.Rect.New(0, 0, 10, 10), function() error("inside") end, "w")
            Engine.ImmediateGui.Toolbar(Engine.Rect.New(0, 0, 0, 0), 99, {})
            Engine.ImmediateGui.BeginScrollView(Engine.Rect.New(0, 0, 10, 10), Engine.Vector2.New(-1, 0 / 0),
                                                Engine.Rect.New(0, 0, 1e9, 1e9))
            error("after drawing")
        end
    )");
    // Outside the pass, controls do nothing and give their input back.
    EXPECT_EQ(RunLua("return Engine.ImmediateGui.Toggle(Engine.Rect.New(0, 0, 1, 1), true, 'x')"), "true");

    int clicks = 0;
    draw = [&] { clicks += ImmediateGui::Button({10, 10, 60, 30}, "OK") ? 1 : 0; };
    Frame();
    EXPECT_GE(TakeLogs("inside"), 1);
    EXPECT_GE(TakeLogs("after drawing"), 1);
    PointAt(40, 25);
    Click();
    EXPECT_EQ(clicks, 1);
    TakeLogs("inside");
    TakeLogs("after drawing");
}

}  // namespace
}  // namespace Engine
