#pragma once

struct SDL_Window;
union SDL_Event;

namespace Engine {

/// Watches a window on an X display for being taken away behind SDL's back, which Xlib's own handlers answer by
/// ending the process with an error. When another client destroys the window, the window reports itself lost and
/// the client can end as it does when the window is closed. When the connection to the display breaks, nothing
/// more can be asked of the display, and the process ends at once with success. A window on any other video
/// driver is never lost.
class DisplayWatch {
public:
    DisplayWatch() = default;
    DisplayWatch(const DisplayWatch&) = delete;
    DisplayWatch& operator=(const DisplayWatch&) = delete;
    ~DisplayWatch();

    void Watch(SDL_Window* window);
    /// Takes the display's note of the window's destruction out of SDL's window-manager events.
    void Notice(const SDL_Event& event);

    /// Waits for the display to answer every request sent so far, so that what it says of a lost window reaches the
    /// watch and not the default handler that SDL puts back as it quits.
    void Sync();

    /// Reads what the display has sent, without waiting, so that a connection that it has dropped is noticed here
    /// and not inside the GL driver's next picture, which on a dead connection can take half a minute to give up.
    void Poll();

    bool WindowLost() const;
};

}  // namespace Engine
