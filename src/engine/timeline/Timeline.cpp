/*
 * Tells the type system which fields of a timeline are stored, and checks the values once they are
 * loaded. OnLoaded goes through the tracks depth first and passes the path of each field along, so
 * that an error can name it. The first bad value throws and ends the check.
 */
#include "engine/timeline/Timeline.h"

#include <cmath>

#include "engine/base/Error.h"
#include "engine/object/TypeBuilder.h"

namespace Engine {
namespace {

void CheckTime(double value, const std::string& field) {
    // The finite test is needed for NaN, which the comparison with 0 would let through.
    if (!std::isfinite(value) || value < 0.0) {
        Throw("{} must be a finite number of at least 0, not {}", field, value);
    }
}

void CheckTrack(const TimelineTrack& track, const std::string& field, int depth) {
    // Tracks at the top have depth 1, so 16 levels pass and the 17th throws. Testing before the
    // loops also bounds the recursion.
    if (depth > TimelineTrack::kMaxDepth) {
        Throw("{}: tracks are nested more than {} deep", field, TimelineTrack::kMaxDepth);
    }
    // An enum can hold any integer. The range relies on Group being the lowest and Signal the
    // highest kind, without gaps.
    const int kind = static_cast<int>(track.kind);
    if (kind < static_cast<int>(TimelineTrackKind::Group) || kind > static_cast<int>(TimelineTrackKind::Signal)) {
        Throw("{}.kind: {} is no kind of track", field, kind);
    }
    for (size_t i = 0; i < track.clips.size(); ++i) {
        const TimelineClip& clip = track.clips[i];
        // Gives paths such as "tracks[0].children[2].clips[1].speed". Clips are checked whatever
        // the track's kind; they may overlap or run past the timeline's end.
        const std::string at = fmt::format("{}.clips[{}]", field, i);
        CheckTime(clip.start, at + ".start");
        CheckTime(clip.duration, at + ".duration");
        CheckTime(clip.clipIn, at + ".clipIn");
        CheckTime(clip.speed, at + ".speed");
    }
    for (size_t i = 0; i < track.signals.size(); ++i) {
        CheckTime(track.signals[i].time, fmt::format("{}.signals[{}].time", field, i));
    }
    for (size_t i = 0; i < track.children.size(); ++i) {
        CheckTrack(track.children[i], fmt::format("{}.children[{}]", field, i), depth + 1);
    }
}

}  // namespace

void TimelineClip::Describe(TypeBuilder<TimelineClip>& type) {
    type.Named("Engine.TimelineClip");
    type.Stored<&TimelineClip::start>("start");
    type.Stored<&TimelineClip::duration>("duration");
    type.Stored<&TimelineClip::clipIn>("clipIn");
    type.Stored<&TimelineClip::speed>("speed");
    type.Stored<&TimelineClip::clip>("clip");
}

void TimelineSignal::Describe(TypeBuilder<TimelineSignal>& type) {
    type.Named("Engine.TimelineSignal");
    type.Stored<&TimelineSignal::time>("time");
    type.Stored<&TimelineSignal::method>("method");
}

void TimelineTrack::Describe(TypeBuilder<TimelineTrack>& type) {
    type.Named("Engine.TimelineTrack");
    type.Stored<&TimelineTrack::name>("name");
    type.Stored<&TimelineTrack::kind>("kind");
    type.Stored<&TimelineTrack::muted>("muted");
    type.Stored<&TimelineTrack::clips>("clips");
    type.Stored<&TimelineTrack::signals>("signals");
    type.Stored<&TimelineTrack::children>("children");
}

void Timeline::Describe(TypeBuilder<Timeline>& type) {
    type.Named("Engine.Timeline").Base<Asset>();
    type.Stored<&Timeline::duration>("duration");
    type.Stored<&Timeline::tracks>("tracks");
    type.Property<&Timeline::duration>("duration");
}

void Timeline::OnLoaded() {
    // TimelinePlayer calculates with these numbers without testing them again.
    CheckTime(duration, "duration");
    for (size_t i = 0; i < tracks.size(); ++i) {
        CheckTrack(tracks[i], fmt::format("tracks[{}]", i), 1);
    }
}

}  // namespace Engine
