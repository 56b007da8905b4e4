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

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override;
    void OnTransformChanged() override;

private:
    void Leave();

    bool maskable = true;
    Ref<RectMask2D> parentMask;
};

}  // namespace Engine
