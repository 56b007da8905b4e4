#pragma once

#include <cstdint>

#include "engine/scene/Layers.h"

namespace Game {

/// The mask of one of the game's layers; none for a layer that the table lacks (-1).
inline int32_t LayerBit(int32_t layer) {
    return layer < 0 ? 0 : Engine::Layers::MaskOf(layer);
}

}  // namespace Game
