/*
 * Keeps a graphic's stencil material and its rectangular clipping in step with the masks above it.
 * The two run apart: a material update goes through GetModifiedMaterial, which swaps the counted
 * stencil copy, while enabling, reparenting or a change of `maskable` goes through
 * RecalculateClipping, which moves the graphic from one RectMask2D to another. Leaving a mask also
 * resets the clip rectangle and culling, and disabling gives back the stencil copy as well.
 */
#include "engine/ui/graphic/MaskableGraphic.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/mask/Mask.h"
#include "engine/ui/mask/RectMask2D.h"
#include "engine/ui/mask/StencilMaterial.h"
#include "engine/ui/rect/RectTransformUtility.h"

namespace Engine {

void MaskableGraphic::Describe(TypeBuilder<MaskableGraphic>& type) {
    type.Named("Engine.MaskableGraphic").Base<Graphic>();
    type.Stored<&MaskableGraphic::maskable>("maskable");
    type.Property<&MaskableGraphic::Maskable, &MaskableGraphic::SetMaskable>("maskable");
    type.Method<&MaskableGraphic::RecalculateClipping>("RecalculateClipping");
}

void MaskableGraphic::SetMaskable(bool value) {
    if (value != maskable) {
        maskable = value;
        RecalculateClipping();
        SetMaterialDirty();
    }
}

int MaskableGraphic::StencilDepth() const {
    if (!maskable) {
        return 0;
    }
    if (const auto own = GetGameObject().GetComponent<Mask>(); own && own->MaskEnabled()) {
        return 0;
    }
    return std::min(Mask::DepthAbove(GetTransform()), Mask::kMaxDepth);
}

Ref<Material> MaskableGraphic::GetModifiedMaterial(const Ref<Material>& base) {
    const int depth = base ? StencilDepth() : 0;
    // One bit for each mask level: depth 2 gives (1 << 2) - 1 = 3. Depth 0 gives 0, which goes
    // unused.
    const int bits = (1 << depth) - 1;
    auto& cache = Service<StencilMaterial>();
    const Ref<Material> made = depth > 0 ? cache.Add(base, {bits, 0, 3, bits, 0, 15}) : nullptr;
    // Added before the old one is removed, so a material that serves before and after stays
    // counted throughout. With a null base or no mask above, this just gives up the one held.
    cache.Remove(maskMaterial);
    maskMaterial = made;
    return made ? made : base;
}

void MaskableGraphic::RecalculateClipping() {
    RectMask2D* found = maskable && IsActiveAndEnabled() ? RectMask2D::Of(GetTransform(), true) : nullptr;
    if (found == parentMask.Get()) {
        return;
    }
    Leave();
    parentMask = found;
    if (found) {
        found->AddClippable(*this, *this);
    }
}

void MaskableGraphic::Leave() {
    if (parentMask) {
        parentMask->RemoveClippable(*this);
    }
    parentMask = nullptr;
    // Once out of the mask's list, nothing else here would undo what it last set, and a culled
    // graphic would stay hidden.
    SetClipRect({}, false);
    SetCulled(false);
}

void MaskableGraphic::SetCulled(bool culled) {
    CanvasRenderer& renderer = GetCanvasRenderer();
    // Without this return, listeners would hear of culling that did not change.
    if (renderer.Cull() == culled) {
        return;
    }
    renderer.SetCull(culled);
    CullStateChanged.RaiseGuarded(culled);
}

void MaskableGraphic::Cull(const Rect& clipRect, bool validRect) {
    bool outside = !validRect;
    if (validRect) {
        const Canvas* canvas = GetCanvas();
        while (canvas && !canvas->SortsItself()) {
            canvas = canvas->ParentCanvas();
        }
        // Overlaps needs both rectangles in one space, here that of the nearest canvas upwards
        // that sorts itself. An invalid clip rectangle skips this and culls.
        const Rect bounds =
            RectTransformUtility::BoundsIn(GetRectTransform(), canvas ? &canvas->GetTransform() : nullptr);
        outside = !clipRect.Overlaps(bounds);
    }
    SetCulled(outside);
}

void MaskableGraphic::SetClipRect(const Rect& clipRect, bool validRect) {
    if (validRect) {
        GetCanvasRenderer().EnableRectClipping(clipRect);
    } else {
        GetCanvasRenderer().DisableRectClipping();
    }
}

void MaskableGraphic::SetClipSoftness(const Vector2& softness) {
    GetCanvasRenderer().SetClipSoftness(softness);
}

void MaskableGraphic::OnTransformChanged() {
    if (parentMask) {
        parentMask->SetClippablesDirty();
    }
}

void MaskableGraphic::OnEnable() {
    Graphic::OnEnable();
    WatchTransform();
    RecalculateClipping();
}

void MaskableGraphic::OnDisable() {
    Graphic::OnDisable();
    Leave();
    Service<StencilMaterial>().Remove(maskMaterial);
    maskMaterial = nullptr;
}

void MaskableGraphic::OnParentChanged() {
    Graphic::OnParentChanged();
    RecalculateClipping();
}

}  // namespace Engine
