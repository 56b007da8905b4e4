/*
 * Drives the phone's voice chat, recorder and player through three Java classes, each with a state
 * service that holds callbacks, one listener and one bridge. An operation stores its completion
 * first and then calls Java; the listener later looks up the state and runs whatever completion is
 * stored at that moment. Completions aren't cleared after use, so a repeated answer reaches the
 * same one again until another operation replaces it.
 */
#include "platform/VoiceBridges.h"

#include "engine/base/Service.h"
#include "engine/object/TypeBuilder.h"
#include "platform/SdkBridge.h"

namespace Corvane {

using namespace Engine::Java;
using Methods = std::vector<std::pair<std::string, SdkListener::Method>>;

namespace {

/// Hands Java the listener once, right after the class handle is made.
void RegisterListener(SdkBridge& bridge, const std::shared_ptr<SdkListener>& listener) {
    bridge.CallStatic("setListener", {listener});
}

// Has one slot for each kind of answer and a shared one for errors. Different operations can wait
// side by side, but a second call of the same operation replaces the first one's completion.
struct VoiceChatState {
    std::function<void(bool, const std::string&)> InitDelegate;
    std::function<void(const std::string&, const std::string&)> RecorderDelegate;
    std::function<void()> PlayEndDelegate;
    std::function<void(const std::string&, const std::string&)> SpeechToTextDelegate;
    std::function<void(const std::string&, const std::string&)> ErrorDelegate;

    std::shared_ptr<SdkListener> listener = std::make_shared<SdkListener>(
        "com.corvane.android.VoiceChatListener",
        Methods{
            {"onInitCallback", [](const Arguments& a) { CallIfSet(Self().InitDelegate, BoolAt(a, 0), TextAt(a, 1)); }},
            {"onRecorderCallback",
             [](const Arguments& a) { CallIfSet(Self().RecorderDelegate, TextAt(a, 0), TextAt(a, 1)); }},
            {"onPlayerCallback", [](const Arguments&) { CallIfSet(Self().PlayEndDelegate); }},
            {"onSpeechToTextCallback",
             [](const Arguments& a) { CallIfSet(Self().SpeechToTextDelegate, TextAt(a, 0), TextAt(a, 1)); }},
            {"onErrorCallback",
             [](const Arguments& a) { CallIfSet(Self().ErrorDelegate, TextAt(a, 0), TextAt(a, 1)); }}});
    // Declared after listener on purpose: members are initialised in order, so the listener exists
    // whenever this hook runs. The hook captures this, so the state must stay where it was built
    // and not be copied or moved.
    SdkBridge bridge{"com.corvane.android.VoiceChat", [this](SdkBridge& made) { RegisterListener(made, listener); }};

    static VoiceChatState& Self() { return Engine::Service<VoiceChatState>(); }

