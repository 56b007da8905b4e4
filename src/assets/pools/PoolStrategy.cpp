/*
 * Describes the component to the engine's type system: its name, its base and three stored fields,
 * each under its own member name.
 */
#include "assets/pools/PoolStrategy.h"

namespace Corvane {

void PoolStrategy::Describe(Engine::TypeBuilder<PoolStrategy>& type) {
    type.Named("Corvane.PoolStrategy").Base<Engine::Component>();
    type.Stored<&PoolStrategy::prefabReleaseAfterFree>("prefabReleaseAfterFree");
    type.Stored<&PoolStrategy::instanceReleaseAfterFree>("instanceReleaseAfterFree");
    type.Stored<&PoolStrategy::instancePoolCount>("instancePoolCount");
}

}  // namespace Corvane
