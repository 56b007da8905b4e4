#pragma once

#include <functional>
#include <string>

#include "engine/base/Event.h"
#include "engine/scene/Component.h"

namespace Engine {
class AudioSource;
class RawImage;
class VideoClip;
class VideoPlayer;
}  // namespace Engine

namespace Game {

/// Plays a video on a raw image of a screen through the video player on its object, with its sound optionally
/// through an audio source. The scripts choose the source, start, pause, seek and stop it, and hear when it is
/// prepared, shows a frame, ends or loops, and fails.
class VideoMovie : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<VideoMovie>& type);

    using PlayerCallBack = std::function<void(Engine::Ref<Engine::VideoPlayer> player)>;
    using ErrorCallBack = std::function<void(Engine::Ref<Engine::VideoPlayer> player, std::string message)>;
    using ClipCallBack = std::function<void(Engine::Ref<Engine::VideoClip> clip)>;

    /// The source to play, applied at once once the component has started (else on its first frame).
    void SetVideoClip(const Engine::Ref<Engine::VideoClip>& clip, bool play);
    void SetVideoClip(const std::string& url, bool play);

    /// With `replay`, from the first frame.
    void Play(bool replay);
    void PlayOrPause();
    void Pause();
    void Stop();
    /// The video's length in whole seconds; 0 without a player or a frame rate.
    int32_t GetTime() const;
    /// Jumps to the frame at that second and plays.
    void SetTime(int32_t seconds);

    /// A none handler keeps the one set before.
    void SetPlayerPlayCallBack(PlayerCallBack callBack);
    void SetVideoPlayingCallBack(PlayerCallBack callBack);
    void SetPlayEndOrPlayLoopCallBack(PlayerCallBack callBack);
    void SetPlayerErrorCallBack(ErrorCallBack callBack);

    /// A URL to a file packaged with the application.
    static std::string GetFilePath(const std::string& fileName);
    /// The path form by which a packaged asset archive is opened.
    static std::string GetFilePath2(const std::string& fileName);
    /// Opens the asset archive at the path (or takes it when it is open already) and hands its asset "0" as a clip
    /// to the callback, or none, with an error, when either cannot be had. The archive stays open.
    static void LoadVideoClicp(const std::string& path, const ClipCallBack& callback);

    Engine::Ref<Engine::RawImage> rawImage;
    Engine::Ref<Engine::AudioSource> audioSource;

private:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    void Apply();
    void Show();

    Engine::Ref<Engine::VideoPlayer> player;
    Engine::Ref<Engine::VideoClip> m_clip;
    std::string m_url;
    bool m_play = false;
    bool is_starr = false;
    PlayerCallBack videoPlayerPlayCallBack;
    PlayerCallBack playEndOrPlayLoopCallBack;
    PlayerCallBack videoPlayingCallBack;
    ErrorCallBack playerErrorCallBack;
    Engine::Subscription prepared;
    Engine::Subscription ended;
    Engine::Subscription frameShown;
    Engine::Subscription failed;
};

}  // namespace Game
