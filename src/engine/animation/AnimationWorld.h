#pragma once

#include <vector>

#include "engine/base/Event.h"

namespace Engine {

class Animator;

/// Steps the enabled animators once a frame, in the order they were enabled; a service.
class AnimationWorld {
public:
    AnimationWorld();

    void Add(Animator& animator);
    void Remove(Animator& animator);

private:
    void Step();

    std::vector<Animator*> animators;  ///< Null where one left during a step.
    bool stepping = false;
    Subscription frames;
};

}  // namespace Engine
