/*
 * Writes a short sine tone as a WAV file, packs it with an audio item that refers to it, and has
 * the client play the item from a Lua script. The script prints the clip's data, whether a second
 * play is let through, and the frame at which the sound ended; the test matches these lines. A
 * further test gives the packer plain text under a sound's file name and expects a refusal.
 */
#include <cmath>

#include "support/PackageTest.h"

namespace Testing {
namespace {

using testing::HasSubstr;

/// A mono 16-bit WAV file of a quarter second of 440 Hz at 48 kHz, laid out by hand.
std::string Wav() {
    constexpr uint32_t kRate = 48000;
    constexpr uint32_t kFrames = kRate / 4;
    std::string bytes;
    // Appends the low `size` bytes, lowest first, as WAV wants them: put(48000, 4) gives 80 BB 00
    // 00.
    const auto put = [&](uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    };
    bytes += "RIFF";
    // The RIFF size counts what follows it: 36 bytes of headers and 12000 samples of 2 bytes,
    // 24036 in all.
    put(36 + kFrames * 2, 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(kRate, 4);
    put(kRate * 2, 4);
    put(2, 2);
    put(16, 2);
    bytes += "data";
    put(kFrames * 2, 4);
    for (uint32_t i = 0; i < kFrames; ++i) {
        const double sample = 0.5 * std::sin(2 * 3.14159265358979 * 440.0 * i / kRate);
        // Going through int16_t keeps a negative sample's bit pattern, so -1 is written as FF FF;
        // converting a negative double straight to an unsigned type is undefined. The peak is
        // 16383.
        put(static_cast<uint16_t>(static_cast<int16_t>(sample * 32767)), 2);
    }
    return bytes;
}

class AudioImporterTest : public PackageTest {};

TEST_F(AudioImporterTest, TheClientPlaysAnAuthoredItemOfAPackedClip) {
    AddSource("assets/sounds/beep.wav", Wav());
    AddSource("assets/sounds/beep.asset", R"({"type": "Corvane.AudioItem", "volume": 0.5, "maxCount": 1,
        "subItems": [{"audioClip": "sounds:assets/sounds/beep.wav", "pitch": 2}]})");
    AddSource("lua/lib/startup.lua", R"(
        local root = Engine.Application.streamingAssetsPath .. "/AssetBundle/"
        local manifest = Engine.AssetBundle.LoadFromFile(root .. "AssetBundle"):LoadAsset("AssetBundleManifest")
        local bundle = Engine.AssetBundle.LoadFromFile(root .. "sounds-" .. manifest:GetAssetBundleHash("sounds"):ToString())
        local item = bundle:LoadAsset("assets/sounds/beep.asset")
        local clip = bundle:LoadAsset("assets/sounds/beep.wav")
        print(string.format("clip %.2f %d", clip.length, clip.frequency))
        local holder = Engine.GameObject("sounds").transform
        local controller = item:Play(Corvane.AudioSourcePool(holder, holder))
        controller:Play()
        print("valid", item:IsValid(), "playing", controller.IsPlaying, "second", item:Play(Corvane.AudioSourcePool(holder, holder)).IsPlaying)
        function GameUpdate()
            controller:Update()
            if not controller.IsPlaying then
                print("ended after", Engine.Time.frameCount)
                controller:FinshAudio()
                Engine.Application.Quit(0)
            end
        end
    )");

    const Process::Result run = PackAndRun({"--frames", "200"});

    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("clip 0.25 48000"));
    // The item's `maxCount` is 1, so a second play while the first still sounds gives a controller
    // that is not playing.
    EXPECT_THAT(run.output, HasSubstr("valid\ttrue\tplaying\ttrue\tsecond\tfalse"));
    // At twice the pitch a quarter second lasts about six frames of 0.02 s.
    EXPECT_THAT(run.output, testing::ContainsRegex("ended after\t[5-9]\n"));
}

TEST_F(AudioImporterTest, AFileThatIsNoSoundIsRefused) {
    AddSource("lua/lib/startup.lua", "");
    AddSource("assets/sounds/broken.ogg", "not a sound at all");

    const Process::Result packed = Pack();

    EXPECT_NE(packed.exitCode, 0);
    EXPECT_THAT(packed.output, HasSubstr("broken.ogg"));
    EXPECT_THAT(packed.output, HasSubstr("no sound that can be decoded"));
}

}  // namespace
}  // namespace Testing
