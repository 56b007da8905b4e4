#pragma once

#include <optional>
#include <string>

#include "engine/base/Math.h"
#include "engine/object/TypeInfo.h"

namespace Engine {

/// What the graphics device can do, for choosing between code paths. The answers come from the device, whose
/// context is made on first use; tests replace any of them through `Overrides()`.
class SystemInfo {
public:
    static void Describe(TypeBuilder<SystemInfo>& type);

    /// Answers that replace the device's while set. A service, so each runtime starts with none.
    struct Overridden {
        std::optional<bool> supportsComputeShaders;
        std::optional<bool> supportsAsyncCompute;
        std::optional<bool> supportsAsyncGPUReadback;
        std::optional<bool> supportsInstancing;
        std::optional<bool> usesLoadStoreActions;
        std::optional<bool> usesReversedZBuffer;
        std::optional<int> maxComputeBufferInputsVertex;
        std::optional<Vector3Int> maxComputeWorkGroupSize;
        std::optional<int> maxComputeWorkGroupInvocations;
        std::optional<int> maxTextureSize;
    };
    static Overridden& Overrides();

    static std::string GraphicsDeviceName();
    static std::string GraphicsDeviceVersion();
    static bool SupportsComputeShaders();
    /// Storage buffers that a vertex shader may read.
    static int MaxComputeBufferInputsVertex();
    /// Compute on a queue of its own: this device has one queue, so no.
    static bool SupportsAsyncCompute();
    static bool SupportsAsyncGPUReadback();
    static bool SupportsInstancing();
    /// Whether the contents that a load action drops are really dropped, as on tiled GPUs; an immediate-mode device
    /// keeps them, so actions change nothing there.
    static bool UsesLoadStoreActions();
    /// Depth runs from 1 at the near plane to 0 at the far one; not on this device.
    static bool UsesReversedZBuffer();
    static Vector3Int MaxComputeWorkGroupSize();
    static int MaxComputeWorkGroupInvocations();
    static int MaxTextureSize();
    static int MaxCubemapSize();
    static bool SupportsFloatRenderTargets();
};

}  // namespace Engine
