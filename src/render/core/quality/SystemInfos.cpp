/*
 * Answers what the graphics device supports, and holds the flag that says the program runs in a
 * simulator. Yes-or-no questions that go through Cached ask the device once and store the result
 * in one shared state, for all but instancing with the simulator flag worked in. SetIsSimulator
 * therefore has to come before the first of those questions. The compute group limits are stored
 * too, but without regard to the flag; the remaining answers are read from the device on each
 * call.
 */
#include "render/core/quality/SystemInfos.h"

#include "engine/base/Service.h"
#include "engine/graphics/gl/GlDevice.h"
#include "engine/object/TypeBuilder.h"

namespace SrpEngine {
namespace {

struct CachedAnswer {
    // Tells an answer of false from one not asked for yet.
    bool computed = false;
    bool value = false;
};

struct SystemInfosState {
    bool s_isSimulator = false;
    CachedAnswer s_IsSupportComputeShader;
    CachedAnswer s_IsSupportBufferInputsVertex;
    CachedAnswer s_supportsAsyncCompute;
    CachedAnswer s_useLoadStoreActions;
    CachedAnswer s_supportsAsyncGPUReadback;
    CachedAnswer s_supportsInstancing;
    // X, Y and Z limits, then the limit on threads in a whole group; -1 means not read yet.
    std::array<int, 4> s_maxComputeGroupSize{-1, -1, -1, -1};
};

SystemInfosState& State() {
    return Engine::Service<SystemInfosState>();
}

const Engine::Gl::Capabilities& Device() {
    return Engine::Service<Engine::Gl::Device>().Caps();
}

/// The device's answer the first time, false in the simulator when `simulatorMatters`; the stored one after.
template <class Ask>
bool Cached(CachedAnswer SystemInfosState::*member, bool simulatorMatters, Ask ask) {
    SystemInfosState& state = State();
    CachedAnswer& answer = state.*member;
    if (!answer.computed) {
        answer.computed = true;
        // The flag is fixed into the stored value: with a device that has compute and the flag
        // set, false is stored, and SetIsSimulator(false) afterwards does not change it.
        answer.value = ask() && !(simulatorMatters && state.s_isSimulator);
    }
    return answer.value;
}

}  // namespace

void SystemInfos::Describe(Engine::TypeBuilder<SystemInfos>& type) {
    type.Named("SystemInfos");
    type.Static<&SystemInfos::SetIsSimulator>("SetIsSimulator");
    type.Static<&SystemInfos::GetIsSimulator>("GetIsSimulator");
    type.Static<&SystemInfos::IsSupportComputeShader>("IsSupportComputeShader");
    type.Static<&SystemInfos::IsSupportBufferInputsVertex>("IsSupportBufferInputsVertex");
    type.Static<&SystemInfos::IsSupportsAsyncCompute>("IsSupportsAsyncCompute");
    type.Static<&SystemInfos::GetMaxComputeGroup>("GetMaxComputeGroup");
    type.Static<&SystemInfos::IsSupportComputeGroupSize>("IsSupportComputeGroupSize");
    type.Static<&SystemInfos::IsUseLoadSoreActions>("IsUseLoadSoreActions");
    type.Static<&SystemInfos::IsSupportsAsyncGPUReadback>("IsSupportsAsyncGPUReadback");
    type.Static<&SystemInfos::IsSupportsInstancing>("IsSupportsInstancing");
    type.Static<&SystemInfos::IsSupportsDynamicScale>("IsSupportsDynamicScale");
}

void SystemInfos::SetIsSimulator(bool value) {
    State().s_isSimulator = value;
}

bool SystemInfos::GetIsSimulator() {
    return State().s_isSimulator;
}

bool SystemInfos::IsSupportComputeShader() {
    return Cached(&SystemInfosState::s_IsSupportComputeShader, true, [] { return Device().supportsCompute; });
}

// At least four storage blocks must be available to the vertex stage; three count as no support.
bool SystemInfos::IsSupportBufferInputsVertex() {
    return Cached(&SystemInfosState::s_IsSupportBufferInputsVertex, true,
                  [] { return Device().maxVertexStorageBlocks >= 4; });
}

bool SystemInfos::IsSupportsAsyncCompute() {
    return Cached(&SystemInfosState::s_supportsAsyncCompute, true, [] { return Device().supportsAsyncCompute; });
}

bool SystemInfos::IsUseLoadSoreActions() {
    return Cached(&SystemInfosState::s_useLoadStoreActions, true, [] { return Device().honoursLoadStoreActions; });
}

bool SystemInfos::IsSupportsAsyncGPUReadback() {
    return Cached(&SystemInfosState::s_supportsAsyncGPUReadback, true, [] { return Device().supportsAsyncReadback; });
}

bool SystemInfos::IsSupportsInstancing() {
    // The false makes a simulator report the device's own answer for instancing, unlike the cached
    // questions above.
    return Cached(&SystemInfosState::s_supportsInstancing, false, [] { return Device().supportsInstancing; });
}

std::array<int, 4> SystemInfos::GetMaxComputeGroup() {
    std::array<int, 4>& limits = State().s_maxComputeGroupSize;
    // The four values are written together, so the last one stands for all of them.
    if (limits[3] == -1) {
        const Engine::Gl::Capabilities& caps = Device();
        limits = {caps.maxComputeWorkGroupSize[0], caps.maxComputeWorkGroupSize[1], caps.maxComputeWorkGroupSize[2],
                  caps.maxComputeWorkGroupInvocations};
    }
    return limits;
}

bool SystemInfos::IsSupportComputeGroupSize(int groupX, int groupY, int groupZ) {
    const std::array<int, 4> limits = GetMaxComputeGroup();
    // A group has at least one thread along each axis; within the limits the product fits in 64 bits.
    if (groupX < 1 || groupY < 1 || groupZ < 1 || groupZ > limits[2] || groupX > limits[0] || groupY > limits[1]) {
        return false;
    }
    // The first factor is widened before multiplying, so the product is not computed in 32 bits.
    // With axis limits of 128, 128 and 64 and 128 threads in all, 8 x 8 x 1 gives 64 and passes,
    // while 16 x 16 x 1 gives 256 and fails although each axis fits.
    return int64_t{groupX} * groupY * groupZ <= limits[3];
}

bool SystemInfos::IsSupportsDynamicScale() {
    return Device().supportsDynamicScale;
}

bool SystemInfos::UsesReversedZBuffer() {
    return Device().usesReversedDepth;
}

}  // namespace SrpEngine
