#include <fstream>
#include <latch>
#include <thread>

#include "GraphicsTest.h"
#include "engine/graphics/Profiler.h"
#include "engine/object/ObjectStore.h"
#include "engine/scene/GameObject.h"
#include "support/Sanitizers.h"

#ifdef CORVANE_THREAD_SANITIZER
#include <sanitizer/common_interface_defs.h>
#endif

namespace Engine {
namespace {

class ProfilerTest : public Testing::GraphicsTest {
protected:
    ProfilerTest() {
#ifdef CORVANE_THREAD_SANITIZER
        // The thread sanitizer looks up the races it suppresses in the GL driver through a symbolizer process that it
        // starts at its first look-up, and keeps two pipes to it open from then on. Started now, those are in the
        // counts before the test takes them.
        char frame[64];
        __sanitizer_symbolize_pc(__builtin_return_address(0), "%F %L", frame, sizeof(frame));
#endif
    }
};

TEST_F(ProfilerTest, CountsRiseWithWhatIsMadeAndFallBackWhenItGoes) {
    Target(4, 4);
    runtime.StepFrame();
    const int64_t objects = Profiler::LivingObjects();
    const int64_t graphics = Profiler::GraphicsObjects();
    const int64_t threads = Profiler::Threads();
    const int64_t files = Profiler::OpenFiles();

    const auto holder = GameObject::Create("holder");
    const auto texture = Create<Texture2D>(16, 8);
    texture->GpuHandle();
    std::latch started(1);
    std::latch release(1);
    std::thread worker([&] {
        started.count_down();
        release.wait();
    });
    started.wait();
    auto opened = std::make_unique<std::ifstream>("/proc/self/status");

    EXPECT_GT(Profiler::LivingObjects(), objects);
    EXPECT_EQ(Profiler::GraphicsObjects(), graphics + 1);
    EXPECT_EQ(Profiler::Threads(), threads + 1);
    EXPECT_EQ(Profiler::OpenFiles(), files + 1);

    release.count_down();
    worker.join();
    opened.reset();
    DestroyImmediate(holder);
    DestroyImmediate(texture);
    runtime.StepFrame();

    EXPECT_EQ(Profiler::LivingObjects(), objects);
    EXPECT_EQ(Profiler::GraphicsObjects(), graphics);
    EXPECT_EQ(Profiler::Threads(), threads);
    EXPECT_EQ(Profiler::OpenFiles(), files);
}

}  // namespace
}  // namespace Engine
