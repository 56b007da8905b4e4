/*
 * Instantiates the entry, wait and pool templates explicitly for the six kinds, so that the bodies
 * in AssetPoolImpl.h are compiled here and code including just AssetPool.h can link to them. A
 * further kind needs a line in each of the three groups.
 */
#include "assets/pools/AssetPoolImpl.h"
#include "assets/pools/PrefabPool.h"
#include "assets/pools/ReferenceDict.h"

namespace Corvane {

template class AssetCache<PoolKinds::Prefab>;
template class AssetCache<PoolKinds::Sprite>;
template class AssetCache<PoolKinds::Texture>;
template class AssetCache<PoolKinds::Scriptable>;
template class AssetCache<PoolKinds::Material>;
template class AssetCache<PoolKinds::Font>;
template class WaitLoadPooled<PoolKinds::Prefab>;
template class WaitLoadPooled<PoolKinds::Sprite>;
template class WaitLoadPooled<PoolKinds::Texture>;
template class WaitLoadPooled<PoolKinds::Scriptable>;
template class WaitLoadPooled<PoolKinds::Material>;
template class WaitLoadPooled<PoolKinds::Font>;
template class AssetPool<PoolKinds::Prefab>;
template class AssetPool<PoolKinds::Sprite>;
template class AssetPool<PoolKinds::Texture>;
template class AssetPool<PoolKinds::Scriptable>;
template class AssetPool<PoolKinds::Material>;
template class AssetPool<PoolKinds::Font>;

}  // namespace Corvane
