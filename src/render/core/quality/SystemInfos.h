#pragma once

#include <array>

#include "engine/object/Object.h"

namespace SrpEngine {

/// What the GPU can do, asked once per process: the render engine picks its code paths by these answers. In the
/// simulator of the phone every GPU feature that is unreliable there reports that it is missing, which sends the
/// engine down its CPU paths. An answer is fixed once given, so the simulator switch affects only the questions
/// first asked after it is set.
class SystemInfos {
public:
    static void Describe(Engine::TypeBuilder<SystemInfos>& type);

    static void SetIsSimulator(bool value);
    static bool GetIsSimulator();

    static bool IsSupportComputeShader();
    /// At least 4 storage buffers readable in a vertex shader.
    static bool IsSupportBufferInputsVertex();
    static bool IsSupportsAsyncCompute();
    static bool IsUseLoadSoreActions();
    static bool IsSupportsAsyncGPUReadback();
    /// The simulator switch does not apply.
    static bool IsSupportsInstancing();
    /// Work-group limits in x, y and z, and the invocations per group.
    static std::array<int, 4> GetMaxComputeGroup();
    static bool IsSupportComputeGroupSize(int groupX, int groupY, int groupZ);
    /// Whether render buffers can be rescaled on the fly: no device here can.
    static bool IsSupportsDynamicScale();
    /// Whether clip-space depth runs from 1 near to 0 far; asked on each call.
    static bool UsesReversedZBuffer();
};

}  // namespace SrpEngine
