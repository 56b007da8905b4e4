#pragma once

#include <memory>
#include <vector>

#include "engine/scene/AsyncOperation.h"

namespace Engine {

/// The service that unloads the assets and templates to which no Ref points.
class UnusedAssets {
public:
    /// The unloading happens at the end of the frame, when no plain pointer to an object is in use.
    static std::shared_ptr<AsyncOperation> Unload();

    /// For the runtime.
    void UnloadIfAsked();

private:
    std::shared_ptr<AsyncOperation> pending;
};

}  // namespace Engine
