#pragma once

#include <vector>

#include "engine/graphics/Renderer.h"
#include "render/core/quality/PipelineQualitySetting.h"

namespace Engine {
class GameObject;
}

namespace SrpEngine {

/// Tests and edits renderers' rendering-layer bits per quality level: the bits are how art says at which levels a
/// renderer is drawn.
struct SRPQualityUtility {
    static bool RendererIsShowInQualityLevel(const Engine::Renderer& renderer, SRPQualityLevel qualityLevel);
    /// Rewrites the bits so that the renderer is not drawn at that level or any worse one.
    static void HideRenderer(Engine::Renderer& renderer, SRPQualityLevel qualityLevel);
    /// Appends the renderers at and below the object (inactive ones too when asked) that are shown at the level.
    static void GetShowRenderersInQualityLevel(const Engine::GameObject& gameObject, SRPQualityLevel qualityLevel,
                                               std::vector<Engine::Ref<Engine::Renderer>>& list, bool includeInactive);
    static void GetHideRenderersInQualityLevel(const Engine::GameObject& gameObject, SRPQualityLevel qualityLevel,
                                               std::vector<Engine::Ref<Engine::Renderer>>& list, bool includeInactive);
};

}  // namespace SrpEngine
