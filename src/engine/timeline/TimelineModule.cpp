/*
 * Makes the timeline types and their enumerations known to a TypeRegistry, which has to happen
 * before BindTypes can publish them to scripts.
 */
#include "engine/timeline/TimelineModule.h"

#include "engine/object/TypeRegistry.h"
#include "engine/timeline/Timeline.h"
#include "engine/timeline/TimelinePlayer.h"

namespace Engine {

void RegisterTimelineTypes(TypeRegistry& types) {
    types.Add<TimelineClip, TimelineSignal, TimelineTrack, Timeline, TimelineBinding, TimelinePlayer>();
    // The names are paired with the enumerators by hand, so a new kind needs a pair here as well
    // as a place within the range that CheckTrack accepts.
    types.AddEnum<TimelineTrackKind>("Engine.TimelineTrackKind", {{"Group", TimelineTrackKind::Group},
                                                                  {"Animation", TimelineTrackKind::Animation},
                                                                  {"Activation", TimelineTrackKind::Activation},
                                                                  {"Signal", TimelineTrackKind::Signal}});
    types.AddEnum<TimelineWrapMode>("Engine.TimelineWrapMode",
                                    {{"None", TimelineWrapMode::None}, {"Hold", TimelineWrapMode::Hold}});
    types.AddEnum<PlayState>("Engine.PlayState", {{"Paused", PlayState::Paused}, {"Playing", PlayState::Playing}});
}

}  // namespace Engine
