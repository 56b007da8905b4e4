#include "engine/animation/AnimationWorld.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/graphics/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {

/// Whether a camera drew one of the renderers at or below the transform in the last frame.
bool AnyRendererDrawn(const Transform& transform) {
    if (const Ref<Renderer> renderer = transform.GetGameObject().GetComponent<Renderer>();
        renderer && renderer->IsVisible()) {
        return true;
    }
    for (const Transform* child : transform.Children()) {
        if (AnyRendererDrawn(*child)) {
            return true;
        }
    }
    return false;
}

}  // namespace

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
            // Only the culling modes ask whether anyone sees what the animator moves.
            if (animator->cullingMode != AnimatorCullingMode::AlwaysAnimate) {
                animator->SetVisible(AnyRendererDrawn(animator->GetTransform()));
            }
            Guarded([&] { animator->Update(seconds); });
        }
    }
    stepping = false;
    std::erase(animators, nullptr);
}

}  // namespace Engine
