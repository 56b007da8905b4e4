#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/graphics/CommandBuffer.h"
#include "engine/graphics/ComputeShader.h"
#include "engine/graphics/GraphicsBuffer.h"
#include "engine/scene/Component.h"

namespace SrpEngine::Terrain {

/// Diagnostics for the terrain kernels: an append buffer of 100 floats that a kernel can write to as
/// "terrain_DebugInfo", and its read-back. Nothing in the frame calls it.
class TerrainDebug {
public:
    static constexpr int kDebugCount = 100;

    /// The values the append buffer starts from.
    static std::vector<float>& debugInfo();
    /// Makes the buffer on first use, resets its counter and binds it to the kernel.
    static void AddCSDebug(Engine::CommandBuffer& commandBuffer,
                           const Engine::Ref<Engine::ComputeShader>& computeShader, int kernel);
    /// The counter of an append buffer, read back through an argument buffer.
    static uint32_t GetAppendBufferLength(const Engine::GraphicsBuffer& buffer);
    /// Logs the values appended so far as one error line.
    static void PrintCSDebugInfo();

private:
    struct State {
        std::vector<float> debugInfo = std::vector<float>(kDebugCount, 0.0f);
        Engine::Ref<Engine::GraphicsBuffer> counterBuffer;
        Engine::Ref<Engine::GraphicsBuffer> debugBuffer;
    };
    static State& Get();
};

/// Shapes that terrain code may list for drawing while debugging; nothing in the run time fills or draws them.
class TerrainDebugDraw final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<TerrainDebugDraw>& type);

    static std::vector<Engine::Bounds>& drawBoundsList();
    static std::vector<Engine::Vector3>& drawNormalList();
    static float& drawRadius();
};

}  // namespace SrpEngine::Terrain
