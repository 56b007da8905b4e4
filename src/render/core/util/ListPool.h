#pragma once

#include "core/collections/ListPool.h"

namespace SrpEngine {

/// The render pipeline's scratch lists come from the game's pools, one per element type.
template <class T>
using ListPool = Game::ListPool<T>;

}  // namespace SrpEngine
