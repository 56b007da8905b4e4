#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/Bytes.h"
#include "engine/base/Event.h"
#include "engine/base/Files.h"
#include "engine/scene/Component.h"

namespace Engine {

class AudioClip;
class AudioSource;
class Material;
class RenderTexture;
class Texture;
class Texture2D;
class TheoraStream;
class VideoClip;
class WebRequest;

enum class VideoSource : int32_t { VideoClip = 0, Url = 1 };
enum class VideoRenderMode : int32_t { RenderTexture = 2, APIOnly = 4 };
enum class VideoAudioOutputMode : int32_t { None = 0, AudioSource = 1 };

/// Plays a video clip, or a file named by a URL, into a render texture, with its sound through an audio source.
/// Preparing reads the whole file and decodes its sound; pictures are decoded as the playback reaches them, on real
/// time. A URL may name a file of the package ("jar:file://<package>!/assets/x" or "<package>!assets/x"), a local
/// file ("file://" or a path), or an http(s) address, which is fetched whole. Anything that fails reaches
/// `errorReceived` with a message and leaves the player stopped.
class VideoPlayer final : public Component {
public:
    static void Describe(TypeBuilder<VideoPlayer>& type);

    VideoPlayer();
    ~VideoPlayer() override;

    /// Reads the source; `prepareCompleted` follows, at once for a clip or a file. Nothing while no source is set. A
    /// player prepared for another source than the one now set prepares again.
    void Prepare();
    /// Prepares first when needed, then plays from where it is.
    void Play();
    void Pause();
    /// Stops and goes back to the first frame.
    void Stop();

    bool IsPrepared() const { return prepared; }
    bool IsPlaying() const { return playing; }
    /// The frame on show; -1 before the first. Setting it seeks there.
    int64_t Frame() const;
    void SetFrame(int64_t value);
    uint64_t FrameCount() const;
    float FrameRate() const;
    /// Seconds into the video.
    double Time() const { return clock; }
    /// The texture that the pictures go to: the target texture, or one the player makes to the picture's size.
    Ref<Texture> GetTexture() const;
    int Width() const;
    int Height() const;

    /// Sound track `track` goes to the source (only track 0 exists).
    void SetTargetAudioSource(uint16_t track, const Ref<AudioSource>& source);
    Ref<AudioSource> GetTargetAudioSource(uint16_t track) const;

    /// Where a packaged or local URL points, or nothing for one that is neither or leaves the package.
    static std::optional<Path> LocalPath(std::string_view url);

    VideoSource source = VideoSource::VideoClip;
    Ref<VideoClip> clip;
    std::string url;
    bool playOnAwake = true;
    bool isLooping = false;
    bool sendFrameReadyEvents = false;
    VideoRenderMode renderMode = VideoRenderMode::RenderTexture;
    Ref<RenderTexture> targetTexture;
    VideoAudioOutputMode audioOutputMode = VideoAudioOutputMode::AudioSource;
    uint16_t controlledAudioTrackCount = 1;

    Event<VideoPlayer&> prepareCompleted;
    Event<VideoPlayer&, int64_t> frameReady;  ///< With sendFrameReadyEvents, each frame shown.
    Event<VideoPlayer&> loopPointReached;     ///< At the end, looping or not.
    Event<VideoPlayer&, const std::string&> errorReceived;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnUpdate() override;

    void Open(Bytes bytes, const std::string& what);
    void Fail(std::string message);
    void Release();
    /// Decodes the frame and puts it on the texture.
    bool Show(int64_t frame);
    void StartSound();
    bool HasSource() const;
    /// Whether the source differs from the one prepared or being prepared.
    bool SourceChanged() const;

    std::unique_ptr<TheoraStream> stream;
    Bytes file;
    std::shared_ptr<WebRequest> download;
    Ref<AudioSource> audioTarget;
    Ref<AudioClip> sound;
    Ref<RenderTexture> ownTarget;
    Ref<Texture2D> planes[3];
    Ref<Material> material;
    Bytes scratch;  ///< One plane's rows, flipped; reused every frame.
    VideoSource preparedSource = VideoSource::VideoClip;
    Ref<VideoClip> preparedClip;
    std::string preparedUrl;
    bool preparing = false;
    bool prepared = false;
    bool playing = false;
    bool playWhenPrepared = false;
    int64_t shownFrame = -1;
    double clock = 0.0;
};

}  // namespace Engine
