/*
 * Runs a packed client on a small screen and checks that Lua can drive a user interface through
 * its variables and events alone. The prefab binds each widget to variables in a table; the script
 * changes those variables, clicks the button and prints what the widgets then hold. It saves one
 * screenshot before the changes and one after. The test packs both sources, runs the client as a
 * process, and checks the printed lines first and then single pixels of the two pictures.
 * Positions, frame numbers and the screen size depend on each other, so a change to one may need
 * changes to the others.
 */
#include <array>
#include <cstdlib>

#include "engine/base/Files.h"
#include "engine/graphics/ImageCodec.h"
#include "support/PackageTest.h"

namespace Testing {
namespace {

using testing::HasSubstr;

/// A strip of widgets 20 units wide, one every 30 units across a 200 x 40 screen: each named for what drives it.
constexpr std::string_view kScreen = R"({
    "name": "screen",
    "components": [
        {"type": "Engine.Canvas"}, {"type": "Engine.GraphicRaycaster"},
        {"type": "Corvane.UIVariableTable", "variables": [
            {"name": "shown", "type": 0}, {"name": "locked", "type": 0, "booleanValue": true},
            {"name": "hp", "type": 1, "integerValue": 3}, {"name": "ratio", "type": 2, "floatValue": 0.25},
            {"name": "title", "type": 3, "stringValue": "hp"}, {"name": "icon", "type": 4},
            {"name": "url", "type": 3}]},
        {"type": "Corvane.UIEventTable", "events": ["ok", "toggled"]}],
    "children": [
        {"name": "panel", "components": [
            {"type": "Engine.RectTransform", "anchoredPosition": [-80, 0], "sizeDelta": [20, 20]},
            {"type": "Engine.RawImage", "color": [1, 0, 0, 1]},
            {"type": "Corvane.UIVariableBindActive", "variables": [{"variableName": "shown"}]}]},
        {"name": "tint", "components": [
            {"type": "Engine.RectTransform", "anchoredPosition": [-50, 0], "sizeDelta": [20, 20]},
            {"type": "Engine.RawImage"},
            {"type": "Corvane.UIVariableBindColor", "enabledColor": [0, 1, 0, 1], "disabledColor": [0, 0, 1, 1],
             "variables": [{"variableName": "locked"}]}]},
        {"name": "gray", "components": [
            {"type": "Engine.RectTransform", "anchoredPosition": [-20, 0], "sizeDelta": [20, 20]},
            {"type": "Engine.RawImage", "color": [1, 0, 0, 1]}, {"type": "Corvane.UIGrayscale"},
            {"type": "Corvane.UIVariableBindGray", "booleanLogic": 1, "variables": [{"variableName": "locked"},
                {"variableName": "hp", "compareMode": 3, "referenceInt": 20}]}]},
        {"name": "label", "components": [
            {"type": "Engine.RectTransform", "anchoredPosition": [10, 0], "sizeDelta": [30, 20]},
            {"type": "Engine.Text", "fontSize": 14, "alignment": 4},
            {"type": "Corvane.UIVariableBindText", "paramBinds": ["hp", "title"], "format": "{0}/{1}"}]},
        {"name": "button", "components": [
            {"type": "Engine.RectTransform", "anchoredPosition": [50, 0], "sizeDelta": [20, 20]},
            {"type": "Engine.RawImage", "color": [1, 1, 0, 1]}, {"type": "Engine.Button"},
            {"type": "Corvane.UIVariableBindInteractable", "variables": [{"variableName": "shown"}]},
            {"type": "Corvane.UIEventBindClick", "eventName": "ok"}]},
        {"name": "toggle", "components": [
            {"type": "Engine.RectTransform", "anchoredPosition": [80, 0], "sizeDelta": [20, 20]},
            {"type": "Engine.RawImage", "color": [1, 1, 1, 1]}, {"type": "Engine.Toggle", "isOn": false},
            {"type": "Corvane.UIVariableBindToggle", "variables": [{"variableName": "shown"}]},
            {"type": "Corvane.UIEventBindToggle", "eventName": "toggled"},
            {"type": "Corvane.ToggleColor", "graphic": "#toggle", "toggledColor": [1, 0, 1, 1], "transitTime": 0}]},
        {"name": "slider", "components": [
            {"type": "Engine.RectTransform", "anchoredPosition": [0, 30], "sizeDelta": [20, 5]},
            {"type": "Engine.Slider"}, {"type": "Corvane.UIVariableBindSlider", "valueBind": "ratio"}]},
        {"name": "dropdown", "components": [
            {"type": "Engine.RectTransform", "anchoredPosition": [0, 30], "sizeDelta": [20, 5]},
            {"type": "Engine.Dropdown", "options": [{"text": "0"}, {"text": "1"}, {"text": "2"}, {"text": "3"}, {"text": "4"}, {"text": "5"}, {"text": "6"}, {"text": "7"}, {"text": "8"}, {"text": "9"}, {"text": "10"}, {"text": "11"}, {"text": "12"}, {"text": "13"}, {"text": "14"}]},
            {"type": "Corvane.UIVariableBindDrapdown", "valueBind": "hp"}]},
        {"name": "picture", "components": [
            {"type": "Engine.RectTransform", "anchoredPosition": [0, 30], "sizeDelta": [20, 5]},
            {"type": "Engine.Image"},
            {"type": "Corvane.UIVariableBindImage", "spriteBind": "icon", "fillAmountBind": "ratio"}]},
        {"name": "raw", "components": [
            {"type": "Engine.RectTransform", "anchoredPosition": [0, 30], "sizeDelta": [20, 5]},
            {"type": "Engine.RawImage"}, {"type": "Corvane.UIVariableBindRawImage", "textureBind": "icon"},
            {"type": "Corvane.UIVariableBindAttach", "assetBind": "icon"}]},
        {"name": "remote", "components": [
            {"type": "Engine.RectTransform", "anchoredPosition": [0, 30], "sizeDelta": [20, 5]},
            {"type": "Engine.RawImage"}, {"type": "Corvane.LoadRawImageURL"},
            {"type": "Corvane.UIVariableBindRawImageURL", "urlBind": "url"}]}]
})";

