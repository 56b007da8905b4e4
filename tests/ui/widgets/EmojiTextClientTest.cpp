#include <array>
#include <cstdlib>

#include "engine/base/Files.h"
#include "engine/graphics/ImageCodec.h"
#include "support/PackageTest.h"

namespace Testing {
namespace {

using testing::HasSubstr;

/// A chat line on the UI camera's canvas: a normal emoji, a five-cell one that runs on into the next atlas row, a
/// button span (underlined, yellow) beside an underlined name and a flashing word. The atlas has 4 x 4 cells of 16
/// pixels, each its own colour: red (row 0, column 0) for the face, the banner from row 1 column 2 on.
constexpr std::string_view kScript = R"lua(
local atlas = Engine.Texture2D(64, 64)
local function cellColor(column, row)
    return Engine.Color(column / 3, row / 3, 1 - column / 3, 1)
end
for y = 0, 63 do
    for x = 0, 63 do
        local column, row = math.floor(x / 16), math.floor(y / 16)
        atlas:SetPixel(x, y, (column == 0 and row == 0) and Engine.Color(1, 0, 0, 1) or cellColor(column, row))
    end
end
atlas:Apply()
EmojiTextSpace.EmojiText.BuildEmojiLookUp("id\tname\tcount\tx\ty\tw\th\tflags\n" ..
    "1\tsmile\t1\t0\t0\t0.25\t0.25\t1\n" ..
    "2\tbanner\t5\t0.5\t0.25\t0.25\t0.25\t4\n")

local material = Engine.Material(Engine.Shader.Find("UI/EmojiText"))
material:SetTexture("_EmojiTex", atlas)
local camera = Engine.GameObject.Find("GameRoot/UICamera"):GetComponent(Engine.Camera)
local screen = Engine.GameObject("chat", Engine.GameObject.Find("GameRoot/UILayer").transform)
screen.layer = Engine.Layers.NameToLayer("UI")
local canvas = screen:AddComponent(Engine.Canvas)
canvas.renderMode = 1
canvas.worldCamera = camera
canvas.planeDistance = 10
screen:AddComponent(Engine.GraphicRaycaster)
Engine.GameObject("events"):AddComponent(Engine.EventSystem)

local line = Engine.GameObject("line", screen.transform)
local text = line:AddComponent(EmojiTextSpace.EmojiText)
text.material = material
text.fontSize = 24
text.IconScale = 1.5
text.text = "Hi [smile] <button><3><color=#ffff00><line>go</line></color></button> " ..
    "<line><color=#00ffff>Lan</color></line> [banner] <flash>now</flash>"
print("size", text:GetRectSize().x > 20)
line:GetComponent(Engine.RectTransform).anchoredPosition = Engine.Vector2(0, 25)

-- A button beneath a text that is one button span, with room to its right where touches go through.
local under = Engine.GameObject("under", screen.transform)
under:AddComponent(Engine.RawImage).color = Engine.Color(0.2, 0.2, 0.3, 1)
under:GetComponent(Engine.RectTransform).sizeDelta = Engine.Vector2(400, 40)
under:GetComponent(Engine.RectTransform).anchoredPosition = Engine.Vector2(0, -35)
under:AddComponent(Engine.Button).onClick:Add(function() print("beneath clicked") end)
local buy = Engine.GameObject("buy", screen.transform)
local buyText = buy:AddComponent(EmojiTextSpace.EmojiText)
buyText.material = material
buyText.fontSize = 24
buyText.Padding = Engine.Vector2(150, 0)
buyText.text = "<button><5>BUY</button>"
buy:GetComponent(Engine.RectTransform).anchoredPosition = Engine.Vector2(0, -35)
buyText:AddClickListener(function(x, y) print("span clicked", math.floor(x + 0.5), math.floor(y + 0.5)) end, 5)

-- A gradient with a green shader outline over plain glyphs, and a shader outline around a plain text.
local fancy = Engine.GameObject("fancy", screen.transform)
local fancyText = fancy:AddComponent(EmojiTextSpace.EmojiText)
fancyText.material = material
fancyText.fontSize = 30
fancyText.text = "Grad"
local gradient = fancy:AddComponent(EmojiTextSpace.EmojiTextGradient)
gradient.TopColor = Engine.Color(1, 0, 0, 1)
gradient.BottomColor = Engine.Color(0, 0, 1, 1)
gradient.OutlineColor = Engine.Color(0, 1, 0, 1)
gradient.OutlineWidth = 2
fancy:GetComponent(Engine.RectTransform).anchoredPosition = Engine.Vector2(-170, 25)
local ringed = Engine.GameObject("ringed", screen.transform)
local ringedText = ringed:AddComponent(Engine.Text)
ringedText.fontSize = 30
ringedText.text = "Ring"
ringed:GetComponent(Engine.RectTransform).sizeDelta = Engine.Vector2(90, 40)
ringed:GetComponent(Engine.RectTransform).anchoredPosition = Engine.Vector2(190, 25)
local ring = ringed:AddComponent(OutlineEX)
ring.OutlineColor = Engine.Color(1, 0, 1, 1)
ring.OutlineWidth = 2
ring:RefreshOutLine()

-- Screen points across the text's rectangle: a share of its width from the left, at half its height.
local function across(share)
    local corners = buy:GetComponent(Engine.RectTransform):GetWorldCorners()
    local low = camera:WorldToScreenPoint(corners[1])
    local high = camera:WorldToScreenPoint(corners[3])
    return Engine.Vector2(math.floor(low.x + (high.x - low.x) * share + 0.5), math.floor((low.y + high.y) / 2 + 0.5))
end

local function click(frame, at, share)
    if frame == at then
        local point = across(share)
        print("press at", point.x, point.y)
        Engine.Input.InjectMouseMove(point)
    end
    if frame == at + 1 then Engine.Input.InjectMouseButton(Engine.MouseButton.Left, true) end
    if frame == at + 2 then Engine.Input.InjectMouseButton(Engine.MouseButton.Left, false) end
end

function GameUpdate()
    local frame = Engine.Time.frameCount
    if frame == 3 then
        Engine.ScreenCapture.CaptureScreenshot(SHOTS .. "/chat.png")
    end
    click(frame, 4, 0.1)
    click(frame, 8, 0.9)
    if frame == 12 then Engine.Application.Quit(0) end
end
)lua";

class EmojiTextClientTest : public PackageTest {
protected:
    Engine::PixelImage Shot(const char* name) const {
        if (const char* keep = std::getenv("CORVANE_PICTURES")) {
            Engine::Files::Write(Engine::Path(keep) / name, Engine::Files::ReadBytes(folder / "shots" / name));
        }
        return Engine::ImageCodec::DecodePng(Engine::Files::ReadBytes(folder / "shots" / name)).ToChannels(3);
    }

