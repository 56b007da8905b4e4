/*
 * Keeps one word of reason bits per renderer in a shared service and forces the renderer off while
 * its word is not zero. Setting a reason creates the entry if needed, changes one bit and passes
 * the result to the renderer at once. Destroyed renderers are swept out only when a new one is
 * about to be added.
 */
#include "render/core/modules/RendererVisibles.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Service.h"

namespace SrpEngine {
namespace {

struct Reasons {
    std::unordered_map<Engine::Ref<Engine::Renderer>, int> renderDic;
    bool isWarmingLog = true;
    size_t sweepAt = 64;  ///< The size at which destroyed renderers are next dropped.
};

/// Drops the entries of destroyed renderers, now and then, so that the map holds what still exists.
void SweepDestroyed(Reasons& reasons) {
    const size_t size = reasons.renderDic.size();
    // With 100 survivors the next sweep waits for 200 entries, which keeps its cost small per
    // insertion. From 10000 entries on it also runs before each insertion until the error is
    // logged, so that the error counts living renderers.
    if (size < reasons.sweepAt && (size < RendererVisibles::kExpectedMost || !reasons.isWarmingLog)) {
        return;
    }
    std::erase_if(reasons.renderDic, [](const auto& entry) { return !entry.first; });
    reasons.sweepAt = std::max<size_t>(64, reasons.renderDic.size() * 2);
}

// None is 0 and so gets bit 1: it holds a renderer off like the other reasons.
int Bit(RendererVisibles::RenderingReason reason) {
    return 1 << static_cast<int>(reason);
}

}  // namespace

void RendererVisibles::SetForceRenderingOff(Engine::Renderer* renderer, bool isForceRendererOff,
                                            RenderingReason reason) {
    if (!renderer) {
        return;
    }
    Reasons& reasons = Engine::Service<Reasons>();
    if (!reasons.renderDic.contains(Engine::Ref<Engine::Renderer>(renderer))) {
        SweepDestroyed(reasons);
    }
    const auto [entry, added] = reasons.renderDic.try_emplace(Engine::Ref<Engine::Renderer>(renderer), 0);
    if (added && reasons.renderDic.size() > kExpectedMost && reasons.isWarmingLog) {
        reasons.isWarmingLog = false;
        Engine::Log::Error("[RendererVisibles] SetForceRenderingOff, 数量超过预期值10000，可能已经泄漏！{}",
                           reasons.renderDic.size());
    }
    // With Culling (2) and Anim (4) set the word is 6; releasing Culling leaves 4, and the
    // renderer stays off.
    entry->second = isForceRendererOff ? entry->second | Bit(reason) : entry->second & ~Bit(reason);
    renderer->SetForceRenderingOff(entry->second != 0);
}

bool RendererVisibles::IsSetForceReneringOff(Engine::Renderer* renderer, RenderingReason reason) {
    if (!renderer) {
        return false;
    }
    const Reasons& reasons = Engine::Service<Reasons>();
    const auto found = reasons.renderDic.find(Engine::Ref<Engine::Renderer>(renderer));
    return found != reasons.renderDic.end() && (found->second & Bit(reason)) != 0;
}

void RendererVisibles::UnRegister(Engine::Renderer* renderer) {
    if (renderer) {
        Engine::Service<Reasons>().renderDic.erase(Engine::Ref<Engine::Renderer>(renderer));
    }
}

// Clears the reasons without switching renderers back on, and lets the leak error be logged again.
void RendererVisibles::OnGameStop() {
    Reasons& reasons = Engine::Service<Reasons>();
    reasons.renderDic.clear();
    reasons.isWarmingLog = true;
    reasons.sweepAt = 64;
}

size_t RendererVisibles::Count() {
    return Engine::Service<Reasons>().renderDic.size();
}

}  // namespace SrpEngine
