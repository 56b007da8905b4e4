#pragma once

#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/object/Asset.h"

namespace Engine {

enum class TimelineTrackKind {
    Group = 0,       ///< Holds other tracks and plays nothing itself.
    Animation = 1,   ///< Poses the bones of the bound object's animator from its clips.
    Activation = 2,  ///< Shows the bound object while a clip covers the time and hides it otherwise.
    Signal = 3,      ///< Calls a method of the bound object's components as the time passes each signal.
};

/// A stretch of a track. On an animation track it plays `clip` from `clipIn` seconds on at `speed`; on an
/// activation track only its span counts.
struct TimelineClip {
    static void Describe(TypeBuilder<TimelineClip>& type);

    double start = 0.0;     ///< Seconds on the timeline.
    double duration = 0.0;  ///< Seconds on the timeline.
    double clipIn = 0.0;    ///< Seconds into the clip at the start.
    double speed = 1.0;
    Ref<AnimationClip> clip;
};

/// A moment of a signal track: the bound object's first component that scripts can call `method` on, without
/// arguments, has it called.
struct TimelineSignal {
    static void Describe(TypeBuilder<TimelineSignal>& type);

    double time = 0.0;  ///< Seconds on the timeline.
    std::string method;
};

/// A track of a timeline; tracks nest, and a muted one silences what lies below it too.
struct TimelineTrack {
    static void Describe(TypeBuilder<TimelineTrack>& type);

    static constexpr int kMaxDepth = 16;

    std::string name;
    TimelineTrackKind kind = TimelineTrackKind::Group;
    bool muted = false;
    std::vector<TimelineClip> clips;
    std::vector<TimelineSignal> signals;
    std::vector<TimelineTrack> children;
};

/// A sequence of tracks that a TimelinePlayer plays against the objects bound to them.
class Timeline final : public Asset {
public:
    static void Describe(TypeBuilder<Timeline>& type);

    double duration = 0.0;  ///< Seconds.
    std::vector<TimelineTrack> tracks;

private:
    /// Refuses times that are not finite or below 0, unknown kinds and tracks nested more than 16 deep, naming the
    /// field.
    void OnLoaded() override;
};

}  // namespace Engine
