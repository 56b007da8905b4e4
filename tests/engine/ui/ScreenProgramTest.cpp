/*
 * The built client is run as a separate process on a packaged screen, and judged from outside by
 * its screenshot, output and exit code. The fixture adds the screen template to the package
 * sources. A test then adds its own startup script, packs, and launches the client, in that order,
 * since the client reads the package and not the sources. One test compares pixels at several
 * window sizes, the other sends a real mouse click to a window on a virtual display.
 */
#include <csignal>

#include "engine/base/Color.h"
#include "engine/base/Files.h"
#include "engine/base/Text.h"
#include "engine/graphics/ImageCodec.h"
#include "support/PackageTest.h"
#include "support/VirtualDisplay.h"

namespace Testing {
namespace {

/// A screen of panel, texts and a button, as people author it.
constexpr std::string_view kScreen = R"__({
    "name": "Screen",
    "components": [
        {"type": "Engine.RectTransform"},
        {"type": "Engine.Canvas", "sortingOrder": 0},
        {"type": "Engine.CanvasScaler", "uiScaleMode": 1, "referenceResolution": [800, 600], "matchWidthOrHeight": 0.5},
        {"type": "Engine.GraphicRaycaster"}
    ],
    "children": [
        {"name": "Panel", "components": [
            {"type": "Engine.RawImage", "color": "#203050FF"},
            {"type": "Engine.RectTransform", "anchorMin": [0.1, 0.1], "anchorMax": [0.9, 0.9], "sizeDelta": [0, 0]},
            {"type": "Engine.VerticalLayoutGroup", "spacing": 12, "padding": {"left": 20, "right": 20, "top": 20, "bottom": 20},
             "childForceExpandHeight": false}
        ], "children": [
            {"name": "Title", "components": [
                {"type": "Engine.Text", "text": "<b>武林</b> Corvane <color=#ffcc00>江湖</color>", "fontSize": 40, "alignment": 4, "color": "#FFFFFFFF"},
                {"type": "Engine.LayoutElement", "preferredHeight": 60},
                {"type": "Engine.Outline", "effectColor": "#000000C0"}
            ]},
            {"name": "Body", "components": [
                {"type": "Engine.Text", "text": "一段较长的中文文字，会在面板的宽度之内自动换行。 A longer English sentence wraps inside the panel as well.", "fontSize": 22, "color": "#E0E0E0FF"},
                {"type": "Engine.LayoutElement", "preferredHeight": 120}
            ]},
            {"name": "Button", "components": [
                {"type": "Engine.RawImage", "color": "#3A7A3AFF"},
                {"type": "Engine.Button"},
                {"type": "Engine.LayoutElement", "preferredHeight": 56}
            ], "children": [
                {"name": "Label", "components": [
                    {"type": "Engine.RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                    {"type": "Engine.Text", "text": "开始 Start", "fontSize": 28, "alignment": 4, "color": "#FFFFFFFF"},
                    {"type": "Engine.Shadow"}
                ]}
            ]}
        ]}
    ]
})__";

class ScreenProgramTest : public PackageTest {
protected:
    ScreenProgramTest() { AddSource("resources/Screen.prefab", kScreen); }

    // Has to be called before Pack, so that the script goes into the package.
    void Startup(std::string_view code) const { AddSource("lua/lib/startup.lua", code); }

