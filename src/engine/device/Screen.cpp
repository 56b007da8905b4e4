/*
 * Keeps the size the game is drawn at and the full-screen flag in one service; both a resolution
 * request and a change of the window's size end up there.
 */
#include "engine/device/Screen.h"

#include "engine/object/TypeBuilder.h"

namespace Engine {

void Screen::Describe(TypeBuilder<Screen>& type) {
    type.Named("Engine.Screen");
    type.StaticProperty<&Screen::Width>("width");
    type.StaticProperty<&Screen::Height>("height");
    type.StaticProperty<&Screen::IsFullScreen>("fullScreen");
    type.Static<&Screen::SetResolution>("SetResolution").Defaults(false);
}

Vector2Int Screen::Size() {
    return Service<Screen>().size;
}

bool Screen::IsFullScreen() {
    return Service<Screen>().fullScreen;
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
    if (std::min(width, height) < 1 || std::max(width, height) > kMaxSide) {
        Throw("The screen cannot be {}x{}: each side must be from 1 to {}", width, height, kMaxSide);
    }
    auto& self = Service<Screen>();
    self.size = {width, height};
    self.fullScreen = fullScreen;
    // Raised last, so that a listener which reads Size or IsFullScreen finds the new mode.
    self.ModeRequested.Raise();
}

void Screen::FollowWindow(Vector2Int windowSize) {
    if (auto& self = Service<Screen>(); !self.fullScreen) {
        // Clamped side by side: a window of 0x600 gives 1x600, so no side is ever zero.
        self.size = glm::clamp(windowSize, 1, kMaxSide);
    }
}

}  // namespace Engine
