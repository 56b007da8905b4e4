/*
 * Tests video playback from clips in memory, package or local files and HTTP, along with the
 * encoder and the clean-up after a player. The fixture's player writes its events into notes and
 * errors, so tests compare the order of frames, preparation and end as one list. Pictures are
 * checked by reading pixels back from the player's render texture. Playback moves on with the
 * runtime's stepped frames, so times follow from step counts. A clip in memory is ready as soon as
 * Prepare returns, while a fetched one needs steps until it is.
 */
#include <cmath>
#include <numbers>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Files.h"
#include "engine/device/Application.h"
#include "engine/graphics/GraphicsTest.h"
#include "engine/graphics/Profiler.h"
#include "engine/graphics/SystemInfo.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoEncoder.h"
#include "engine/video/VideoModule.h"
#include "engine/video/VideoPlayer.h"
#include "support/HttpServer.h"

namespace Engine {
namespace {

/// The clip that ffmpeg made for these tests: 64 x 48 at 12 frames a second, frames 0 to 3 red, 4 to 7 green and 8
/// blue (ffmpeg leaves out the trailing repeats), a white 16 x 12 box at the top left of every frame, key frames
/// every fourth frame, and one second of a 440 Hz tone at 22050 Hz.
Bytes Colours() {
    // Found from the test program: its build folder sits two levels below the source tree's root.
    std::error_code error;
    // With the error argument a failed read gives an empty path instead of throwing, and the loop
    // then does not run.
    for (Path at = std::filesystem::read_symlink("/proc/self/exe", error).parent_path(); !at.empty();
         at = at.parent_path()) {
        const Path candidate = at / "tests/engine/video/fixtures/colours.ogv";
        if (Files::IsFile(candidate)) {
            return Files::ReadBytes(candidate);
        }
        // The parent of the root is the root itself, so without this the climb would not end.
        if (at == at.root_path()) {
            break;
        }
    }
    ADD_FAILURE() << "colours.ogv not found";
    // The failure is already recorded, so the calling test fails even though it carries on with
    // empty bytes.
    return {};
}

/// The fixture's pages of every stream but the first (the picture stream): sound alone.
Bytes SoundOnly(const Bytes& file) {
    // Walks the Ogg pages by their lengths and copies whole pages, so their checksums stay valid.
    Bytes kept;
    uint32_t first = 0;
    // The fixed part of a page header is 27 bytes; a shorter rest at the end is ignored.
    for (size_t at = 0; at + 27 <= file.size();) {
        const auto byte = [&](size_t i) { return static_cast<uint32_t>(file[at + i]); };
        // The stream's serial number is stored in bytes 14 to 17, lowest byte first.
        const uint32_t serial = byte(14) | byte(15) << 8 | byte(16) << 16 | byte(17) << 24;
        const size_t segments = byte(26);
        // A page is its header, a table of segment sizes and the segments themselves. With two
        // segments of 255 and 10 bytes that is 27 + 2 + 265 = 294.
        size_t length = 27 + segments;
        for (size_t s = 0; s < segments; ++s) {
            length += byte(27 + s);
        }
        // The page at offset 0 belongs to the picture stream, so its serial marks the pages to
        // leave out.
        if (at == 0) {
            first = serial;
        } else if (serial != first) {
            kept.insert(kept.end(), file.begin() + static_cast<ptrdiff_t>(at),
                        file.begin() + static_cast<ptrdiff_t>(at + length));
        }
        at += length;
    }
    return kept;
}

class VideoPlayerTest : public Testing::GraphicsTest {
protected:
    VideoPlayerTest() {
        // The types must be registered before the player is added to its object.
        RegisterAudioTypes(types);
        RegisterVideoTypes(types);
        player = GameObject::Create("screen")->AddComponent<VideoPlayer>([](VideoPlayer& added) {
            // Nothing plays until a test asks for it, and frame events are switched on so that
            // notes can list the frames.
            added.playOnAwake = false;
            added.sendFrameReadyEvents = true;
        });
        player->prepareCompleted.Add([this](VideoPlayer&) { notes.push_back("prepared"); });
        player->frameReady.Add([this](VideoPlayer&, int64_t frame) { notes.push_back(std::to_string(frame)); });
        player->loopPointReached.Add([this](VideoPlayer&) { notes.push_back("end"); });
        player->errorReceived.Add([this](VideoPlayer&, const std::string& message) { errors.push_back(message); });
    }

