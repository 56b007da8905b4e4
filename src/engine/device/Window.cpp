/*
 * Owns the SDL window and GL context, and turns SDL's events into calls on Input, Screen and
 * Application. Show opens a visible window, while AcquireGlContext makes a hidden off-screen one
 * if there is none; when a visible window is wanted, Show must therefore come first. PollEvents
 * drains the queue through Handle. Most methods ask Live first, so that they fall back or do
 * nothing when the client is headless or the display has taken the window away.
 */
#include "engine/device/Window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Service.h"
#include "engine/device/Application.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"

namespace Engine {
namespace {

void InjectMouseButton(const SDL_MouseButtonEvent& event) {
    // SDL numbers them left, middle, right from 1.
    constexpr MouseButton kButtons[] = {MouseButton::Left, MouseButton::Middle, MouseButton::Right};
    // Button 3 becomes index 2, the right one. Extra buttons, from 4 on, have no entry and are
    // dropped.
    if (event.button >= 1 && event.button <= std::size(kButtons)) {
        Input::InjectMouseButton(kButtons[event.button - 1], event.state == SDL_PRESSED);
    }
}

void InjectTouch(const SDL_TouchFingerEvent& event, TouchPhase phase) {
    // SDL gives a finger's place as fractions from the top left, but the game counts y upwards: on
    // a screen 768 high, 0.25 from the top becomes 576.
    Input::InjectTouch(static_cast<int>(event.fingerId), phase,
                       Vector2(event.x, 1.0f - event.y) * Vector2(Screen::Size()));
}

/// Keeps the GL driver's libraries loaded until the process ends. Drivers keep state in their globals that they never
/// free, and unloading them at SDL_Quit only turns it into leaked memory.
void PinGlDriver() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            for (const std::string_view part : {"mesa", "_dri", "gallium", "glapi", "libEGL", "libGLES"}) {
                if (name.find(part) != name.npos) {
                    // RTLD_NOLOAD only finds a library that is already in memory, and
                    // RTLD_NODELETE then marks it to stay there even after its last dlclose.
                    dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
                    break;
                }
            }
            // Zero tells dl_iterate_phdr to go on to the next library.
            return 0;
        },
        nullptr);
}

}  // namespace

Window::Window() : screenMode(Service<Screen>().ModeRequested.Add([this] { ApplyScreenMode(); })) {}

Window::~Window() {
    // The context goes before its window, and both go before SDL_Quit shuts down the video system
    // they belong to.
    if (context) {
        SDL_GL_DeleteContext(context);
    }
    if (window) {
        SDL_DestroyWindow(window);
        display.Sync();
    }
    SDL_Quit();
}

void Window::Create(const std::string& title, unsigned flags) {
    // The hints come before the video system starts, because SDL reads some of them only then. The
    // first leaves SIGINT and SIGTERM to the process; the second stops a finger from also arriving
    // as a mouse.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Throw("The video system cannot start: {}", SDL_GetError());
    }
    // The attributes must be set before the window is created, since SDL chooses the window's
    // pixel format by them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) {
        SDL_GL_SetAttribute(channel, 8);
    }
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Screen::Width(),
                              Screen::Height(), SDL_WINDOW_OPENGL | flags);
    if (!window) {
        Throw("A window cannot be opened: {}", SDL_GetError());
    }
}

void Window::Show(const std::string& title) {
    Create(title, SDL_WINDOW_RESIZABLE);
    // With no display SDL falls back on drivers that show nothing.
    if (const std::string_view driver = SDL_GetCurrentVideoDriver(); driver == "offscreen" || driver == "dummy") {
        Throw("There is no display to open a window on; use --headless");
    }
    display.Watch(window);
    // Set last, so Live stays false when opening the window or checking the driver has thrown.
    shown = true;
}

void Window::AcquireGlContext() {
    if (!window) {
        // The override priority beats an SDL_VIDEODRIVER environment variable, which would win
        // over a plain SDL_SetHint.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        Create("", SDL_WINDOW_HIDDEN);
    }
    if (!context && !(context = SDL_GL_CreateContext(window))) {
        Throw("OpenGL ES 3.1 is not available: {}", SDL_GetError());
    }
    // Only now, with a context made, are the driver's libraries loaded and there to be found.
    PinGlDriver();
}

