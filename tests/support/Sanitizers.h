#pragma once

// Defined in a build under the thread sanitizer, whose runtime keeps files and memory of its own in the process.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define CORVANE_THREAD_SANITIZER 1
#endif
#endif
