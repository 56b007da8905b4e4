/*
 * Registers three of the pools' object types with the engine, and at a restart resets the pool
 * services one after another, ReferenceDict last.
 */
#include "assets/pools/PoolsModule.h"

#include "assets/pools/GameObjectPool.h"
#include "assets/pools/PrefabPool.h"
#include "assets/pools/ReferenceDict.h"
#include "engine/object/TypeRegistry.h"

namespace Corvane {

void RegisterAssetPoolTypes(Engine::TypeRegistry& types) {
    types.Add<PoolStrategy, PrefabReferenceHolder, SpriteReferenceHolder>();
}

void ResetAssetPools() {
    GameObjectPool::Instance().Reset();
    PrefabPool::Instance().Reset();
    SpritePool::Instance().Reset();
    TexturePool::Instance().Reset();
    ScriptablePool::Instance().Reset();
    MaterialPool::Instance().Reset();
    FontPool::Instance().Reset();
    // This registers the frame step again and leaves ReferenceDict's maps and queued releases as
    // they are.
    ReferenceDict::Reset();
}

}  // namespace Corvane
