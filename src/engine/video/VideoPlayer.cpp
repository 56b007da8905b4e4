/*
 * Plays a video from a clip, a file or a web address into a texture, with its sound on an
 * AudioSource. Prepare gets the bytes, at once or through a download, and Open makes the stream,
 * the sound and the first picture from them. From then on OnUpdate moves the clock, works out the
 * frame that is due and has Show decode and draw it. The clock leads: seeking sets it, and the
 * sound is started from it. Failures go through Fail, which releases the stream and raises the
 * error event. Event handlers may call back into the player, so its state is tested again after
 * several of them.
 */
#include "engine/video/VideoPlayer.h"

#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/device/Application.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/SystemInfo.h"
#include "engine/graphics/Texture2D.h"
#include "engine/object/TypeBuilder.h"
#include "engine/video/TheoraStream.h"
#include "engine/video/VideoClip.h"
#include "engine/web/WebRequest.h"

namespace Engine {
namespace {

constexpr std::string_view kJarPrefix = "jar:file://";
constexpr std::string_view kJarAssets = "!/assets/";
constexpr std::string_view kArchiveAssets = "!assets/";

/// The file under the package that a packaged URL names, after `package` and `marker`.
std::optional<Path> Packaged(std::string_view rest, std::string_view marker) {
    // With the package at /data/base.apk, the rest "/data/base.apk!/assets/a.ogv" and the marker
    // "!/assets/" name "a.ogv" under the package folder. The prefix test has to come first: it
    // guarantees that the substr after it starts within the text.
    const std::string package = Application::PackageFolder().native();
    if (!rest.starts_with(package) || rest.substr(package.size(), marker.size()) != marker) {
        return std::nullopt;
    }
    const std::string_view relative = rest.substr(package.size() + marker.size());
    // The relative part comes from the URL, so it must name something and pass StaysInside before
    // it is joined to the folder.
    if (relative.empty() || !Files::StaysInside(relative)) {
        return std::nullopt;
    }
    return Application::PackageFolder() / Path(relative);
}

}  // namespace

void VideoPlayer::Describe(TypeBuilder<VideoPlayer>& type) {
    type.Named("Engine.VideoPlayer").Base<Component>();
    type.Stored<&VideoPlayer::source>("source").Scripted();
    type.Stored<&VideoPlayer::clip>("clip").Scripted();
    type.Stored<&VideoPlayer::url>("url").Scripted();
    type.Stored<&VideoPlayer::playOnAwake>("playOnAwake").Scripted();
    type.Stored<&VideoPlayer::isLooping>("isLooping").Scripted();
    type.Stored<&VideoPlayer::sendFrameReadyEvents>("sendFrameReadyEvents").Scripted();
    type.Stored<&VideoPlayer::renderMode>("renderMode").Scripted();
    type.Stored<&VideoPlayer::targetTexture>("targetTexture").Scripted();
    type.Stored<&VideoPlayer::audioOutputMode>("audioOutputMode").Scripted();
    type.Stored<&VideoPlayer::controlledAudioTrackCount>("controlledAudioTrackCount").Scripted();
    type.Method<&VideoPlayer::Prepare>("Prepare");
    type.Method<&VideoPlayer::Play>("Play");
    type.Method<&VideoPlayer::Pause>("Pause");
    type.Method<&VideoPlayer::Stop>("Stop");
    type.Property<&VideoPlayer::IsPrepared>("isPrepared");
    type.Property<&VideoPlayer::IsPlaying>("isPlaying");
    type.Property<&VideoPlayer::Frame, &VideoPlayer::SetFrame>("frame");
    type.Property<&VideoPlayer::FrameCount>("frameCount");
    type.Property<&VideoPlayer::FrameRate>("frameRate");
    type.Property<&VideoPlayer::Time>("time");
    type.Property<&VideoPlayer::GetTexture>("texture");
    type.Property<&VideoPlayer::Width>("width");
    type.Property<&VideoPlayer::Height>("height");
    type.Method<&VideoPlayer::SetTargetAudioSource>("SetTargetAudioSource");
    type.Method<&VideoPlayer::GetTargetAudioSource>("GetTargetAudioSource");
    type.Event<&VideoPlayer::prepareCompleted>("prepareCompleted");
    type.Event<&VideoPlayer::frameReady>("frameReady");
    type.Event<&VideoPlayer::loopPointReached>("loopPointReached");
    type.Event<&VideoPlayer::errorReceived>("errorReceived");
}

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

std::optional<Path> VideoPlayer::LocalPath(std::string_view address) {
    if (address.starts_with(kJarPrefix)) {
        return Packaged(address.substr(kJarPrefix.size()), kJarAssets);
    }
    if (const auto packaged = Packaged(address, kArchiveAssets)) {
        return packaged;
    }
    if (address.starts_with("file://")) {
        return Path(address.substr(7));
    }
    if (address.empty() || address.find("://") != std::string_view::npos) {
        return std::nullopt;
    }
    return Path(address);
}

void VideoPlayer::OnEnable() {
    if (playOnAwake) {
        Play();
    }
}

void VideoPlayer::OnDisable() {
    Pause();
}

void VideoPlayer::OnDestroy() {
    Release();
}

// Drops the download and the stream but leaves the textures, so the last picture can still be
// shown. playWhenPrepared is also left alone, and callers settle it themselves.
void VideoPlayer::Release() {
    if (download) {
        download->Abort();
        download.reset();
    }
    playing = false;
    prepared = false;
    preparing = false;
    stream.reset();
    file = {};
}

int64_t VideoPlayer::Frame() const {
    return shownFrame;
}

uint64_t VideoPlayer::FrameCount() const {
    // The stream exists before `prepared` is set, while Open is still showing frame 0; until that
    // is done the count, rate and size read as 0.
    return stream && prepared ? static_cast<uint64_t>(stream->FrameCount()) : 0;
}

float VideoPlayer::FrameRate() const {
    return stream && prepared ? static_cast<float>(stream->FrameRate()) : 0.0f;
}

Ref<Texture> VideoPlayer::GetTexture() const {
    if (targetTexture) {
        return targetTexture;
    }
    return ownTarget;
}

int VideoPlayer::Width() const {
    return stream && prepared ? stream->PictureWidth() : 0;
}

int VideoPlayer::Height() const {
    return stream && prepared ? stream->PictureHeight() : 0;
}

void VideoPlayer::SetTargetAudioSource(uint16_t track, const Ref<AudioSource>& target) {
    // There is one sound track, number 0; a target for another track is ignored.
    if (track == 0) {
        audioTarget = target;
    }
}

Ref<AudioSource> VideoPlayer::GetTargetAudioSource(uint16_t track) const {
    return track == 0 ? audioTarget : nullptr;
}

// The message is taken by value because it may be a copy of the stream's own error, and Release
// destroys the stream. The event comes last, so a handler finds the player released and can set
// another source and prepare again.
void VideoPlayer::Fail(std::string message) {
    Log::Error("VideoPlayer {}: {}", Name(), message);
    Release();
    playWhenPrepared = false;
    errorReceived.RaiseGuarded(*this, message);
}

bool VideoPlayer::HasSource() const {
    return source == VideoSource::VideoClip ? static_cast<bool>(clip) : !url.empty();
}

// Compares with what the last Prepare recorded, and only the field that the source kind uses: a
// new url does not count while a clip is the source.
bool VideoPlayer::SourceChanged() const {
    if (source != preparedSource) {
        return true;
    }
    return source == VideoSource::VideoClip ? clip != preparedClip : url != preparedUrl;
}

void VideoPlayer::Prepare() {
    if ((preparing || prepared) && SourceChanged()) {
        const bool wasPlaying = playing;
        Release();
        // A player that was running, or waiting to run, goes on with the new source once that is
        // ready.
        playWhenPrepared = playWhenPrepared || wasPlaying;
    }
    if (preparing || prepared || !HasSource()) {
        return;
    }
    // Set before any loading, so a second Prepare during a download returns early. The source is
    // recorded now because the fields may change before the data arrives.
    preparing = true;
    preparedSource = source;
    preparedClip = clip;
    preparedUrl = url;
    if (source == VideoSource::VideoClip) {
        return Open(clip->data, "\"" + clip->Name() + "\"");
    }
    if (url.starts_with("http://") || url.starts_with("https://")) {
        const Ref<VideoPlayer> self(this);
        download = WebRequest::Get(url);
        download->Send([self, address = url](WebRequest& request) {
            // Release clears `download`, so an answer to a request that was aborted or replaced is
            // dropped here and cannot open over the newer source.
            if (!self || self->download.get() != &request) {
                return;
            }
            self->download.reset();
            if (request.Result() != WebResult::Success) {
                return self->Fail(fmt::format("{} could not be fetched: {}", address, request.Error()));
            }
            self->Open(request.Data(), address);
        });
        return;
    }
    const std::optional<Path> path = LocalPath(url);
    if (!path) {
        return Fail(fmt::format("\"{}\" names no file that can be read", url));
    }
    Bytes bytes;
    try {
        bytes = Files::ReadBytes(*path);
    } catch (const std::exception& error) {
        return Fail(fmt::format("{} cannot be read: {}", url, error.what()));
    }
    Open(std::move(bytes), url);
}

void VideoPlayer::Open(Bytes bytes, const std::string& what) {
    file = std::move(bytes);
    stream = std::make_unique<TheoraStream>();
    if (!stream->Open(file, SystemInfo::MaxTextureSize())) {
        return Fail(fmt::format("{} cannot be played: {}", what, stream->Error()));
    }
    if (!material) {
        material = Create<Material>(Shader::Find("Hidden/Corvane/VideoYUV"));
    }
    const int width = stream->PictureWidth();
    const int height = stream->PictureHeight();
    // The player's own target is kept while the size fits, so whoever holds the texture from
    // GetTexture still has the right one after a source of equal size.
    if (!targetTexture && (!ownTarget || ownTarget->Width() != width || ownTarget->Height() != height)) {
        ownTarget = Create<RenderTexture>(width, height, 0);
    }
    sound = nullptr;
    if (!stream->Sound().empty()) {
        sound =
            AudioClip::Create(Name() + " sound", stream->Sound(), stream->SoundChannels(), stream->SoundFrequency());
    }
    clock = 0.0;
    shownFrame = -1;
    // Show has already reported the failure and released the stream, so there is nothing left to
    // do.
    if (!Show(0)) {
        return;
    }
    preparing = false;
    prepared = true;
    prepareCompleted.RaiseGuarded(*this);
    // The handler of prepareCompleted may have released the player, hence the second test. The
    // wish to play is cleared before Play, which may set it again if the source has changed.
    if (std::exchange(playWhenPrepared, false) && prepared) {
        Play();
    }
}

bool VideoPlayer::Show(int64_t frame) {
    VideoPlanes decoded;
    if (!stream->DecodeTo(frame, decoded)) {
        Fail(stream->Error());
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        const VideoPlanes::Plane& plane = decoded.planes[i];
        Ref<Texture2D>& texture = planes[i];
        // Each plane has its own size, so the textures are made one by one, and made again only
        // when a size changes.
        if (!texture || texture->Width() != plane.width || texture->Height() != plane.height) {
            texture = Create<Texture2D>(plane.width, plane.height, TextureFormat::R8, false);
            texture->SetWrapMode(TextureWrapMode::Clamp);
        }
        // Theora's rows run from the top, a texture's from the bottom.
        const auto width = static_cast<size_t>(plane.width);
        // Rows are packed without the stride's padding and turned over: in a plane 4 high, row 0
        // lands in row 3.
        scratch.resize(width * static_cast<size_t>(plane.height));
        for (int row = 0; row < plane.height; ++row) {
            const uint8_t* from = plane.data + static_cast<ptrdiff_t>(row) * plane.stride;
            std::memcpy(scratch.data() + (static_cast<size_t>(plane.height - 1 - row)) * width, from, width);
        }
        texture->LoadRawData(scratch);
        texture->Apply(false);
    }
    shownFrame = frame;
    if (renderMode == VideoRenderMode::RenderTexture) {
        const auto frameWidth = static_cast<float>(stream->FrameWidth());
        const auto frameHeight = static_cast<float>(stream->FrameHeight());
        // The picture's lower edge measured from the bottom, as textures count. A 1080-line
        // picture at the top of a 1088-line frame gives 1088 - 1080 = 8, so the rectangle starts
        // at 8 / 1088 of the height.
        const float bottom = frameHeight - static_cast<float>(stream->PictureY() + stream->PictureHeight());
        material->SetTexture("_UTex", planes[1]);
        material->SetTexture("_VTex", planes[2]);
        material->SetVector("_PictureRect", {static_cast<float>(stream->PictureX()) / frameWidth, bottom / frameHeight,
                                             static_cast<float>(stream->PictureWidth()) / frameWidth,
                                             static_cast<float>(stream->PictureHeight()) / frameHeight});
        // The active render target is put back after the draw, so showing a frame does not
        // redirect what the caller renders next.
        const Ref<RenderTexture> kept = RenderTexture::Active();
        Graphics::Blit(planes[0], targetTexture ? targetTexture : ownTarget, material.Get());
        RenderTexture::SetActive(kept);
    }
    if (sendFrameReadyEvents) {
        frameReady.RaiseGuarded(*this, frame);
    }
    return true;
}

void VideoPlayer::Play() {
    if (!prepared || SourceChanged()) {
        // While a download runs, Prepare returns at once and this flag alone makes Open start
        // playback later.
        playWhenPrepared = true;
        Prepare();
        return;
    }
    // Starts over only after the end has been played out. With 90 frames at 30 a second the clock
    // must have reached 3 s; a seek to frame 89 sets it to about 2.97 s, and playing then goes on
    // from there.
    if (shownFrame >= stream->FrameCount() - 1 &&
        clock * stream->FrameRate() >= static_cast<double>(stream->FrameCount())) {
        SetFrame(0);
        if (!prepared) {
            return;
        }
    }
    playing = true;
    StartSound();
}

void VideoPlayer::StartSound() {
    if (!audioTarget || !sound || audioOutputMode != VideoAudioOutputMode::AudioSource ||
        controlledAudioTrackCount == 0) {
        return;
    }
    audioTarget->clip = sound;
    // The sound always starts at the clock's time, which brings it back in step with the picture
    // after a pause, a seek or a loop.
    audioTarget->SetTime(static_cast<float>(clock));
    audioTarget->Play();
}

void VideoPlayer::Pause() {
    playing = false;
    playWhenPrepared = false;
    // The AudioSource may have been given another clip since; it is stopped only while it still
    // holds this video's sound.
    if (audioTarget && sound && audioTarget->clip == sound) {
        audioTarget->Stop();
    }
}

void VideoPlayer::Stop() {
    // Has to come before the seek: SetFrame starts the sound again if the player is still playing.
    Pause();
    if (prepared) {
        SetFrame(0);
    }
}

void VideoPlayer::SetFrame(int64_t value) {
    if (!prepared) {
        return;
    }
    const int64_t frame = std::clamp<int64_t>(value, 0, stream->FrameCount() - 1);
    // A frame already on show is not decoded again, but the clock still goes back to its start.
    if (frame != shownFrame && !Show(frame)) {
        return;
    }
    clock = static_cast<double>(frame) / stream->FrameRate();
    if (playing) {
        StartSound();
    }
}

void VideoPlayer::OnUpdate() {
    if (!playing || !prepared) {
        return;
    }
    // Unscaled time, so slowing or stopping the game's time scale does not slow the video.
    clock += Time::UnscaledDeltaTime();
    const double rate = stream->FrameRate();
    const int64_t count = stream->FrameCount();
    // A little slack: float frame steps add up short of the frame times they should reach.
    const auto due = static_cast<int64_t>(std::floor(clock * rate + 1e-6));
    if (due < count) {
        // Only the frame that is due is shown. At 30 frames a second, a step of 0.1 s goes from
        // frame 0 to 3, and 1 and 2 never reach the texture.
        if (due != shownFrame) {
            Show(due);
        }
        return;
    }
    // A long step can jump past the end, so the last frame is shown before the end is announced.
    if (shownFrame != count - 1 && !Show(count - 1)) {
        return;
    }
    if (isLooping) {
        // The overshoot is kept: for 3 s of video, a clock of 3.05 becomes 0.05 and playback goes
        // on at frame 1.
        clock = std::fmod(clock, static_cast<double>(count) / rate);
        loopPointReached.RaiseGuarded(*this);
        if (playing && prepared) {
            // Just below the end, the slack can round up to `count`, which is no frame; the
            // minimum holds it at the last one.
            Show(std::min<int64_t>(static_cast<int64_t>(std::floor(clock * rate + 1e-6)), count - 1));
            StartSound();
        }
        return;
    }
    // Cleared before the event, so a handler that calls Play starts the video over and is not
    // undone here.
    playing = false;
    loopPointReached.RaiseGuarded(*this);
}

}  // namespace Engine
