/*
 * Keeps the slot, pointer and last-drawn arrays parallel: one index means the same renderer in all
 * three, and the renderer stores that index itself, with a negative value while it is outside.
 * Moves are only flagged and queued, and UpdateBounds later reads the new boxes in one pass.
 * Culling must therefore run after UpdateBounds, or it sees old boxes.
 */
#include "engine/graphics/RendererRegistry.h"

#include "engine/graphics/Renderer.h"
#include "engine/scene/GameObject.h"

namespace Engine {
namespace {

// Builds a clean slot from the renderer's current state. A ShadowsOnly renderer gets both shadow
// flags, 2 + 4 = 6.
RendererRegistry::Slot SlotOf(const Renderer& renderer) {
    uint8_t flags = 0;
    if (renderer.ForceRenderingOff()) {
        flags |= RendererRegistry::kForcedOff;
    }
    if (renderer.ShadowCasting() != ShadowCastingMode::Off) {
        flags |= RendererRegistry::kCastsShadows;
    }
    if (renderer.ShadowCasting() == ShadowCastingMode::ShadowsOnly) {
        flags |= RendererRegistry::kShadowsOnly;
    }
    if (renderer.OnlyCamera()) {
        flags |= RendererRegistry::kOneCamera;
    }
    if (renderer.HasWillRenderListeners()) {
        flags |= RendererRegistry::kWillRender;
    }
    const int layer = renderer.GetGameObject().Layer();
    // The mask keeps the shift within 32 bits: layer 3 gives bit 8, and layer 35 would wrap to the
    // same bit.
    return {renderer.WorldBounds(), 1u << (layer & 31), renderer.RenderingLayerMask(), flags, false};
}

}  // namespace

void RendererRegistry::Add(Renderer& renderer) {
    if (renderer.registryIndex >= 0) {
        return;
    }
    renderer.registryIndex = static_cast<int>(slots.size());
    slots.push_back(SlotOf(renderer));
    renderers.push_back(&renderer);
    lastDrawn.push_back(-1);
}

void RendererRegistry::Remove(Renderer& renderer) {
    const int index = renderer.registryIndex;
    if (index < 0) {
        return;
    }
    const auto last = slots.size() - 1;
    const auto slot = static_cast<size_t>(index);
    // The last entry fills the gap. Removing index 0 of 3 moves entry 2 to 0, and its renderer
    // must learn the new index.
    if (slot != last) {
        slots[slot] = slots[last];
        renderers[slot] = renderers[last];
        lastDrawn[slot] = lastDrawn[last];
        renderers[slot]->registryIndex = index;
        // The queue still names the old index, so a dirty slot is queued again under its new one.
        if (slots[slot].boundsDirty) {
            moved.push_back(static_cast<uint32_t>(slot));
        }
    }
    slots.pop_back();
    renderers.pop_back();
    lastDrawn.pop_back();
    renderer.registryIndex = -1;
}

void RendererRegistry::MarkMoved(Renderer& renderer) {
    if (renderer.registryIndex >= 0) {
        Slot& slot = slots[static_cast<size_t>(renderer.registryIndex)];
        if (!slot.boundsDirty) {
            slot.boundsDirty = true;
            moved.push_back(static_cast<uint32_t>(renderer.registryIndex));
        }
    }
}

void RendererRegistry::Refresh(Renderer& renderer) {
    if (renderer.registryIndex >= 0) {
        Slot& slot = slots[static_cast<size_t>(renderer.registryIndex)];
        const bool dirty = slot.boundsDirty;
        slot = SlotOf(renderer);
        // The flag must keep matching the moved queue, otherwise the next MarkMoved would queue
        // the slot twice.
        slot.boundsDirty = dirty;
    }
}

void RendererRegistry::UpdateBounds() {
    for (const uint32_t index : moved) {
        // A renderer removed since it moved may have left its index to another, or to nothing.
        if (index < slots.size() && slots[index].boundsDirty) {
            slots[index].bounds = renderers[index]->WorldBounds();
            slots[index].boundsDirty = false;
        }
    }
    moved.clear();
}

}  // namespace Engine
