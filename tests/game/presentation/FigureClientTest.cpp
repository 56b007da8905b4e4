/*
 * Packs a generated figure together with a Lua script, runs the client on them and judges the
 * screenshots it leaves behind. The C++ helpers write the figure as JSON text; the script loads it
 * from its bundle and changes or photographs it at fixed frame numbers. The test then reads the
 * pictures by name, so the names in the script and in the checks must match. Most checks compare a
 * picture with the one called plain, taken after the override is removed and before the effects
 * start.
 */
#include <cmath>
#include <cstdlib>

#include "engine/base/Files.h"
#include "engine/graphics/ImageCodec.h"
#include "support/PackageTest.h"

namespace Testing {
namespace {

using testing::HasSubstr;

// Width and height of the client's picture in pixels.
constexpr int kSide = 96;

/// A sphere as a mesh document: positions, normals and coordinates by latitude and longitude.
std::string Sphere(float radius) {
    // Rings run from pole to pole and segments around the axis. Both loops include their last
    // value, which gives 17 * 25 = 425 vertices: the first and last of a ring share a place but
    // differ in u, 0 against 1, so the texture closes at the seam.
    constexpr int kRings = 16;
    constexpr int kSegments = 24;
    std::string vertices, normals, uvs, indices;
    const auto add = [](std::string& list, float value) {
        list += (list.empty() ? "" : ", ") + fmt::format("{:.5f}", value);
    };
    for (int ring = 0; ring <= kRings; ++ring) {
        const float v = static_cast<float>(ring) / kRings;
        const float theta = v * 3.14159265f;
        for (int segment = 0; segment <= kSegments; ++segment) {
            const float u = static_cast<float>(segment) / kSegments;
            const float phi = u * 2.0f * 3.14159265f;
            // On a unit sphere the position is also the normal, so the same three values serve for
            // both, scaled by the radius only for the position.
            const float n[3] = {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            for (const float c : n) {
                add(vertices, c * radius);
                add(normals, c);
            }
            add(uvs, u);
            add(uvs, v);
        }
    }
    int count = 0;
    for (int ring = 0; ring < kRings; ++ring) {
        for (int segment = 0; segment < kSegments; ++segment) {
            // Corner a lies on this ring and b right below it on the next, 25 vertices on. For the
            // first cell a = 0 and b = 25, which gives the triangles 0, 1, 25 and 25, 1, 26.
            const int a = ring * (kSegments + 1) + segment;
            const int b = a + kSegments + 1;
            for (const int i : {a, a + 1, b, b, a + 1, b + 1}) {
                indices += (indices.empty() ? "" : ", ") + std::to_string(i);
                ++count;
            }
        }
    }
    // Doubled braces come out of fmt as single ones. The one submesh covers the whole index list,
    // 16 * 24 * 6 = 2304 indices.
    return fmt::format(R"({{"type": "Engine.Mesh", "vertices": [{}], "normals": [{}], "uv0": [{}], "indices": [{}],
        "subMeshes": [{{"indexStart": 0, "indexCount": {}}}]}})",
                       vertices, normals, uvs, indices, count);
}

std::string Role(const char* shader, const char* tint) {
    // The tint is pasted in as it stands, so it must already be a JSON array. The keyword goes
    // with it, as in the script, which enables it before setting the tint of its override.
    return fmt::format(R"({{"type": "Engine.Material", "shader": "{}", "keywords": ["ENABLE_TINT_COLOR"],
        "properties": {{"_TintColor": {}, "_Smoothness": 0}}}})",
                       shader, tint);
}

