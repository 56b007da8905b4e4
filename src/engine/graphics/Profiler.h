#pragma once

#include <cstdint>

#include "engine/object/TypeInfo.h"

namespace Engine {

/// Counts of what the process holds, for telling a leak from a steady state: a long run returns to the same counts
/// after each restart. Reading them makes nothing, not even the graphics context.
class Profiler {
public:
    static void Describe(TypeBuilder<Profiler>& type);

    /// Objects alive in the runtime: scene objects, components and assets.
    static int64_t LivingObjects();
    /// GL objects that the device made and has not deleted; 0 before the context exists.
    static int64_t GraphicsObjects();
    /// Threads of the process.
    static int64_t Threads();
    /// Open file descriptors of the process: files, sockets, pipes and the like.
    static int64_t OpenFiles();
};

}  // namespace Engine
