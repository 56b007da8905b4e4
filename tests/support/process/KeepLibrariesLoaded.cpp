// A leak report names the frames of a library only while that library is loaded, and the GL driver is unloaded
// when the window system shuts down. Test programs therefore keep every library loaded until they exit.

extern "C" int dlclose(void* /*handle*/) {
    return 0;
}
