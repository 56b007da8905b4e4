/*
 * Builds a tiny glTF model in memory, packs it and checks what becomes of its animation. One test
 * runs the client on the package, where a Lua script loads the prefab and its controller, and
 * reads the pose back from the lines the script prints. The other stops at the packer and reads
 * its refusal. Both take the model from the same helper, which differs between them only in one
 * declared count.
 */
#include <cstring>

#include "engine/base/Base64.h"
#include "support/PackageTest.h"

namespace Testing {
namespace {

using testing::HasSubstr;

/// A lone "Hips" node and the animation "spin": a quarter turn about glTF's +Y over a second, and a step of one
/// metre along glTF's +X at half a second. `valueCount` rotation values go with the two times.
std::string Spinner(int valueCount = 2) {
    // Times, rotations, step times and steps lie end to end, 8 + 32 + 8 + 24 = 72 bytes. The
    // offsets 0, 8, 40 and 48 are repeated in the bufferViews below, and 72 in the buffer's
    // byteLength, so a change here has to be made there too.
    std::vector<uint8_t> buffer(8 + 32 + 8 + 24);
    const float times[2] = {0, 1};
    // Quaternions in x, y, z, w order: the first is no turn, and the second has sin 45° = cos 45°
    // = 0.7071, which is 90° about Y.
    const float turns[8] = {0, 0, 0, 1, 0, 0.70710678f, 0, 0.70710678f};
    const float stepTimes[2] = {0, 0.5f};
    const float steps[6] = {0, 0, 0, 1, 0, 0};
    std::memcpy(buffer.data(), times, 8);
    std::memcpy(buffer.data() + 8, turns, 32);
    std::memcpy(buffer.data() + 40, stepTimes, 8);
    std::memcpy(buffer.data() + 48, steps, 24);
    // Doubled braces are literal ones to fmt, which fills in just the rotation accessor's count
    // and the base64 text. With a `valueCount` of 1 the buffer still holds both rotations and only
    // the declared count falls short.
    return fmt::format(R"({{
        "asset": {{"version": "2.0"}}, "scene": 0, "scenes": [{{"nodes": [0]}}], "nodes": [{{"name": "Hips"}}],
        "animations": [{{"name": "spin",
            "channels": [{{"sampler": 0, "target": {{"node": 0, "path": "rotation"}}}},
                         {{"sampler": 1, "target": {{"node": 0, "path": "translation"}}}}],
            "samplers": [{{"input": 0, "output": 1}}, {{"input": 2, "output": 3, "interpolation": "STEP"}}]}}],
        "accessors": [
            {{"bufferView": 0, "componentType": 5126, "count": 2, "type": "SCALAR", "min": [0], "max": [1]}},
            {{"bufferView": 1, "componentType": 5126, "count": {}, "type": "VEC4"}},
            {{"bufferView": 2, "componentType": 5126, "count": 2, "type": "SCALAR", "min": [0], "max": [0.5]}},
            {{"bufferView": 3, "componentType": 5126, "count": 2, "type": "VEC3"}}],
        "bufferViews": [{{"buffer": 0, "byteOffset": 0, "byteLength": 8}}, {{"buffer": 0, "byteOffset": 8, "byteLength": 32}},
                        {{"buffer": 0, "byteOffset": 40, "byteLength": 8}}, {{"buffer": 0, "byteOffset": 48, "byteLength": 24}}],
        "buffers": [{{"byteLength": 72, "uri": "data:application/octet-stream;base64,{}"}}]
    }})",
                       valueCount, Engine::Base64::Encode(buffer));
}

class AnimationImportTest : public PackageTest {};

TEST_F(AnimationImportTest, AModelsAnimationsBecomeClipsSampledAndMirroredIntoOurFrame) {
    AddSource("assets/art/spinner.gltf", Spinner());
    AddSource("assets/art/spinning.asset", R"({"type": "Engine.AnimatorController",
        "layers": [{"name": "Base Layer", "defaultState": "Spin", "states": [{"name": "Spin", "motion": "spinner.gltf#spin"}]}]})");
    AddSource("lua/lib/startup.lua", R"(
        local root = Engine.Application.streamingAssetsPath .. "/AssetBundle/"
        local manifest = Engine.AssetBundle.LoadFromFile(root .. "AssetBundle"):LoadAsset("AssetBundleManifest")
        local bundle = Engine.AssetBundle.LoadFromFile(root .. "art-" .. manifest:GetAssetBundleHash("art"):ToString())
        local spinner = Engine.Object.Instantiate(bundle:LoadAsset("assets/art/spinner.prefab"))
        local animator = spinner:AddComponent(Engine.Animator)
        animator.runtimeAnimatorController = bundle:LoadAsset("assets/art/spinning.asset")
        local hips = spinner.transform:Find("Hips")
        function GameUpdate()
            local frame = Engine.Time.frameCount
            if frame == 10 then print(string.format("early %.2f", hips.localPosition.x)) end
            if frame == 100 then
                print(string.format("late %.1f %.2f", hips.localEulerAngles.y, hips.localPosition.x))
                Engine.Application.Quit(0)
            end
        end
    )");

    const Process::Result run = PackAndRun({"--frames", "200"});

    EXPECT_EQ(run.exitCode, 0) << run.output;
    // glTF's +X is our -X, so its quarter turn to the left is ours to the right; the step holds until half a second.
    EXPECT_THAT(run.output, HasSubstr("early 0.00"));
    // A turn of -90° reads as 270 in Euler angles, and the step from 0 to 1 arrives as -1.
    EXPECT_THAT(run.output, HasSubstr("late 270.0 -1.00"));
}

TEST_F(AnimationImportTest, AnAnimationWithFewerValuesThanTimesIsRefused) {
    // One rotation is declared against two key times.
    AddSource("assets/art/spinner.gltf", Spinner(1));
    AddSource("lua/lib/startup.lua", "");

    const Process::Result packed = Pack();

    EXPECT_NE(packed.exitCode, 0);
    EXPECT_THAT(packed.output, HasSubstr("fewer values than times"));
}

}  // namespace
}  // namespace Testing
