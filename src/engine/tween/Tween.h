#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Math.h"

namespace Engine {

template <class T>
class TypeBuilder;
class TypeRegistry;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, OutBack };

/// The eased fraction of `t` in [0, 1].
float Evaluate(Ease ease, float t);

/// Moves a value from one end to the other over a time, through a setter, once a frame. Made by Tweens::To; the
/// engine holds it until it completes or is killed.
class Tween {
public:
    static void Describe(TypeBuilder<Tween>& type);

    using Setter = std::function<void(float fraction)>;

    Tween& SetEase(Ease newEase);
    /// Seconds before it starts moving.
    Tween& SetDelay(float seconds);
    /// Runs this many times in all; -1 repeats for ever.
    Tween& SetLoops(int count);
    /// Follows real time, unaffected by the time scale.
    Tween& SetUpdate(bool unscaled);
    Tween& OnComplete(std::function<void()> callback);

    /// Ends it; with `complete` it first jumps to its end and tells its completion.
    void Kill(bool complete = false);
    bool IsActive() const { return active; }

private:
    friend class Tweens;

    Tween(Setter setter, float duration) : setter(std::move(setter)), duration(duration) {}
    /// False once it has ended.
    bool Step(float deltaTime, float unscaledDeltaTime);
    void Finish();

    Setter setter;
    float duration;
    float elapsed = 0;
    float delay = 0;
    int loops = 1;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    bool active = true;
    std::function<void()> completed;
};

/// The running tweens, a service stepped after the frame's updates.
class Tweens {
public:
    Tweens();

    /// Tweens `set` with the eased fraction, from 0 to 1.
    static std::shared_ptr<Tween> Run(Tween::Setter set, float duration);
    /// Tweens a value between two ends.
    static std::shared_ptr<Tween> To(std::function<void(float)> set, float from, float to, float duration);
    static std::shared_ptr<Tween> To(std::function<void(const Vector3&)> set, Vector3 from, Vector3 to, float duration);

    /// Ends every running tween; with `complete` each first reaches its end.
    static void KillAll(bool complete = false);
    static size_t ActiveCount();

private:
    void Step();

    std::vector<std::shared_ptr<Tween>> running;
};

/// Registers tweens and their eases for scripts, which get the tweens that components start for them.
void RegisterTweenTypes(TypeRegistry& types);

}  // namespace Engine
