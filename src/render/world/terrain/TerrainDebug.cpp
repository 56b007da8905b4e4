/*
 * Lets a compute kernel append floats to a GPU buffer and logs them from the CPU, and holds shape
 * lists for debug drawing. AddCSDebug prepares and binds the buffer, the kernel runs, then
 * PrintCSDebugInfo reads the counter and that many values. The buffers and the shapes live in
 * service objects, so all callers share one set.
 */
#include "render/world/terrain/TerrainDebug.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Service.h"
#include "engine/object/TypeBuilder.h"
#include "render/world/terrain/TerrainShaderID.h"

namespace SrpEngine::Terrain {

namespace {

struct DebugShapes {
    std::vector<Engine::Bounds> bounds;
    std::vector<Engine::Vector3> normals;
    float radius = 0.0f;
};

}  // namespace

TerrainDebug::State& TerrainDebug::Get() {
    return Engine::Service<State>();
}

std::vector<float>& TerrainDebug::debugInfo() {
    return Get().debugInfo;
}

// The counter reset and the binding are only recorded here and take effect when the command buffer
// runs, so record the dispatch after this call.
void TerrainDebug::AddCSDebug(Engine::CommandBuffer& commandBuffer,
                              const Engine::Ref<Engine::ComputeShader>& computeShader, int kernel) {
    State& state = Get();
    if (!state.debugBuffer) {
        state.debugBuffer = Engine::Create<Engine::GraphicsBuffer>(
            Engine::GraphicsBuffer::kAppend | Engine::GraphicsBuffer::kStructured, kDebugCount, 4);
        // The start values are uploaded once, on creation; later edits to debugInfo do not reach
        // the buffer.
        state.debugBuffer->SetElements(state.debugInfo);
    }
    commandBuffer.SetBufferCounterValue(state.debugBuffer, 0);
    commandBuffer.SetComputeBufferParam(computeShader, kernel, TerrainShaderID::Get().DebugInfo, state.debugBuffer);
}

uint32_t TerrainDebug::GetAppendBufferLength(const Engine::GraphicsBuffer& buffer) {
    State& state = Get();
    if (!state.counterBuffer) {
        state.counterBuffer = Engine::Create<Engine::GraphicsBuffer>(Engine::GraphicsBuffer::kIndirectArguments, 1, 4);
    }
    // The counter is copied to byte 0 of a one-element buffer, which the CPU can then read like
    // ordinary data.
    state.counterBuffer->CopyCount(buffer, 0);
    return state.counterBuffer->GetElements<uint32_t>().front();
}

void TerrainDebug::PrintCSDebugInfo() {
    State& state = Get();
    if (!state.debugBuffer) {
        return;
    }
    // Appends past the capacity can still raise the counter: at 130, only 100 values are read.
    const auto count = static_cast<int>(std::min<uint32_t>(GetAppendBufferLength(*state.debugBuffer), kDebugCount));
    std::string line;
    for (const float value : state.debugBuffer->GetElements<float>(0, count)) {
        line += fmt::format("{}    ,", value);
    }
    Engine::Log::Error("{}", line);
}

void TerrainDebugDraw::Describe(Engine::TypeBuilder<TerrainDebugDraw>& type) {
    type.Named("SrpEngine.Terrain.TerrainDebugDraw").Base<Engine::Component>();
}

std::vector<Engine::Bounds>& TerrainDebugDraw::drawBoundsList() {
    return Engine::Service<DebugShapes>().bounds;
}

std::vector<Engine::Vector3>& TerrainDebugDraw::drawNormalList() {
    return Engine::Service<DebugShapes>().normals;
}

float& TerrainDebugDraw::drawRadius() {
    return Engine::Service<DebugShapes>().radius;
}

}  // namespace SrpEngine::Terrain
