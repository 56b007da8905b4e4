/*
 * Plays one clip at a time by sampling it onto the object and the transforms below it. Play finds
 * the clip's state by name, resolves its bones into bound and shows the first pose; OnUpdate then
 * moves the state's time on and samples again until a clip that does not loop reaches its end.
 * MakeStates runs before each lookup, so states grows as clips are assigned and keeps the speeds
 * already set.
 */
#include "engine/animation/Animation.h"

#include <algorithm>

#include "engine/base/Time.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Engine {

void AnimationState::Describe(TypeBuilder<AnimationState>& type) {
    type.Named("Engine.AnimationState");
    type.Field<&AnimationState::speed>("speed");
    type.Field<&AnimationState::time>("time");
    type.Field<&AnimationState::enabled>("enabled");
    type.Property<&AnimationState::name>("name");
    type.Property<&AnimationState::clip>("clip");
    type.Property<&AnimationState::Length>("length");
}

void Animation::Describe(TypeBuilder<Animation>& type) {
    type.Named("Engine.Animation").Base<Component>();
    type.Stored<&Animation::clip>("clip");
    type.Stored<&Animation::clips>("clips");
    type.Stored<&Animation::playAutomatically>("playAutomatically").Scripted();
    type.Property<&Animation::Clip, &Animation::SetClip>("clip");
    type.Property<&Animation::IsPlaying>("isPlaying");
    type.Method<static_cast<bool (Animation::*)()>(&Animation::Play)>("Play");
    type.Method<static_cast<bool (Animation::*)(std::string_view)>(&Animation::Play)>("Play");
    type.Method<&Animation::Stop>("Stop");
    type.Method<&Animation::GetState>("GetState");
}

void Animation::OnLoaded() {
    MakeStates();
}

void Animation::OnCreate() {
    MakeStates();
}

// Can be repeated freely: null clips and those that already have a state are skipped. Nothing is
// removed, so a clip replaced through SetClip keeps its state.
void Animation::MakeStates() {
    const auto add = [this](const Ref<AnimationClip>& each) {
        if (!each || std::ranges::any_of(states, [&](const auto& state) { return state->clip == each; })) {
            return;
        }
        auto state = std::make_shared<AnimationState>();
        state->name = each->Name();
        state->clip = each;
        states.push_back(std::move(state));
    };
    add(clip);
    for (const Ref<AnimationClip>& each : clips) {
        add(each);
    }
}

void Animation::SetClip(const Ref<AnimationClip>& value) {
    clip = value;
    MakeStates();
}

std::shared_ptr<AnimationState> Animation::GetState(std::string_view clipName) {
    MakeStates();
    const auto found = std::ranges::find_if(states, [&](const auto& state) { return state->name == clipName; });
    return found == states.end() ? nullptr : *found;
}

std::shared_ptr<AnimationState> Animation::DefaultState() {
    MakeStates();
    if (!clip) {
        return nullptr;
    }
    const auto found = std::ranges::find_if(states, [&](const auto& state) { return state->clip == clip; });
    return found == states.end() ? nullptr : *found;
}

bool Animation::Play() {
    return clip && Play(clip->Name());
}

bool Animation::Play(std::string_view clipName) {
    const std::shared_ptr<AnimationState> state = GetState(clipName);
    if (!state) {
        return false;
    }
    // Comes before the new state is enabled, since it disables and rewinds the whole list, the
    // chosen state included.
    Stop();
    state->enabled = true;
    state->time = 0.0f;
    playing = state;
    bound.clear();
    for (const ClipBone& bone : state->clip->bones) {
        // A bone that is not found still takes an entry, because Apply pairs bound with the clip's
        // bones by index.
        bound.push_back(bone.path.empty() ? Ref<Transform>(&GetTransform()) : GetTransform().Find(bone.path));
    }
    Apply(*state);
    return true;
}

void Animation::Stop() {
    for (const auto& state : states) {
        state->enabled = false;
        state->time = 0.0f;
    }
    playing = nullptr;
    bound.clear();
}

// Callers hold states through GetState and can clear the enabled flag themselves, so the pointer
// alone does not tell.
bool Animation::IsPlaying() const {
    return playing && playing->enabled;
}

void Animation::OnEnable() {
    if (playAutomatically) {
        Play();
    }
}

void Animation::OnDisable() {
    Stop();
}

void Animation::OnUpdate() {
    if (!IsPlaying()) {
        return;
    }
    AnimationState& state = *playing;
    state.time += Time::DeltaTime() * state.speed;
    const float length = state.Length();
    // At 1.9 s of a 2 s clip, a 0.2 s step gives 2.1, which is cut to 2.0. The last pose is
    // written before the state is switched off, and it stays on the bones.
    if (state.time >= length && !state.clip->loop) {
        state.time = length;
        Apply(state);
        state.enabled = false;
        return;
    }
    Apply(state);
}

void Animation::Apply(const AnimationState& state) {
    const float length = state.Length();
    // A looping time is wrapped only for sampling, while the state's own keeps growing: 2.5 s in a
    // 2 s clip samples 0.5 s. The length test keeps fmod from dividing by 0.
    const float time = state.clip->loop && length > 0.0f ? std::fmod(std::max(state.time, 0.0f), length) : state.time;
    for (size_t index = 0; index < bound.size(); ++index) {
        Transform* bone = bound[index].Get();
        if (!bone) {
            continue;
        }
        // Read first because Sample leaves alone the parts that the clip has no values for, and
        // all three are written back.
        Vector3 position = bone->LocalPosition();
        Quaternion rotation = bone->LocalRotation();
        Vector3 scale = bone->LocalScale();
        state.clip->Sample(state.clip->bones[index], time, position, rotation, scale);
        bone->SetLocalPosition(position);
        bone->SetLocalRotation(rotation);
        bone->SetLocalScale(scale);
    }
}

}  // namespace Engine
