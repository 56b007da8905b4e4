#include "GraphicsTest.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/FrameTimingManager.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {

class FrameTimingTest : public Testing::GraphicsTest {
protected:
    std::vector<FrameTiming> Latest(uint32_t count) {
        FrameTimingManager::CaptureFrameTimings();
        std::vector<FrameTiming> timings(count);
        timings.resize(FrameTimingManager::GetLatestTimings(count, timings));
        return timings;
    }
};

TEST_F(FrameTimingTest, FramesCarryTheirMainThreadTimeAndTheGpusTimeOnceItArrives) {
    auto target = Create<RenderTexture>(64, 64, 24);
    auto camera = GameObject::Create("camera")->AddComponent<Camera>();
    camera->SetTargetTexture(target);
    camera->GetTransform().SetPosition({0, 0, -5});
    auto mesh = Create<Mesh>();
    mesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, -1, 0}, {1, 1, 0}});
    mesh->SetTriangles({0, 1, 2, 2, 1, 3}, 0);
    const auto quad = GameObject::Create("quad");
    quad->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    quad->AddComponent<MeshRenderer>()->SetSharedMaterial(Create<Material>(Shader::Find("Corvane/Unlit")));

    // Nothing has finished before the first frame.
    EXPECT_TRUE(Latest(3).empty());
    // Each frame's GPU work done before the next, so that its time is there when that one starts.
    for (int frame = 0; frame < 12; ++frame) {
        runtime.StepFrame();
        device.Finish();
    }
    const std::vector<FrameTiming> timings = Latest(3);
    ASSERT_EQ(timings.size(), 3u);
    for (const FrameTiming& timing : timings) {
        // The runtime's fixed step is the time between two frames' rendering.
        EXPECT_DOUBLE_EQ(timing.cpuFrameTime, 20.0);
        if (FrameTimingManager::IsFeatureEnabled()) {
            EXPECT_GT(timing.gpuFrameTime, 0.0);
            EXPECT_LT(timing.gpuFrameTime, 10'000.0);
        } else {
            EXPECT_EQ(timing.gpuFrameTime, 0.0);
        }
    }
    // The queries are made once and then reused, also while the GPU keeps some of them waiting.
    const uint64_t steady = device.ObjectsMade();
    runtime.StepFrames(8);
    EXPECT_EQ(device.ObjectsMade(), steady);

    EXPECT_EQ(RunLua(R"(
        Engine.FrameTimingManager.CaptureFrameTimings()
        local timings = Engine.FrameTimingManager.GetLatestTimings(2)
        return #timings .. " " .. timings[1].cpuFrameTime
    )"),
              "2 20");
}

TEST_F(FrameTimingTest, FramesWithoutCamerasHaveNoGpuTime) {
    runtime.StepFrames(4);
    const std::vector<FrameTiming> timings = Latest(3);
    ASSERT_EQ(timings.size(), 3u);
    EXPECT_DOUBLE_EQ(timings[0].cpuFrameTime, 20.0);
    EXPECT_EQ(timings[0].gpuFrameTime, 0.0);
}

}  // namespace
}  // namespace Engine