// Each step waits for a fixed frame, so earlier changes have had time to take effect. Frame 3
// records the starting state. The click at frames 5 to 7 must find the button disabled; frame 10
// sets shown, and the click at 12 to 14 raises "ok" once, whose handler changes locked, ratio and
// hp. Frame 18 records the results and frame 20 quits. The mouse goes to (150, 20), the button's
// centre: 50 to the right of the middle of a 200 x 40 screen.
constexpr std::string_view kScript = R"lua(
local root = Engine.Application.streamingAssetsPath .. "/AssetBundle/"
local manifest = Engine.AssetBundle.LoadFromFile(root .. "AssetBundle"):LoadAsset("AssetBundleManifest")
local bundle = Engine.AssetBundle.LoadFromFile(root .. "ui-" .. manifest:GetAssetBundleHash("ui"):ToString())
Engine.GameObject("events"):AddComponent(Engine.EventSystem)
local screen = Engine.Object.Instantiate(bundle:LoadAsset("assets/ui/screen.prefab"))
local variables = screen:GetComponent(Corvane.UIVariableTable)
local events = screen:GetComponent(Corvane.UIEventTable)
local function find(path, class) return screen.transform:Find(path).gameObject:GetComponent(class) end

local clicks = 0
events:ListenEvent("ok", function()
    clicks = clicks + 1
    variables:FindVariable("locked"):SetValue(false)
    variables:FindVariable("ratio"):SetValue(0.75)
    variables:FindVariable("hp"):SetValue(12)
end)
events:ListenEvent("toggled", function(on) print("toggled", on) end)

local function click(frame, at)
    if frame == at then Engine.Input.InjectMouseMove(Engine.Vector2(150, 20)) end
    if frame == at + 1 then Engine.Input.InjectMouseButton(Engine.MouseButton.Left, true) end
    if frame == at + 2 then Engine.Input.InjectMouseButton(Engine.MouseButton.Left, false) end
end

function GameUpdate()
    local frame = Engine.Time.frameCount
    if frame == 3 then
        Engine.ScreenCapture.CaptureScreenshot(SHOTS .. "/before.png")
        print("text", find("label", Engine.Text).text)
        print("slider", find("slider", Engine.Slider).value)
        print("dropdown", find("dropdown", Engine.Dropdown).value)
    end
    click(frame, 5)  -- Not interactable yet: nothing happens.
    if frame == 10 then
        print("clicks while hidden", clicks)
        variables:FindVariable("shown"):SetValue(true)
        variables:FindVariable("url"):SetValue("http://127.0.0.1:9/pic.png")
    end
    click(frame, 12)
    if frame == 18 then
        Engine.ScreenCapture.CaptureScreenshot(SHOTS .. "/after.png")
        print("clicks", clicks)
        print("text", find("label", Engine.Text).text)
        print("slider", find("slider", Engine.Slider).value)
        print("dropdown", find("dropdown", Engine.Dropdown).value)
        print("fill", find("picture", Engine.Image).fillAmount)
        print("url", find("remote", Corvane.LoadRawImageURL).URL)
        print("raw hidden", not find("raw", Engine.RawImage).enabled)
    end
    if frame == 20 then Engine.Application.Quit(0) end
end
)lua";

// Adds picture reading to the package fixture. The samples come from the middle row, which crosses
// the visible widgets; those placed 30 units above the centre lie outside the 40-unit height and
// are checked by printed values only.
class ScreenClientTest : public PackageTest {
protected:
    /// The colour in the middle row at x, as whole channels.
    static std::array<int, 3> At(const Engine::PixelImage& image, int x) {
        // Pixels are stored row by row: at x = 20 in a 200 x 40 picture with three channels the
        // index is (20 x 200 + 20) x 3 = 12060. The caller must keep x below the width, as nothing
        // here checks it.
        const size_t at =
            (static_cast<size_t>(image.height / 2) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) *
            image.channels;
        return {image.pixels[at], image.pixels[at + 1], image.pixels[at + 2]};
    }

