#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Corvane {

/// Voice messages through the phone's voice service: initialise it for the player, record a message (answered with
/// its file id), play one, and turn one into text. One error callback serves every operation, so the one called last
/// hears the errors. The service's ids and keys pass through and are kept nowhere. Static; for the main thread.
class VoiceChat {
public:
    static void Describe(Engine::TypeBuilder<VoiceChat>& type);

    /// (ok, a, b): on success the operation's two texts, on failure the service's code and message.
    using Complete = std::function<void(bool ok, const std::string& a, const std::string& b)>;

    static void InitFeesVoice(const std::string& appID, const std::string& appKey, const std::string& openID,
                              const std::string& ServerInfo, int32_t Language, Complete complete);
    static void SpeechToText(const std::string& _fileID, Complete complete);
    static void StartRecorder();
    static bool StartRecorder2();
    static void StopRecorder(Complete complete);
    static void StartPlay(const std::string& fileID, Complete complete);
    static void StopPlay();
};

/// Records sound on the phone.
class AudioRecorder {
public:
    static void Describe(Engine::TypeBuilder<AudioRecorder>& type);

    using Complete = std::function<void(bool status, int32_t error, const std::string& msg)>;

    static bool Start(Complete complete);
    static std::string Stop();
    static bool StartRecorder(Complete complete);
    static void StopRecorder();
};

/// Plays a sound file or address on the phone.
class AudioPlayer {
public:
    static void Describe(Engine::TypeBuilder<AudioPlayer>& type);

    using Complete = std::function<void()>;

    static void Play(const std::string& uri, Complete complete);
    static void Stop();
};

}  // namespace Corvane
