/*
 * Carries named events from animator states to listeners. State behaviours raise them on entry, on
 * exit or at a fraction of playback through AnimatorAction, which looks up the dispatcher on the
 * animator's object; the dispatcher then invokes the signal stored under that name. Listeners are
 * wrapped on subscription so that they receive typed values instead of a script argument list.
 * Subscribing through an animator adds the dispatcher when it is missing, while raising an event
 * does not. ActorTimelineEvent rewrites the fractions of timed events whenever it is enabled.
 */
#include "game/actors/AnimatorEventDispatcher.h"

#include <cmath>

#include "core/logging/LogSystem.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/base/Error.h"
#include "engine/base/ScopeGuard.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"

namespace Corvane {
namespace {

// Room reserved in the event table at the first subscription, so that the first 32 distinct names
// cause no rehash.
constexpr size_t kInitialEvents = 32;

/// Finished by the one event that it waits for.
class EventWait final : public Engine::Waitable {
public:
    // The waiting side polls this, and the listener made in WaitEvent flips the flag. Both share
    // one object, so neither has to know whether the other is still there.
    bool KeepWaiting() override { return !done; }

    bool done = false;
};

// Adapts a typed callback to the untyped argument list of a signal. Missing arguments become
// defaults: a signal invoked with only "hit" calls the listener with "hit" and a default
// AnimatorStateInfo, and one invoked with nothing passes an empty string as well.
SignalDelegate Unpacking(AnimatorEventCallback callback) {
    return [callback = std::move(callback)](const Engine::ScriptArguments& arguments) {
        const std::string* param = arguments.size() > 0 ? arguments[0].Get<std::string>() : nullptr;
        // The dispatch boxes the state as exactly this type; only another sender's value needs the checked cast.
        const Engine::SharedInstance* boxed =
            arguments.size() > 1 ? arguments[1].Get<Engine::SharedInstance>() : nullptr;
        // Comparing descriptor addresses proves the exact type, which is what makes the
        // static_cast below valid. The return afterwards keeps the callback from running a second
        // time through the general path.
        if (boxed && boxed->type == &Engine::TypeOf<Engine::AnimatorStateInfo>()) {
            callback(param ? *param : std::string(),
                     *static_cast<const Engine::AnimatorStateInfo*>(boxed->pointer.get()));
            return;
        }
        const auto state = arguments.size() > 1 ? arguments[1].AsShared<Engine::AnimatorStateInfo>() : nullptr;
        callback(param ? *param : std::string(), state ? *state : Engine::AnimatorStateInfo{});
    };
}

}  // namespace

void AnimatorEventDispatcher::Describe(Engine::TypeBuilder<AnimatorEventDispatcher>& type) {
    type.Named("Corvane.AnimatorEventDispatcher").Base<Engine::Component>();
}

// Creates the signal for a new name on demand, which is what makes the name visible to
// DispatchEvent. The table entry stays when the handle is disposed; only the subscription ends.
SignalHandle AnimatorEventDispatcher::ListenEvent(const std::string& eventName, AnimatorEventCallback callback) {
    // Checked before wrapping, because the wrapper is itself a callable object. An empty callback
    // inside it would go unnoticed until the first dispatch tried to call it.
    if (!callback) {
        Engine::Throw("ListenEvent needs a listener");
    }
    if (eventTable.empty()) {
        eventTable.reserve(kInitialEvents);
    }
    return eventTable[eventName].Add(Unpacking(std::move(callback)));
}

// An outermost dispatch fills the shared argument list, and a nested one builds its own. A
// listener may subscribe to a new name meanwhile: that can rehash the table, but references to
// elements of an unordered_map survive a rehash, and no name is erased.
void AnimatorEventDispatcher::DispatchEvent(const std::string& eventName, const std::string& param,
                                            const Engine::AnimatorStateInfo& stateInfo) {
    const auto found = eventTable.find(eventName);
    if (found == eventTable.end()) {
        return;
    }
    // Copies the state into a box of its own, for nested dispatches. It is a lambda so that the
    // outermost path does not pay for the allocation.
    const auto box = [&stateInfo] {
        return Engine::ScriptValue(Engine::SharedInstance{std::make_shared<Engine::AnimatorStateInfo>(stateInfo),
                                                          &Engine::TypeOf<Engine::AnimatorStateInfo>()});
    };
    if (dispatching) {
        // A listener raised another event: the outer dispatch's arguments are still in use.
        found->second.Invoke({Engine::ScriptValue(param), box()});
        return;
    }
    dispatching = true;
    // Runs on every way out, including a listener's exception. If the flag stayed set, later
    // events would all take the allocating nested path. Emptying the arguments drops their share
    // in boxedState, so its count returns to one unless a listener kept the state.
    const Engine::ScopeGuard done([this] {
        dispatching = false;
        for (Engine::ScriptValue& argument : arguments) {
            argument = Engine::ScriptValue();
        }
    });
    // A count of 1 means that only this dispatcher holds the box, so it is overwritten in place.
    // With a listener still holding it the count is 2 or more, and a new box is made so that the
    // values the listener kept do not change under it.
    if (!boxedState || boxedState.use_count() > 1) {
        boxedState = std::make_shared<Engine::AnimatorStateInfo>(stateInfo);
    } else {
        *boxedState = stateInfo;
    }
    arguments.resize(2);
    arguments[0] = Engine::ScriptValue(param);
    arguments[1] =
        Engine::ScriptValue(Engine::SharedInstance{boxedState, &Engine::TypeOf<Engine::AnimatorStateInfo>()});
    found->second.Invoke(arguments);
}

// The listener must dispose a handle that exists only once ListenEvent has returned. Both
// therefore share a heap-held SignalHandle, which is captured empty and filled by the assignment.
// The flag is set before Dispose, so the wait is already finished when the subscription ends.
std::shared_ptr<Engine::Waitable> AnimatorEventDispatcher::WaitEvent(const std::string& eventName) {
    auto wait = std::make_shared<EventWait>();
    auto handle = std::make_shared<SignalHandle>();
    *handle = ListenEvent(eventName, [wait, handle](const std::string&, const Engine::AnimatorStateInfo&) {
        wait->done = true;
        handle->Dispose();
    });
    return wait;
}

void AnimatorEventDispatcher::WaitEvent(const std::string& eventName, AnimatorEventCallback complete) {
    // Refused here, at the caller, since the lambda below would hide an empty completion from the
    // check in ListenEvent.
    if (!complete) {
        Engine::Throw("WaitEvent needs a completion");
    }
    auto handle = std::make_shared<SignalHandle>();
    *handle = ListenEvent(eventName, [complete = std::move(complete), handle](const std::string& param,
                                                                              const Engine::AnimatorStateInfo& state) {
        // Disposed first, so that the completion may wait for the same event again.
        const std::shared_ptr<SignalHandle> keep = handle;
        keep->Dispose();
        complete(param, state);
    });
}

// Each text is registered twice: as a stored field under its member name, and as a capitalised
// property that reads through the const accessor.
void AnimatorAction::Describe(Engine::TypeBuilder<AnimatorAction>& type) {
    type.Named("Corvane.AnimatorAction");
    type.Stored<&AnimatorAction::eventName>("eventName");
    type.Stored<&AnimatorAction::eventParam>("eventParam");
    type.Property<&AnimatorAction::EventName>("EventName");
    type.Property<&AnimatorAction::EventParam>("EventParam");
}

// A missing dispatcher is normal and not an error: it is added when someone first listens through
// the animator, so without it there is nobody to tell.
void AnimatorAction::TriggerAction(Engine::Animator& animator, const Engine::AnimatorStateInfo& stateInfo) const {
    const Engine::Ref<AnimatorEventDispatcher> dispatcher =
        animator.GetGameObject().GetComponent<AnimatorEventDispatcher>();
    if (!dispatcher) {
        return;
    }
    // Catches per action, so the loops in the state behaviours go on with their next action after
    // a failure. Exceptions not derived from std::exception still pass through.
    try {
        dispatcher->DispatchEvent(eventName, eventParam, stateInfo);
    } catch (const std::exception& error) {
        // A failing listener must not stop the animator's step.
        LogSystem::GetLogger("AnimatorEventDispatcher").LogError(error);
    }
}

namespace {

// These free functions take the animator first, so one function can serve both as a static and as
// an animator method. The two waits also need different C++ names, because the address of an
// overloaded function would be ambiguous as a template argument.
SignalHandle ListenOn(Engine::Animator& self, const std::string& eventName, AnimatorEventCallback callback) {
    return AnimatorExtensions::Dispatcher(self).ListenEvent(eventName, std::move(callback));
}

void WaitWithCompletion(Engine::Animator& self, const std::string& eventName, AnimatorEventCallback complete) {
    AnimatorExtensions::Dispatcher(self).WaitEvent(eventName, std::move(complete));
}

std::shared_ptr<Engine::Waitable> WaitFor(Engine::Animator& self, const std::string& eventName) {
    return AnimatorExtensions::Dispatcher(self).WaitEvent(eventName);
}

}  // namespace

void AnimatorExtensions::Describe(Engine::TypeBuilder<AnimatorExtensions>& type) {
    type.Named("Corvane.AnimatorExtensions");
    // Reachable as the animator's own methods and, taking the animator first, through this class. The wait
    // without a completion comes first: a missing completion would fit the other as nil.
    type.Static<&ListenOn>("ListenEvent");
    type.Static<&WaitFor>("WaitEvent");
    type.Static<&WaitWithCompletion>("WaitEvent");
    type.Static<&AnimatorExtensions::GetAnimationClip>("GetAnimationClip");
    // Repeats the registrations above on Animator itself. Keep both lists in step, including the
    // order of the two WaitEvent entries.
    auto animator = type.Extend<Engine::Animator>();
    animator.Method<&ListenOn>("ListenEvent");
    animator.Method<&WaitFor>("WaitEvent");
    animator.Method<&WaitWithCompletion>("WaitEvent");
    animator.Method<&AnimatorExtensions::GetAnimationClip>("GetAnimationClip");
}

// Has a side effect: even a wait on a name that is never raised leaves a dispatcher component on
// the object.
AnimatorEventDispatcher& AnimatorExtensions::Dispatcher(Engine::Animator& animator) {
    Engine::GameObject& holder = animator.GetGameObject();
    const Engine::Ref<AnimatorEventDispatcher> present = holder.GetComponent<AnimatorEventDispatcher>();
    return present ? *present : *holder.AddComponent<AnimatorEventDispatcher>();
}

Engine::Ref<Engine::AnimationClip> AnimatorExtensions::GetAnimationClip(Engine::Animator& animator,
                                                                        const std::string& name) {
    const Engine::Ref<Engine::RuntimeAnimatorController>& controller = animator.RuntimeController();
    if (!controller) {
        return nullptr;
    }
    // The override controller's answer is final. When it finds no clip, the plain list below is
    // not searched.
    if (const auto* overrides = dynamic_cast<const Engine::AnimatorOverrideController*>(controller.Get())) {
        return overrides->GetClip(name);
    }
    // Empty slots in the clip list are skipped, and names are compared exactly, including case.
    for (const Engine::Ref<Engine::AnimationClip>& clip : controller->AnimationClips()) {
        if (clip && clip->Name() == name) {
            return clip;
        }
    }
    return nullptr;
}

void AnimatorStateBehaviour::Describe(Engine::TypeBuilder<AnimatorStateBehaviour>& type) {
    type.Named("Corvane.AnimatorStateBehaviour").Base<Engine::StateMachineBehaviour>();
    type.Stored<&AnimatorStateBehaviour::enterActions>("enterActions");
    type.Stored<&AnimatorStateBehaviour::exitActions>("exitActions");
}

void AnimatorStateBehaviour::OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int) {
    for (const AnimatorAction& action : enterActions) {
        action.TriggerAction(animator, state);
    }
}