    // Sends later errors to this completion as (false, ret, msg). If StartPlay is followed by
    // StopRecorder, an error from the playback reaches StopRecorder's completion.
    void FailInto(const VoiceChat::Complete& complete) {
        ErrorDelegate = [complete](const std::string& ret, const std::string& msg) {
            CallIfSet(complete, false, ret, msg);
        };
    }
};

struct RecorderState {
    AudioRecorder::Complete CompleteDelegate;
    std::shared_ptr<SdkListener> listener = std::make_shared<SdkListener>(
        "com.corvane.android.AudioRecorderListener",
        Methods{{"onComplete", [](const Arguments& a) {
                     CallIfSet(Engine::Service<RecorderState>().CompleteDelegate, BoolAt(a, 0),
                               static_cast<int32_t>(IntegerAt(a, 1)), TextAt(a, 2));
                 }}});
    SdkBridge bridge{"com.corvane.android.AudioRecorder",
                     [this](SdkBridge& made) { RegisterListener(made, listener); }};
};

struct PlayerState {
    AudioPlayer::Complete CompleteDelegate;
    std::shared_ptr<SdkListener> listener = std::make_shared<SdkListener>(
        "com.corvane.android.AudioPlayerListener",
        Methods{{"onComplete", [](const Arguments&) { CallIfSet(Engine::Service<PlayerState>().CompleteDelegate); }}});
    SdkBridge bridge{"com.corvane.android.AudioPlayer", [this](SdkBridge& made) { RegisterListener(made, listener); }};
};

}  // namespace

void VoiceChat::Describe(Engine::TypeBuilder<VoiceChat>& type) {
    type.Named("Corvane.VoiceChat");
    type.Static<&VoiceChat::InitFeesVoice>("InitFeesVoice");
    type.Static<&VoiceChat::SpeechToText>("SpeechToText");
    type.Static<&VoiceChat::StartRecorder>("StartRecorder");
    type.Static<&VoiceChat::StartRecorder2>("StartRecorder2");
    type.Static<&VoiceChat::StopRecorder>("StopRecorder");
    type.Static<&VoiceChat::StartPlay>("StartPlay");
    type.Static<&VoiceChat::StopPlay>("StopPlay");
}

void VoiceChat::InitFeesVoice(const std::string& appID, const std::string& appKey, const std::string& openID,
                              const std::string& ServerInfo, int32_t Language, Complete complete) {
    auto& state = VoiceChatState::Self();
    // Java's init answer has no id, so openID is captured by value and handed back as the first
    // text. A failure reported through this answer therefore carries openID there, while one from
    // onErrorCallback carries the service's code.
    state.InitDelegate = [complete, openID](bool isSuccess, const std::string& msg) {
        CallIfSet(complete, isSuccess, openID, msg);
    };
    // The completion is copied into both delegates; moving it into the first would leave this one
    // empty.
    state.FailInto(complete);
    state.bridge.CallStatic("initVoiceChat", {appID, appKey, openID, ServerInfo, Language});
}

void VoiceChat::SpeechToText(const std::string& _fileID, Complete complete) {
    auto& state = VoiceChatState::Self();
    // The id passed on is the one in Java's answer, not the _fileID given to this call.
    state.SpeechToTextDelegate = [complete](const std::string& fileID, const std::string& text) {
        CallIfSet(complete, true, fileID, text);
    };
    state.FailInto(complete);
    state.bridge.CallStatic("voiceToText", {_fileID});
}

// Takes no completion and sets no delegate: the recording is answered through StopRecorder, and
// until that is called errors go to the operation that last called FailInto.
void VoiceChat::StartRecorder() {
    VoiceChatState::Self().bridge.CallStatic("startRecorder");
}

bool VoiceChat::StartRecorder2() {
    return VoiceChatState::Self().bridge.CallBool("startRecorder2");
}

void VoiceChat::StopRecorder(Complete complete) {
    auto& state = VoiceChatState::Self();
    // Set before stopRecorder is called, as the recorder answer that follows carries the file id
    // the completion waits for.
    state.RecorderDelegate = [complete](const std::string& fileID, const std::string& str) {
        CallIfSet(complete, true, fileID, str);
    };
    state.FailInto(complete);
    state.bridge.CallStatic("stopRecorder");
}

void VoiceChat::StartPlay(const std::string& fileID, Complete complete) {
    auto& state = VoiceChatState::Self();
    // The end of playback comes without texts, so both are filled with a fixed "0" to fit
    // Complete.
    state.PlayEndDelegate = [complete] { CallIfSet(complete, true, std::string("0"), std::string("0")); };
    state.FailInto(complete);
    state.bridge.CallStatic("startPlay", {fileID});
}

// Leaves PlayEndDelegate set, so if Java reports an end after the stop, StartPlay's completion
// still hears it.
void VoiceChat::StopPlay() {
    VoiceChatState::Self().bridge.CallStatic("stopPlay");
}

void AudioRecorder::Describe(Engine::TypeBuilder<AudioRecorder>& type) {
    type.Named("Corvane.AudioRecorder");
    type.Static<&AudioRecorder::Start>("Start");
    type.Static<&AudioRecorder::Stop>("Stop");
    type.Static<&AudioRecorder::StartRecorder>("StartRecorder");
    type.Static<&AudioRecorder::StopRecorder>("StopRecorder");
}

// Shares its completion slot with StartRecorder, so whichever was called last hears onComplete.
// The completion stays stored even when Java returns false.
bool AudioRecorder::Start(Complete complete) {
    auto& state = Engine::Service<RecorderState>();
    state.CompleteDelegate = std::move(complete);
    return state.bridge.CallBool("start");
}

// Returns Java's text directly to the caller, whereas StopRecorder returns nothing and leaves any
// result to the completion.
std::string AudioRecorder::Stop() {
    return Engine::Service<RecorderState>().bridge.CallText("stop");
}

bool AudioRecorder::StartRecorder(Complete complete) {
    auto& state = Engine::Service<RecorderState>();
    state.CompleteDelegate = std::move(complete);
    return state.bridge.CallBool("startRecorder");
}

void AudioRecorder::StopRecorder() {
    Engine::Service<RecorderState>().bridge.CallStatic("stopRecorder");
}

void AudioPlayer::Describe(Engine::TypeBuilder<AudioPlayer>& type) {
    type.Named("Corvane.AudioPlayer");
    type.Static<&AudioPlayer::Play>("Play");
    type.Static<&AudioPlayer::Stop>("Stop");
}

// There is one slot: a second Play replaces the first completion, and an end reported afterwards
// goes to the new one. An onComplete carries no hint of which sound it belongs to.
void AudioPlayer::Play(const std::string& uri, Complete complete) {
    auto& state = Engine::Service<PlayerState>();
    state.CompleteDelegate = std::move(complete);
    state.bridge.CallStatic("play", {uri});
}

void AudioPlayer::Stop() {
    Engine::Service<PlayerState>().bridge.CallStatic("stop");
}

}  // namespace Corvane
