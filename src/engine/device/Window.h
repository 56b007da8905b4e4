#pragma once

#include <string>

#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/device/DisplayWatch.h"

struct SDL_Window;
union SDL_Event;

namespace Engine {

/// The window and its OpenGL ES 3.1 context, a service. Until Show is called the client is headless: it needs no
/// display, and a context is made off screen.
class Window {
public:
    Window();
    ~Window();

    /// Opens a window of the screen's size; throws when there is no display.
    void Show(const std::string& title);
    bool IsShown() const { return shown; }

    /// Hands what the user has done to Input, Screen and Application. Call it before each frame.
    void PollEvents();

    /// Makes the context on the first call; throws when there is no driver for it.
    void AcquireGlContext();

    /// The size of the default framebuffer of a shown window.
    Vector2Int DrawableSize() const;
    void SwapBuffers();

    /// Private to the process when it is headless.
    std::string Clipboard() const;
    void SetClipboard(const std::string& text);

    /// Lets typed text and an input method's composition reach Input. It is on at first.
    void SetTextInput(bool enabled);

private:
    void Create(const std::string& title, unsigned flags);
    void ApplyScreenMode();
    void Handle(const SDL_Event& event);
    void HandleWindowEvent(const SDL_Event& event);
    Vector2 ToScreen(int x, int y) const;
    /// Shown, and not taken away by the display.
    bool Live() const { return shown && !display.WindowLost(); }

    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool shown = false;
    bool lossReported = false;
    DisplayWatch display;
    std::string clipboard;
    Subscription screenMode;
};

}  // namespace Engine