    // Only swaps the source and the clip; the test still has to call Prepare or Play.
    void UseClip(Bytes data) {
        player->source = VideoSource::VideoClip;
        player->clip = VideoClip::Create("colours", std::move(data));
    }

    /// The colour of the video's picture at a pixel, bottom row first.
    Color At(int x, int y) {
        // The cast relies on the player's texture being a render texture, so call this only once a
        // picture has been prepared. The texture stays bound as the render target afterwards.
        const Ref<RenderTexture> target(static_cast<RenderTexture*>(player->GetTexture().Get()));
        Graphics::SetRenderTarget(target);
        return ReadBack()->GetPixel(x, y);
    }

    Ref<VideoPlayer> player;
    std::vector<std::string> notes;
    std::vector<std::string> errors;
};

const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
const Color kBlue{0, 0, 1, 1};
const Color kWhite{1, 1, 1, 1};

MATCHER_P(Roughly, expected, "is roughly the colour") {
    *result_listener << fmt::format("which is ({}, {}, {})", arg.r, arg.g, arg.b);
    // Theora is lossy and stores colour in another form than RGB, so exact values would not come
    // back. Alpha is not compared.
    return std::abs(arg.r - expected.r) < 0.1f && std::abs(arg.g - expected.g) < 0.1f &&
           std::abs(arg.b - expected.b) < 0.1f;
}

TEST_F(VideoPlayerTest, APreparedClipShowsItsFramesAndSeeksFromTheirKeyFrames) {
    UseClip(Colours());
    EXPECT_EQ(player->clip->FrameCount(), 9);
    EXPECT_DOUBLE_EQ(player->clip->FrameRate(), 12.0);
    player->Prepare();
    ASSERT_TRUE(player->IsPrepared());
    // Frame 0 is shown before the player reports that it is prepared.
    EXPECT_THAT(notes, testing::ElementsAre("0", "prepared"));
    EXPECT_EQ(player->Width(), 64);
    EXPECT_EQ(player->Height(), 48);
    EXPECT_EQ(player->FrameCount(), 9u);
    EXPECT_THAT(At(40, 10), Roughly(kRed));
    // The box stands at the picture's top left.
    EXPECT_THAT(At(4, 43), Roughly(kWhite));
    // The box is 12 rows high in a picture of 48, so it covers rows 36 to 47 from the bottom: row
    // 43 is inside and row 30 below.
    EXPECT_THAT(At(4, 30), Roughly(kRed));

    // Frame 6 is no key frame, so decoding has to start from frame 4. Frame 8 is a key frame
    // itself.
    player->SetFrame(6);
    EXPECT_THAT(At(40, 10), Roughly(kGreen));
    player->SetFrame(8);
    EXPECT_THAT(At(40, 10), Roughly(kBlue));
    // Back again, through frame 0's key frame.
    player->SetFrame(2);
    EXPECT_THAT(At(40, 10), Roughly(kRed));
    // The time is the frame's start: frame 2 at 12 frames a second.
    EXPECT_NEAR(player->Time(), 2.0 / 12.0, 1e-9);
    EXPECT_TRUE(errors.empty());
}

TEST_F(VideoPlayerTest, PlayingFollowsRealTimeTellsTheEndAndSendsTheSoundToItsSource) {
    UseClip(Colours());
    const auto speaker = player->GetGameObject().AddComponent<AudioSource>();
    player->SetTargetAudioSource(0, speaker);
    // Play prepares the clip itself, as the notes below show, and gives the speaker a clip with
    // the sound.
    player->Play();
    EXPECT_TRUE(player->IsPlaying());
    ASSERT_TRUE(speaker->clip);
    EXPECT_EQ(speaker->clip->Frequency(), 22050);
    // The sound lasts a second although the nine frames end after 0.75 s.
    EXPECT_NEAR(speaker->clip->Length(), 1.0f, 0.05f);
    EXPECT_TRUE(speaker->IsPlaying());

    // Frame 6 is due at 0.5 s: after 25 steps of 0.02 s.
    runtime.StepFrames(25);
    EXPECT_EQ(player->Frame(), 6);
    EXPECT_THAT(At(40, 10), Roughly(kGreen));
    const std::vector<float> mixed = Service<AudioMixer>().TakeMixed();
    float loudest = 0.0f;
    for (const float sample : mixed) {
        loudest = std::max(loudest, std::abs(sample));
    }
    // The tone's peak is an eighth.
    EXPECT_GT(loudest, 0.06f);

    // The end comes at 0.75 s.
    runtime.StepFrames(15);
    EXPECT_FALSE(player->IsPlaying());
    // Frames 1 to 8 are told once each and in order, and frame 0 is not told again when playing
    // starts.
    EXPECT_THAT(notes, testing::ElementsAre("0", "prepared", "1", "2", "3", "4", "5", "6", "7", "8", "end"));

    // Looping, it starts over.
    notes.clear();
    player->isLooping = true;
    player->Play();
    EXPECT_EQ(player->Frame(), 0);
    // The same 0.8 s pass the end once; a second end would come at 1.5 s.
    runtime.StepFrames(40);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "end"), 1);
    player->Stop();
    // Stopping goes back to the first frame and silences the speaker as well.
    EXPECT_EQ(player->Frame(), 0);
    EXPECT_FALSE(speaker->IsPlaying());
}

