/*
 * Gives the cache, the wait and the pool templates a name for each of six asset kinds, and keeps
 * their member code from being generated in every file that includes this header. The aliases are
 * plain names for the same types, so code may use either spelling. A further kind needs its three
 * aliases and three extern lines here, and a matching explicit instantiation in one source file.
 */
#pragma once

#include "assets/pools/AssetPool.h"

namespace Corvane {

/// Templates, cloned into the scene through GameObjectPool and by Instantiate.
using PrefabPool = AssetPool<PoolKinds::Prefab>;
using PrefabCache = AssetCache<PoolKinds::Prefab>;
using WaitLoadPrefab = WaitLoadPooled<PoolKinds::Prefab>;

/// Sprites, shown on UI images through SetImageSprite.
using SpritePool = AssetPool<PoolKinds::Sprite>;
using SpriteCache = AssetCache<PoolKinds::Sprite>;
using WaitLoadSprite = WaitLoadPooled<PoolKinds::Sprite>;

/// Textures of any kind.
using TexturePool = AssetPool<PoolKinds::Texture>;
using TextureCache = AssetCache<PoolKinds::Texture>;
using WaitLoadTexture = WaitLoadPooled<PoolKinds::Texture>;

/// Fonts.
using FontPool = AssetPool<PoolKinds::Font>;
using FontCache = AssetCache<PoolKinds::Font>;
using WaitLoadFont = WaitLoadPooled<PoolKinds::Font>;

/// Materials.
using MaterialPool = AssetPool<PoolKinds::Material>;
using MaterialCache = AssetCache<PoolKinds::Material>;
using WaitLoadMaterial = WaitLoadPooled<PoolKinds::Material>;

/// Settings assets.
using ScriptablePool = AssetPool<PoolKinds::Scriptable>;
using ScriptableCache = AssetCache<PoolKinds::Scriptable>;
using WaitLoadScriptable = WaitLoadPooled<PoolKinds::Scriptable>;

// An extern template stops the implicit instantiation of members that are not inline, so each
// class listed here needs one explicit instantiation definition in the program, or its users fail
// to link.
extern template class AssetCache<PoolKinds::Prefab>;
extern template class AssetCache<PoolKinds::Sprite>;
extern template class AssetCache<PoolKinds::Texture>;
extern template class AssetCache<PoolKinds::Scriptable>;
extern template class AssetCache<PoolKinds::Material>;
extern template class AssetCache<PoolKinds::Font>;
extern template class WaitLoadPooled<PoolKinds::Prefab>;
extern template class WaitLoadPooled<PoolKinds::Sprite>;
extern template class WaitLoadPooled<PoolKinds::Texture>;
extern template class WaitLoadPooled<PoolKinds::Scriptable>;
extern template class WaitLoadPooled<PoolKinds::Material>;
extern template class WaitLoadPooled<PoolKinds::Font>;
// A source file that defines one of these instantiations must do so after this declaration, which
// including the header first ensures.
extern template class AssetPool<PoolKinds::Prefab>;
extern template class AssetPool<PoolKinds::Sprite>;
extern template class AssetPool<PoolKinds::Texture>;
extern template class AssetPool<PoolKinds::Scriptable>;
extern template class AssetPool<PoolKinds::Material>;
extern template class AssetPool<PoolKinds::Font>;

}  // namespace Corvane
