/*
 * Checks the device facts that engine code and Lua scripts ask for, first as the device answers
 * them and then with overrides in place. Both sides read through the same overrides, which are
 * shared static state, so a test that changes them has to put them back.
 */
#include "GraphicsTest.h"
#include "engine/graphics/SystemInfo.h"

namespace Engine {
namespace {

class SystemInfoTest : public Testing::GraphicsTest {};

TEST_F(SystemInfoTest, AnswersMeetTheDeviceMinimumsAndLeaveOutWhatItLacks) {
    EXPECT_FALSE(SystemInfo::GraphicsDeviceName().empty());
    EXPECT_TRUE(SystemInfo::SupportsComputeShaders());
    // The least that any ES 3.1 device offers.
    const Vector3Int groups = SystemInfo::MaxComputeWorkGroupSize();
    EXPECT_GE(groups.x, 128);
    EXPECT_GE(groups.y, 128);
    EXPECT_GE(groups.z, 64);
    EXPECT_GE(SystemInfo::MaxComputeWorkGroupInvocations(), 128);
    EXPECT_GE(SystemInfo::MaxTextureSize(), 2048);
    EXPECT_FALSE(SystemInfo::SupportsAsyncCompute());
    EXPECT_FALSE(SystemInfo::UsesReversedZBuffer());
}

TEST_F(SystemInfoTest, OverridesReplaceTheDevicesAnswersForCodeAndScripts) {
    // Asked before the override is set, which shows that the later answer to the script is not one
    // kept from earlier.
    EXPECT_EQ(RunLua("return Engine.SystemInfo.supportsAsyncCompute"), "false");
    SystemInfo::Overrides().supportsAsyncCompute = true;
    SystemInfo::Overrides().supportsComputeShaders = false;
    // The limit of 1024 differs from the guaranteed minimum of 128, so the script's answer can be
    // told from a fallback to it.
    SystemInfo::Overrides().maxComputeWorkGroupSize = Vector3Int(1024, 1024, 64);
    EXPECT_TRUE(SystemInfo::SupportsAsyncCompute());
    EXPECT_FALSE(SystemInfo::SupportsComputeShaders());
    EXPECT_EQ(RunLua("return tostring(Engine.SystemInfo.supportsAsyncCompute) .. ' ' .. "
                     "tostring(Engine.SystemInfo.supportsComputeShaders) .. ' ' .. "
                     "Engine.SystemInfo.maxComputeWorkGroupSizeX"),
              "true false 1024");
    // Assigning an empty value drops all the overrides at once, and the device's own answers
    // return.
    SystemInfo::Overrides() = {};
    EXPECT_TRUE(SystemInfo::SupportsComputeShaders());
}

}  // namespace
}  // namespace Engine