TEST_F(VideoPlayerTest, BadClipsReachTheErrorEventWithWhatIsWrong) {
    const Bytes good = Colours();
    Bytes damaged = good;
    // XOR with a number other than zero is sure to change the byte, whatever the fixture holds
    // there.
    damaged[damaged.size() / 2] ^= 0x5a;
    damaged[damaged.size() / 2 + 1] ^= 0x33;
    // Two thirds of the file keep the headers but lose the last pages.
    const Bytes cut(good.begin(), good.begin() + static_cast<ptrdiff_t>(good.size() * 2 / 3));
    const std::string text = "no video at all";
    struct Case {
        Bytes data;
        std::string says;
    };
    const Case cases[] = {
        {damaged, "damaged"},           {cut, "cut short"},  {SoundOnly(good), "holds no Theora video"},
        {ToBytes(text), "no Ogg file"}, {{}, "no Ogg file"},
    };
    for (const Case& c : cases) {
        errors.clear();
        UseClip(c.data);
        // Play is used rather than Prepare, so that the case also shows a failed clip leaving no
        // playing state behind.
        player->Play();
        ASSERT_EQ(errors.size(), 1u) << c.says;
        EXPECT_THAT(errors[0], testing::HasSubstr(c.says));
        EXPECT_FALSE(player->IsPrepared());
        EXPECT_FALSE(player->IsPlaying());
        // The message goes to the log as well as to the event, once in each.
        EXPECT_EQ(TakeLogs(c.says), 1);
        runtime.StepFrame();
    }

    // Frames larger than the device's textures.
    SystemInfo::Overrides().maxTextureSize = 32;
    errors.clear();
    // The same good clip of 64 x 48 now fails, only because the limit is 32.
    UseClip(good);
    player->Prepare();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], testing::HasSubstr("larger than textures can be (32)"));
    EXPECT_EQ(TakeLogs("larger than textures"), 1);
    // A refused clip reports no frames, not the nine it has.
    EXPECT_EQ(player->clip->FrameCount(), 0);
}

