/*
 * Checks the capability answers that SystemInfos derives from the limits of the graphics device.
 * The fixture first describes a capable device in the shared Device service; the tests then ask,
 * with or without the simulator switch. An answer is kept from its first asking, so the switch and
 * the capabilities must be set before the question.
 */
#include "engine/base/Service.h"
#include "engine/graphics/gl/GlDevice.h"
#include "render/core/quality/QualityModule.h"
#include "render/core/quality/SystemInfos.h"
#include "support/EngineTest.h"

namespace SrpEngine {
namespace {

class SystemInfosTest : public Testing::EngineTest {
protected:
    SystemInfosTest() {
        RegisterQualityTypes(types);
        Engine::Gl::Capabilities& caps = Engine::Service<Engine::Gl::Device>().MutableCaps();
        caps.supportsCompute = true;
        caps.maxVertexStorageBlocks = 8;
        caps.supportsAsyncCompute = true;
        caps.supportsAsyncReadback = true;
        caps.honoursLoadStoreActions = true;
        caps.supportsInstancing = true;
        // The z axis has a smaller limit than x and y, which lets the tests tell the axes apart.
        caps.maxComputeWorkGroupSize[0] = 1024;
        caps.maxComputeWorkGroupSize[1] = 1024;
        caps.maxComputeWorkGroupSize[2] = 64;
        caps.maxComputeWorkGroupInvocations = 1024;
    }
};

TEST_F(SystemInfosTest, TheSimulatorHidesUnreliableFeaturesButNotInstancing) {
    SystemInfos::SetIsSimulator(true);
    EXPECT_FALSE(SystemInfos::IsSupportComputeShader());
    EXPECT_FALSE(SystemInfos::IsSupportBufferInputsVertex());
    EXPECT_FALSE(SystemInfos::IsSupportsAsyncCompute());
    EXPECT_FALSE(SystemInfos::IsSupportsAsyncGPUReadback());
    EXPECT_FALSE(SystemInfos::IsUseLoadSoreActions());
    // Instancing is still answered from the device while the simulator switch is on.
    EXPECT_TRUE(SystemInfos::IsSupportsInstancing());
    EXPECT_FALSE(SystemInfos::IsSupportsDynamicScale());
}

TEST_F(SystemInfosTest, AnAnswerOnceGivenStaysAfterTheSwitchOrTheDeviceChanges) {
    EXPECT_TRUE(SystemInfos::IsSupportComputeShader());
    SystemInfos::SetIsSimulator(true);
    Engine::Service<Engine::Gl::Device>().MutableCaps().supportsCompute = false;
    EXPECT_TRUE(SystemInfos::IsSupportComputeShader());
    EXPECT_TRUE(SystemInfos::GetIsSimulator());
    // First asked now, so the switch applies.
    EXPECT_FALSE(SystemInfos::IsSupportsAsyncGPUReadback());
}

TEST_F(SystemInfosTest, WorkGroupsFitByEachAxisAndByTheirProduct) {
    // 8 * 8 * 16 is exactly 1024, so the limit itself still fits.
    EXPECT_TRUE(SystemInfos::IsSupportComputeGroupSize(8, 8, 16));
    // Each axis fits, but 32 * 32 * 2 = 2048 exceeds the 1024 invocations.
    EXPECT_FALSE(SystemInfos::IsSupportComputeGroupSize(32, 32, 2));
    // The product is only 65, but z exceeds its 64.
    EXPECT_FALSE(SystemInfos::IsSupportComputeGroupSize(1, 1, 65));
    EXPECT_FALSE(SystemInfos::IsSupportComputeGroupSize(1024, 1024, 64));
    EXPECT_EQ(SystemInfos::GetMaxComputeGroup(), (std::array<int, 4>{1024, 1024, 64, 1024}));
    // Lua counts from 1, so entry 3 is the z limit.
    EXPECT_EQ(RunLua("return SystemInfos.GetMaxComputeGroup()[3] .. tostring(SystemInfos.IsSupportsDynamicScale())"),
              "64false");
}

}  // namespace
}  // namespace SrpEngine
