#include "engine/device/DisplayWatch.h"

#include <cstdio>
#include <cstdlib>

#include <SDL.h>
#include <SDL_syswm.h>

#include "engine/base/Log.h"

namespace Engine {
namespace {

/// Xlib's handlers are plain functions for the whole process, so what they learn is kept here; one window is watched.
struct Watched {
    Display* display = nullptr;
    ::Window window = 0;
    XErrorHandler previous = nullptr;
    XIOErrorHandler previousConnection = nullptr;
    bool windowLost = false;
};

Watched& State() {
    static Watched watched;
    return watched;
}

int OnError(Display* display, XErrorEvent* error) {
    Watched& watched = State();
    // Requests that SDL or the GL driver had on their way for a window that another client has destroyed.
    if (display == watched.display && error->resourceid == watched.window &&
        (error->error_code == BadWindow || error->error_code == BadDrawable)) {
        watched.windowLost = true;
        return 0;
    }
    return watched.previous ? watched.previous(display, error) : 0;
}

int OnConnectionError(Display*) {
    // Quietly: the exit handler below says what happened.
    return 0;
}

[[noreturn]] void OnConnectionLost(Display*, void*) {
    // Neither SDL nor the GL driver can go on past a broken connection: their next request to the display fails
    // where it cannot be caught. The window is gone as surely as if the user had closed it, so the client ends as
    // it would then, with success, keeping what it has written.
    Log::Info("The display has closed the connection; ending");
    std::fflush(nullptr);
    std::_Exit(EXIT_SUCCESS);
}

}  // namespace

DisplayWatch::~DisplayWatch() {
    Watched& watched = State();
    if (watched.display) {
        XSetErrorHandler(watched.previous);
        XSetIOErrorHandler(watched.previousConnection);
        watched = {};
    }
}

void DisplayWatch::Watch(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    Watched& watched = State();
    watched.display = info.info.x11.display;
    watched.window = info.info.x11.window;
    watched.previous = XSetErrorHandler(&OnError);
    watched.previousConnection = XSetIOErrorHandler(&OnConnectionError);
    XSetIOErrorExitHandler(watched.display, &OnConnectionLost, nullptr);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void DisplayWatch::Notice(const SDL_Event& event) {
    Watched& watched = State();
    if (event.type != SDL_SYSWMEVENT || !watched.display || event.syswm.msg->subsystem != SDL_SYSWM_X11) {
        return;
    }
    const XEvent& x = event.syswm.msg->msg.x11.event;
    if (x.type == DestroyNotify && x.xdestroywindow.window == watched.window) {
        watched.windowLost = true;
    }
}

void DisplayWatch::Sync() {
    if (const Watched& watched = State(); watched.display) {
        XSync(watched.display, False);
    }
}

void DisplayWatch::Poll() {
    if (const Watched& watched = State(); watched.display) {
        // Events that arrive stay queued for SDL; an end of the connection reaches the exit handler above.
        XEventsQueued(watched.display, QueuedAfterReading);
    }
}

bool DisplayWatch::WindowLost() const {
    return State().windowLost;
}

}  // namespace Engine
