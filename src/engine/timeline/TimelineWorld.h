#pragma once

#include <vector>

#include "engine/base/Event.h"

namespace Engine {

class TimelinePlayer;

/// Steps the enabled timeline players once a frame, right after the animators, so that what a timeline poses
/// stands in the late updates; a service.
class TimelineWorld {
public:
    TimelineWorld();

    void Add(TimelinePlayer& player);
    void Remove(TimelinePlayer& player);

private:
    void Step();

    std::vector<TimelinePlayer*> players;  ///< Null where one left during a step.
    bool stepping = false;
    Subscription frames;
};

}  // namespace Engine
