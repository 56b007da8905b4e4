/*
 * Drives a video player component and puts its picture on a raw image. A source set before the
 * start is only remembered; OnStart finds the player, subscribes to its events and then applies
 * that source, while later ones are applied at once. Player events reach the script handlers
 * through one helper that logs their errors. Each frame OnUpdate hands the player's current
 * texture to the image. Clips can also be loaded from asset archives, which stay open for reuse.
 */
#include "ui/widgets/video/VideoMovie.h"

#include <cmath>
#include <map>

#include "core/logging/LogSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/AssetBundle.h"
#include "engine/device/Application.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/graphic/RawImage.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"

namespace Game {
namespace {

const Corvane::Logger& Log() {
    return Corvane::LogSystem::GetLogger("VideoMovie");
}

/// The archives that clips were loaded from, by path: they stay open, and a second load takes the open one.
struct VideoArchives {
    // Keyed by the path as the caller wrote it, so two spellings of one file get two entries.
    std::map<std::string, Engine::Ref<Engine::AssetBundle>, std::less<>> open;
};

/// Calls a script handler; its errors are logged, not passed on into the player.
template <class Handler, class... Args>
void Tell(const Handler& handler, Args&&... arguments) {
    if (!handler) {
        return;
    }
    // The handler may set a new one while it runs; the copy keeps the running function alive until
    // it returns.
    const Handler copy = handler;
    try {
        copy(std::forward<Args>(arguments)...);
    } catch (const std::exception& error) {
        Log().Log(Corvane::LogSeverity::Error, error);
    }
}

}  // namespace

void VideoMovie::Describe(Engine::TypeBuilder<VideoMovie>& type) {
    type.Named("VideoMovie").Base<Engine::Component>();
    type.Stored<&VideoMovie::rawImage>("rawImage").Scripted();
    type.Stored<&VideoMovie::audioSource>("audioSource").Scripted();
    // Two overloads share one script name and differ in their first argument, a clip here and a
    // text below.
    type.Method("SetVideoClip", [](VideoMovie& self, const Engine::Ref<Engine::VideoClip>& clip, bool play) {
        self.SetVideoClip(clip, play);
    });
    type.Method("SetVideoClip",
                [](VideoMovie& self, const std::string& url, bool play) { self.SetVideoClip(url, play); });
    type.Method<&VideoMovie::Play>("Play");
    type.Method<&VideoMovie::PlayOrPause>("PlayOrPause");
    type.Method<&VideoMovie::Pause>("Pause");
    type.Method<&VideoMovie::Stop>("Stop");
    type.Method<&VideoMovie::GetTime>("GetTime");
    type.Method<&VideoMovie::SetTime>("SetTime");
    type.Method<&VideoMovie::SetPlayerPlayCallBack>("SetPlayerPlayCallBack");
    type.Method<&VideoMovie::SetVideoPlayingCallBack>("SetVideoPlayingCallBack");
    type.Method<&VideoMovie::SetPlayEndOrPlayLoopCallBack>("SetPlayEndOrPlayLoopCallBack");
    type.Method<&VideoMovie::SetPlayerErrorCallBack>("SetPlayerErrorCallBack");
    type.Static<&VideoMovie::GetFilePath>("GetFilePath");
    type.Static<&VideoMovie::GetFilePath2>("GetFilePath2");
    type.Static<&VideoMovie::LoadVideoClicp>("LoadVideoClicp");
}

void VideoMovie::SetVideoClip(const Engine::Ref<Engine::VideoClip>& clip, bool play) {
    // Setting one kind of source clears the other, so at most one is held; Apply relies on this
    // when it tests the URL first.
    m_clip = clip;
    m_url.clear();
    m_play = play;
    if (is_starr) {
        Apply();
    }
}

void VideoMovie::SetVideoClip(const std::string& url, bool play) {
    m_url = url;
    m_clip = nullptr;
    m_play = play;
    if (is_starr) {
        Apply();
    }
}

void VideoMovie::OnStart() {
    // The image stays hidden until playing begins, through Show or the check in OnUpdate.
    if (rawImage) {
        rawImage->SetEnabled(false);
    }
    player = GetGameObject().GetComponent<Engine::VideoPlayer>();
    if (player) {
        // No playing on awake: not even a start that the player's own awakening left waiting for a source.
        player->playOnAwake = false;
        player->Pause();
        player->sendFrameReadyEvents = true;
        player->renderMode = Engine::VideoRenderMode::RenderTexture;
        // The handlers hold this reference instead of a bare pointer, and each tests it before
        // touching the component.
        const Engine::Ref<VideoMovie> self(this);
        prepared = player->prepareCompleted.Add([self](Engine::VideoPlayer& source) {
            if (self) {
                Tell(self->videoPlayerPlayCallBack, Engine::Ref<Engine::VideoPlayer>(&source));
            }
        });
        ended = player->loopPointReached.Add([self](Engine::VideoPlayer& source) {
            if (self) {
                Tell(self->playEndOrPlayLoopCallBack, Engine::Ref<Engine::VideoPlayer>(&source));
            }
        });
        frameShown = player->frameReady.Add([self](Engine::VideoPlayer& source, int64_t) {
            if (self) {
                Tell(self->videoPlayingCallBack, Engine::Ref<Engine::VideoPlayer>(&source));
            }
        });
        failed = player->errorReceived.Add([self](Engine::VideoPlayer& source, const std::string& message) {
            if (self) {
                Tell(self->playerErrorCallBack, Engine::Ref<Engine::VideoPlayer>(&source), message);
            }
        });
        player->Prepare();
    }
    // Set before the waiting source is applied; from here on the setters call Apply themselves.
    is_starr = true;
    if (m_clip || !m_url.empty()) {
        Apply();
    }
}

void VideoMovie::Apply() {
    if (!player) {
        return;
    }
    // With neither source set, as after a null clip, the clip branch runs and hands the player an
    // empty clip.
    if (!m_url.empty()) {
        player->source = Engine::VideoSource::Url;
        player->url = m_url;
        player->controlledAudioTrackCount = 1;
    } else {
        player->source = Engine::VideoSource::VideoClip;
        player->clip = m_clip;
    }
    // The sound route is chosen before Play or Prepare below, and only track 0 is sent to the
    // audio source.
    if (audioSource) {
        player->audioOutputMode = Engine::VideoAudioOutputMode::AudioSource;
        player->SetTargetAudioSource(0, audioSource);
    }
    if (m_play) {
        Show();
        player->Play();
    } else {
        player->Prepare();
    }
}

void VideoMovie::Show() {
    if (rawImage) {
        rawImage->SetEnabled(true);
    }
}

void VideoMovie::Play(bool replay) {
    if (!player) {
        return;
    }
    // Without replay no seek is made, so the player goes on from its present frame.
    if (replay) {
        player->SetFrame(0);
    }
    Show();
    player->Play();
}

void VideoMovie::PlayOrPause() {
    if (!player) {
        return;
    }
    if (player->IsPlaying()) {
        player->Pause();
        return;
    }
    Show();
    player->Play();
}

void VideoMovie::Pause() {
    if (player) {
        player->Pause();
    }
}

void VideoMovie::Stop() {
    if (player) {
        player->Stop();
    }
}

int32_t VideoMovie::GetTime() const {
    if (!player) {
        return 0;
    }
    // 250 frames at 24 a second are 10.4 seconds, returned as 10. The rate is tested first, as
    // dividing by 0 would give no usable length.
    const float rate = player->FrameRate();
    return rate > 0.0f ? static_cast<int32_t>(static_cast<double>(player->FrameCount()) / rate) : 0;
}

void VideoMovie::SetTime(int32_t seconds) {
    if (!player) {
        return;
    }
    // Second 3 at 25 frames a second is frame 75. Show is not called here: OnUpdate reveals the
    // image once the player is playing and has a texture.
    player->SetFrame(static_cast<int64_t>(player->FrameRate() * static_cast<float>(seconds)));
    player->Play();
}

void VideoMovie::SetPlayerPlayCallBack(PlayerCallBack callBack) {
    if (callBack) {
        videoPlayerPlayCallBack = std::move(callBack);
    }
}

void VideoMovie::SetVideoPlayingCallBack(PlayerCallBack callBack) {
    if (callBack) {
        videoPlayingCallBack = std::move(callBack);
    }
}

void VideoMovie::SetPlayEndOrPlayLoopCallBack(PlayerCallBack callBack) {
    if (callBack) {
        playEndOrPlayLoopCallBack = std::move(callBack);
    }
}

void VideoMovie::SetPlayerErrorCallBack(ErrorCallBack callBack) {
    if (callBack) {
        playerErrorCallBack = std::move(callBack);
    }
}

void VideoMovie::OnUpdate() {
    if (!player || !rawImage) {
        return;
    }
    // Fetched anew each frame, since the player may have no texture yet or switch to another; the
    // image is written only on a change.
    const Engine::Ref<Engine::Texture> texture = player->GetTexture();
    if (!texture) {
        return;
    }
    if (player->IsPlaying()) {
        Show();
    }
    if (rawImage->GetTexture() != texture) {
        rawImage->SetTexture(texture);
    }
}

// Ends the four event subscriptions together with the component.
void VideoMovie::OnDestroy() {
    prepared.Reset();
    ended.Reset();
    frameShown.Reset();
    failed.Reset();
}

// The exclamation mark parts the package from the path inside it; a slash follows it here but not
// in GetFilePath2.
std::string VideoMovie::GetFilePath(const std::string& fileName) {
    return "jar:file://" + Engine::Application::PackageFolder().native() + "!/assets/" + fileName;
}

std::string VideoMovie::GetFilePath2(const std::string& fileName) {
    return Engine::Application::PackageFolder().native() + "!assets/" + fileName;
}

void VideoMovie::LoadVideoClicp(const std::string& path, const ClipCallBack& callback) {
    auto& archives = Engine::Service<VideoArchives>().open;
    Engine::Ref<Engine::AssetBundle> archive;
    // An entry whose reference has become empty counts as not found and is loaded again.
    if (const auto found = archives.find(path); found != archives.end() && found->second) {
        archive = found->second;
    } else if (const auto file = Engine::VideoPlayer::LocalPath(path)) {
        archive = Engine::AssetBundle::LoadFromFile(*file);
        // Only an archive that opened is remembered, so a failed path is tried again on the next
        // call.
        if (archive) {
            archives[path] = archive;
        }
    }
    Engine::Ref<Engine::VideoClip> clip;
    if (!archive) {
        Log().LogError("[VideoMovie] the archive {0} cannot be opened", path);
    } else if (!(clip = archive->LoadAsset<Engine::VideoClip>("0"))) {
        Log().LogError("[VideoMovie] the archive {0} holds no video clip \"0\"", path);
    }
    // The callback runs before this method returns, on failure too, and then gets a none clip.
    Tell(callback, clip);
}

}  // namespace Game