TEST_F(VideoPlayerTest, AddressesNameFilesOfThePackageLocalFilesOrHttp) {
    const std::string package = Application::PackageFolder().native();
    // Inside the package's address, what follows assets/ is looked up in the package folder. The
    // form without jar: and without the slash after the exclamation mark is accepted too.
    EXPECT_EQ(VideoPlayer::LocalPath("jar:file://" + package + "!/assets/movies/intro.ogv"),
              Application::PackageFolder() / "movies/intro.ogv");
    EXPECT_EQ(VideoPlayer::LocalPath(package + "!assets/intro.ogv"), Application::PackageFolder() / "intro.ogv");
    // A path that climbs out of assets gives nothing, and so does the address of another package.
    EXPECT_EQ(VideoPlayer::LocalPath("jar:file://" + package + "!/assets/../secret"), std::nullopt);
    EXPECT_EQ(VideoPlayer::LocalPath("jar:file:///elsewhere.apk!/assets/intro.ogv"), std::nullopt);
    EXPECT_EQ(VideoPlayer::LocalPath("file:///tmp/intro.ogv"), Path("/tmp/intro.ogv"));
    EXPECT_EQ(VideoPlayer::LocalPath("ftp://host/intro.ogv"), std::nullopt);

    Files::Write(Application::PackageFolder() / "intro.ogv", Colours());
    player->source = VideoSource::Url;
    player->url = "jar:file://" + package + "!/assets/intro.ogv";
    player->Prepare();
    // A package address is read from disk, so the player is prepared without a stepped frame.
    EXPECT_TRUE(player->IsPrepared());

    // The served bytes outlive the server, whose handlers read them on its own threads until it stops.
    const Bytes file = Colours();
    Testing::HttpServer server;
    server.server.Get("/intro.ogv", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(std::string(AsText(file)), "video/ogg");
    });
    server.Start();
    const auto remote = GameObject::Create("remote")->AddComponent<VideoPlayer>([&](VideoPlayer& added) {
        added.playOnAwake = false;
        added.source = VideoSource::Url;
        added.url = server.Url("/intro.ogv");
    });
    remote->Play();
    // Play returns while the file is still being fetched. The wish to play is kept, and playing
    // starts once the steps have brought the clip in.
    EXPECT_FALSE(remote->IsPrepared());
    ASSERT_TRUE(StepUntil([&] { return remote->IsPrepared(); }));
    EXPECT_TRUE(remote->IsPlaying());
    EXPECT_EQ(remote->FrameCount(), 9u);

    remote->Stop();
    std::string failure;
    const auto other = GameObject::Create("other")->AddComponent<VideoPlayer>([&](VideoPlayer& added) {
        added.playOnAwake = false;
        added.source = VideoSource::Url;
        added.url = server.Url("/missing.ogv");
    });
    // This player is not the fixture's, so its error needs a listener of its own; the text also
    // tells StepUntil when to stop.
    other->errorReceived.Add([&](VideoPlayer&, const std::string& message) { failure = message; });
    other->Prepare();
    ASSERT_TRUE(StepUntil([&] { return !failure.empty(); }));
    EXPECT_THAT(failure, testing::HasSubstr("could not be fetched"));
    EXPECT_EQ(TakeLogs("could not be fetched"), 1);
}

