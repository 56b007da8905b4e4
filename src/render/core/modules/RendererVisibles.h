#pragma once

#include <unordered_map>

#include "engine/graphics/Renderer.h"

namespace SrpEngine {

/// Lets independent parts of the client switch the same renderer off for reasons of their own without undoing each
/// other: a renderer is forced off while any reason holds it. Main thread only.
class RendererVisibles {
public:
    enum class RenderingReason {
        None = 0,
        Culling = 1,
        Anim = 2,
        Material = 3,
        Mesh = 4,
        MeshParticle = 5,
        Split = 6,
        PowerTesting = 7
    };

    /// More renderers than this at once suggests that some are never unregistered.
    static constexpr size_t kExpectedMost = 10000;

    static void SetForceRenderingOff(Engine::Renderer* renderer, bool isForceRendererOff, RenderingReason reason);
    static bool IsSetForceReneringOff(Engine::Renderer* renderer, RenderingReason reason);
    /// Forgets the renderer's reasons; whether it draws stays as it is. Destroyed renderers are forgotten by
    /// themselves.
    static void UnRegister(Engine::Renderer* renderer);
    static void OnGameStop();
    static size_t Count();
};

}  // namespace SrpEngine
