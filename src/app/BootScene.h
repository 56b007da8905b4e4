#pragma once

#include <vector>

#include "engine/scene/GameObject.h"

namespace Game {

/// Makes the root objects of scene 0.
std::vector<Engine::Ref<Engine::GameObject>> BuildBootScene();

}  // namespace Game
