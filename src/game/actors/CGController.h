#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/scene/Component.h"

namespace Engine {
class BoneCloth;
class Button;
class TimelinePlayer;
}  // namespace Engine

namespace Game {

class AttachTransform;

/// The root of a cut-scene template: the scripts put live actors on the timeline's tracks in place of the
/// placeholders it was made with, mute tracks, start it and hear when it ends, when a choice button is pressed and
/// when the timeline's signals call `OnRecive` and `OnArrive`. While it runs, the bone cloth of the actors is off.
class CGController final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<CGController>& type);

    using Callback = std::function<void()>;

    void SetOperaBtnCallback(int btn_index, std::function<void(int)> cb);
    /// Binds the actor to the first output of that name in place of its placeholder. False, changing nothing, for
    /// a none actor, a player without a timeline or a name that no output has.
    bool AddActor(const Engine::Ref<Engine::GameObject>& actor, const std::string& track_name, bool is_check_effect);
    void SetTrackMute(const std::string& track_name, bool is_mute);
    void SetPlayEndCallback(Callback cb) { endCallback = std::move(cb); }
    void SetReciveCallback(Callback cb) { reciveCallback = std::move(cb); }
    void SetArriveCallback(Callback cb) { arriveCallback = std::move(cb); }
    void Play();
    /// Stops and clears without calling the end callback, which is dropped.
    void Stop();
    /// While playing: stops and ends, calling the end callback once.
    void Skip();
    void OnRecive();
    void OnArrive();
    const Engine::Ref<Engine::TimelinePlayer>& GetPlayableDirector() const { return director; }

    Engine::Ref<Engine::TimelinePlayer> director;
    Engine::Ref<Engine::BoneCloth> boneCloth;
    Callback endCallback;
    Callback reciveCallback;
    Callback arriveCallback;
    std::vector<Engine::Ref<Engine::GameObject>> newActorList;
    std::vector<Engine::Ref<Engine::GameObject>> clothObjList;
    bool lasIsPlaying = false;
    Engine::Ref<Engine::Button> skinBtn;
    std::vector<Engine::Ref<AttachTransform>> roleEffcts;
    std::vector<Engine::Ref<Engine::Button>> operaBtns;
    std::vector<int> operaBtnCallbackList;
    bool toggleCloth = true;
    std::map<std::string, bool> oldTrackMuteDic;  ///< Kept for the templates' sake; nothing reads it.

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    /// Switches off the first bone cloth under the object, remembering the object when it was on.
    void CheckBoneCloth(Engine::GameObject& object);
    void OnPlayEnd();
    void Clear();

    std::vector<Engine::Ref<AttachTransform>> addedFollowers;  ///< Those that AddActor gave to actors.
    Engine::Subscription skip;
};

/// Chains two timeline players of a template: when the current one reaches its duration (it holds there), it is
/// hidden and stopped and the next one shown and played.
class CGNext final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<CGNext>& type);

    Engine::Ref<Engine::TimelinePlayer> current;
    Engine::Ref<Engine::TimelinePlayer> next;
    double duration = 0.0;  ///< The current player's, taken when the component is created.

private:
    void OnCreate() override;
    void OnUpdate() override;
};

}  // namespace Game