void AnimatorStateBehaviour::OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int) {
    for (const AnimatorAction& action : exitActions) {
        action.TriggerAction(animator, state);
    }
}

// The event's name and parameter live in the nested action, hence the lambdas. loopCount and
// hasTriggered are readable but not stored, as they only track the current visit to the state.
void TimelineEvent::Describe(Engine::TypeBuilder<TimelineEvent>& type) {
    type.Named("Corvane.TimelineEvent");
    type.Stored<&TimelineEvent::normalizedTime>("normalizedTime");
    type.Stored<&TimelineEvent::action>("action");
    type.Field<&TimelineEvent::normalizedTime>("NormalizedTime");
    type.Property("EventName", [](const TimelineEvent& self) { return self.action.eventName; });
    type.Property("EventParam", [](const TimelineEvent& self) { return self.action.eventParam; });
    type.Property<&TimelineEvent::loopCount>("LoopCount");
    type.Property<&TimelineEvent::hasTriggered>("HasTriggered");
}

void AnimatorTimelineBehaviour::Describe(Engine::TypeBuilder<AnimatorTimelineBehaviour>& type) {
    type.Named("Corvane.AnimatorTimelineBehaviour").Base<Engine::StateMachineBehaviour>();
    type.Stored<&AnimatorTimelineBehaviour::timelineEvents>("timelineEvents");
    type.Property<&AnimatorTimelineBehaviour::timelineEvents>("TimelineEvents");
}

