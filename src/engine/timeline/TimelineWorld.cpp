/*
 * Keeps a list of timeline players and steps each once a frame in the Animation phase. A player
 * that leaves during the step only has its slot blanked, so the running loop's indexes stay valid
 * until the sweep at the end.
 */
#include "engine/timeline/TimelineWorld.h"

#include <algorithm>

#include "engine/animation/AnimationWorld.h"
#include "engine/base/Log.h"
#include "engine/base/Service.h"
#include "engine/base/Time.h"
#include "engine/scene/Runtime.h"
#include "engine/timeline/TimelinePlayer.h"

namespace Engine {

TimelineWorld::TimelineWorld() {
    // The animators' step joins the phase first, so the timelines pose over what they posed.
    Service<AnimationWorld>();
    frames = Runtime::On(FramePhase::Animation).Add([this] { Step(); });
}

void TimelineWorld::Add(TimelinePlayer& player) {
    players.push_back(&player);
}

void TimelineWorld::Remove(TimelinePlayer& player) {
    const auto found = std::ranges::find(players, &player);
    if (found == players.end()) {
        return;
    }
    if (stepping) {
        *found = nullptr;
    } else {
        players.erase(found);
    }
}

void TimelineWorld::Step() {
    const float seconds = Time::DeltaTime();
    stepping = true;
    // The count is fixed up front, so a player added during the step waits for the next frame.
    const size_t count = players.size();
    for (size_t i = 0; i < count; ++i) {
        if (TimelinePlayer* player = players[i]) {
            Guarded([&] { player->Step(seconds); });
        }
    }
    stepping = false;
    std::erase(players, nullptr);
}

}  // namespace Engine
