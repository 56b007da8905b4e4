/*
 * Runs a packed client with a Lua script that draws blob shadows, then judges its printed output
 * and its two screenshots. The script acts by frame number: it sets a quality level, lets some
 * frames pass and only then takes a picture or reads the draw calls, so that the change has
 * reached the screen. The ground is a collider without a mesh, so the white in the pictures is the
 * camera's background and anything darker comes from a shadow. The C++ side measures that darkness
 * and compares the left half, with the standing walkers, with the right half, with the raised
 * ones.
 */
#include "engine/base/Files.h"
#include "engine/graphics/ImageCodec.h"
#include "support/PackageTest.h"

namespace Testing {
namespace {

using testing::HasSubstr;

// The side of the square window in pixels. The camera looks straight down at x = 0, which falls on
// the middle, so columns 0 to 79 show the standing walkers and 80 to 159 the raised ones.
constexpr int kSide = 160;

/// Fifty walkers over flat ground seen from above, half of them standing and half three units up, each with a blob
/// shadow; the script counts the draw calls with the shadows on and off, and takes pictures at Normal, where there
/// are no sun shadows, and at Perfect, where there are.
constexpr std::string_view kScript = R"lua(
local V3 = Engine.Vector3
local ground = Engine.GameObject("ground")
ground.layer = Engine.Layers.NameToLayer("Walkable")
ground:AddComponent(Engine.BoxCollider).size = V3(60, 1, 60)
ground.transform.position = V3(0, -0.5, 0)

local eye = Engine.GameObject("eye")
eye.tag = "MainCamera"
eye.transform.position = V3(0, 30, 0)
eye.transform.eulerAngles = V3(90, 0, 0)
local camera = eye:AddComponent(Engine.Camera)
camera.clearFlags = 2
camera.backgroundColor = Engine.Color(1, 1, 1, 1)

-- A round blob: opaque in the middle, fading to nothing at the rim.
local blob = Engine.Texture2D(32, 32, 4, false)
for y = 0, 31 do
    for x = 0, 31 do
        local d = math.sqrt((x - 15.5) ^ 2 + (y - 15.5) ^ 2) / 15.5
        blob:SetPixel(x, y, Engine.Color(0, 0, 0, math.max(0, 1 - d)))
    end
end
blob:Apply()
local material = Engine.Material(Engine.Shader.Find("Corvane/BlobShadow"))
material.mainTexture = blob

local shadows = {}
for i = 0, 49 do
    local walker = Engine.GameObject("walker" .. i)
    -- Standing walkers on the left half of the picture, raised ones on the right.
    local raised = i >= 25
    local column, row = i % 5, math.floor((i % 25) / 5)
    walker.transform.position = V3((raised and 3 or -15) + column * 3, raised and 3 or 0.2, -6 + row * 3)
    local shadow = walker:AddComponent(Corvane.SimpleShadow)
    shadow.ShadowSize = Engine.Vector2(2, 2)
    shadow.GroundMask = Engine.Layers.GetMask({"Walkable"})
    shadow.ScaleDistance = 0.5
    shadow.ShadowMaterial = material
    shadows[#shadows + 1] = shadow
end

local function shot(name) Engine.ScreenCapture.CaptureScreenshot(SHOTS .. "/" .. name .. ".png") end
local function calls() return Engine.RenderPipelineManager.statistics.drawCalls end
local function setShadows(on) for _, shadow in ipairs(shadows) do shadow.enabled = on end end
local withShadows
local plan = {
    [2] = function() Corvane.QualityConfig.QualityLevel = 2 end,
    [8] = function() shot("normal") end,
    [10] = function() withShadows = calls() setShadows(false) end,
    [12] = function() print("draw calls for fifty shadows", withShadows - calls()) setShadows(true) end,
    [14] = function() Corvane.QualityConfig.QualityLevel = 0 end,
    [20] = function() shot("perfect") end,
    [22] = function() Engine.Application.Quit(0) end,
}
local frame = 0
UpdateBeat:Add(function()
    frame = frame + 1
    if plan[frame] then plan[frame]() end
end)
)lua";

class BlobShadowClientTest : public PackageTest {
protected:
    // A missing picture is recorded as a failure but does not stop the test, so the caller gets an
    // empty image and has to check its size before measuring it.
    Engine::PixelImage Shot(const char* name) const {
        const Engine::Path path = folder / "shots" / (std::string(name) + ".png");
        if (!Engine::Files::IsFile(path)) {
            ADD_FAILURE() << "no screenshot " << name;
            return {};
        }
        if (const char* keep = std::getenv("CORVANE_PICTURES")) {
            Engine::Files::Write(Engine::Path(keep) / (std::string(name) + ".png"), Engine::Files::ReadBytes(path));
        }
        // Darkness steps through the pixels three bytes at a time, so an alpha channel has to be
        // dropped here.
        return Engine::ImageCodec::DecodePng(Engine::Files::ReadBytes(path)).ToChannels(3);
    }

