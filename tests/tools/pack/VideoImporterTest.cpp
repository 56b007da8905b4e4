/*
 * Builds small picture and sound files in memory, adds them to a package as sources, and checks
 * what packing makes of them. The first test goes the whole way: a JSON recipe is packed into a
 * clip, and a Lua startup script then loads that clip, plays it and prints what it sees. The test
 * reads those printed lines back from the run's output. The other two tests stop after packing and
 * expect a failing exit code with a message that names the faulty source.
 */
#include "engine/graphics/Texture2D.h"
#include "engine/scene/Runtime.h"
#include "support/PackageTest.h"

namespace Testing {
namespace {

using testing::HasSubstr;

/// A PNG file of one colour.
std::string Png(const Engine::Color& colour, int width = 24, int height = 16) {
    // The runtime is declared before the picture, so it outlives it; the returned string holds its
    // own copy of the PNG bytes.
    const Engine::Runtime runtime({.frameStep = 0.02});
    Engine::Texture2D picture(width, height, Engine::TextureFormat::RGBA32, false);
    picture.Fill(colour);
    return std::string(Engine::AsText(picture.EncodeToPNG()));
}

/// A mono 16-bit WAV file of half a second of silence at 22050 Hz.
std::string Wav() {
    constexpr uint32_t kFrames = 11025;
    std::string bytes = "RIFF";
    // Writes the lowest byte first, as WAV requires: 22050 is 0x5622 and becomes 22 56 00 00 in
    // four bytes.
    const auto put = [&](uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    };
    // The RIFF size leaves out its own eight bytes of tag and length: 36 + 22050 = 22086 for a
    // file of 22094 bytes.
    put(36 + kFrames * 2, 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(22050, 4);
    put(22050 * 2, 4);
    put(2, 2);
    put(16, 2);
    bytes += "data";
    put(kFrames * 2, 4);
    bytes.append(kFrames * 2, '\0');
    return bytes;
}

class VideoImporterTest : public PackageTest {};

TEST_F(VideoImporterTest, ARecipeOfPicturesBecomesAClipThatTheClientPlaysOnARawImage) {
    AddSource("assets/movies/frames/a.png", Png({1, 0, 0, 1}));
    AddSource("assets/movies/frames/b.png", Png({0, 1, 0, 1}));
    AddSource("assets/movies/frames/c.png", Png({0, 0, 1, 1}));
    AddSource("assets/movies/quiet.wav", Wav());
    // Frame and sound paths are relative to the recipe's folder. Listing c.png twice gives four
    // frames from three files, so the clip lasts 4 / 8 = 0.5 s.
    AddSource("assets/movies/manual.clip.json", R"({"frames": ["frames/a.png", "frames/b.png", "frames/c.png",
        "frames/c.png"], "frameRate": 8, "sound": "quiet.wav"})");
    // The recipe manual.clip.json is loaded under the name manual.ogv. The script quits from the
    // end callback, after printing the line checked last.
    AddSource("lua/lib/startup.lua", R"(
        local root = Engine.Application.streamingAssetsPath .. "/AssetBundle/"
        local manifest = Engine.AssetBundle.LoadFromFile(root .. "AssetBundle"):LoadAsset("AssetBundleManifest")
        local bundle = Engine.AssetBundle.LoadFromFile(root .. "movies-" .. manifest:GetAssetBundleHash("movies"):ToString())
        local clip = bundle:LoadAsset("assets/movies/manual.ogv")
        print(string.format("clip %d %g %dx%d", clip.frameCount, clip.frameRate, clip.width, clip.height))
        local screen = Engine.GameObject("screen")
        local image = screen:AddComponent(Engine.RawImage)
        screen:AddComponent(Engine.VideoPlayer)
        local speaker = screen:AddComponent(Engine.AudioSource)
        local movie = screen:AddComponent(VideoMovie)
        movie.rawImage = image
        movie.audioSource = speaker
        movie:SetPlayerPlayCallBack(function(player) print("prepared", player.frameCount, movie:GetTime()) end)
        movie:SetPlayEndOrPlayLoopCallBack(function(player)
            print("ended after", Engine.Time.frameCount, tostring(image.texture == player.texture),
                tostring(speaker.clip ~= nil))
            Engine.Application.Quit(0)
        end)
        movie:SetVideoClip(clip, true)
    )");

    const Process::Result run = PackAndRun({"--frames", "200"});

    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("clip 4 8 24x16"));
    // Lua's print puts tabs between its arguments, hence the \t here and below.
    EXPECT_THAT(run.output, HasSubstr("prepared\t4\t0"));
    // Four frames at 8 a second end after half a second: 25 steps of 0.02 s.
    EXPECT_THAT(run.output, testing::ContainsRegex("ended after\t2[5-7]\ttrue\ttrue\n"));
}

TEST_F(VideoImporterTest, VideosAreCheckedAndBadOnesRefusedByName) {
    AddSource("lua/lib/startup.lua", "");
    // Starts with the Ogg page marker but has no page behind it, so a check of the first four
    // bytes alone would let it through.
    AddSource("assets/movies/broken.ogv", "OggS is all there is");
    const Process::Result packed = Pack();
    EXPECT_NE(packed.exitCode, 0);
    EXPECT_THAT(packed.output, HasSubstr("broken.ogv"));
    EXPECT_THAT(packed.output, HasSubstr("no video that can be played"));
}

TEST_F(VideoImporterTest, ARecipeWhoseFramesDifferInSizeIsRefusedAtTheFrame) {
    AddSource("lua/lib/startup.lua", "");
    AddSource("assets/movies/odd.clip.json", R"({"frames": ["a.png", "b.png"]})");
    AddSource("assets/movies/a.png", Png({1, 1, 1, 1}));
    // The first frame sets the size, so the second is the one reported, with its index counted
    // from zero.
    AddSource("assets/movies/b.png", Png({1, 1, 1, 1}, 8, 8));
    const Process::Result packed = Pack();
    EXPECT_NE(packed.exitCode, 0);
    EXPECT_THAT(packed.output, HasSubstr("odd.clip.json"));
    EXPECT_THAT(packed.output, HasSubstr("frames[1]"));
    EXPECT_THAT(packed.output, HasSubstr("is 8 x 8, not 24 x 16"));
}

}  // namespace
}  // namespace Testing