/// A figure of three parts whose role materials differ by quality: warm at Pbr, cool at Hd.
std::string Figure() {
    const std::string warm = Role("QVSRP/Standard/QVRole_Pbr", "[1, 0.35, 0.2, 1]");
    const std::string cool = Role("QVSRP/Standard/QVRole_Phong", "[0.2, 0.35, 1, 1]");
    std::string items, parts;
    // The body sits at the origin, straight ahead of the script's camera, so the centre pixel of a
    // picture shows the body.
    const struct {
        const char* name;
        float radius;
        float height;
    } kParts[] = {{"body", 0.9f, 0.0f}, {"head", 0.45f, 1.2f}, {"belt", 0.5f, -0.9f}};
    for (const auto& part : kParts) {
        // The reference "#body" finds its renderer through the id given to the child below, so
        // both must use the same name.
        items += fmt::format(R"({}{{"renderer": "#{}", "pbrMaterial": {}, "hdMaterial": {}}})",
                             items.empty() ? "" : ", ", part.name, warm, cool);
        // The renderer starts out with the warm material, the one its entry lists for Pbr.
        parts += fmt::format(R"({}{{"id": "{}", "name": "{}", "position": [0, {}, 0], "components": [
            {{"type": "Engine.MeshFilter", "mesh": {}}}, {{"type": "Engine.MeshRenderer", "materials": [{}]}}]}})",
                             parts.empty() ? "" : ", ", part.name, part.name, part.height, Sphere(part.radius), warm);
    }
    return fmt::format(R"({{"name": "Figure", "components": [{{"type": "ActorRender", "renderList": [{}]}}],
        "children": [{}]}})",
                       items, parts);
}

/// Drives the figure through its qualities, an override, grey, the blink, a fade-out, a dissolve and culling, with a
/// screenshot after each.
constexpr std::string_view kScript = R"lua(
local root = Engine.Application.streamingAssetsPath .. "/AssetBundle/"
local manifest = Engine.AssetBundle.LoadFromFile(root .. "AssetBundle"):LoadAsset("AssetBundleManifest")
local bundle = Engine.AssetBundle.LoadFromFile(root .. "figure-" .. manifest:GetAssetBundleHash("figure"):ToString())
local figure = Engine.Object.Instantiate(bundle:LoadAsset("assets/figure/Figure.prefab", Engine.GameObject), nil)
local actor = figure:GetComponent(ActorRender)

local eye = Engine.GameObject("eye")
eye.tag = "MainCamera"
eye.transform.position = Engine.Vector3(0, 0, -3.4)
local camera = eye:AddComponent(Engine.Camera)
camera.clearFlags = 2  -- a solid colour
camera.backgroundColor = Engine.Color(0, 0, 0.5, 1)
camera.cullingMask = -1 - 16777216  -- all but "Invisible"
local sun = Engine.GameObject("sun")
sun.transform.eulerAngles = Engine.Vector3(30, 20, 0)
local light = sun:AddComponent(Engine.Light)
light.type = 1  -- directional
light.intensity = 1.2

local override = Engine.Material(Engine.Shader.Find("QVSRP/Standard/QVRole_Pbr"))
override:EnableKeyword("ENABLE_TINT_COLOR")
override:SetColor("_TintColor", Engine.Color(0.2, 1, 0.2, 1))

math.randomseed(7)
-- Point-sampled and without mips, so that each pixel of the figure reads one uniform value.
local noise = Engine.Texture2D(64, 64, 4, false)
noise.filterMode = 0
for y = 0, 63 do
    for x = 0, 63 do
        local n = math.random() * 0.999
        noise:SetPixel(x, y, Engine.Color(n, n, n, 1))
    end
end
noise:Apply()

local fadeCalls = 0
local function shot(name) Engine.ScreenCapture.CaptureScreenshot(SHOTS .. "/" .. name .. ".png") end
local function onShared()
    local shared = true
    for _, item in ipairs(actor:GetRenderList()) do
        shared = shared and item.renderer.sharedMaterial == item.pbrMaterial
    end
    return shared
end

