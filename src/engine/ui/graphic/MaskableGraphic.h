#pragma once

#include "engine/ui/graphic/Graphic.h"
#include "engine/ui/mask/RectMask2D.h"

namespace Engine {

/// A graphic that the masks above it clip: images, raw images and texts.
class MaskableGraphic : public Graphic, public Clippable {
public:
    static void Describe(TypeBuilder<MaskableGraphic>& type);

    bool Maskable() const { return maskable; }
    void SetMaskable(bool value);

    void RecalculateClipping() override;
    void Cull(const Rect& clipRect, bool validRect) override;
    void SetClipRect(const Rect& clipRect, bool validRect) override;
    void SetClipSoftness(const Vector2& softness) override;

    /// The rectangular mask that clips it, or null.
    RectMask2D* ParentMask() const { return parentMask.Get(); }

    /// The masks that cut it: those above it, none when it is a mask itself (its mask tests for it) or not maskable.
    int StencilDepth() const;
    /// `base` as the masks above need it drawn: a stencil-testing copy under masks, else `base` itself. A modifier
    /// that replaces the material passes its own through this.
    Ref<Material> MaskMaterial(const Ref<Material>& base) { return GetModifiedMaterial(base); }

    /// Told `true` when a rectangular mask starts culling the graphic (it lies wholly outside), `false` when that ends.
    Event<bool> CullStateChanged;

protected:
    Ref<Material> GetModifiedMaterial(const Ref<Material>& base) override;
    bool ModifiesOwnMaterial() const override { return StencilDepth() > 0; }

    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override;
    void OnTransformChanged() override;

private:
    void Leave();
    void SetCulled(bool culled);

    bool maskable = true;
    Ref<RectMask2D> parentMask;
    Ref<Material> maskMaterial;  ///< Counted in the stencil materials while held.
};

}  // namespace Engine
