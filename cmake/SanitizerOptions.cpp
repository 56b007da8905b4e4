// Defaults of the address sanitizer for every program that is built with it. ASAN_OPTIONS still overrides each.

extern "C" const char* __asan_default_options();

extern "C" const char* __asan_default_options() {
    // The runtime keeps its own list of each thread's dynamic thread-local blocks, and guesses their bounds from what
    // glibc puts before a block. On this glibc the guess can take an allocator header for those bounds, and the leak
    // check's walk of the threads then reads wild memory and dies. The blocks are ordinary heap memory that the
    // thread's vector reaches, so the leak check still sees what they point to without that list.
    return "intercept_tls_get_addr=0";
}
