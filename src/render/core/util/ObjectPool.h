#pragma once

#include "core/collections/ObjectPool.h"

namespace SrpEngine {

/// The render pipeline's scratch objects come from the game's pool.
template <class T>
using ObjectPool = Game::ObjectPool<T>;

}  // namespace SrpEngine
