/*
 * Plays a timeline by moving its time on with each Step and applying the tracks to the objects
 * bound to them. Build flattens the track tree into `nodes`, lists the tracks that are no groups
 * in `outputs`, and keeps `bound` parallel to that list. Sync rebuilds all three when the asset
 * has changed, so code that uses them calls it first. Signals can run code that changes the player
 * in the middle of a step; `generation` is raised by playing, stopping, pausing, seeking and
 * rebinding, and the loops give up when it has moved.
 */
#include "engine/timeline/TimelinePlayer.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Service.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/timeline/TimelineWorld.h"

namespace Engine {
namespace {

/// The scene object that a binding stands for: itself, a component's object, or none.
GameObject* ObjectOf(const Ref<Object>& target) {
    if (!target) {
        return nullptr;
    }
    if (auto* object = dynamic_cast<GameObject*>(target.Get())) {
        return object;
    }
    if (auto* component = dynamic_cast<Component*>(target.Get())) {
        return &component->GetGameObject();
    }
    return nullptr;
}

/// Whether a clip's span holds the time; `endIncluded` for posing, so that a clip ending with the timeline holds
/// its last pose there.
bool Covers(const TimelineClip& clip, double at, bool endIncluded) {
    // A clip from 2 lasting 3 covers 2 up to but not including 5, so of two adjoining clips just
    // one holds the seam. With `endIncluded` both hold it, and PoseAnimation takes the later one
    // in the list.
    const double end = clip.start + clip.duration;
    return at >= clip.start && (at < end || (endIncluded && at == end));
}

/// A method that scripts can call on the type without arguments and that gives nothing back, or null.
const DirectCall* SignalMethodOf(const TypeInfo& type, std::string_view name) {
    // Starts at the object's own type and goes down to its bases, so the most derived match wins.
    // A method of the right name with parameters or a result does not end the search.
    for (const TypeInfo* level = &type; level != nullptr; level = level->Base()) {
        for (const ScriptMember& member : level->members) {
            if (member.name != name || member.kind != ScriptMember::Kind::Method || member.isStatic) {
                continue;
            }
            for (const Overload& overload : member.overloads) {
                // An overload may have no direct call. The caller passes no arguments and ignores
                // the result, so the signature has to fit exactly.
                if (overload.direct != nullptr && overload.direct->parameterCount == 0 &&
                    overload.direct->result == DirectCall::Kind::None) {
                    return overload.direct;
                }
            }
        }
    }
    return nullptr;
}

}  // namespace

void TimelineBinding::Describe(TypeBuilder<TimelineBinding>& type) {
    type.Named("Engine.TimelineBinding");
    type.Stored<&TimelineBinding::track>("track");
    type.Stored<&TimelineBinding::target>("target");
}

void TimelinePlayer::Describe(TypeBuilder<TimelinePlayer>& type) {
    type.Named("Engine.TimelinePlayer").Base<Component>();
    type.Stored<&TimelinePlayer::playableAsset>("playableAsset");
    type.Stored<&TimelinePlayer::playOnAwake>("playOnAwake").Scripted();
    type.Stored<&TimelinePlayer::extrapolationMode>("extrapolationMode");
    type.Stored<&TimelinePlayer::bindings>("bindings");
    // Scripts go through the setter, which rewinds the player, while the stored entry of the same
    // name is bound to the field itself.
    type.Property<&TimelinePlayer::PlayableAsset, &TimelinePlayer::SetPlayableAsset>("playableAsset");
    type.Property(
        "extrapolationMode", [](const TimelinePlayer& self) { return self.extrapolationMode; },
        [](TimelinePlayer& self, TimelineWrapMode mode) {
            if (mode != TimelineWrapMode::None && mode != TimelineWrapMode::Hold) {
                Throw("{} is no wrap mode", static_cast<int>(mode));
            }
            self.extrapolationMode = mode;
        });
    type.Method<&TimelinePlayer::Play>("Play");
    type.Method<&TimelinePlayer::Stop>("Stop");
    type.Method<&TimelinePlayer::Pause>("Pause");
    type.Property<&TimelinePlayer::State>("state");
    type.Property<&TimelinePlayer::Time, &TimelinePlayer::SetTime>("time");
    type.Property<&TimelinePlayer::Duration>("duration");
    type.Method<&TimelinePlayer::GetGenericBinding>("GetGenericBinding");
    type.Method<&TimelinePlayer::SetGenericBinding>("SetGenericBinding");
}

TimelinePlayer::TimelinePlayer() = default;

TimelinePlayer::~TimelinePlayer() = default;

void TimelinePlayer::OnCreate() {
    // The stored bindings are all there now.
    Build();
}

void TimelinePlayer::OnEnable() {
    Service<TimelineWorld>().Add(*this);
    listed = true;
    if (playOnAwake) {
        Play();
    }
}

void TimelinePlayer::OnDisable() {
    // `listed` keeps the removal paired with an earlier Add, even if this is called without
    // OnEnable.
    if (listed) {
        Service<TimelineWorld>().Remove(*this);
        listed = false;
    }
    // Pausing keeps the time, so a player that is enabled again with `playOnAwake` goes on from
    // where it was.
    Pause();
}

// Setting the same asset again rewinds too, but then Sync finds nothing to rebuild and the current
// bindings stay.
void TimelinePlayer::SetPlayableAsset(const Ref<Timeline>& value) {
    playableAsset = value;
    Stop();
    Sync();
}

void TimelinePlayer::Play() {
    // A second Play leaves `generation` alone, so a signal that calls it on a running player does
    // not cut the step short.
    if (!playableAsset || state == PlayState::Playing) {
        return;
    }
    // Resuming goes on from the last step: a signal at the paused time has already fired.
    state = PlayState::Playing;
    ++generation;
}

void TimelinePlayer::Stop() {
    state = PlayState::Paused;
    time = 0.0;
    // Lets the next step include its starting moment, without which a signal at time 0 would never
    // fire.
    fresh = true;
    ++generation;
}

void TimelinePlayer::Pause() {
    if (state == PlayState::Playing) {
        state = PlayState::Paused;
        ++generation;
    }
}

// Only moves the time; poses and activation follow at the next Step, which also cuts a time past
// the end down to the duration. Signals that were jumped over do not fire, but one exactly at the
// new time does.
void TimelinePlayer::SetTime(double value) {
    if (!std::isfinite(value)) {
        Throw("time must be finite, not {}", value);
    }
    time = std::max(value, 0.0);
    fresh = true;
    ++generation;
}

double TimelinePlayer::Duration() const {
    return playableAsset ? playableAsset->duration : 0.0;
}

const std::vector<TimelinePlayer::Output>& TimelinePlayer::Outputs() {
    Sync();
    return outputs;
}

// The first output wins when tracks share a name, as it does for the stored bindings in Build.
// Gives -1 when there is none.
int TimelinePlayer::OutputIndex(std::string_view streamName) {
    Sync();
    for (size_t i = 0; i < outputs.size(); ++i) {
        if (outputs[i].StreamName() == streamName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

Ref<Object> TimelinePlayer::GetBinding(size_t output) {
    Sync();
    return output < bound.size() ? bound[output].target : nullptr;
}

void TimelinePlayer::SetBinding(size_t output, const Ref<Object>& target) {
    Sync();
    if (output >= bound.size()) {
        return;
    }
    // Replaces the whole entry, because the cached rigs hold bones found under the previous
    // target.
    bound[output] = Binding{target, {}};
    ++generation;
}

Ref<Object> TimelinePlayer::GetGenericBinding(std::string_view streamName) {
    const int output = OutputIndex(streamName);
    return output < 0 ? nullptr : GetBinding(static_cast<size_t>(output));
}

void TimelinePlayer::SetGenericBinding(std::string_view streamName, const Ref<Object>& target) {
    const int output = OutputIndex(streamName);
    if (output < 0) {
        Log::Warning("[TimelinePlayer] SetGenericBinding: the timeline of {} has no track \"{}\"", Name(), streamName);
        return;
    }
    SetBinding(static_cast<size_t>(output), target);
}

void TimelinePlayer::Sync() {
    // An id of 0 stands for no asset. Only a different asset is noticed here, not a change within
    // the same one.
    const int32_t id = playableAsset ? playableAsset->InstanceId() : 0;
    if (id != walkedId) {
        Build();
    }
}

// Starts over from the stored `bindings`, so targets set through SetBinding are lost. `nodes` and
// `outputs` point into the asset's own tracks and hold only while those stay where they are.
void TimelinePlayer::Build() {
    nodes.clear();
    outputs.clear();
    bound.clear();
    walkedId = playableAsset ? playableAsset->InstanceId() : 0;
    if (!playableAsset) {
        return;
    }
    // The lambda gets itself as an argument because it cannot name itself. A node is added before
    // its children: a group with tracks A and B, followed by a track C, gives the nodes 0 to 3
    // with parents -1, 0, 0, -1, and A, B and C become outputs 0, 1 and 2.
    const auto walk = [this](auto& self, std::vector<TimelineTrack>& tracks, int parent) -> void {
        for (TimelineTrack& track : tracks) {
            const int index = static_cast<int>(nodes.size());
            int output = -1;
            if (track.kind != TimelineTrackKind::Group) {
                output = static_cast<int>(outputs.size());
                outputs.push_back({&track, parent});
            }
            nodes.push_back({&track, parent, output});
            self(self, track.children, index);
        }
    };
    walk(walk, playableAsset->tracks, -1);
    // Sized after the walk, so that one index serves both `outputs` and `bound`.
    bound.resize(outputs.size());
    // If two stored bindings name the same track, the later one replaces the earlier.
    for (const TimelineBinding& binding : bindings) {
        bool found = false;
        for (size_t i = 0; i < outputs.size() && !found; ++i) {
            if (outputs[i].StreamName() == binding.track) {
                bound[i].target = binding.target;
                found = true;
            }
        }
        if (!found) {
            Log::Warning("[TimelinePlayer] {}: the timeline has no track \"{}\" to bind", Name(), binding.track);
        }
    }
}

void TimelinePlayer::Step(float deltaTime) {
    if (state != PlayState::Playing) {
        return;
    }
    if (!playableAsset) {
        // The asset went away during play; Sync then clears the nodes that pointed into it.
        Stop();
        Sync();
        return;
    }
    Sync();
    const double duration = playableAsset->duration;
    const double from = time;
    // A negative or non-finite delta counts as 0, so time never runs backwards here.
    double to = time + static_cast<double>(std::isfinite(deltaTime) ? std::max(deltaTime, 0.0f) : 0.0f);
    bool finished = false;
    // With a duration of 10, a step of 0.2 from 9.9 ends at 10. In Hold mode the player keeps
    // playing there and poses again at every step, but signals do not repeat because `from` and
    // `to` are then equal.
    if (to >= duration) {
        to = duration;
        finished = extrapolationMode == TimelineWrapMode::None;
    }
    // Time and `fresh` are settled before Evaluate, so that a called script reads the new time and
    // a SetTime it makes is not overwritten afterwards.
    const bool fromIncluded = fresh;
    time = to;
    fresh = false;
    const uint32_t before = generation;
    const Ref<TimelinePlayer> self(this);
    Evaluate(from, to, fromIncluded);
    // `self` has to be tested first, since the other operands read members of a player that may be
    // gone. If a signal has already stopped, restarted or moved the player, that takes precedence
    // over the automatic stop.
    if (self && generation == before && finished) {
        Stop();
    }
}

bool TimelinePlayer::Muted(int node) const {
    // Climbs by parent index until -1. The flags are read afresh at each evaluation, so muting a
    // group takes effect without a rebuild.
    for (int at = node; at >= 0; at = nodes[static_cast<size_t>(at)].parent) {
        if (nodes[static_cast<size_t>(at)].track->muted) {
            return true;
        }
    }
    return false;
}

// Visits the tracks in the order of the tree. Poses and activation depend on `to` alone; only
// signals need the whole span.
void TimelinePlayer::Evaluate(double from, double to, bool fromIncluded) {
    const Ref<TimelinePlayer> self(this);
    const uint32_t before = generation;
    const int32_t walked = walkedId;
    for (size_t n = 0; n < nodes.size(); ++n) {
        // Copied, because a call further down may rebuild `nodes`.
        const Node node = nodes[n];
        if (node.output < 0 || Muted(static_cast<int>(n))) {
            continue;
        }
        Binding& binding = bound[static_cast<size_t>(node.output)];
        if (!binding.target) {
            continue;
        }
        switch (node.track->kind) {
            case TimelineTrackKind::Animation:
                PoseAnimation(binding, *node.track, to);
                break;
            case TimelineTrackKind::Activation:
                Activate(binding, *node.track, to);
                break;
            case TimelineTrackKind::Signal:
                Signal(binding, *node.track, from, to, fromIncluded);
                break;
            case TimelineTrackKind::Group:
                break;
        }
        // What was called may have destroyed, stopped, moved or rebound the player.
        if (!self || generation != before || walkedId != walked || !playableAsset) {
            return;
        }
    }
}

void TimelinePlayer::PoseAnimation(Binding& binding, const TimelineTrack& track, double at) {
    GameObject* object = ObjectOf(binding.target);
    const Ref<Animator> animator = object ? object->GetComponent<Animator>() : nullptr;
    if (!animator) {
        return;
    }
    const TimelineClip* playing = nullptr;
    size_t index = 0;
    for (size_t i = 0; i < track.clips.size(); ++i) {
        // Keeps the last covering clip in list order, so overlapping clips replace each other and
        // are not blended.
        if (track.clips[i].clip && Covers(track.clips[i], at, true)) {
            playing = &track.clips[i];
            index = i;
        }
    }
    // In a gap between clips the bones keep their last pose.
    if (playing == nullptr) {
        return;
    }
    const AnimationClip& clip = *playing->clip;
    // One rig per clip, at the clip's own index, so that switching between clips does not throw
    // away the bones already found.
    binding.rigs.resize(track.clips.size());
    Rig& rig = binding.rigs[index];
    Transform& root = animator->GetTransform();
    // Looks the bones up by path only when the clip or its bone count has changed. A bone that was
    // not found keeps an empty entry, which holds the indexes in line with `clip.bones` and is
    // skipped below.
    if (rig.clipId != clip.InstanceId() || rig.bones.size() != clip.bones.size()) {
        rig.clipId = clip.InstanceId();
        rig.bones.clear();
        for (const ClipBone& bone : clip.bones) {
            rig.bones.push_back(root.Find(bone.path));
        }
    }
    // With start 2, `clipIn` 0.5 and speed 2, time 3 gives 0.5 + 1 * 2 = 2.5; a looping clip of
    // length 2 wraps that to 0.5. The length test avoids a remainder by 0, which would be NaN.
    double local = playing->clipIn + (at - playing->start) * playing->speed;
    const double length = clip.Length();
    if (clip.loop && length > 0.0) {
        local = std::fmod(local, length);
    }
    for (size_t b = 0; b < clip.bones.size(); ++b) {
        const Ref<Transform>& bone = rig.bones[b];
        if (!bone) {
            continue;
        }
        // Sampling starts from the bone's current pose, so whatever Sample does not write goes
        // back unchanged.
        Vector3 position = bone->LocalPosition();
        Quaternion rotation = bone->LocalRotation();
        Vector3 scale = bone->LocalScale();
        clip.Sample(clip.bones[b], static_cast<float>(local), position, rotation, scale);
        bone->SetLocalPose(position, rotation, scale);
    }
}

void TimelinePlayer::Activate(Binding& binding, const TimelineTrack& track, double at) {
    GameObject* object = ObjectOf(binding.target);
    if (object == nullptr) {
        return;
    }
    bool active = false;
    for (const TimelineClip& clip : track.clips) {
        // The end is excluded, unlike for poses: a clip from 0 to 5 no longer shows the object at
        // 5. A track without clips hides it.
        active = active || Covers(clip, at, false);
    }
    // Sets the state only when it differs, so a steady track does not call SetActive at every
    // step.
    if (object->ActiveSelf() != active) {
        object->SetActive(active);
    }
}

void TimelinePlayer::Signal(Binding& binding, const TimelineTrack& track, double from, double to, bool fromIncluded) {
    const uint32_t before = generation;
    const Ref<TimelinePlayer> self(this);
    for (size_t i = 0; i < track.signals.size(); ++i) {
        const TimelineSignal& signal = track.signals[i];
        // The span leaves out its start and includes its end, so over the steps 0 to 0.5 and 0.5
        // to 1 a signal at 0.5 fires once, in the first. Signals passed in one step fire in list
        // order, not by time.
        const bool passed = (signal.time > from || (fromIncluded && signal.time == from)) && signal.time <= to;
        if (!passed) {
            continue;
        }
        // Looked up again for each signal, because the call before may have destroyed the target.
        const Ref<GameObject> object = ObjectOf(binding.target);
        if (!object) {
            return;
        }
        // Copied: the call may take the track away.
        const std::string method = signal.method;
        bool called = false;
        // Goes over a copy, because the called method may add or remove components. The first
        // component with a fitting method takes the signal and the rest are not asked.
        for (Component* component : std::vector<Component*>(object->Components())) {
            const Ref<Component> receiver(component);
            const DirectCall* call = SignalMethodOf(component->Type(), method);
            if (call == nullptr) {
                continue;
            }
            DirectCall::Value result{};
            Guarded([&] { call->call(*receiver, nullptr, result); });
            called = true;
            break;
        }
        if (!called) {
            Log::Warning("[TimelinePlayer] {}: nothing on {} answers the signal \"{}\"", Name(), object->Name(),
                         method);
        }
        // Must come before the loop reads `track` again: after such a change the reference may no
        // longer be valid.
        if (!self || generation != before || !playableAsset) {
            return;
        }
    }
}

}  // namespace Engine
