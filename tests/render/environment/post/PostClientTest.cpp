/*
 * Packs a client with a Lua scene script, runs it once and judges the rendering by comparing the
 * screenshots that the script leaves behind. The script and the C++ test share no state but file
 * names: a level name, then "-plain", an effect's name or "-no-" and a part's name. A picture is
 * compared with the plain one of its own level, so a difference comes from the one thing that was
 * switched. All checks come after the client has exited.
 */
#include <map>

#include "engine/base/Files.h"
#include "engine/graphics/ImageCodec.h"
#include "support/PackageTest.h"

namespace SrpEngine {
namespace {

/// The client as a player runs it: a script builds a lit scene, and at each quality level turns each post effect on
/// from Lua, one at a time, with a screenshot of each. At the best level it also takes each kind of object, light
/// and the sky away in turn, to show that each of them is drawn.
constexpr const char* kScene = R"(
local V3, Color = Engine.Vector3, Engine.Color
local folder = Engine.Application.persistentDataPath .. "/"

local function Box(size)
    local h, vertices, normals, triangles = size * 0.5, {}, {}, {}
    local faces = {{V3(1, 0, 0), V3(0, 1, 0)}, {V3(-1, 0, 0), V3(0, 1, 0)}, {V3(0, 1, 0), V3(0, 0, 1)},
                   {V3(0, -1, 0), V3(0, 0, 1)}, {V3(0, 0, 1), V3(0, 1, 0)}, {V3(0, 0, -1), V3(0, 1, 0)}}
    for _, face in ipairs(faces) do
        local n, up = face[1], face[2]
        local side = V3.Cross(n, up)
        local base = #vertices
        for _, c in ipairs({{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}) do
            vertices[#vertices + 1] = (n + side * c[1] + up * c[2]) * h
            normals[#normals + 1] = n
        end
        for _, i in ipairs({0, 1, 2, 0, 2, 3}) do
            triangles[#triangles + 1] = base + i
        end
    end
    local mesh = Engine.Mesh()
    mesh.vertices = vertices
    mesh.normals = normals
    mesh.triangles = triangles
    mesh:RecalculateBounds()
    return mesh
end

local function Quad(size)
    local h = size * 0.5
    local mesh = Engine.Mesh()
    mesh.vertices = {V3(-h, -h, 0), V3(-h, h, 0), V3(h, h, 0), V3(h, -h, 0)}
    mesh.normals = {V3(0, 0, -1), V3(0, 0, -1), V3(0, 0, -1), V3(0, 0, -1)}
    mesh.uv = {Engine.Vector2(0, 0), Engine.Vector2(0, 1), Engine.Vector2(1, 1), Engine.Vector2(1, 0)}
    mesh.triangles = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2}
    mesh:RecalculateBounds()
    return mesh
end

local function Lit(color)
    local material = Engine.Material(Engine.Shader.Find("Corvane/Lit"))
    material.color = color
    material:SetFloat("_Smoothness", 0.2)
    return material
end

-- The rendering layers of everything but the ground: the default one, and the one whose renderers cast shadows.
local kCaster = 1 + 4

local function Put(name, mesh, material, position)
    local object = Engine.GameObject(name)
    object:AddComponent(Engine.MeshFilter).sharedMesh = mesh
    local renderer = object:AddComponent(Engine.MeshRenderer)
    renderer.sharedMaterial = material
    renderer.renderingLayerMask = kCaster
    object.transform.position = position
    return renderer
end

-- Ground, an opaque box, a fence of holes cut by alpha testing and a see-through pane.
local ground = Put("ground", Box(1), Lit(Color(0.55, 0.55, 0.5, 1)), V3(0, -0.5, 4))
ground.transform.localScale = V3(16, 1, 16)
ground.renderingLayerMask = 1
local box = Put("box", Box(1.4), Lit(Color(0.8, 0.3, 0.2, 1)), V3(-1.6, 0.7, 3))

local holes = Engine.Texture2D(8, 8)
for y = 0, 7 do
    for x = 0, 7 do
        holes:SetPixel(x, y, Color(1, 1, 1, ((x + y) % 2 == 0) and 1 or 0))
    end
end
holes:Apply()
local cutout = Lit(Color(0.2, 0.7, 0.3, 1))
cutout.mainTexture = holes
cutout:EnableKeyword("_ALPHATEST_ON")
cutout.renderQueue = 2450
local fence = Put("fence", Quad(1.6), cutout, V3(1.6, 0.9, 3))

local glass = Lit(Color(0.3, 0.5, 1, 0.45))
glass:SetFloat("_SrcBlend", 5)
glass:SetFloat("_DstBlend", 10)
glass:SetFloat("_ZWrite", 0)
glass.renderQueue = 3000
local pane = Put("pane", Quad(1.4), glass, V3(0, 0.8, 1.6))

-- The sun with cascaded shadows, and two coloured point lights near the ground.
local sun = Engine.GameObject("sun"):AddComponent(Engine.Light)
sun.type = 1
sun.shadows = 2
sun.shadowStrength = 0.9
sun.color = Color(1, 0.95, 0.85, 1)
sun.transform.rotation = Engine.Quaternion.Euler(40, -50, 0)
Engine.RenderSettings.sun = sun
local points = {}
for i, spec in ipairs({{V3(-3, 0.6, 1.5), Color(1, 0.2, 0.1, 1)}, {V3(3, 0.6, 1.5), Color(0.1, 0.3, 1, 1)}}) do
    local light = Engine.GameObject("point" .. i):AddComponent(Engine.Light)
    light.type = 2
    light.range = 4
    light.intensity = 3
    light.color = spec[2]
    light.transform.position = spec[1]
    points[i] = light
end

local sky = Engine.Material(Engine.Shader.Find("Corvane/Skybox"))
sky:SetColor("_SkyColor", Color(0.2, 0.4, 0.85, 1))
sky:SetColor("_HorizonColor", Color(0.8, 0.85, 0.9, 1))
sky:SetColor("_GroundColor", Color(0.3, 0.3, 0.25, 1))
Engine.RenderSettings.skybox = sky

-- Bright sparks, held still once they have spread so that every shot sees the same ones.
local sparksObject = Engine.GameObject("sparks")
sparksObject.transform.position = V3(0, 1.2, 5)
local sparks = sparksObject:AddComponent(Engine.ParticleSystem)
local sparksRenderer = sparksObject:GetComponent(Engine.ParticleSystemRenderer)
    or sparksObject:AddComponent(Engine.ParticleSystemRenderer)
local sparkMaterial = Engine.Material(Engine.Shader.Find("Corvane/Particles"))
sparksRenderer.sharedMaterial = sparkMaterial
sparks.useAutoRandomSeed = false
sparks.randomSeed = 5
local function Curve(value)
    local curve = Engine.ParticleSystem.MinMaxCurve()
    curve.constant = value
    return curve
end
local main = sparks.main
main.startLifetime, main.startSpeed, main.startSize = Curve(100), Curve(1.5), Curve(0.35)
local color = Engine.ParticleSystem.MinMaxGradient()
color.color = Color(1, 0.9, 0.3, 1)
main.startColor = color
main.playOnAwake = false
sparks.main = main
sparks:Emit(60)

-- The heat haze: a transparent quad on the distorting rendering layer, bent by the scene distortion.
local hazeMaterial = Lit(Color(1, 1, 1, 0))
hazeMaterial.renderQueue = 3000
local haze = Put("haze", Quad(3), hazeMaterial, V3(0, 1.5, 5))
haze.renderingLayerMask = 16
local distortHolder = Engine.GameObject("distort")
distortHolder:SetActive(false)
local distort = distortHolder:AddComponent(DistortCom)
local bend = Engine.Material(Engine.Shader.Find("Hidden/Corvane/SceneDistort"))
bend:SetFloat("_Strength", 0.05)
distort.material = bend
distort.enabled = false
distortHolder:SetActive(true)

local camera = Engine.GameObject("camera"):AddComponent(Engine.Camera)
camera.gameObject.tag = "MainCamera"
camera.clearFlags = 1
camera.fieldOfView = 55
camera.farClipPlane = 60
camera.transform.position = V3(0, 2.6, -3.5)
camera.transform:LookAt(V3(0, 0.6, 3.5))
local volume = camera.gameObject:AddComponent(Engine.Volume)
volume.sharedProfile = Engine.VolumeProfile()
local profile = volume.profile
local settings = {}
for _, kind in ipairs({SrpEngine.Bloom, SrpEngine.DepthOfField, SrpEngine.ColorAdjustments, SrpEngine.AmbientOcclusion,
                       SrpEngine.Distortion, SrpEngine.RadiaBlur, SrpEngine.MotionBlur}) do
    settings[kind] = profile:Add(kind)
end

-- Each effect as the scripts switch it: on, then back to its resting value.
local effects = {
    {"bloom", function(on)
        local bloom = settings[SrpEngine.Bloom]
        bloom.threshold = 0.8
        bloom.intensity = on and 1.5 or 0
    end},
    {"depthOfField", function(on)
        local dof = settings[SrpEngine.DepthOfField]
        dof.gaussianStart, dof.gaussianEnd = 1, 4
        dof.mode = on and 1 or 0
    end},
    {"colorLut", function(on) settings[SrpEngine.ColorAdjustments].saturation = on and -100 or 0 end},
    {"ambientOcclusion", function(on)
        local ao = settings[SrpEngine.AmbientOcclusion]
        ao.radius, ao.intensity, ao.quaility = 0.6, 1, 8
        ao.openSSAO = on
    end},
    {"distortion", function(on) settings[SrpEngine.Distortion].mode = on and 1 or 0 end},
    {"radiaBlur", function(on) settings[SrpEngine.RadiaBlur].blurFactor = on and 0.1 or 0 end},
    {"motionBlur", function(on)
        local blur = settings[SrpEngine.MotionBlur]
        blur.blurSpread = 1
        blur.waveStrength = on and 6 or 0
    end},
    {"sceneDistort", function(on) distort.enabled = on end},
}
local parts = {
    {"shadows", function(on) sun.shadows = on and 2 or 0 end},
    {"pointLights", function(on) for _, light in ipairs(points) do light.enabled = on end end},
    {"sky", function(on) camera.clearFlags = on and 1 or 2 end},
    {"opaque", function(on) box.enabled = on end},
    {"alphaTested", function(on) fence.enabled = on end},
    {"transparent", function(on) pane.enabled = on end},
    {"particles", function(on) sparksRenderer.enabled = on end},
}

-- What to do on which frame: switch something, wait two frames for it to show, take the shot, switch it back.
local plan = {}
local function After(frames, action)
    plan[#plan + 1] = {frames, action}
end
local function Shoot(name)
    After(0, function() Engine.ScreenCapture.CaptureScreenshot(folder .. name .. ".png") end)
end
-- By index in the shipped configuration, best first; visited lowest first, so that each write changes the level.
local kLevels = {Perfect = 0, Good = 1, Normal = 2, Low = 3}
After(20, function() sparks:Pause() end)
for _, levelName in ipairs({"Low", "Normal", "Good", "Perfect"}) do
    After(1, function() Corvane.QualityConfig.QualityLevel = kLevels[levelName] end)
    After(3, function() end)
    Shoot(levelName .. "-plain")
    for _, effect in ipairs(effects) do
        After(1, function() effect[2](true) end)
        After(2, function() end)
        Shoot(levelName .. "-" .. effect[1])
        After(1, function() effect[2](false) end)
    end
    if levelName == "Perfect" then
        for _, part in ipairs(parts) do
            After(1, function() part[2](false) end)
            After(2, function() end)
            Shoot(levelName .. "-no-" .. part[1])
            After(1, function() part[2](true) end)
        end
    end
end
After(2, function() Engine.Application.Quit(0) end)

local step, wait = 1, plan[1][1]
UpdateBeat:Add(function()
    while step <= #plan and wait == 0 do
        plan[step][2]()
        step = step + 1
        wait = plan[step] and plan[step][1] or 0
    end
    if wait > 0 then
        wait = wait - 1
    end
end)
sparks:Play()
)";

// Reads the finished client's screenshots and measures how far two of them differ. The packing and
// the run itself come from the base class.
class PostClientTest : public Testing::PackageTest {
protected:
    // The window size, passed to the client as the text "320x180". The width is checked again on
    // each level's plain picture.
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 180;

    // Loads one screenshot by its name without the extension. A missing file is recorded as a
    // failure but does not end the test, so one run reports each picture that is absent; the
    // caller gets an empty image and has to cope with it.
    Engine::PixelImage Shot(const std::string& name) const {
        // The script saves to its persistentDataPath, which for this run has to be the "data"
        // directory under the test's folder.
        const Engine::Path path = folder / "data" / (name + ".png");
        if (!Engine::Files::IsFile(path)) {
            // ADD_FAILURE is used because the ASSERT macros return without a value and so can't
            // stand in a function that returns an image.
            ADD_FAILURE() << "no screenshot " << name;
            return {};
        }
        return Engine::ImageCodec::DecodePng(Engine::Files::ReadBytes(path));
    }

    /// The mean difference of two pictures' channels, in steps of 1/255.
    static double Difference(const Engine::PixelImage& a, const Engine::PixelImage& b) {
        // Pictures of different sizes have no channel-by-channel difference, and an empty one
        // would lead to a division by zero below.
        if (a.pixels.size() != b.pixels.size() || a.pixels.empty()) {
            // No real mean is negative, so -1 can't be taken for one. It stays below the lower
            // bounds used in the test, so a change that is expected fails when its picture is
            // missing.
            return -1.0;
        }
        double sum = 0.0;
        for (size_t i = 0; i < a.pixels.size(); ++i) {
            // Both values become int before the subtraction, so a darker channel gives a negative
            // number whose size counts, rather than one wrapped round to a large value.
            sum += std::abs(static_cast<int>(a.pixels[i]) - static_cast<int>(b.pixels[i]));
        }
        // The mean runs over channels, not pixels: the values 10, 20 against 13, 20 differ by 3 in
        // total and by 1.5 on average.
        return sum / static_cast<double>(a.pixels.size());
    }
};

// Runs the client once and then makes 39 comparisons: 8 effects at each of 4 levels, and 7 parts
// of the scene at the best level. An effect that a level does not allow has to leave the picture
// as it was, although the script switches it on there too.
TEST_F(PostClientTest, EachLevelShowsTheEffectsThatItsPipelineAllowsAndTheSceneShowsEveryKindOfObject) {
    // The script has to be in place before PackAndRun, which builds the package from the added
    // sources.
    AddSource("lua/lib/startup.lua", kScene);
    // The script's waits add up to 194 frames: 20 until the sparks are paused, 36 for each of the
    // four levels, 28 for the seven parts and 2 before it quits. A new effect adds 4 frames per
    // level, so the 400 given here must grow once the plan outgrows it.
    const Testing::Process::Result run =
        PackAndRun({"--frames", "400", "--size", std::to_string(kWidth) + "x" + std::to_string(kHeight)});
    // The script ends with Quit(0). Without a proper end the screenshots may be incomplete, so the
    // test stops here and shows the client's output.
    ASSERT_EQ(run.exitCode, 0) << run.output;

    // The shipped pipelines: the lowest level has no post-processing; the wave distortion runs wherever the stack
    // does, and the heat haze is a feature of its own.
    const std::map<std::string, std::vector<std::string>> shown{
        {"Perfect",
         {"bloom", "depthOfField", "colorLut", "ambientOcclusion", "distortion", "radiaBlur", "motionBlur",
          "sceneDistort"}},
        {"Good", {"bloom", "colorLut", "distortion", "radiaBlur", "motionBlur", "sceneDistort"}},
        {"Normal", {"bloom", "colorLut", "distortion", "sceneDistort"}},
        {"Low", {"sceneDistort"}},
    };
    // The map goes through its levels by name, not in the order in which the script visited them.
    // That makes no difference, as the pictures are all on disk by now.
    for (const auto& [level, effects] : shown) {
        // The reference is taken anew for each level, because a change of level may alter the
        // picture by itself and must not count as an effect.
        const Engine::PixelImage plain = Shot(level + "-plain");
        // Without a reference of the right size the comparisons below would mean nothing, so this
        // ends the test instead of just noting a failure.
        ASSERT_EQ(plain.width, kWidth);
        // The full list is walked at each level, not just the effects expected there, so that
        // effects which should be absent are tested as well. The names must match those in the
        // script's effects table, since they form the file names.
        for (const char* effect : {"bloom", "depthOfField", "colorLut", "ambientOcclusion", "distortion", "radiaBlur",
                                   "motionBlur", "sceneDistort"}) {
            // Names the level and the effect in any failure below, including the one for a missing
            // screenshot.
            SCOPED_TRACE(level + " " + effect);
            const double changed = Difference(plain, Shot(level + "-" + effect));
            // The level's list holds std::string, so the search compares the text and not the
            // pointers.
            if (std::ranges::find(effects, effect) != effects.end()) {
                // The mean covers the whole picture, so a local effect is thinned out: one channel
                // in ten changed by 4 gives 0.4 and passes, while the same share changed by 2
                // gives 0.2 and fails.
                EXPECT_GT(changed, 0.3);
            } else {
                // Leaves room for slight differences between two frames of the same scene: one
                // channel in a hundred changed by 4 gives 0.04. The script pauses the sparks
                // before the first picture, as moving ones would add to this.
                EXPECT_LT(changed, 0.05);
            }
        }
    }

    // The script takes parts away at this level only. By then it has put each effect back to rest,
    // so the plain picture is still the right reference.
    const Engine::PixelImage best = Shot("Perfect-plain");
    // These names must match the script's parts table. Each part is switched back on before the
    // next goes, so a picture lacks just one of them.
    for (const char* part : {"shadows", "pointLights", "sky", "opaque", "alphaTested", "transparent", "particles"}) {
        SCOPED_TRACE(part);
        // The bound is lower than the one for effects, as a single object covers just its share of
        // the picture: 1 % of the channels changed by 20 gives 0.2.
        EXPECT_GT(Difference(best, Shot(std::string("Perfect-no-") + part)), 0.1);
    }
}

}  // namespace
}  // namespace SrpEngine
