/*
 * Runs a packaged client on a Lua script that casts a skill twice and then plays a state with
 * triggers, and judges the run by its printed lines and its screenshots. The test packs the script
 * with JSON prefabs whose names and positions the script relies on, so both sides must change
 * together. The script works through a plan keyed by frame number, prints a verdict for each check
 * and saves PNG pictures. Once the client has exited, the C++ side matches the verdicts and
 * compares the pictures pixel by pixel.
 */
#include <regex>

#include "engine/base/Files.h"
#include "engine/graphics/ImageCodec.h"
#include "support/PackageTest.h"

namespace Testing {
namespace {

using testing::HasSubstr;

/// A hero whose controller flies a two-flight bolt and shows three hits, whose triggers answer the "cast" event
/// of its animator with an effect at the hand, a slow beat and a scene tint; a villager to hit; and a wrapped prop.
constexpr std::string_view kScript = R"lua(
local V3 = Engine.Vector3
local root = Engine.Application.streamingAssetsPath .. "/AssetBundle/"
local manifest = Engine.AssetBundle.LoadFromFile(root .. "AssetBundle"):LoadAsset("AssetBundleManifest")
local actors = Engine.AssetBundle.LoadFromFile(root .. "actors-" .. manifest:GetAssetBundleHash("actors"):ToString())
local shots = Engine.Application.persistentDataPath .. "/"

local function Box(size)
    local h = size * 0.5
    local vertices, normals, triangles = {}, {}, {}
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
        for _, i in ipairs({0, 1, 2, 0, 2, 3}) do triangles[#triangles + 1] = base + i end
    end
    local mesh = Engine.Mesh()
    mesh.vertices = vertices
    mesh.normals = normals
    mesh.triangles = triangles
    mesh:RecalculateBounds()
    return mesh
end
local function Lit(color)
    local material = Engine.Material(Engine.Shader.Find("Corvane/Lit"))
    material.color = color
    return material
end
local ball, glow, red = Box(0.4), Lit(Engine.Color(1, 0.8, 0.2, 1)), Lit(Engine.Color(1, 0, 0, 1))
-- The pool's clones of the flying effect and of the hits get a body to see.
local function Dress(object, material)
    if object and not object:GetComponent(Engine.MeshRenderer) then
        object:AddComponent(Engine.MeshFilter).sharedMesh = ball
        object:AddComponent(Engine.MeshRenderer).sharedMaterial = material
    end
end

local lens = Engine.GameObject("lens")
lens.tag = "MainCamera"
local camera = lens:AddComponent(Engine.Camera)
camera.clearFlags = 2
camera.backgroundColor = Engine.Color(0, 0, 0, 1)
lens.transform.position = V3(6, 2, 3)
lens.transform:LookAt(V3(0, 1.2, 3))
local light = Engine.GameObject("sun"):AddComponent(Engine.Light)
light.type = 1
light.transform.forward = V3(-1, -1, 0.3)

local hero = Engine.Object.Instantiate(actors:LoadAsset("assets/actors/hero.prefab"))
local villager = Engine.Object.Instantiate(actors:LoadAsset("assets/actors/villager.prefab"))
villager.transform.position = V3(0, 0, 6)
local hurt = villager.transform:Find("hurt")
local hand = hero.transform:Find("hand")
local controller = hero:GetComponent(ActorController)
local animator = hero:GetComponent(Engine.Animator)

-- The wrapped prop, off to the side, that the tint reaches.
local prop = Engine.Object.Instantiate(actors:LoadAsset("assets/actors/prop.prefab"))
prop.transform.position = V3(0, 1, 3)
local wrapper = prop:GetComponentInChildren(Corvane.CorvaneRenderer)
wrapper.gameObject:AddComponent(Engine.MeshFilter).sharedMesh = Box(1)
local propMaterial = Engine.Material(Engine.Shader.Find("QVSRP/Standard/QVRole_Pbr"))
wrapper.EngineRenderer.sharedMaterial = propMaterial
wrapper.Materials = {propMaterial}

local function Shoot(name) Engine.ScreenCapture.CaptureScreenshot(shots .. name .. ".png") end
local function Now() return Engine.Time.time end

local plan, frame = {}, 0
local function At(when, action) plan[#plan + 1] = {when, action} end

local cast = {}
local function Cast(round)
    local start = Now()
    local record = {}
    cast[round] = record
    controller:PlayProjectile("bolt", villager.transform, hurt, function()
        record.hited = (record.hited or 0) + 1
        record.hitedAt = Now() - start
    end)
    record.perHit = {}
    controller:PlayHurtShow("bolt", villager.transform, hurt, function()
        record.perHit[#record.perHit + 1] = Now() - start
    end)
    record.shares, record.sum = 0, 0
    controller:PlayHurt("bolt", function(share) record.shares = record.shares + 1 record.sum = record.sum + share end)
    record.start = start
end

local function Report(round)
    local record = cast[round]
    print("hited once at the first arrival", round, record.hited == 1 and record.hitedAt > 0.5 and record.hitedAt < 1.0)
    print("launcher freed at the second", round, record.freedAt ~= nil and record.freedAt - record.hitedAt > 0.4)
    local paced = #record.perHit == 3
    for i = 2, #record.perHit do
        paced = paced and math.abs(record.perHit[i] - record.perHit[i - 1] - 0.2) < 0.03
    end
    print("per hit paced", round, paced)
    print("shares add up", round, record.shares == 3 and math.abs(record.sum - 1) < 1e-5)
end

local launcherId, sparkId
local function Watch(round)
    local record = cast[round]
    if record == nil or record.freedAt then return end
    local launcher = Engine.GameObject.Find("Volley(Clone)")
    if launcher then
        record.launcher = launcher:GetInstanceID()
    elseif record.launcher then
        record.freedAt = Now() - record.start
    end
    Dress(Engine.GameObject.Find("Trail(Clone)"), glow)
    local spark = Engine.GameObject.Find("Spark(Clone)")
    Dress(spark, red)
    if round == 1 and spark and not HIT_SHOT then
        HIT_SHOT = frame + 1
        local point = camera:WorldToScreenPoint(hurt.position)
        print("hurt point on screen", math.floor(point.x), math.floor(point.y),
              V3.Distance(spark.transform.position, hurt.position) < 1e-4)
    end
    if spark then record.spark = spark:GetInstanceID() end
end

At(2, function() Shoot("before") Cast(1) end)
At(30, function() Shoot("flight") end)
At(120, function()
    Report(1)
    Cast(2)
end)
At(240, function()
    Report(2)
    print("clones reused", cast[1].launcher == cast[2].launcher and cast[1].spark == cast[2].spark)
    print("parked", Engine.GameObject.Find("Volley(Clone)") == nil and Engine.GameObject.Find("Spark(Clone)") == nil)
    Shoot("plain")
    animator:Play("Cast")
end)
local haltStart
At(241, function()
    print("slowed", Engine.Time.timeScale)
    haltStart = Engine.Time.unscaledTime
end)
At(244, function()
    local effect = Engine.GameObject.Find("Flare(Clone)")
    print("effect at the hand", effect ~= nil and V3.Distance(effect.transform.position, hand.position) < 1e-4)
end)
At(252, function() Shoot("tinted") end)
local haltSeen = false
At(400, function()
    Shoot("after")
    print("halted for", string.format("%.2f", HALT_END - haltStart))
    Engine.Application.Quit(0)
end)

function GameUpdate()
    frame = frame + 1
    Watch(1)
    Watch(2)
    if haltStart and not HALT_END and Engine.Time.timeScale == 1 then HALT_END = Engine.Time.unscaledTime end
    if frame == HIT_SHOT then Shoot("hit") end
    for _, step in ipairs(plan) do
        if step[1] == frame then step[2]() end
    end
end
)lua";

// Lasts 0.3 + 0.1 = 0.4 s. It is a std::string, not a view, so that the raw literals around it can
// be joined to it with +.
const std::string kSpark = R"({"type": "Corvane.EffectControl", "duration": 0.3, "fadeout": 0.1})";

class SkillClientTest : public PackageTest {
protected:
    // Takes the name that the script gave to Shoot; the client's `persistentDataPath` is the
    // `data` directory under the test's folder.
    Engine::PixelImage Shot(const std::string& name) const {
        const Engine::Path path = folder / "data" / (name + ".png");
        if (!Engine::Files::IsFile(path)) {
            // The ASSERT macros need a function that returns void, so a missing picture is
            // recorded as a failure here and the caller goes on with an empty image.
            ADD_FAILURE() << "no screenshot " << name;
            return {};
        }
        return Engine::ImageCodec::DecodePng(Engine::Files::ReadBytes(path));
    }

    /// How many pixels of the two pictures differ at all.
    static size_t Changed(const Engine::PixelImage& a, const Engine::PixelImage& b) {
        // Pictures of unequal size count as wholly different, so they cannot pass a check for zero
        // changes.
        if (a.pixels.size() != b.pixels.size()) {
            return SIZE_MAX;
        }
        size_t changed = 0;
        // Four bytes make a pixel. With the bound written as i + 3 an empty picture skips the
        // loop, where size() - 3 would wrap round to a huge number.
        for (size_t i = 0; i + 3 < a.pixels.size(); i += 4) {
            // A pixel adds one at most: (10, 20, 30) against (11, 25, 30) adds 1. The fourth byte,
            // alpha, is left out.
            changed +=
                a.pixels[i] != b.pixels[i] || a.pixels[i + 1] != b.pixels[i + 1] || a.pixels[i + 2] != b.pixels[i + 2];
        }
        return changed;
    }
};

// Two identical casts, at frames 2 and 120, come first, so that the second can show by instance id
// that the launcher and the spark are reused. Frame 240 checks that both are parked and only then
// plays the Cast state, whose event starts the flare, the slow beat and the tint. The times of the
// casts are thus measured before the slow beat can stretch them.
TEST_F(SkillClientTest, AHeroCastsAMultiFlightBoltWithHitsASlowBeatAndATintOnPooledEffects) {
    AddSource("lua/lib/startup.lua", kScript);
    AddSource("assets/skills/spark.prefab", R"({"name": "Spark", "components": [)" + kSpark + "]}");
    AddSource("assets/skills/flare.prefab", R"({"name": "Flare", "components": [)" + kSpark + "]}");
    // The trail's 1 s outlasts a flight of about 0.72 s. The prefab has no mesh; the script's
    // Dress gives the clone its body.
    AddSource("assets/skills/trail.prefab", R"({"name": "Trail", "components": [
        {"type": "Corvane.EffectControl", "duration": 1, "fadeout": 0.1}]})");
    // The hand is at (0.4, 1.2, 0.3) and the hurt point at (0, 1.5, 6), 5.72 m apart, so at speed
    // 8 the first flight takes about 0.72 s, inside the script's window of 0.5 to 1.0 s. The
    // second starts 0.5 s later, and the launcher must outlive the first arrival by more than 0.4
    // s. A change of delay, speed or position shifts these times.
    AddSource("assets/skills/volley.prefab", R"({"name": "Volley", "components": [{"type": "ProjectileMulitiply",
        "projectileObjects": [
            {"delay": 0, "speedBase": 8, "speedMultiplier": 0, "effectPrefab": "trail.prefab", "hitEffect": "spark.prefab"},
            {"delay": 0.5, "speedBase": 8, "speedMultiplier": 0, "effectPrefab": "trail.prefab", "hitEffect": "spark.prefab"}]}]})");
    // Idle is the default, so nothing fires until the script plays Cast by name; entering that
    // state raises "cast", the event that the hero's three trigger lists wait for.
    AddSource("assets/actors/moves.asset", R"({"type": "Engine.AnimatorController",
        "layers": [{"name": "Base Layer", "defaultState": "Idle", "states": [{"name": "Idle"}, {"name": "Cast",
            "behaviours": [{"type": "Corvane.AnimatorStateBehaviour", "enterActions": [{"eventName": "cast"}]}]}]}]})");
    // Both lists of the controller are keyed by the action "bolt", which Cast passes to its three
    // calls. Report expects the three hits 0.2 s apart, with shares that sum to 1. The halt's 0.25
    // is the time scale that the script prints one frame after playing Cast. The tint takes 0.1 +
    // 0.5 + 0.1 = 0.7 s and must be over by the picture of frame 400.
    AddSource("assets/actors/hero.prefab", R"({"name": "Hero", "children": [{"name": "hand", "id": "hand",
        "position": [0.4, 1.2, 0.3]}], "components": [
        {"type": "Engine.Animator", "runtimeAnimatorController": "moves.asset"},
        {"type": "ActorTriggers",
         "effects": [{"eventName": "cast", "effectAsset": {"bundleName": "skills", "assetName": "assets/skills/flare.prefab"},
                      "referenceNode": "#hand", "isAttach": true}],
         "halts": [{"eventName": "cast", "haltTime": 0.6, "slowDown": 0.25}],
         "sceneFades": [{"eventName": "cast", "color": [1, 0, 0, 1], "fadeIn": 0.1, "hold": 0.5, "fadeOut": 0.1}]},
        {"type": "ActorController",
         "projectiles": [{"Action": "bolt", "Projectile": {"bundleName": "skills", "assetName": "assets/skills/volley.prefab"},
                          "FromPosition": "#hand"}],
         "hurts": [{"Action": "bolt", "HurtPosition": 1, "HitCount": 3, "HitInterval": 0.2,
                    "HurtEffect": {"bundleName": "skills", "assetName": "assets/skills/spark.prefab"},
                    "HitEffect": {"bundleName": "skills", "assetName": "assets/skills/spark.prefab"}}]}]})");
    // The villager has no renderer, so it cannot colour the pixel read at the hurt point. The
    // script moves the root to z = 6, which puts that point at (0, 1.5, 6).
    AddSource("assets/actors/villager.prefab", R"({"name": "Villager", "children": [{"name": "hurt",
        "position": [0, 1.5, 0]}]})");
    AddSource("assets/actors/prop.prefab", R"({"name": "Prop", "components": [{"type": "SceneRenderers"}],
        "children": [{"name": "box", "components": [
            {"type": "Engine.MeshRenderer"},
            {"type": "Corvane.CorvaneRenderer"}]}]})");

    // The script quits with code 0 at frame 400, so the limit has to stay above the last step of
    // its plan.
    const Process::Result run = PackAndRun({"--frames", "420", "--size", "160x90"});

    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Lua's print puts a tab between its values. The round number is part of the line, so a true
    // from the first cast cannot stand in for the second.
    for (const char* line :
         {"hited once at the first arrival\t1\ttrue", "launcher freed at the second\t1\ttrue", "per hit paced\t1\ttrue",
          "shares add up\t1\ttrue", "hited once at the first arrival\t2\ttrue", "launcher freed at the second\t2\ttrue",
          "per hit paced\t2\ttrue", "shares add up\t2\ttrue", "clones reused\ttrue", "parked\ttrue", "slowed\t0.25",
          "effect at the hand\ttrue"}) {
        EXPECT_THAT(run.output, HasSubstr(line));
    }
    // The halt counts 0.6 s of unscaled time, to the frame.
    EXPECT_THAT(run.output, testing::ContainsRegex("halted for\t0\\.(58|60|62)"));
    // Frame 2 takes this picture and then casts. Watch, which gives the trails their bodies, runs
    // ahead of the plan's steps, so no trail has a body before frame 3.
    const Engine::PixelImage before = Shot("before");
    EXPECT_GT(Changed(before, Shot("flight")), 0u);  // The bolt and its effects are in the picture.
    // The first hit shows at the hurt point.
    const std::smatch at = [&] {
        // The match holds iterators into run.output, which lives to the end of the test; a
        // temporary string would leave them dangling.
        std::smatch match;
        // The closing true says that the spark lay within 1e-4 of the hurt point. The groups take
        // digits only, so a negative coordinate gives no match.
        std::regex_search(run.output, match, std::regex("hurt point on screen\t(\\d+)\t(\\d+)\ttrue"));
        return match;
    }();
    // The whole match and its two groups make three; without a match the size is 0 and there is
    // nothing for stoi to parse.
    ASSERT_EQ(at.size(), 3u) << run.output;
    const Engine::PixelImage hit = Shot("hit");
    const int x = std::stoi(at[1]);
    const int y = std::stoi(at[2]);
    ASSERT_TRUE(x >= 0 && y >= 0 && x < hit.width && y < hit.height);
    // Screen rows count from the bottom, as the picture's rows do.
    const size_t pixel = (static_cast<size_t>(y) * static_cast<size_t>(hit.width) + x) * 4;
    // Strong red rules out the black background, and little green rules out the trail, whose
    // colour (1, 0.8, 0.2) carries much of it.
    EXPECT_GT(hit.pixels[pixel], 100);
    EXPECT_LT(hit.pixels[pixel + 1], 60);
    // Taken just before the Cast state is played. The script never gives the flare a body, so what
    // differs in the tinted picture comes from the tint.
    const Engine::PixelImage plain = Shot("plain");
    EXPECT_GT(Changed(plain, Shot("tinted")), 20u);
    EXPECT_EQ(Changed(plain, Shot("after")), 0u);  // The tint gave back the exact pixels.
}

}  // namespace
}  // namespace Testing