TEST_F(VideoPlayerTest, EncodedFramesAndSoundPlayBack) {
    // 40 x 30 is no multiple of 16: the picture sits inside a larger coded frame.
    constexpr int kWidth = 40;
    constexpr int kHeight = 30;
    const Color32 colours[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    std::vector<Bytes> frames;
    for (int f = 0; f < 6; ++f) {
        Bytes pixels(static_cast<size_t>(kWidth * kHeight * 4));
        for (int i = 0; i < kWidth * kHeight; ++i) {
            // The first 200 pixels, five rows of 40, are white. Below that each colour lasts two
            // frames: 0 and 1 red, 2 and 3 green, 4 and 5 blue.
            const Color32 c = i < kWidth * 5 ? Color32{255, 255, 255, 255} : colours[f / 2];
            std::memcpy(pixels.data() + i * 4, &c, 4);
        }
        frames.push_back(std::move(pixels));
    }
    // The views only point at the bytes in frames, which must live until the last EncodeVideo
    // below.
    std::vector<ByteView> views(frames.begin(), frames.end());
    // 8000 samples at 16000 Hz are half a second, shorter than the second of picture, so the two
    // lengths can be told apart.
    std::vector<float> tone(8000);
    for (size_t i = 0; i < tone.size(); ++i) {
        tone[i] = 0.5f * std::sin(2.0f * std::numbers::pi_v<float> * 300.0f * static_cast<float>(i) / 16000.0f);
    }
    const Bytes encoded = EncodeVideo(
        {.width = kWidth, .height = kHeight, .frameRateNumerator = 6, .sound = tone, .soundFrequency = 16000}, views);

    UseClip(encoded);
    player->Prepare();
    ASSERT_TRUE(player->IsPrepared()) << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(player->FrameCount(), 6u);
    EXPECT_FLOAT_EQ(player->FrameRate(), 6.0f);
    // The width is that of the picture, 40, not that of the coded frame, which is rounded up to
    // 48.
    EXPECT_EQ(player->Width(), kWidth);
    // The first rows of the pixels (the bottom) are white.
    EXPECT_THAT(At(20, 2), Roughly(kWhite));
    EXPECT_THAT(At(20, 20), Roughly(kRed));
    player->SetFrame(5);
    EXPECT_THAT(At(20, 20), Roughly(kBlue));
    // Six frames at 6 a second.
    EXPECT_NEAR(player->clip->Length(), 1.0, 1e-9);

    const auto speaker = player->GetGameObject().AddComponent<AudioSource>();
    player->SetTargetAudioSource(0, speaker);
    player->Play();
    ASSERT_TRUE(speaker->clip);
    EXPECT_NEAR(speaker->clip->Length(), 0.5f, 0.02f);

    EXPECT_THROW(EncodeVideo({.width = 0, .height = 4}, views), std::exception);
    // The views hold 40 x 30 x 4 = 4800 bytes each, where a frame of 8 x 8 would need 256.
    EXPECT_THROW(EncodeVideo({.width = 8, .height = 8}, views), std::exception);
}

TEST_F(VideoPlayerTest, APlayerThatGoesTakesWhatItMadeAndHoldsNothing) {
    // The clip is made once, outside the lambda, so it counts the same in both measurements.
    const Ref<VideoClip> clip = VideoClip::Create("colours", Colours());
    // The references to the object and its player are locals, so they are gone when the lambda
    // returns and cannot keep anything alive for the counts.
    const auto playOnce = [&] {
        const auto screen = GameObject::Create("another");
        const auto other = screen->AddComponent<VideoPlayer>([](VideoPlayer& added) { added.playOnAwake = false; });
        other->clip = clip;
        other->SetTargetAudioSource(0, screen->AddComponent<AudioSource>());
        other->Play();
        runtime.StepFrames(3);
        ASSERT_TRUE(other->IsPlaying());
        Destroy(screen);
        // These steps give the destroyed object time to release its parts before the counts are
        // taken.
        runtime.StepFrames(3);
    };
    // The first brings the shader and what the device keeps for drawing.
    playOnce();
    // Measured after one full round, so that what stays for good is already in the numbers and a
    // second round must add nothing.
    const int64_t objects = Profiler::LivingObjects();
    const int64_t graphics = Profiler::GraphicsObjects();
    playOnce();
    EXPECT_EQ(Profiler::LivingObjects(), objects);
    EXPECT_EQ(Profiler::GraphicsObjects(), graphics);
}

}  // namespace
}  // namespace Engine
