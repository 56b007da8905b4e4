#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"

namespace Engine {

class Renderer;

/// The enabled renderers as flat arrays that culling walks: world boxes, masks and flags. A service. Slots are
/// swapped out on removal, so adding, removing and changing a renderer are all O(1); boxes of moved renderers are
/// refreshed lazily before a cull.
class RendererRegistry {
public:
    enum Flag : uint8_t { kForcedOff = 1, kCastsShadows = 2, kShadowsOnly = 4, kOneCamera = 8, kWillRender = 16 };

    struct Slot {
        Bounds bounds;
        uint32_t layerBit;
        uint32_t renderingLayerMask;
        uint8_t flags;
        bool boundsDirty;
    };

    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);
    void MarkMoved(Renderer& renderer);
    void Refresh(Renderer& renderer);

    /// Brings every moved renderer's box up to date.
    void UpdateBounds();

    size_t Count() const { return slots.size(); }
    const Slot& At(size_t index) const { return slots[index]; }
    Renderer& RendererAt(size_t index) const { return *renderers[index]; }
    /// Frame number at which a camera last drew the renderer.
    int64_t& LastDrawn(size_t index) { return lastDrawn[index]; }

private:
    std::vector<Slot> slots;
    std::vector<Renderer*> renderers;
    std::vector<int64_t> lastDrawn;
    std::vector<uint32_t> moved;
};

}  // namespace Engine
