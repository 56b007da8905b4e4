#pragma once

#include <cstdint>

#include "engine/scene/Component.h"

namespace Corvane {

/// Carried by a template to set how long it and its clones stay pooled.
class PoolStrategy final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<PoolStrategy>& type);

    /// Seconds that the unused template stays loaded.
    float PrefabReleaseAfterFree() const { return prefabReleaseAfterFree; }
    /// Seconds of real time that a parked clone is kept.
    float InstanceReleaseAfterFree() const { return instanceReleaseAfterFree; }
    /// Parked clones kept at most.
    int32_t InstancePoolCount() const { return instancePoolCount; }

    float prefabReleaseAfterFree = 30.0f;
    float instanceReleaseAfterFree = 60.0f;
    int32_t instancePoolCount = 5;
};

}  // namespace Corvane
