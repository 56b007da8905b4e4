/*
 * Plays small generated videos through a VideoMovie and checks the player, the image and the
 * callbacks it works with. The fixture puts all three components on one object and steps no frame,
 * so each test decides whether a source is set before or after the movie's first frame. Sources
 * arrive as a clip in memory, as a file in the package folder or out of a bundle. Errors that a
 * test provokes on purpose are taken from the log with TakeLogs.
 */
#include "engine/audio/AudioModule.h"
#include "engine/content/BundleWriter.h"
#include "engine/device/Application.h"
#include "engine/graphics/GraphicsTest.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/graphic/RawImage.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoEncoder.h"
#include "engine/video/VideoModule.h"
#include "engine/video/VideoPlayer.h"
#include "ui/widgets/WidgetsModule.h"
#include "ui/widgets/video/VideoMovie.h"

namespace Game {
namespace {

using Engine::GameObject;
using Engine::Ref;

/// A grey video of 16 x 16 pixels at 30 frames a second.
Engine::Bytes Video(int frames) {
    const Engine::Bytes pixels(16 * 16 * 4, 128);
    // Each view looks at the same pixel buffer, so a long video costs one frame of memory. The
    // buffer has to outlive the encoding, which it does as a local of this function.
    const std::vector<Engine::ByteView> views(static_cast<size_t>(frames), pixels);
    return Engine::EncodeVideo({.width = 16, .height = 16, .frameRateNumerator = 30}, views);
}

class VideoMovieTest : public Testing::GraphicsTest {
protected:
    VideoMovieTest() {
        Engine::RegisterAudioTypes(types);
        Engine::RegisterVideoTypes(types);
        Engine::RegisterUiTypes(types);
        RegisterUiWidgetsTypes(types);
        const auto object = GameObject::Create("movie");
        image = object->AddComponent<Engine::RawImage>();
        player = object->AddComponent<Engine::VideoPlayer>();
        // The movie is given its image here but never the player, which it has to find for itself
        // on the object they share.
        movie = object->AddComponent<VideoMovie>([&](VideoMovie& added) { added.rawImage = image; });
        clip = Engine::VideoClip::Create("intro", Video(300));
    }

    Ref<Engine::RawImage> image;
    Ref<Engine::VideoPlayer> player;
    Ref<VideoMovie> movie;
    Ref<Engine::VideoClip> clip;
};

TEST_F(VideoMovieTest, ASourceSetBeforeTheFirstFrameIsAppliedOnItAndPlays) {
    std::vector<std::string> heard;
    movie->SetPlayerPlayCallBack([&](Ref<Engine::VideoPlayer>) { heard.push_back("prepared"); });
    movie->SetVideoClip(clip, true);
    // Before the first frame the source is only kept; the step below prepares it, calls back and
    // starts it, all in one frame.
    EXPECT_FALSE(player->IsPrepared());
    runtime.StepFrame();
    EXPECT_THAT(heard, testing::ElementsAre("prepared"));
    // Starting is the movie's decision, so the player must not be set to start by itself.
    EXPECT_FALSE(player->playOnAwake);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_TRUE(image->Enabled());
    runtime.StepFrame();
    EXPECT_EQ(image->GetTexture(), player->GetTexture());

    // 300 frames at 30 a second last 10 s; second 4 is frame 120.
    EXPECT_EQ(movie->GetTime(), 10);
    movie->SetTime(4);
    EXPECT_EQ(player->Frame(), 120);
    EXPECT_TRUE(player->IsPlaying());
}

TEST_F(VideoMovieTest, AUrlSetToWaitIsPreparedButNeitherShownNorPlayed) {
    // With its first frame behind it, the movie takes a source at once, which is why the checks
    // after SetVideoClip need no step.
    runtime.StepFrame();
    EXPECT_FALSE(image->Enabled());
    Engine::Files::Write(Engine::Application::PackageFolder() / "intro.ogv", Video(12));
    int frames = 0;
    int ends = 0;
    movie->SetVideoPlayingCallBack([&](Ref<Engine::VideoPlayer>) { ++frames; });
    movie->SetPlayEndOrPlayLoopCallBack([&](Ref<Engine::VideoPlayer>) { ++ends; });
    // A none handler keeps the last.
    movie->SetPlayEndOrPlayLoopCallBack(nullptr);
    movie->SetVideoClip(VideoMovie::GetFilePath("intro.ogv"), false);
    EXPECT_TRUE(player->IsPrepared());
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(image->Enabled());
    // Twelve frames at 30 a second last 0.4 s, which comes back as 0.
    EXPECT_EQ(movie->GetTime(), 0);

    movie->PlayOrPause();
    EXPECT_TRUE(image->Enabled());
    // Enough steps to outlast the video. The end is heard once, although a null handler was set
    // after the real one, and each of the 12 frames is reported once.
    runtime.StepFrames(30);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(frames, 12);
    // The video has run to its end here, and this call starts it again from frame 0.
    movie->Play(true);
    EXPECT_EQ(player->Frame(), 0);
    EXPECT_TRUE(player->IsPlaying());
    movie->PlayOrPause();
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(VideoMovieTest, AClipComesFromItsArchiveWhichStaysOpenAndFailuresAreTold) {
    Engine::BundleWriter writer("movies");
    Engine::Json document = Engine::Json::Object();
    document["type"] = Engine::Json(std::string("Engine.VideoClip"));
    document["data"] = writer.AddBlob(Video(3));
    writer.AddDocument("0", document);
    // Writing uses the writer up, hence the move: the blob and the document have to be added
    // before it.
    std::move(writer).Write(Engine::Application::PackageFolder() / "movies.bundle");

    std::vector<Ref<Engine::VideoClip>> loaded;
    const auto keep = [&](Ref<Engine::VideoClip> loadedClip) { loaded.push_back(loadedClip); };
    const std::string path = VideoMovie::GetFilePath2("movies.bundle");
    VideoMovie::LoadVideoClicp(path, keep);
    // The second load must answer with the very same clip, not an equal one. Both callbacks have
    // run by the time the calls return, so no frame is needed.
    VideoMovie::LoadVideoClicp(path, keep);
    ASSERT_EQ(loaded.size(), 2u);
    ASSERT_TRUE(loaded[0]);
    EXPECT_EQ(loaded[0], loaded[1]);
    EXPECT_EQ(loaded[0]->FrameCount(), 3);

    // A failed load still calls back, with an empty reference, so callers have to check the clip
    // before they use it.
    VideoMovie::LoadVideoClicp(VideoMovie::GetFilePath2("missing.bundle"), keep);
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_FALSE(loaded[2]);
    EXPECT_EQ(TakeLogs("cannot be opened"), 1);
    // Takes out entries that name the bundle, without counting them.
    TakeLogs("missing.bundle");

    std::string failure;
    movie->SetPlayerErrorCallBack([&](Ref<Engine::VideoPlayer>, std::string message) { failure = message; });
    runtime.StepFrame();
    // The data begins like an Ogg stream but holds nothing that can be played. The failure reaches
    // the callback within the call and is logged once as well.
    movie->SetVideoClip(Engine::VideoClip::Create("broken", Engine::ToBytes(std::string_view("OggS but no"))), true);
    EXPECT_THAT(failure, testing::HasSubstr("\"broken\" cannot be played"));
    EXPECT_EQ(TakeLogs("cannot be played"), 1);
}

}  // namespace
}  // namespace Game