local plan = {
    [3] = function() shot("pbr") end,
    [4] = function() actor:SetMaterialQuality(ActorRender.MaterialQuality.Hd) end,
    [6] = function() shot("hd") end,
    [7] = function() actor:SetRenderOverrideMaterial(override) end,
    [9] = function() shot("override") end,
    [10] = function() actor:SetMaterialQuality(ActorRender.MaterialQuality.Pbr) end,
    [12] = function() shot("override-pbr") end,
    [13] = function() actor:SetRenderOverrideMaterial(nil) end,
    [15] = function() shot("plain") end,
    [16] = function() actor:SetIsGray(true) end,
    [18] = function() shot("grey") end,
    [19] = function() actor:SetIsGray(false) end,
    [22] = function() actor:PlayBlinkEffect() end,
    [23] = function() shot("blink") end,
    [45] = function() shot("blink-gone") end,
    [50] = function() actor:PlayFadeEffect(false, 0.5, function() fadeCalls = fadeCalls + 1 end) end,
    [62] = function() shot("fade-half") end,
    [90] = function() print("fade callbacks", fadeCalls, "shared", tostring(onShared())) end,
    [100] = function() actor:PlayDissolveEffect(noise) end,
    [120] = function() shot("dissolve-20") end,
    [160] = function() shot("dissolve-60") end,
    [161] = function() actor:StopAllRenderEffects() end,
    [164] = function() shot("uncut") end,
    [165] = function() actor:SetIsCulled(true) end,
    [167] = function() shot("culled") end,
    [170] = function() Engine.Application.Quit(0) end,
}
local frame = 0
UpdateBeat:Add(function()
    frame = frame + 1
    if plan[frame] then plan[frame]() end
end)
)lua";

class FigureClientTest : public PackageTest {
protected:
    // Reads a screenshot as three channels per pixel, the layout At relies on. A missing picture
    // is recorded as a failure and yields an empty image.
    Engine::PixelImage Shot(const char* name) const {
        const Engine::Path path = folder / "shots" / (std::string(name) + ".png");
        if (!Engine::Files::IsFile(path)) {
            ADD_FAILURE() << "no screenshot " << name;
            return {};
        }
        // If this environment variable names a folder, an unchanged copy of the picture is put
        // there for a person to look at.
        if (const char* keep = std::getenv("CORVANE_PICTURES")) {
            Engine::Files::Write(Engine::Path(keep) / (std::string(name) + ".png"), Engine::Files::ReadBytes(path));
        }
        return Engine::ImageCodec::DecodePng(Engine::Files::ReadBytes(path)).ToChannels(3);
    }

    struct Rgb {
        int r, g, b;
    };

    // Pixels lie row by row, three bytes each: (48, 48) in a picture 96 wide starts at (48 * 96 +
    // 48) * 3 = 13968. The point must lie inside the image.
    static Rgb At(const Engine::PixelImage& image, int x, int y) {
        const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 3;
        return {image.pixels[at], image.pixels[at + 1], image.pixels[at + 2]};
    }

    /// Pixels that are not the dark blue background.
    static int FigurePixels(const Engine::PixelImage& image) {
        int count = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const Rgb c = At(image, x, y);
                // The script's background (0, 0, 0.5) is stored as about (0, 0, 128). The three
                // differences are added up, and a total of up to 24 still counts as background,
                // which absorbs rounding.
                count += std::abs(c.r - 0) + std::abs(c.g - 0) + std::abs(c.b - 128) > 24 ? 1 : 0;
            }
        }
        return count;
    }

    /// The summed brightness of the whole picture: a rim light adds to it.
    static long Brightness(const Engine::PixelImage& image) {
        // The largest sum for a picture of 96 by 96 is 96 * 96 * 3 * 255 = 7050240, which fits
        // even a long of 32 bits.
        long sum = 0;
        for (const uint8_t channel : image.pixels) {
            sum += channel;
        }
        return sum;
    }
};

