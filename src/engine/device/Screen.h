#pragma once

#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/object/Object.h"

namespace Engine {

/// The size in pixels at which the game is drawn and pointed at, a service. It follows the window, except after
/// SetResolution in full-screen mode, when the picture is stretched to it.
class Screen {
public:
    static void Describe(TypeBuilder<Screen>& type);

    static constexpr Vector2Int kDefaultSize{1334, 768};
    static constexpr int kMaxSide = 8192;

    static Vector2Int Size();
    static int Width() { return Size().x; }
    static int Height() { return Size().y; }
    static bool IsFullScreen();

    /// Throws unless both sides are from 1 to kMaxSide.
    static void SetResolution(int width, int height, bool fullScreen);

    /// For the window, which has changed its size.
    static void FollowWindow(Vector2Int windowSize);

    /// After SetResolution.
    Event<> ModeRequested;

private:
    Vector2Int size = kDefaultSize;
    bool fullScreen = false;
};

}  // namespace Engine
