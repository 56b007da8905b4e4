#pragma once

#include <vector>

#include "engine/scene/GameObject.h"

namespace Game {

/// The UI camera's depth: above every world camera.
inline constexpr float kUICameraDepth = 100.0f;

/// Makes the root objects of scene 0: the event dispatcher and "GameRoot", which holds "UILayer" (the parent of the
/// screens) and "UICamera" (the camera of the screens' canvases).
std::vector<Engine::Ref<Engine::GameObject>> BuildBootScene();

}  // namespace Game