    /// How much darker than the white ground the columns from `fromX` to `toX` are, summed: a blob's share grows
    /// with its area.
    static long Darkness(const Engine::PixelImage& image, int fromX, int toX) {
        // Reads the first channel only, which is enough for black blobs on white: a white pixel
        // adds 0, a black one 255. The column toX is not included, and the caller keeps the range
        // within the width. In a picture 160 wide, x = 80 and y = 1 give the index (160 + 80) * 3
        // = 720.
        long sum = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = fromX; x < toX; ++x) {
                const size_t at =
                    (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 3;
                sum += 255 - image.pixels[at];
            }
        }
        return sum;
    }
};

TEST_F(BlobShadowClientTest, FiftyShadowsDrawInOneCallShrinkWithHeightAndGiveWayToSunShadows) {
    // Makes the folder exist before the script saves its screenshots there.
    folder.Write("shots/.keep", "");
    // The script has no path of its own: the line put in front of it defines SHOTS, which its shot
    // function reads.
    AddSource("lua/lib/startup.lua", fmt::format("SHOTS = \"{}\"\n{}", (folder / "shots").string(), kScript));

    // The script quits by itself in frame 22 with code 0; the limit of 40 lies well beyond that.
    const Process::Result run = PackAndRun({"--frames", "40", "--size", fmt::format("{}x{}", kSide, kSide)});

    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Lua's print puts a tab between its arguments. The number is the draw calls with shadows less
    // those without, so fifty shadows add a single call.
    EXPECT_THAT(run.output, HasSubstr("draw calls for fifty shadows\t1"));
    const Engine::PixelImage normal = Shot("normal");
    // Stops here if the picture is missing, because the measurements below need its full width.
    ASSERT_EQ(normal.width, kSide);
    const long standing = Darkness(normal, 0, kSide / 2);
    const long raised = Darkness(normal, kSide / 2, kSide);
    // Asks for 500 per walker on average, about as much as two fully black pixels.
    EXPECT_GT(standing, 25 * 500) << "every standing walker has its blob";
    // A side shrinks by 1 / (height * scale distance + 1): 0.91 at 0.19 above the shadow, 0.40 at 2.99.
    const double k0 = 1.0 / (0.19 * 0.5 + 1.0);
    const double k3 = 1.0 / (2.99 * 0.5 + 1.0);
    // Darkness grows with the area, hence the squares: 0.161 / 0.834 is about 0.19. The blobs of
    // both halves lie on the ground, equally far from the camera, so perspective does not change
    // the ratio.
    EXPECT_NEAR(static_cast<double>(raised) / static_cast<double>(standing), (k3 * k3) / (k0 * k0), 0.05);
    // Zero means that the first channel is 255 in each pixel, so not even a faint rim of a blob is
    // left.
    EXPECT_EQ(Darkness(Shot("perfect"), 0, kSide), 0) << "with sun shadows the blobs step aside";
}

}  // namespace
}  // namespace Testing