Vector2Int Window::DrawableSize() const {
    Vector2Int size = Screen::Size();
    if (Live()) {
        SDL_GL_GetDrawableSize(window, &size.x, &size.y);
    }
    return size;
}

void Window::SwapBuffers() {
    if (Live() && context) {
        display.Poll();
        SDL_GL_SwapWindow(window);
    }
}

std::string Window::Clipboard() const {
    if (!Live()) {
        return clipboard;
    }
    // SDL hands over memory that the caller must release with SDL_free; the pointer does so after
    // the text is copied into the result.
    const std::unique_ptr<char, void (*)(void*)> text(SDL_GetClipboardText(), SDL_free);
    return text ? text.get() : "";
}

void Window::SetClipboard(const std::string& text) {
    // Kept for a shown window too, so Clipboard can still return it once the display is lost.
    clipboard = text;
    if (Live()) {
        SDL_SetClipboardText(text.c_str());
    }
}

void Window::SetTextInput(bool enabled) {
    if (Live()) {
        enabled ? SDL_StartTextInput() : SDL_StopTextInput();
    }
}

void Window::ApplyScreenMode() {
    if (!Live()) {
        return;
    }
    // This kind of full screen keeps the desktop's own mode, so the requested size is applied to
    // the window only when it is not full screen.
    SDL_SetWindowFullscreen(window, Screen::IsFullScreen() ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!Screen::IsFullScreen()) {
        SDL_SetWindowSize(window, Screen::Width(), Screen::Height());
    }
}

Vector2 Window::ToScreen(int x, int y) const {
    Vector2Int size;
    SDL_GetWindowSize(window, &size.x, &size.y);
    // Mouse events count window units from the top, so y is flipped and both axes are scaled to
    // the screen. With a window of 800x600 and a screen of 1600x1200, (400, 599) becomes (800, 0).
    // The max avoids dividing by a zero side.
    return Vector2(x, size.y - 1 - y) * Vector2(Screen::Size()) / Vector2(glm::max(size, 1));
}

void Window::PollEvents() {
    for (SDL_Event event; Live() && SDL_PollEvent(&event);) {
        Handle(event);
    }
    // Without a window manager nothing sends a close request: another client destroys the window, and the client
    // ends as if the window had been closed.
    if (shown && display.WindowLost() && !lossReported) {
        // PollEvents runs every frame, and the flag keeps the loss from being logged and Quit from
        // being called again each time.
        lossReported = true;
        Log::Info("The display took the window away; quitting");
        Application::Quit();
    }
}

void Window::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            return Application::Quit();
        case SDL_SYSWMEVENT:
            return display.Notice(event);
        case SDL_APP_LOWMEMORY:
            return Application::ReportLowMemory();
        case SDL_WINDOWEVENT:
            return HandleWindowEvent(event);
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // The cast needs KeyCode to use SDL's scancode numbers, which name a key's place and
            // not its letter. Repeats of a held key arrive here as further presses.
            return Input::InjectKey(static_cast<KeyCode>(event.key.keysym.scancode), event.type == SDL_KEYDOWN);
        case SDL_TEXTINPUT:
            return Input::InjectText(event.text.text);
        case SDL_TEXTEDITING:
            return Input::InjectComposition(event.edit.text);
        case SDL_MOUSEMOTION:
            return Input::InjectMouseMove(ToScreen(event.motion.x, event.motion.y));
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return InjectMouseButton(event.button);
        case SDL_MOUSEWHEEL:
            return Input::InjectScroll({event.wheel.preciseX, event.wheel.preciseY});
        case SDL_FINGERDOWN:
            return InjectTouch(event.tfinger, TouchPhase::Began);
        case SDL_FINGERMOTION:
            return InjectTouch(event.tfinger, TouchPhase::Moved);
        case SDL_FINGERUP:
            return InjectTouch(event.tfinger, TouchPhase::Ended);
    }
}

void Window::HandleWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Asks for the size in pixels, because the event itself carries window units, which
            // differ on high-density displays.
            return Screen::FollowWindow(DrawableSize());
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            return Application::SetFocused(event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            return Application::SetPaused(event.window.event == SDL_WINDOWEVENT_MINIMIZED);
    }
}

}  // namespace Engine
