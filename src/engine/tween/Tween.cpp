/*
 * Runs tweens: Run and To put one in the service's list, and each frame Tweens::Step advances the
 * list, passes the eased fraction to the setters and then drops what has ended. The active flag is
 * the one sign of an end: Kill and Finish clear it, and the list is swept by it later. Callers
 * share ownership, so a tween they hold outlives its place in the list.
 */
#include "engine/tween/Tween.h"

#include "engine/base/Log.h"
#include "engine/base/Service.h"
#include "engine/base/Time.h"
#include "engine/object/TypeBuilder.h"
#include "engine/object/TypeRegistry.h"
#include "engine/scene/Runtime.h"

namespace Engine {

namespace {

// Seconds by which a delay or a duration may be missed and still count as reached.
constexpr float kTimeSlack = 1e-5f;

}  // namespace

float Evaluate(Ease ease, float t) {
    t = Clamp01(t);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            // Both halves meet at 0.5 for t = 0.5: 2 * 0.25 on the left, -1 + 3 * 0.5 on the
            // right.
            return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : (t - 1.0f) * (2.0f * t - 2.0f) * (2.0f * t - 2.0f) + 1.0f;
        case Ease::OutBack: {
            constexpr float kOvershoot = 1.70158f;
            const float u = t - 1.0f;
            // Passes 1 before settling there: t = 0.5 gives u = -0.5 and about 1.088, so setters
            // must accept fractions above 1.
            return u * u * ((kOvershoot + 1.0f) * u + kOvershoot) + 1.0f;
        }
    }
    return t;
}

void Tween::Describe(TypeBuilder<Tween>& type) {
    // The chained setters answer nothing to scripts, which hold the tween itself.
    type.Named("Engine.Tween");
    type.Method("SetEase", [](Tween& tween, Ease ease) { tween.SetEase(ease); });
    type.Method("SetDelay", [](Tween& tween, float seconds) { tween.SetDelay(seconds); });
    type.Method("SetLoops", [](Tween& tween, int count) { tween.SetLoops(count); });
    type.Method("SetUpdate", [](Tween& tween, bool unscaled) { tween.SetUpdate(unscaled); });
    type.Method("OnComplete",
                [](Tween& tween, std::function<void()> callback) { tween.OnComplete(std::move(callback)); });
    type.Method<&Tween::Kill>("Kill").Defaults(false);
    type.Property<&Tween::IsActive>("IsActive");
}

void RegisterTweenTypes(TypeRegistry& types) {
    types.Add<Tween>();
    types.AddEnum<Ease>("Engine.Ease", {{"Linear", Ease::Linear},
                                        {"InQuad", Ease::InQuad},
                                        {"OutQuad", Ease::OutQuad},
                                        {"InOutQuad", Ease::InOutQuad},
                                        {"InCubic", Ease::InCubic},
                                        {"OutCubic", Ease::OutCubic},
                                        {"InOutCubic", Ease::InOutCubic},
                                        {"OutBack", Ease::OutBack}});
}

Tween& Tween::SetEase(Ease newEase) {
    ease = newEase;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    delay = seconds;
    return *this;
}

Tween& Tween::SetLoops(int count) {
    loops = count;
    return *this;
}

Tween& Tween::SetUpdate(bool isUnscaled) {
    unscaled = isUnscaled;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    completed = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    if (!active) {
        return;
    }
    if (complete) {
        setter(Evaluate(ease, 1.0f));
        Finish();
        return;
    }
    active = false;
}

// Clears the flag before the callback runs, so a Kill from inside it does nothing. The callback is
// moved out first and released once it has run.
void Tween::Finish() {
    active = false;
    if (auto callback = std::move(completed)) {
        callback();
    }
}

bool Tween::Step(float deltaTime, float unscaledDeltaTime) {
    if (!active) {
        return false;
    }
    float step = unscaled ? unscaledDeltaTime : deltaTime;
    if (delay > 0) {
        // Only the part of the frame beyond the delay moves the tween: a delay of 0.1 and a step
        // of 0.25 leave 0.15 to play. The setter is not called while waiting.
        const float waited = std::min(delay, step);
        delay -= waited;
        step -= waited;
        if (delay > kTimeSlack || step <= kTimeSlack) {
            return true;
        }
    }
    elapsed += step;
    // Sums of float frame steps fall a little short of the durations that they should reach.
    if (duration > 0 && elapsed < duration - kTimeSlack) {
        setter(Evaluate(ease, elapsed / duration));
        return true;
    }
    setter(Evaluate(ease, 1.0f));
    // The count falls at the end of each run, so 3 plays three times, and 0 plays once just as 1
    // does. A negative count is never decremented.
    if (loops < 0 || --loops > 0) {
        // Carries the overshoot into the next run: 0.6 elapsed of 0.5 starts it at 0.1. The slack
        // can leave this slightly negative, which Evaluate clamps to 0.
        elapsed = duration > 0 ? elapsed - duration : 0;
        return true;
    }
    Finish();
    return false;
}

Tweens::Tweens() {
    Runtime::On(FramePhase::Animation).Add([this] { Step(); });
}

std::shared_ptr<Tween> Tweens::Run(Tween::Setter set, float duration) {
    // The constructor is private to Tween and its friend Tweens, so std::make_shared could not
    // call it.
    std::shared_ptr<Tween> tween(new Tween(std::move(set), duration));
    Service<Tweens>().running.push_back(tween);
    return tween;
}

std::shared_ptr<Tween> Tweens::To(std::function<void(float)> set, float from, float to, float duration) {
    return Run([set = std::move(set), from, to](float f) { set(from + (to - from) * f); }, duration);
}

std::shared_ptr<Tween> Tweens::To(std::function<void(const Vector3&)> set, Vector3 from, Vector3 to, float duration) {
    return Run([set = std::move(set), from, to](float f) { set(from + (to - from) * f); }, duration);
}

void Tweens::KillAll(bool complete) {
    // A completion may start new tweens; those live on.
    std::vector<std::shared_ptr<Tween>> killed = std::exchange(Service<Tweens>().running, {});
    for (const auto& tween : killed) {
        Guarded([&] { tween->Kill(complete); });
    }
}

// Counts by the flag and not by the list's size, since a killed tween stays listed until the next
// step.
size_t Tweens::ActiveCount() {
    const auto& running = Service<Tweens>().running;
    return static_cast<size_t>(
        std::count_if(running.begin(), running.end(), [](const auto& t) { return t->IsActive(); }));
}

void Tweens::Step() {
    if (running.empty()) {
        return;
    }
    const float deltaTime = Time::DeltaTime();
    const float unscaledDeltaTime = Time::UnscaledDeltaTime();
    // Tweens started by a setter or a completion take their first step next frame.
    std::vector<std::shared_ptr<Tween>> stepped = running;
    for (const auto& tween : stepped) {
        bool goesOn = false;
        if (!Guarded([&] { goesOn = tween->Step(deltaTime, unscaledDeltaTime); })) {
            // A tween whose step failed is ended here, so it does not fail again every frame.
            tween->active = false;
        }
        (void)goesOn;
    }
    std::erase_if(running, [](const auto& tween) { return !tween->IsActive(); });
}

}  // namespace Engine
