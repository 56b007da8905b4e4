#include "engine/animation/AnimationWorld.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/scene/Runtime.h"

namespace Engine {

AnimationWorld::AnimationWorld() {
    frames = Runtime::On(FramePhase::Animation).Add([this] { Step(); });
}

void AnimationWorld::Add(Animator& animator) {
    animators.push_back(&animator);
}

void AnimationWorld::Remove(Animator& animator) {
    const auto found = std::ranges::find(animators, &animator);
    if (found == animators.end()) {
        return;
    }
    if (stepping) {
        *found = nullptr;
    } else {
        animators.erase(found);
    }
}

void AnimationWorld::Step() {
    const float seconds = Time::DeltaTime();
    stepping = true;
    // Those enabled during the step wait for the next frame.
    const size_t count = animators.size();
    for (size_t i = 0; i < count; ++i) {
        if (Animator* animator = animators[i]) {
            Guarded([&] { animator->Update(seconds); });
        }
    }
    stepping = false;
    std::erase(animators, nullptr);
}

}  // namespace Engine
