/*
 * Decides from a renderer's rendering-layer bits whether a quality level shows it, and rewrites
 * those bits to set a limit. The test and the rewrite share one encoding, so a change to the
 * levels a limit bit allows has to be made in both. The two list functions run the same walk over
 * an object's renderers through Collect and differ just in the answer they keep.
 */
#include "render/core/quality/SRPQualityUtility.h"

#include "engine/scene/GameObject.h"
#include "render/core/targets/RenderPipelineUtil.h"

namespace SrpEngine {
namespace {

constexpr uint32_t Bit(RenderingLayerMask mask) {
    return static_cast<uint32_t>(mask);
}

// Appends without clearing, so the caller may gather several objects in one list. For the same
// object, level and inactive choice, shown true and false split the renderers in two with no
// overlap.
void Collect(const Engine::GameObject& gameObject, SRPQualityLevel qualityLevel,
             std::vector<Engine::Ref<Engine::Renderer>>& list, bool includeInactive, bool shown) {
    const auto inactive = includeInactive ? Engine::Inactive::Include : Engine::Inactive::Skip;
    for (const Engine::Ref<Engine::Renderer>& renderer :
         gameObject.GetComponentsInChildren<Engine::Renderer>(inactive)) {
        if (SRPQualityUtility::RendererIsShowInQualityLevel(*renderer, qualityLevel) == shown) {
            list.push_back(renderer);
        }
    }
}

}  // namespace

bool SRPQualityUtility::RendererIsShowInQualityLevel(const Engine::Renderer& renderer, SRPQualityLevel qualityLevel) {
    const uint32_t mask = renderer.RenderingLayerMask();
    // Either of these bits shows the renderer at every level, whatever limit bits are set beside
    // it.
    if ((mask & (Bit(RenderingLayerMask::Default) | Bit(RenderingLayerMask::DefaultMidLod))) != 0) {
        return true;
    }
    // The first limit bit present decides, even when a later one would allow the level.
    if ((mask & Bit(RenderingLayerMask::DefaultLimitInPQ)) != 0) {
        return qualityLevel <= SRPQualityLevel::Perfect;
    }
    if ((mask & Bit(RenderingLayerMask::DefaultLimitInGQ)) != 0) {
        return qualityLevel < SRPQualityLevel::Normal;
    }
    if ((mask & Bit(RenderingLayerMask::DefaultLimitInNQ)) != 0) {
        return qualityLevel < SRPQualityLevel::Low;
    }
    // None of the tested bits is set, which means hidden.
    return false;
}

void SRPQualityUtility::HideRenderer(Engine::Renderer& renderer, SRPQualityLevel qualityLevel) {
    // Old limit bits go first: a DefaultLimitInPQ left behind would be tested before a new
    // DefaultLimitInNQ and decide instead.
    constexpr uint32_t kCleared = Bit(RenderingLayerMask::Default) | Bit(RenderingLayerMask::DefaultLimitInPQ) |
                                  Bit(RenderingLayerMask::DefaultLimitInGQ) | Bit(RenderingLayerMask::DefaultLimitInNQ);
    uint32_t mask = renderer.RenderingLayerMask() & ~kCleared;
    switch (qualityLevel) {
        case SRPQualityLevel::Good:
            mask |= Bit(RenderingLayerMask::DefaultLimitInPQ);
            break;
        case SRPQualityLevel::Normal:
            // RendererIsShowInQualityLevel reads this bit as qualityLevel < Normal, so the limit
            // falls just short of the level passed in.
            mask |= Bit(RenderingLayerMask::DefaultLimitInGQ);
            break;
        case SRPQualityLevel::Low:
            mask |= Bit(RenderingLayerMask::DefaultLimitInNQ);
            break;
        // Other levels, Perfect among them, get no limit bit.
        default:
            break;
    }
    renderer.SetRenderingLayerMask(mask);
}

void SRPQualityUtility::GetShowRenderersInQualityLevel(const Engine::GameObject& gameObject,
                                                       SRPQualityLevel qualityLevel,
                                                       std::vector<Engine::Ref<Engine::Renderer>>& list,
                                                       bool includeInactive) {
    Collect(gameObject, qualityLevel, list, includeInactive, true);
}

void SRPQualityUtility::GetHideRenderersInQualityLevel(const Engine::GameObject& gameObject,
                                                       SRPQualityLevel qualityLevel,
                                                       std::vector<Engine::Ref<Engine::Renderer>>& list,
                                                       bool includeInactive) {
    Collect(gameObject, qualityLevel, list, includeInactive, false);
}

}  // namespace SrpEngine