// Forgets the previous visit, whose marks live on in the behaviour. After leaving at loopCount 3
// with hasTriggered set, a new visit would otherwise stay silent until its own loop count passed
// 3.
void AnimatorTimelineBehaviour::OnStateEnter(Engine::Animator&, const Engine::AnimatorStateInfo&, int) {
    for (TimelineEvent& event : timelineEvents) {
        event.hasTriggered = false;
        event.loopCount = 0;
    }
}

// The whole part of normalizedTime counts finished passes and the rest is the position in this
// one: 2.25 is loop 2 at 0.25. Take an event at 0.9 and steps at 0.8 and then 1.05. The second
// step finds loopCount 0 below loop 1 with the event not raised, so it raises it late; 0.9 is
// beyond 0.05, so it then waits for the new pass.
void AnimatorTimelineBehaviour::OnStateUpdate(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int) {
    const float time = state.normalizedTime;
    const int32_t loop = Engine::FloorToInt(time);
    for (size_t i = 0; i < timelineEvents.size(); ++i) {
        TimelineEvent& event = timelineEvents[i];
        if (event.loopCount < loop) {
            // A new pass began: an event that the last pass left behind fires now.
            if (event.hasTriggered) {
                // Raised in the last pass already, so it is only armed again. An event at 0.02
                // with time 1.05 then fires further down in this same step.
                event.hasTriggered = false;
            } else if (event.normalizedTime >= 0.0f && event.normalizedTime <= 1.0f) {
                // Leaves hasTriggered false, since this raise belongs to the old pass. An event at
                // exactly 1.0 fires only here, because the position within a pass stays below 1;
                // fractions outside 0 to 1 get no late raise.
                event.TriggerAction(animator, state);
            }
            // Jumps straight to the current loop, so a step from 0.5 to 3.2 makes one late raise
            // here and not one for each pass it skipped.
            event.loopCount = loop;
        }
        if (!event.hasTriggered && event.normalizedTime <= time - static_cast<float>(loop)) {
            event.TriggerAction(animator, state);
            event.hasTriggered = true;
        }
    }
}

