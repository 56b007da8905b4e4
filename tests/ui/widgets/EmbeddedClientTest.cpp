/*
 * Runs the packed program as a separate process and judges it by what it prints and draws. Each
 * test stores a Lua script as the startup source; the script builds a scene, then uses the frame
 * count to print values, take screenshots, change the scene and quit. The test afterwards searches
 * the output and samples pixels in the saved pictures. Script and checks must change together,
 * since sizes, positions, frame numbers and file names in one are assumed by the other.
 */
#include <array>
#include <cstdlib>

#include "engine/base/Files.h"
#include "engine/graphics/ImageCodec.h"
#include "support/PackageTest.h"

namespace Testing {
namespace {

using testing::HasSubstr;

/// One screen on the UI camera with a band of its own: an icon, sparks drawn by a mesh with a late queue, a frame on
/// a nested canvas, and a figure panel; then the screen's order changes, the sparks fade under a canvas group and a
/// rectangular mask clips them.
constexpr std::string_view kScript = R"lua(
local world = Engine.GameObject("world")
world.tag = "MainCamera"
local sky = world:AddComponent(Engine.Camera)
sky.clearFlags = 2
sky.backgroundColor = Engine.Color(0, 0, 0, 1)
sky.cullingMask = 0

local function quad(size)
    local mesh = Engine.Mesh()
    mesh.vertices = {Engine.Vector3(-size, -size, 0), Engine.Vector3(-size, size, 0),
                     Engine.Vector3(size, -size, 0), Engine.Vector3(size, size, 0)}
    mesh:SetUVs(0, {Engine.Vector2(0, 0), Engine.Vector2(0, 1), Engine.Vector2(1, 0), Engine.Vector2(1, 1)})
    mesh.triangles = {0, 1, 2, 2, 1, 3}
    return mesh
end
local function meshObject(name, parent, size, shader, color, queue)
    local object = Engine.GameObject(name, parent.transform)
    object:AddComponent(Engine.MeshFilter).sharedMesh = quad(size)
    local material = Engine.Material(Engine.Shader.Find(shader))
    material:SetColor("_Color", color)
    material.renderQueue = queue
    object:AddComponent(Engine.MeshRenderer).sharedMaterial = material
    return object
end
local function image(name, parent, x, size, color)
    local object = Engine.GameObject(name, parent.transform)
    object:AddComponent(Engine.RawImage).color = color
    local rect = object:GetComponent(Engine.RectTransform)
    rect.sizeDelta = Engine.Vector2(size, size)
    rect.anchoredPosition = Engine.Vector2(x, 0)
    return object
end

local ui = Engine.Layers.NameToLayer("UI")
local layer = Engine.GameObject.Find("GameRoot/UILayer")
local screen = Engine.GameObject("hud", layer.transform)
screen.layer = ui
local canvas = screen:AddComponent(Engine.Canvas)
canvas.renderMode = 1
canvas.worldCamera = Engine.GameObject.Find("GameRoot/UICamera"):GetComponent(Engine.Camera)
canvas.planeDistance = 10
canvas.sortingOrder = 10
screen:AddComponent(Engine.CanvasScaler)

image("icon", screen, -60, 60, Engine.Color(0, 1, 0, 1))
local sparks = Engine.GameObject("sparks", screen.transform)
sparks:AddComponent(Engine.RectTransform).anchoredPosition = Engine.Vector2(-40, 0)
local spark = meshObject("spark", sparks, 30, "Corvane/Particles", Engine.Color(1, 0.5, 0, 1), 3100)
local fade = sparks:AddComponent(Engine.CanvasGroup)
local effect = sparks:AddComponent(UIEffect)
local frame = image("frame", screen, -20, 40, Engine.Color(1, 0, 0, 1))
frame:AddComponent(Engine.Canvas)
frame.layer = ui
frame:AddComponent(UIOverrideOrder)

local panelObject = Engine.GameObject("panel", screen.transform)
panelObject:AddComponent(Engine.RectTransform).anchoredPosition = Engine.Vector2(60, 0)
local panel = panelObject:AddComponent(UI3DModel)
local figure = Engine.GameObject("figure")
figure.transform:SetParent(panelObject.transform, false)
local body = meshObject("body", figure, 25, "Corvane/Unlit", Engine.Color(0, 0, 1, 1), 2000)
panel:OnAddGameobject(figure)

function GameUpdate()
    local frameCount = Engine.Time.frameCount
    figure.transform:Rotate(Engine.Vector3(0, 2, 0))
    if frameCount == 4 then
        print("orders", spark:GetComponent(Engine.MeshRenderer).sortingOrder, frame:GetComponent(Engine.Canvas).sortingOrder,
            body:GetComponent(Engine.MeshRenderer).sortingOrder, body.layer == GameLayers.UI3D)
        Engine.ScreenCapture.CaptureScreenshot(SHOTS .. "/band.png")
    end
    if frameCount == 5 then canvas.sortingOrder = 200 end
    if frameCount == 7 then
        print("moved", spark:GetComponent(Engine.MeshRenderer).sortingOrder, frame:GetComponent(Engine.Canvas).sortingOrder)
        fade.alpha = 0.5
    end
    if frameCount == 9 then
        Engine.ScreenCapture.CaptureScreenshot(SHOTS .. "/faded.png")
    end
    if frameCount == 10 then
        panel:OnRemoveGameObject(figure)
        print("removed", body.layer, body:GetComponent(Engine.MeshRenderer).sharedMaterial.renderQueue)
        Engine.Application.Quit(0)
    end
end
)lua";

/// Two effects whose sparks reach past their masks: a rectangular one clips them, a stencil one cuts them through
/// the stencil of its graphic, which a clearing graphic under it resets after them.
constexpr std::string_view kMaskScript = R"lua(
local world = Engine.GameObject("world")
world.tag = "MainCamera"
local sky = world:AddComponent(Engine.Camera)
sky.clearFlags = 2
sky.backgroundColor = Engine.Color(0, 0, 0, 1)
sky.cullingMask = 0

local ui = Engine.Layers.NameToLayer("UI")
local screen = Engine.GameObject("hud", Engine.GameObject.Find("GameRoot/UILayer").transform)
screen.layer = ui
local canvas = screen:AddComponent(Engine.Canvas)
canvas.renderMode = 1
canvas.worldCamera = Engine.GameObject.Find("GameRoot/UICamera"):GetComponent(Engine.Camera)
canvas.planeDistance = 10
canvas.sortingOrder = 10
screen:AddComponent(Engine.CanvasScaler)

local function node(name, parent, x, size)
    local object = Engine.GameObject(name, parent.transform)
    object.layer = ui
    local rect = object:AddComponent(Engine.RectTransform)
    rect.sizeDelta = Engine.Vector2(size, size)
    rect.anchoredPosition = Engine.Vector2(x, 0)
    return object
end
local function sparks(parent, x, size)
    local holder = node("sparks", parent, x, 10)
    local object = Engine.GameObject("spark", holder.transform)
    local mesh = Engine.Mesh()
    mesh.vertices = {Engine.Vector3(-size, -size, 0), Engine.Vector3(-size, size, 0),
                     Engine.Vector3(size, -size, 0), Engine.Vector3(size, size, 0)}
    mesh.triangles = {0, 1, 2, 2, 1, 3}
    object:AddComponent(Engine.MeshFilter).sharedMesh = mesh
    local material = Engine.Material(Engine.Shader.Find("Corvane/Particles"))
    material:SetColor("_Color", Engine.Color(1, 0.5, 0, 1))
    material.renderQueue = 3100
    object:AddComponent(Engine.MeshRenderer).sharedMaterial = material
    return holder:AddComponent(UIEffect)
end

local view = node("view", screen, -80, 60)
view:AddComponent(Engine.RawImage).color = Engine.Color(0, 0, 0.5, 1)
view:AddComponent(Engine.RectMask2D)
sparks(view, 30, 30)

local bag = node("bag", screen, 60, 60)
bag:AddComponent(Engine.RawImage)
bag:AddComponent(Engine.Mask).showMaskGraphic = false
local cut = sparks(bag, 0, 50)
cut:SetIsSupportMask(true)
local second = sparks(bag, 0, 5)
second:SetIsSupportMask(true)

function GameUpdate()
    local frame = Engine.Time.frameCount
    if frame == 4 then
        local clearers = 0
        for i = 0, bag.transform.childCount - 1 do
            if bag.transform:GetChild(i).name == "ClearMask" then clearers = clearers + 1 end
        end
        print("clearers", clearers)
        Engine.ScreenCapture.CaptureScreenshot(SHOTS .. "/masks.png")
    end
    if frame == 5 then
        Engine.Object.Destroy(cut.gameObject)
        Engine.Object.Destroy(second.gameObject)
    end
    if frame == 7 then
        print("cleared", bag.transform:Find("ClearMask") == nil)
        Engine.Application.Quit(0)
    end
end
)lua";

