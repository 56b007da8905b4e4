#pragma once

#include <array>
#include <optional>

#include "engine/base/Event.h"
#include "engine/base/Service.h"

namespace Engine {

class Component;

/// The points of a frame at which other modules work, in their order.
enum class FramePhase {
    Input,        ///< After posted tasks and scene loads.
    EarlyUpdate,  ///< Polling of transfers and loads, and UI events.
    Physics,      ///< After the components' OnFixedUpdate, in each fixed step.
    Animation,    ///< After updates and routines.
    PreRender,    ///< After late updates and destruction: the UI rebuild, particles, sound.
    Render,       ///< The cameras.
    Present,      ///< After the end-of-frame routines.
};

/// The running engine: owns all process-wide state and steps the frames. One exists at a time.
class Runtime {
public:
    struct Options {
        /// With a step, in seconds, time does not follow the wall clock and the random sequence is always the same.
        std::optional<double> frameStep;
    };

    explicit Runtime(const Options& options);

    /// Tells the components that the application quits, destroys all objects, and then the services.
    ~Runtime();

    void StepFrame();
    void StepFrames(int count);

    /// Where a module adds its per-frame work; each handler is guarded.
    static Event<>& On(FramePhase phase);

    /// Whether the application plays, which the client always does. Tests clear it to reach what the render
    /// engine does for a scene being edited.
    static bool IsPlaying();
    static void SetPlaying(bool playing);

    /// Notices to all components of active objects.
    static void NotifyFocus(bool hasFocus);
    static void NotifyPause(bool paused);
    static void NotifyLowMemory();

private:
    static void NotifyAll(FunctionRef<void(Component&)> notify);

    Services services;
    bool stepping = false;
};

}  // namespace Engine
