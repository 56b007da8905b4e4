#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/scene/Component.h"

namespace Engine {

class Transform;

/// The play state of one clip of a legacy animation player.
struct AnimationState {
    static void Describe(TypeBuilder<AnimationState>& type);

    std::string name;
    Ref<AnimationClip> clip;
    float speed = 1.0f;  ///< Multiplies the frame time.
    float time = 0.0f;   ///< Seconds into the clip.
    bool enabled = false;

    float Length() const { return clip ? clip->Length() : 0.0f; }
};

/// The legacy clip player: plays one clip at a time on the transforms below its object, without a state machine.
/// The default clip plays when the component is enabled if `playAutomatically` is set; every listed clip has a
/// state of its own, whose speed the player keeps.
class Animation final : public Component {
public:
    static void Describe(TypeBuilder<Animation>& type);

    const Ref<AnimationClip>& Clip() const { return clip; }
    void SetClip(const Ref<AnimationClip>& value);

    /// Plays the default clip from its start; false when there is none.
    bool Play();
    /// Plays the named clip from its start; false when the player has no such clip.
    bool Play(std::string_view clipName);
    /// Stops every clip and winds it back to its start.
    void Stop();
    bool IsPlaying() const;

    /// The state of a clip by name, or null.
    std::shared_ptr<AnimationState> GetState(std::string_view clipName);
    /// The state of the default clip, or null.
    std::shared_ptr<AnimationState> DefaultState();

    bool playAutomatically = true;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnLoaded() override;

    void MakeStates();
    void Apply(const AnimationState& state);

    Ref<AnimationClip> clip;
    std::vector<Ref<AnimationClip>> clips;
    std::vector<std::shared_ptr<AnimationState>> states;
    /// The bone transforms of the playing clip, in the order of its bones.
    std::vector<Ref<Transform>> bound;
    std::shared_ptr<AnimationState> playing;
};

}  // namespace Engine