    // Takes fractions of the image's width and height, so one place can be checked at every size.
    // For 800 x 600, (0.11, 0.88) is column 88 of row 528. Both fractions must stay below 1, as 1
    // would index past the last column or row. Images without an alpha channel count as opaque.
    static Engine::Color32 PixelAt(const Engine::PixelImage& image, double x, double y) {
        const auto column = static_cast<size_t>(x * image.width);
        const auto row = static_cast<size_t>(y * image.height);
        const uint8_t* pixel = &image.pixels[(row * static_cast<size_t>(image.width) + column) * image.channels];
        return {pixel[0], pixel[1], pixel[2], image.channels == 4 ? pixel[3] : uint8_t{255}};
    }
};

TEST_F(ScreenProgramTest, TheClientDrawsATemplatedScreenAtEverySize) {
    Startup(R"(Engine.Object.Instantiate(Engine.Resources.Load("Screen", Engine.GameObject), nil))");
    ASSERT_EQ(Pack().exitCode, 0);
    // The reference size itself, a wider one and an upright one, so the scaler has to blend width
    // and height in different proportions.
    for (const std::string size : {"800x600", "1334x750", "480x800"}) {
        SCOPED_TRACE(size);
        // A file for each size, so a run that wrote nothing cannot pass on the picture of the one
        // before.
        const std::string shot = folder / ("screen-" + size + ".png");
        const auto run = Process::Run(ClientCommand({"--frames", "3", "--size", size, "--screenshot", shot}));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const Engine::PixelImage image = Engine::ImageCodec::DecodePng(Engine::Files::ReadBytes(shot));
        // Checks the picture's real size before any pixel is read from it.
        ASSERT_EQ(std::to_string(image.width) + "x" + std::to_string(image.height), size);
        // The panel covers the middle four fifths in its colour; the corner stays as the screen was.
        EXPECT_EQ(PixelAt(image, 0.11, 0.88), (Engine::Color32{0x20, 0x30, 0x50, 0xFF}));
        // The panel starts at a tenth of the width and height, so 0.02 lies outside it. What
        // colour the background has does not matter, just that the panel did not spill over.
        EXPECT_NE(PixelAt(image, 0.02, 0.02), (Engine::Color32{0x20, 0x30, 0x50, 0xFF}));
        // Texts drew something white above the panel's colour.
        int white = 0;
        // The bound keeps all reads inside the buffer. Only near-white pixels count: the panel,
        // the button and the yellow part of the title have at least one channel far below 240, and
        // the body text at 0xE0 = 224 falls short too. So it is the white title and label that
        // must supply the pixels.
        for (size_t i = 0; i + 3 < image.pixels.size(); i += image.channels) {
            white += image.pixels[i] > 240 && image.pixels[i + 1] > 240 && image.pixels[i + 2] > 240 ? 1 : 0;
        }
        EXPECT_GT(white, 500);
    }
}

// The click goes to y = 156 for a reason. At a scale of 0.5 the panel's top is at pixel 30 of 300.
// Above the button come 20 of padding, 60 of title, 12 of spacing, 120 of body and 12 of spacing,
// 224 units or 112 pixels. The button's 56 units are 28 pixels, so it covers 142 to 170 and 156 is
// its middle. A change to the template's heights, spacing or padding moves it.
TEST_F(ScreenProgramTest, AClickInARealWindowPressesTheButton) {
    // The script prints "ready" after the listener is added, so the test cannot click too early.
    // Output to a pipe is buffered, and without the flushes the waiting test might not see a line
    // until the client ends.
    Startup(R"(
        local screen = Engine.Object.Instantiate(Engine.Resources.Load("Screen", Engine.GameObject), nil)
        local events = Engine.GameObject.New("events")
        events:AddComponent(Engine.EventSystem)
        local button = screen.transform:Find("Panel/Button"):GetComponent(Engine.Button)
        button.onClick:Add(function()
            print("clicked")
            io.stdout:flush()
            Engine.Application.Quit(7)
        end)
        print("ready")
        io.stdout:flush()
    )");
    ASSERT_EQ(Pack().exitCode, 0);
    const VirtualDisplay screen;
    // Without an open display neither the client nor the click has anywhere to go, so the test
    // stops here.
    ASSERT_TRUE(screen.IsOpen());
    const std::string& display = screen.Environment();

    // The display's drivers keep memory to the end, which a leak check would take for ours.
    Process client({"env", display, "ASAN_OPTIONS=detect_leaks=0", ProgramPath("corvane"), "--package",
                    folder / "package", "--data", folder / "data", "--size", "400x300"});
    // Holds the click back until the script has built the screen and added its listener.
    ASSERT_TRUE(client.WaitForOutput("ready"));
    // The button spans the panel's width about halfway down, at a scale of 0.5 against 800x600.
    const Process::Result clicked =
        Process::Run({"env", display, "xdotool", "search", "--sync", "--name", "Corvane", "windowfocus", "--sync",
                      "mousemove", "--window", "%1", "200", "156", "click", "1"});

    EXPECT_EQ(clicked.exitCode, 0) << clicked.output;
    // 7 is the code the listener passes to Quit, so an ordinary end or a crash is not mistaken for
    // a press.
    EXPECT_EQ(client.Wait().exitCode, 7) << client.Output();
    EXPECT_THAT(client.Output(), testing::HasSubstr("clicked"));
}

}  // namespace
}  // namespace Testing