// Helpers for reading the screenshots that a finished run has left in the shots folder.
class EmbeddedClientTest : public PackageTest {
protected:
    // Loads a screenshot by its file name. The run must have ended and saved it under the folder
    // that the script knows as SHOTS.
    Engine::PixelImage Shot(const char* name) const {
        const auto bytes = Engine::Files::ReadBytes(folder / "shots" / name);
        // When the variable names a folder, a copy of each picture read is put there to be looked
        // at after the test; unset, nothing more is written.
        if (const char* keep = std::getenv("CORVANE_PICTURES")) {
            Engine::Files::Write(Engine::Path(keep) / name, bytes);
        }
        // Pixel counts three bytes to a pixel, so alpha has to be dropped here.
        return Engine::ImageCodec::DecodePng(bytes).ToChannels(3);
    }

    // Returns red, green and blue at a position, which must lie inside the picture.
    static std::array<int, 3> Pixel(const Engine::PixelImage& shot, int x, int y) {
        // Rows follow one another without gaps. In a shot 320 wide, (75, 90) starts at byte (90 *
        // 320 + 75) * 3 = 86625.
        const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(shot.width) + static_cast<size_t>(x)) * 3;
        return {shot.pixels[at], shot.pixels[at + 1], shot.pixels[at + 2]};
    }
};

