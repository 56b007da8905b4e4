#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/timeline/Timeline.h"

namespace Engine {

class Transform;

/// What a player does when its time reaches the timeline's duration.
enum class TimelineWrapMode {
    None = 0,  ///< Stops, with the time back at 0; what was posed stays so.
    Hold = 1,  ///< Plays on with the time held at the duration.
};

enum class PlayState { Paused = 0, Playing = 1 };

/// A track of the played timeline and the object it is bound to in a template.
struct TimelineBinding {
    static void Describe(TypeBuilder<TimelineBinding>& type);

    std::string track;   ///< The name of the first output of that name.
    Ref<Object> target;  ///< A scene object, or a component, which stands for its object.
};

/// Plays a Timeline by the scaled game time, once a frame after the animators have stepped: animation clips pose
/// their bound object's bones, activation clips show and hide their objects and signals call their methods once
/// each time the time passes them. Each track that is not a group is an output, named after its track, that can be
/// bound to an object.
class TimelinePlayer final : public Component {
public:
    static void Describe(TypeBuilder<TimelinePlayer>& type);

    /// A track that plays something, in the order of a walk down the timeline's tracks.
    struct Output {
        TimelineTrack* track;
        int parent;  ///< Index in the walk of the enclosing track, or -1.

        std::string_view StreamName() const { return track->name; }
    };

    TimelinePlayer();
    ~TimelinePlayer() override;

    const Ref<Timeline>& PlayableAsset() const { return playableAsset; }
    /// Takes another timeline; its outputs start unbound but for the stored bindings that name them.
    void SetPlayableAsset(const Ref<Timeline>& value);

    /// Plays on from the current time; nothing without a timeline or while playing.
    void Play();
    /// Stops with the time back at 0.
    void Stop();
    /// Stops where it is.
    void Pause();

    PlayState State() const { return state; }
    bool IsPlaying() const { return state == PlayState::Playing; }
    double Time() const { return time; }
    /// Moves to a time without passing the signals in between; those at the time itself are passed on playing.
    void SetTime(double value);
    double Duration() const;

    const std::vector<Output>& Outputs();
    /// The index of the first output of that name, or -1.
    int OutputIndex(std::string_view streamName);
    Ref<Object> GetBinding(size_t output);
    void SetBinding(size_t output, const Ref<Object>& target);
    Ref<Object> GetGenericBinding(std::string_view streamName);
    void SetGenericBinding(std::string_view streamName, const Ref<Object>& target);

    bool playOnAwake = true;
    TimelineWrapMode extrapolationMode = TimelineWrapMode::None;
    std::vector<TimelineBinding> bindings;

private:
    friend class TimelineWorld;

    /// A track in the walk, with what it drives now.
    struct Node {
        TimelineTrack* track;
        int parent;
        int output;  ///< -1 for a group.
    };

    /// The bones of one clip under the animator of an animation track's object, by the clip's bone order.
    struct Rig {
        int32_t clipId = 0;
        std::vector<Ref<Transform>> bones;
    };

    struct Binding {
        Ref<Object> target;
        std::vector<Rig> rigs;  ///< One per clip of the track, found on first use.
    };

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Walks the timeline again when it is not the one walked last.
    void Sync();
    void Build();
    void Step(float deltaTime);
    /// Plays the outputs at `to`, passing the signals after `from` (or at it, for the first step after a start).
    void Evaluate(double from, double to, bool fromIncluded);
    bool Muted(int node) const;
    void PoseAnimation(Binding& binding, const TimelineTrack& track, double at);
    void Activate(Binding& binding, const TimelineTrack& track, double at);
    void Signal(Binding& binding, const TimelineTrack& track, double from, double to, bool fromIncluded);

    Ref<Timeline> playableAsset;
    int32_t walkedId = 0;  ///< The instance id of the timeline walked, or 0.
    std::vector<Node> nodes;
    std::vector<Output> outputs;
    std::vector<Binding> bound;
    PlayState state = PlayState::Paused;
    double time = 0.0;
    bool fresh = true;        ///< No step since the start or the last move: signals at the time itself count.
    uint32_t generation = 0;  ///< Changes whenever scripts move, stop or rebind the player.
    bool listed = false;
};

}  // namespace Engine
