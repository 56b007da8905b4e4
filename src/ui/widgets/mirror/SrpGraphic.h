#pragma once

#include <vector>

#include "engine/base/Event.h"
#include "engine/ui/graphic/Graphic.h"

namespace Game {

/// A graphic that draws another one again: its mesh (as drawn, with the source's mesh effects), texture, material,
/// alpha (with the canvas groups above the source), place and scale. It lives on a shared canvas of a fixed order
/// (`OverrideCanvases`) while its source is enabled, and goes back to a pool of 31 afterwards.
class SrpGraphic final : public Engine::Graphic {
public:
    static void Describe(Engine::TypeBuilder<SrpGraphic>& type);

    static constexpr size_t kMaxPooled = 31;

    /// A pooled mirror, enabled and marked for rebuild, or a new one on a new object "SrpGraphic".
    static Engine::Ref<SrpGraphic> CreateGraphic();
    /// Back to the pool, drawing on again and without a source; destroyed when the pool is full.
    static void ReleaseGraphic(SrpGraphic& mirror);
    /// Mirrors waiting in the pool, for tests and the soak.
    static size_t PooledCount();

    Engine::Graphic* SourceGraphic() const { return source.Get(); }
    /// A source marks the alpha for recomputation; none makes the mirror's alpha 0.
    void SetSourceGraphic(Engine::Graphic* value);

    /// Rebuild everything in the next frame.
    void SetDity() { dirty = true; }
    /// Recompute the alpha in the next frame.
    void CanvasGroupDirty() { canvasGroupDirty = true; }

    /// Takes the source's place and scale (none while its object is inactive); the frame's late step calls it.
    void FollowSource();

    Engine::Texture* MainTexture() const override;
    Engine::Font* MainFont() const override;
    Engine::Ref<Engine::Material> OwnDefaultMaterial() const override;

protected:
    void OnPopulateMesh(Engine::VertexHelper& mesh) override;

private:
    void OnEnable() override;
    void OnUpdate() override;
    void OnLateUpdate() override { FollowSource(); }

    Engine::Ref<Engine::Graphic> source;
    Engine::Subscription geometryChanged;
    Engine::Subscription groupsChanged;
    bool dirty = false;
    bool canvasGroupDirty = false;
};

}  // namespace Game
