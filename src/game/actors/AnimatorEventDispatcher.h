#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/signals/Signal.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Routine.h"

namespace Corvane {

/// What a listener to an animation event is given: the event's parameter and the state that raised it.
using AnimatorEventCallback = std::function<void(std::string param, Engine::AnimatorStateInfo stateInfo)>;

/// The named events of its object's animator, raised by the behaviours on the animator's states, and their
/// listeners, called in the order they subscribed. Names are compared exactly. A name keeps its signal for the
/// dispatcher's life.
class AnimatorEventDispatcher final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<AnimatorEventDispatcher>& type);

    /// Disposing the handle unsubscribes.
    SignalHandle ListenEvent(const std::string& eventName, AnimatorEventCallback callback);

    /// Nothing when nobody ever listened to the name.
    void DispatchEvent(const std::string& eventName, const std::string& param,
                       const Engine::AnimatorStateInfo& stateInfo);

    /// Finished by the next event of the name.
    std::shared_ptr<Engine::Waitable> WaitEvent(const std::string& eventName);

    /// Calls `complete` once, at the next event of the name.
    void WaitEvent(const std::string& eventName, AnimatorEventCallback complete);

private:
    std::unordered_map<std::string, Signal> eventTable;
    // What an outermost dispatch hands its listeners, kept for the next one so that events allocate nothing; the
    // state is boxed anew only while some listener still holds the last one.
    Engine::ScriptArguments arguments;
    std::shared_ptr<Engine::AnimatorStateInfo> boxedState;
    bool dispatching = false;
};

/// One event that a behaviour raises.
struct AnimatorAction {
    static void Describe(Engine::TypeBuilder<AnimatorAction>& type);

    const std::string& EventName() const { return eventName; }
    const std::string& EventParam() const { return eventParam; }

    /// Raises the event on the dispatcher of the animator's object, when it has one.
    void TriggerAction(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo) const;

    std::string eventName;
    std::string eventParam;
};

/// The animator operations that scripts call on the animators they hold.
struct AnimatorExtensions {
    static void Describe(Engine::TypeBuilder<AnimatorExtensions>& type);

    /// The dispatcher of the animator's object, added when missing.
    static AnimatorEventDispatcher& Dispatcher(Engine::Animator& animator);

    /// The clip by that name: the one an override controller maps, else the controller's first of that name.
    static Engine::Ref<Engine::AnimationClip> GetAnimationClip(Engine::Animator& animator, const std::string& name);
};

/// Raises events when its state begins and ends.
class AnimatorStateBehaviour final : public Engine::StateMachineBehaviour {
public:
    static void Describe(Engine::TypeBuilder<AnimatorStateBehaviour>& type);

    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layer) override;
    void OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layer) override;

    std::vector<AnimatorAction> enterActions;
    std::vector<AnimatorAction> exitActions;
};

/// An event at a fraction of its state's length, raised once in each pass.
struct TimelineEvent {
    static void Describe(Engine::TypeBuilder<TimelineEvent>& type);

    void TriggerAction(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo) const {
        action.TriggerAction(animator, stateInfo);
    }

    float normalizedTime = 0.0f;
    AnimatorAction action;
    int32_t loopCount = 0;
    bool hasTriggered = false;
};

/// Raises events as its state's playback passes their fractions of its length, once a pass. A step that passes an
/// event and the end of a pass raises it for each pass.
class AnimatorTimelineBehaviour final : public Engine::StateMachineBehaviour {
public:
    static void Describe(Engine::TypeBuilder<AnimatorTimelineBehaviour>& type);

    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layer) override;
    void OnStateUpdate(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layer) override;

    std::vector<TimelineEvent> timelineEvents;
};

/// The fraction at which one named timed event fires.
struct EventTime {
    static void Describe(Engine::TypeBuilder<EventTime>& type);

    std::string EventName;
    float NormalizedTime = 0.0f;
};

/// Moves the timed events of its animator, this actor's copies only, to other fractions of their states.
class ActorTimelineEvent final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<ActorTimelineEvent>& type);

    void RefreshEventTimeline();
    void ReplaceTimeline(AnimatorTimelineBehaviour& behaviour,
                         const std::unordered_map<std::string, float>& table) const;

    std::vector<EventTime> eventTimes;

private:
    void OnCreate() override;
    void OnEnable() override;

    Engine::Ref<Engine::Animator> animator;
};

}  // namespace Corvane