// Draws overlapping things of different kinds, meshes and canvases, and checks that sorting orders
// decide which is on top. The first picture is taken at frame 4, the canvas order changes at frame
// 5, the alpha at frame 7, the second picture follows at frame 9, and the figure is removed at
// frame 10.
TEST_F(EmbeddedClientTest, EffectsAndModelsDrawBetweenTheCanvasesOfTheirBand) {
    // Puts a file into the shots folder so that it exists before the program saves pictures there.
    folder.Write("shots/.keep", "");
    // The script goes in as an argument and not as part of the format string, so its many Lua
    // braces are left alone. SHOTS is set on the line before it, because the script uses it as a
    // global.
    AddSource("lua/lib/startup.lua", fmt::format("SHOTS = \"{}\"\n{}", (folder / "shots").string(), kScript));

    // The script quits by itself at frame 10, so thirty frames leave it room to finish. The pixel
    // positions below hold for this window size only.
    const Process::Result run = PackAndRun({"--frames", "30", "--size", "320x180"});

    // Stops here if the run failed, since the pictures may then not exist; the program's output
    // goes into the message.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Lua's print puts tabs between values. The canvas has order 10, and the spark at 11, the
    // frame at 12 and the figure's body at 14 all stand above it, in that order; the last value
    // tells that the body was moved to the 3D layer.
    EXPECT_THAT(run.output, HasSubstr("orders\t11\t12\t14\ttrue"));
    // The canvas went from 10 to 200 two frames earlier, and its contents followed with their
    // distances of 1 and 2 kept.
    EXPECT_THAT(run.output, HasSubstr("moved\t201\t202"));
    // Taking the figure out gives its body back the layer 0 and the render queue 2000 it had
    // before it joined the panel.
    EXPECT_THAT(run.output, HasSubstr("removed\t0\t2000"));
    const Engine::PixelImage band = Shot("band.png");
    // The icon alone, the sparks over it, the frame over the sparks, and the figure in its panel.
    EXPECT_EQ(Pixel(band, 75, 90), (std::array<int, 3>{0, 255, 0}));
    // Taking a canvas unit as a pixel and x = 160 as the centre, the icon covers 70 to 130 and the
    // sparks 90 to 150. At 110 both are present and the sparks must win; at 75 there is only the
    // icon. Their green of 0.5 is stored as 128.
    EXPECT_EQ(Pixel(band, 110, 90), (std::array<int, 3>{255, 128, 0}));
    EXPECT_EQ(Pixel(band, 150, 90), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(Pixel(band, 220, 90), (std::array<int, 3>{0, 0, 255}));
    // Half faded, the sparks let half of the icon through.
    const Engine::PixelImage faded = Shot("faded.png");
    // The same spot as before, now an even blend of orange (255, 128, 0) and the icon's green (0,
    // 255, 0): red 255 / 2 = 128 and green (128 + 255) / 2 = 191. The tolerance of 3 takes up
    // rounding.
    const std::array<int, 3> mixed = Pixel(faded, 110, 90);
    EXPECT_NEAR(mixed[0], 128, 3);
    EXPECT_NEAR(mixed[1], 191, 3);
    EXPECT_NEAR(mixed[2], 0, 3);
}

// Lets sparks reach beyond two kinds of mask and samples inside and outside each. The picture and
// the count of clearing graphics are taken at frame 4, both stencil effects are destroyed at frame
// 5, and frame 7 looks whether the clearer is gone.
TEST_F(EmbeddedClientTest, MasksClipAndCutTheSparksAndTheClearerGoesWithItsLastUser) {
    folder.Write("shots/.keep", "");
    AddSource("lua/lib/startup.lua", fmt::format("SHOTS = \"{}\"\n{}", (folder / "shots").string(), kMaskScript));

    const Process::Result run = PackAndRun({"--frames", "30", "--size", "320x180"});

    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Two effects under the same mask use the stencil, yet they share a single ClearMask child.
    EXPECT_THAT(run.output, HasSubstr("clearers\t1"));
    // With both effects destroyed, the mask must have no ClearMask child left.
    EXPECT_THAT(run.output, HasSubstr("cleared\ttrue"));
    const Engine::PixelImage masks = Shot("masks.png");
    const std::array<int, 3> orange{255, 128, 0};
    // The camera clears to black, so black means that nothing was drawn there.
    const std::array<int, 3> black{0, 0, 0};
    // Inside the view the sparks show; past its right edge not a pixel of them.
    EXPECT_EQ(Pixel(masks, 100, 90), orange);
    // The view covers x from 50 to 110 and the unclipped sparks 80 to 140. The samples from 112 to
    // 139 would all be orange if the clipping failed.
    for (int x = 112; x < 140; x += 3) {
        EXPECT_EQ(Pixel(masks, x, 90), black) << x;
    }
    // Within the stencil mask's rectangle only.
    EXPECT_EQ(Pixel(masks, 220, 90), orange);
    // The mask spans 190 to 250 and its sparks 170 to 270, so 185 and 255 lie within the sparks
    // but five pixels outside the mask.
    EXPECT_EQ(Pixel(masks, 185, 90), black);
    EXPECT_EQ(Pixel(masks, 255, 90), black);
    // The same check upwards or downwards: the mask covers y from 60 to 120, while the sparks
    // start at 40.
    EXPECT_EQ(Pixel(masks, 220, 55), black);
}

}  // namespace
}  // namespace Testing