void EventTime::Describe(Engine::TypeBuilder<EventTime>& type) {
    type.Named("EventTime");
    type.Stored<&EventTime::EventName>("EventName");
    type.Stored<&EventTime::NormalizedTime>("NormalizedTime");
}

void ActorTimelineEvent::Describe(Engine::TypeBuilder<ActorTimelineEvent>& type) {
    type.Named("ActorTimelineEvent").Base<Engine::Component>();
    type.Stored<&ActorTimelineEvent::eventTimes>("eventTimes");
}

void ActorTimelineEvent::OnCreate() {
    animator = GetGameObject().GetComponent<Engine::Animator>();
}

// Applies the fractions again on each enable. It relies on OnCreate having found the animator;
// until then the refresh does nothing.
void ActorTimelineEvent::OnEnable() {
    RefreshEventTimeline();
}

void ActorTimelineEvent::RefreshEventTimeline() {
    if (!animator || !animator->RuntimeController()) {
        return;
    }
    std::unordered_map<std::string, float> table;
    for (const EventTime& time : eventTimes) {
        // emplace keeps the first entry of a repeated name: with "hit" at 0.3 and again at 0.6,
        // the table holds 0.3.
        table.emplace(time.EventName, time.NormalizedTime);
    }
    for (const auto& behaviour : animator->GetBehaviours<AnimatorTimelineBehaviour>()) {
        ReplaceTimeline(*behaviour, table);
    }
}

// Moves every event whose name is in the table and leaves the others as they were. Only the
// fraction changes, not the pass marks: an event already raised at 0.3 and then moved to 0.8 is
// not raised again in that pass.
void ActorTimelineEvent::ReplaceTimeline(AnimatorTimelineBehaviour& behaviour,
                                         const std::unordered_map<std::string, float>& table) const {
    for (TimelineEvent& event : behaviour.timelineEvents) {
        const auto found = table.find(event.action.eventName);
        if (found != table.end()) {
            event.normalizedTime = found->second;
        }
    }
}

}  // namespace Corvane