    /// Pixels of exactly that colour.
    static int Count(const Engine::PixelImage& image, std::array<int, 3> color) {
        int count = 0;
        for (size_t at = 0; at + 2 < image.pixels.size(); at += 3) {
            count +=
                image.pixels[at] == color[0] && image.pixels[at + 1] == color[1] && image.pixels[at + 2] == color[2];
        }
        return count;
    }
};

TEST_F(EmojiTextClientTest, ChatMarkupShowsEmojiCellsUnderlinesAndAClickableSpan) {
    folder.Write("shots/.keep", "");
    AddSource("lua/lib/startup.lua", fmt::format("SHOTS = \"{}\"\n{}", (folder / "shots").string(), kScript));

    const Process::Result run = PackAndRun({"--frames", "30", "--size", "480x120"});

    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("size\ttrue"));
    // The span takes the first press, with its position; the second, beside it, reaches the button beneath.
    const size_t press = run.output.find("press at\t");
    ASSERT_NE(press, std::string::npos) << run.output;
    const std::string at = run.output.substr(press + 9, run.output.find('\n', press) - press - 9);
    EXPECT_THAT(run.output, HasSubstr("span clicked\t" + at)) << run.output;
    EXPECT_EQ(run.output.find("span clicked", run.output.find("span clicked") + 1), std::string::npos);
    EXPECT_THAT(run.output, HasSubstr("beneath clicked"));
    const Engine::PixelImage chat = Shot("chat.png");
    // The face at 1.5 times 24 pixels, inset by a 64th of its cell: about 34 pixels square of pure red.
    EXPECT_GT(Count(chat, {255, 0, 0}), 600);
    // Each banner cell shows: row 1 columns 2 and 3, then row 2 columns 0 to 2.
    for (const auto& [column, row] : std::vector<std::pair<int, int>>{{2, 1}, {3, 1}, {0, 2}, {1, 2}, {2, 2}}) {
        const std::array<int, 3> color{column * 255 / 3, row * 255 / 3, 255 - column * 255 / 3};
        EXPECT_GT(Count(chat, color), 40) << column << ", " << row;
    }
    // Solid underlines in the colours of their spans' first glyphs.
    EXPECT_GT(Count(chat, {255, 255, 0}), 20);
    EXPECT_GT(Count(chat, {0, 255, 255}), 20);
    // The shader outline rings its text in magenta; the gradient runs from red at the top to blue below.
    EXPECT_GT(Count(chat, {255, 0, 255}), 50);
    // The gradient's own outline, from the colour and width that its vertices carry.
    EXPECT_GT(Count(chat, {0, 255, 0}), 50);
    int reddish = 0;
    int bluish = 0;
    for (int y = 0; y < chat.height; ++y) {
        for (int x = 0; x < 120; ++x) {
            const uint8_t* pixel = &chat.pixels[(static_cast<size_t>(y) * static_cast<size_t>(chat.width) + x) * 3];
            reddish += pixel[0] > 180 && pixel[1] < 60 && pixel[2] < 120 && y > chat.height * 2 / 3 ? 1 : 0;
            bluish += pixel[2] > 180 && pixel[1] < 60 && pixel[0] < 120 && y > chat.height / 2 ? 1 : 0;
        }
    }
    EXPECT_GT(reddish, 10);
    EXPECT_GT(bluish, 10);
}

}  // namespace
}  // namespace Testing
