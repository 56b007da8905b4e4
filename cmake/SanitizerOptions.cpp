// Defaults of the sanitizers for every program that is built with one. ASAN_OPTIONS and TSAN_OPTIONS still override
// them.

extern "C" const char* __asan_default_options();
extern "C" const char* __tsan_default_suppressions();

extern "C" const char* __asan_default_options() {
    // The runtime keeps its own list of each thread's dynamic thread-local blocks, and guesses their bounds from what
    // glibc puts before a block. On this glibc the guess can take an allocator header for those bounds, and the leak
    // check's walk of the threads then reads wild memory and dies. The blocks are ordinary heap memory that the
    // thread's vector reaches, so the leak check still sees what they point to without that list.
    return "intercept_tls_get_addr=0";
}

extern "C" const char* __tsan_default_suppressions() {
    // Mesa's software driver is not instrumented, and it waits for its fences with system calls that the sanitizer
    // does not see; a fence's lock destroyed on our thread after such a wait then looks unordered with the driver's
    // thread that last held it.
    //
    // The HTTP library is not instrumented either, so the sanitizer sees only the calls that it intercepts there. The
    // library's request parser keeps a function-local set of method names: the first server thread fills it behind
    // the guard's inline check, which the sanitizer cannot see, and a second thread's compare of a method against it
    // then looks unordered with the filling. The handlers that the library calls are instrumented and still checked.
    //
    // The sound library is not instrumented either. Each of its contexts runs an event thread, which takes messages
    // from a ring buffer whose read and write positions are atomics inside the library; when the mixer's context is
    // destroyed, the message that ends that thread is copied in on our thread and out on the library's, ordered only
    // by those atomics, and the two copies look unordered. Nothing of ours is shared with that thread.
    return "race:swrast_dri.so\n"
           "called_from_lib:libcpp-httplib.so\n"
           "race:libopenal.so\n";
}