TEST_F(FigureClientTest, APackedFigureSwapsQualitiesGreysBlinksFadesDissolvesAndVanishesWhenCulled) {
    // Writing a file creates the folder that the script's screenshots go to.
    folder.Write("shots/.keep", "");
    // The line put before the script defines the global SHOTS, which its shot function reads.
    AddSource("lua/lib/startup.lua", fmt::format("SHOTS = \"{}\"\n{}", (folder / "shots").string(), kScript));
    AddSource("assets/figure/Figure.prefab", Figure());

    // 200 frames leave room for the script, which quits by itself with code 0 at frame 170.
    const Process::Result run = PackAndRun({"--frames", "200", "--size", fmt::format("{}x{}", kSide, kSide)});

    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Lua's print separates its values with tabs. The line shows that the fade called back once
    // and that every renderer was back on its own Pbr material by frame 90.
    EXPECT_THAT(run.output, HasSubstr("fade callbacks\t1\tshared\ttrue"));
    const int centre = kSide / 2;
    const Rgb pbr = At(Shot("pbr"), centre, centre);
    EXPECT_GT(pbr.r, pbr.b + 30) << "warm at Pbr";
    const Rgb hd = At(Shot("hd"), centre, centre);
    EXPECT_GT(hd.b, hd.r + 30) << "cool at Hd";
    // The override is set at Hd and photographed there, then again after the switch to Pbr, so it
    // has to outlast a change of quality.
    for (const char* name : {"override", "override-pbr"}) {
        const Rgb green = At(Shot(name), centre, centre);
        EXPECT_GT(green.g, green.r + 30) << name << ": the override holds through the swap";
    }
    const Engine::PixelImage plain = Shot("plain");
    const Rgb back = At(plain, centre, centre);
    EXPECT_GT(back.r, back.b + 30) << "warm again without the override";

    const Rgb grey = At(Shot("grey"), centre, centre);
    // Grey means equal channels; the margin of 2 covers rounding.
    EXPECT_NEAR(grey.r, grey.g, 2);
    EXPECT_NEAR(grey.g, grey.b, 2);

    const long before = Brightness(plain);
    EXPECT_GT(Brightness(Shot("blink")), before + before / 10) << "the rim lights at once";
    // An exact match is possible because nothing in the scene moves: any trace of the rim left
    // behind would change the sum.
    EXPECT_EQ(Brightness(Shot("blink-gone")), before) << "and is gone after 0.3 s";

    // Half-way through the fade-out the background shows through by about half.
    const Rgb half = At(Shot("fade-half"), centre, centre);
    // The background has no red, so half the figure's red remains: 200 would become about 100,
    // give or take 40. Its blue rises as the background comes through.
    EXPECT_NEAR(half.r, back.r / 2, back.r / 5);
    EXPECT_GT(half.b, back.b + 20);

    const int whole = FigurePixels(plain);
    // At least 1152 of the 9216 pixels must show the figure, or the shares below would mean
    // little; it also keeps the divisor above zero.
    ASSERT_GT(whole, kSide * kSide / 8);
    const double left20 = static_cast<double>(FigurePixels(Shot("dissolve-20"))) / whole;
    // The noise is spread evenly between 0 and 1, so the share of pixels cut away follows the
    // progress of the dissolve. Its fixed seed repeats the same pattern.
    EXPECT_NEAR(left20, 0.8, 0.08) << "about a fifth gone by frame 20";
    EXPECT_LT(FigurePixels(Shot("dissolve-60")), whole / 50) << "all gone by frame 60";
    // Stopping the effects brings the figure back, within 5 percent of its former pixels.
    EXPECT_NEAR(FigurePixels(Shot("uncut")), whole, whole / 20);
    // The script's camera leaves out the layer "Invisible", and a culled figure must not leave a
    // single pixel in its picture.
    EXPECT_EQ(FigurePixels(Shot("culled")), 0);
}

}  // namespace
}  // namespace Testing