    /// Lit pixels of the middle row between two x, for the text.
    static int Lit(const Engine::PixelImage& image, int from, int to) {
        int lit = 0;
        for (int x = from; x < to; ++x) {
            const auto c = At(image, x);
            // A pixel counts as lit when its channels add up to more than 300 of 765, which leaves
            // out the faint edges of the letters. The end of the range is not included.
            lit += c[0] + c[1] + c[2] > 300 ? 1 : 0;
        }
        return lit;
    }

    Engine::PixelImage Shot(const char* name) const {
        // When this variable names a folder, the pictures are also copied there, to be looked at
        // after the run.
        if (const char* keep = std::getenv("CORVANE_PICTURES")) {
            Engine::Files::Write(Engine::Path(keep) / name, Engine::Files::ReadBytes(folder / "shots" / name));
        }
        // Three channels are asked for so that At returns plain colours and any alpha is dropped.
        return Engine::ImageCodec::DecodePng(Engine::Files::ReadBytes(folder / "shots" / name)).ToChannels(3);
    }
};

TEST_F(ScreenClientTest, AScreenTemplateIsDrivenFromLuaThroughItsVariablesBindsAndEvents) {
    // Writing a file creates the folder into which the script saves its screenshots.
    folder.Write("shots/.keep", "");
    // The SHOTS line stands before the script, which reads it as a global. The script is passed as
    // an argument and not as the format, so braces in it would not be taken for placeholders.
    AddSource("lua/lib/startup.lua", fmt::format("SHOTS = \"{}\"\n{}", (folder / "shots").string(), kScript));
    AddSource("assets/ui/screen.prefab", kScreen);

    // The size must match the prefab's layout and the mouse position in the script. The script
    // quits by itself at frame 20, before the 40 given here.
    const Process::Result run = PackAndRun({"--frames", "40", "--size", "200x40"});

    // Stops here on failure, with the client's output, since the pictures may not exist.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Lua's print puts a tab between its arguments. The label's format "{0}/{1}" with hp and title
    // gives 3/hp, then 12/hp after the click. "toggled true" comes from setting shown, which
    // switches the toggle on through its bind. The raw image is hidden because its icon variable
    // never gets a value. Only the presence of each line is checked, not the order.
    for (const char* line : {"text\t3/hp", "slider\t0.25", "dropdown\t3", "clicks while hidden\t0", "toggled\ttrue",
                             "clicks\t1", "text\t12/hp", "slider\t0.75", "dropdown\t12", "fill\t0.75",
                             "url\thttp://127.0.0.1:9/pic.png", "raw hidden\ttrue"}) {
        EXPECT_THAT(run.output, HasSubstr(line));
    }

    using Rgb = std::array<int, 3>;
    // A widget's centre lies at 100 plus its anchored x: the panel at 20, the tint at 50, the grey
    // image at 80 and the toggle at 180.
    const Engine::PixelImage before = Shot("before.png");
    ASSERT_EQ(before.width, 200);
    EXPECT_EQ(At(before, 20), (Rgb{0, 0, 0})) << "the panel is hidden";
    EXPECT_EQ(At(before, 50), (Rgb{0, 255, 0})) << "locked tints green";
    EXPECT_EQ(At(before, 80), (Rgb{255, 0, 0})) << "locked is not grey";
    EXPECT_EQ(At(before, 180), (Rgb{255, 255, 255})) << "the toggle is off";
    // The label is 30 wide around x = 110, from 95 to 125. Some lit pixels are enough, so the test
    // does not depend on the shapes of the letters.
    EXPECT_GT(Lit(before, 96, 125), 0) << "the label shows its text";

    // Taken at frame 18, after shown was set and the click had changed locked to false and hp to
    // 12.
    const Engine::PixelImage after = Shot("after.png");
    EXPECT_EQ(At(after, 20), (Rgb{255, 0, 0})) << "the panel is shown";
    EXPECT_EQ(At(after, 50), (Rgb{0, 0, 255})) << "unlocked tints blue";
    const Rgb gray = At(after, 80);
    // Pure red turns into a grey near 0.299 x 255 = 76, the usual weight of red in brightness. The
    // small tolerance allows for rounding, while the three channels must agree exactly.
    EXPECT_NEAR(gray[0], 76, 3) << "unlocked and under 20 greys fully";
    EXPECT_EQ(gray[0], gray[1]);
    EXPECT_EQ(gray[1], gray[2]);
    // The transit time is 0, so the toggle's colour does not pass through a blend that could be
    // caught halfway.
    EXPECT_EQ(At(after, 180), (Rgb{255, 0, 255})) << "the toggle is on and tinted";
}

}  // namespace
}  // namespace Testing
